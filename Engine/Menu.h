#pragma once

#include "Engine/Layer.h"
#include "Engine/Sprite.h"

#include <functional>
#include <source_location>

namespace ke
{

using NodeCallback = std::function<void(Node*)>;

class MenuItem : public Node
{
public:
    MenuItem();
    void setCallback(NodeCallback callback) { callback_ = std::move(callback); }
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void select() { selected_ = true; }
    virtual void unselect() { selected_ = false; }
    virtual void activate();
    // The item's own rectangle, in its own coordinates.
    Rect hitRect() const;
    const char* kind() const override { return "item"; }

private:
    NodeCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A button of up to three pictures: normal, pressed and disabled. Without a pressed picture the normal one is
// darkened while pressed.
class MenuItemPicture : public MenuItem
{
public:
    static std::shared_ptr<MenuItemPicture> create(SpritePtr normal, SpritePtr selected, SpritePtr disabled,
                                                   NodeCallback callback);
    static std::shared_ptr<MenuItemPicture> fromFrames(std::string_view normal, std::string_view selected,
                                                       NodeCallback callback,
                                                       std::source_location where = std::source_location::current());
    static std::shared_ptr<MenuItemPicture> fromFiles(std::string_view normal, std::string_view selected,
                                                      NodeCallback callback,
                                                      std::source_location where = std::source_location::current());

    void select() override;
    void unselect() override;
    void setEnabled(bool enabled) override;
    Sprite* normalPicture() const { return normal_.get(); }
    void setNormalPicture(SpritePtr picture);
    void setSelectedPicture(SpritePtr picture);
    std::string picture() const override { return normal_ ? normal_->picture() : std::string(); }
    void setOpacity(uint8_t opacity) override;

private:
    void showState();
    SpritePtr normal_;
    SpritePtr selected_;
    SpritePtr disabled_;
};

// An item that steps through several items, one shown at a time; a tap moves to the next before the callback.
class MenuItemToggle : public MenuItem
{
public:
    static std::shared_ptr<MenuItemToggle> create(std::vector<std::shared_ptr<MenuItem>> items, NodeCallback callback);
    int selectedIndex() const { return index_; }
    void setSelectedIndex(int index);
    void activate() override;
    void select() override;
    void unselect() override;
    void setEnabled(bool enabled) override;
    MenuItem* selectedItem() const;
    std::string picture() const override;

private:
    std::vector<std::shared_ptr<MenuItem>> items_;
    int index_ = -1;
};

// A layer of items. It claims a touch only on a visible, enabled item under visible parents, and fires on release
// over it; of overlapping items the one drawn last wins.
class Menu : public Layer
{
public:
    Menu();
    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> create(std::vector<std::shared_ptr<MenuItem>> items);
    void addItem(std::shared_ptr<MenuItem> item, int z = 0, int tag = kNoTag);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    MenuItem* itemAt(Vec2 world) const;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void onExit() override;
    const char* kind() const override { return "menu"; }

private:
    bool touchAdmitted(Vec2 world) const;
    bool enabled_ = true;
    std::weak_ptr<Node> pressed_;
};

} // namespace ke
