/*
 * Turns touches into button presses. A menu looks for the item under the finger, marks it as
 * selected and remembers it in pressed_; moving the finger shifts the mark, and a release over the
 * marked item activates it, which runs its callback. Picture items answer each change of state by
 * choosing which of their sprites is visible, and toggles pass the state on to the item they show.
 * Selection is only the look of being pressed: it is always taken back before the callback runs.
 */
#include "Engine/Menu.h"

#include "Engine/Stage.h"

namespace ke
{

MenuItem::MenuItem()
{
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::activate()
{
    if (enabled_ && callback_)
    {
        // The callback may remove this item; keep it alive until the callback returns.
        auto self = shared_from_this();
        callback_(this);
    }
}

Rect MenuItem::hitRect() const
{
    const Size s = contentSize();
    return {0, 0, s.width, s.height};
}

std::shared_ptr<MenuItemPicture> MenuItemPicture::create(SpritePtr normal, SpritePtr selected, SpritePtr disabled,
                                                         NodeCallback callback)
{
    auto item = make<MenuItemPicture>();
    item->setCallback(std::move(callback));
    item->setNormalPicture(std::move(normal));
    item->setSelectedPicture(std::move(selected));
    item->disabled_ = std::move(disabled);
    if (item->disabled_)
        item->addChild(item->disabled_);
    // The disabled picture was stored without a setter, so the visibility has to be worked out
    // once more with all three in place.
    item->showState();
    return item;
}

// The location is handed on so that the sprites get the place that called this function and not a
// line in here. An empty selected name means no pressed picture.
std::shared_ptr<MenuItemPicture> MenuItemPicture::fromFrames(std::string_view normal, std::string_view selected,
                                                             NodeCallback callback, std::source_location where)
{
    return create(Sprite::createWithFrame(normal, where),
                  selected.empty() ? nullptr : Sprite::createWithFrame(selected, where), nullptr, std::move(callback));
}

std::shared_ptr<MenuItemPicture> MenuItemPicture::fromFiles(std::string_view normal, std::string_view selected,
                                                            NodeCallback callback, std::source_location where)
{
    return create(Sprite::create(normal, where), selected.empty() ? nullptr : Sprite::create(selected, where), nullptr,
                  std::move(callback));
}

void MenuItemPicture::setNormalPicture(SpritePtr picture)
{
    // The old sprite must leave the children while normal_ still points to it, because the pointer
    // is what identifies it.
    if (normal_)
        removeChild(normal_.get());
    normal_ = std::move(picture);
    if (!normal_)
        return;
    normal_->setAnchorPoint({0, 0});
    normal_->setPosition(0, 0);
    addChild(normal_);
    // The item takes the size of its normal picture, so the area that reacts to touches stays the
    // same whichever picture is shown.
    setContentSize(normal_->contentSize());
    showState();
}

void MenuItemPicture::setSelectedPicture(SpritePtr picture)
{
    if (selected_)
        removeChild(selected_.get());
    selected_ = std::move(picture);
    if (!selected_)
        return;
    selected_->setAnchorPoint({0, 0});
    selected_->setPosition(0, 0);
    addChild(selected_);
    showState();
}

void MenuItemPicture::select()
{
    MenuItem::select();
    showState();
}

void MenuItemPicture::unselect()
{
    MenuItem::unselect();
    showState();
}

void MenuItemPicture::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    showState();
}

void MenuItemPicture::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    for (Sprite* s : {normal_.get(), selected_.get(), disabled_.get()})
        if (s)
            s->setOpacity(opacity);
}

// Derives the visible sprite from the two flags, so it can be called after any change and in any
// order. A disabled item never looks pressed, and one without a disabled picture goes on showing
// the normal one.
void MenuItemPicture::showState()
{
    const bool pressed = isSelected() && isEnabled();
    const bool off = !isEnabled() && disabled_;
    if (normal_)
    {
        normal_->setVisible(!off && !(pressed && selected_));
        // The darker shade stands in for a missing pressed picture; 255 restores the full colour
        // after the release.
        const uint8_t shade = pressed && !selected_ ? 170 : 255;
        normal_->setColor({shade, shade, shade});
    }
    if (selected_)
        selected_->setVisible(pressed && !off);
    if (disabled_)
        disabled_->setVisible(off);
}

std::shared_ptr<MenuItemToggle> MenuItemToggle::create(std::vector<std::shared_ptr<MenuItem>> items,
                                                       NodeCallback callback)
{
    auto toggle = make<MenuItemToggle>();
    toggle->setCallback(std::move(callback));
    toggle->items_ = std::move(items);
    // index_ starts at -1, so 0 counts as a change here and the first item is added as a child.
    toggle->setSelectedIndex(0);
    return toggle;
}

// An index out of range, or the one already shown, changes nothing. Only the shown item is a child
// of the toggle; items_ keeps the others alive while they are out of the tree.
void MenuItemToggle::setSelectedIndex(int index)
{
    if (items_.empty() || index < 0 || index >= static_cast<int>(items_.size()) || index == index_)
        return;
    if (MenuItem* old = selectedItem())
        removeChild(old, false);
    index_ = index;
    const auto& item = items_[static_cast<size_t>(index)];
    item->setAnchorPoint({0, 0});
    item->setPosition(0, 0);
    addChild(item);
    // The toggle's touch area follows the item now shown, so it may change with each step.
    setContentSize(item->contentSize());
}

MenuItem* MenuItemToggle::selectedItem() const
{
    return index_ >= 0 && index_ < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index_)].get()
                                                                   : nullptr;
}

std::string MenuItemToggle::picture() const
{
    MenuItem* item = selectedItem();
    return item ? item->picture() : std::string();
}

void MenuItemToggle::activate()
{
    // The index wraps round: with three items, 2 is followed by (2 + 1) % 3 = 0. The step comes
    // before the callback, which therefore reads the new index. The callback run is the toggle's
    // own, not that of the item shown.
    if (isEnabled() && !items_.empty())
        setSelectedIndex((index_ + 1) % static_cast<int>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::select()
{
    MenuItem::select();
    if (MenuItem* item = selectedItem())
        item->select();
}

void MenuItemToggle::unselect()
{
    MenuItem::unselect();
    if (MenuItem* item = selectedItem())
        item->unselect();
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    // Hidden items are updated too, so that whichever comes up next already has the right state.
    for (auto& item : items_)
        item->setEnabled(enabled);
}

Menu::Menu()
{
    setTouchPriority(kMenuTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

std::shared_ptr<Menu> Menu::create()
{
    return make<Menu>();
}

std::shared_ptr<Menu> Menu::create(std::vector<std::shared_ptr<MenuItem>> items)
{
    auto menu = create();
    for (auto& item : items)
        menu->addItem(std::move(item));
    return menu;
}

void Menu::addItem(std::shared_ptr<MenuItem> item, int z, int tag)
{
    addChild(std::move(item), z, tag);
}

// Asks the menu and every node above it; a single refusal keeps the touch out, even where an item
// lies under the finger.
bool Menu::touchAdmitted(Vec2 world) const
{
    for (const Node* n = this; n; n = n->parent())
        if (!n->admitsTouch(world))
            return false;
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) const
{
    // Walked from the back, so that the item drawn on top is found first. Children that are not
    // menu items are passed over.
    const auto& order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
    {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->hitRect().contains(item->toNodeSpace(world)))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(const Touch& touch)
{
    if (!enabled_ || !isVisibleOnScreen() || !touchAdmitted(touch.location))
        return false;
    MenuItem* item = itemAt(touch.location);
    if (!item)
        return false;
    item->select();
    // The reference is weak, so an item may be removed and freed while the finger is down; lock()
    // then gives null and the later handlers have nothing to release.
    pressed_ = item->weak_from_this();
    return true;
}

// Keeps the mark on the item under the finger. Sliding off clears it, and sliding onto another
// item marks that one, so the release fires the item reached last and not the one first touched.
void Menu::onTouchMoved(const Touch& touch)
{
    auto pressed = std::dynamic_pointer_cast<MenuItem>(pressed_.lock());
    MenuItem* now = touchAdmitted(touch.location) ? itemAt(touch.location) : nullptr;
    if (now == pressed.get())
        return;
    if (pressed)
        pressed->unselect();
    pressed_.reset();
    if (now)
    {
        now->select();
        pressed_ = now->weak_from_this();
    }
}

void Menu::onTouchEnded(const Touch& touch)
{
    auto pressed = std::dynamic_pointer_cast<MenuItem>(pressed_.lock());
    // Cleared before the callback can run: if that takes the menu off the stage, onExit finds no
    // press left to cancel. The local pointer keeps the item alive meanwhile.
    pressed_.reset();
    if (!pressed)
        return;
    pressed->unselect();
    // The state is checked again because the item or the menu may have been disabled, hidden or
    // moved since the last touch event.
    if (enabled_ && pressed->isEnabled() && pressed->isVisibleOnScreen() && touchAdmitted(touch.location) &&
        itemAt(touch.location) == pressed.get())
        pressed->activate();
}

void Menu::onTouchCancelled(const Touch&)
{
    if (auto pressed = std::dynamic_pointer_cast<MenuItem>(pressed_.lock()))
        pressed->unselect();
    pressed_.reset();
}

void Menu::onExit()
{
    // Without this an item held down while the menu leaves would still look pressed when the menu
    // comes back.
    onTouchCancelled({});
    Layer::onExit();
}

} // namespace ke
