#include "Classes/HeroManage/MenuPopup.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/HeroLayer.h"

using kelvadore::SoundManager;

bool MenuPopup::initWithLayer(HeroLayer* owner)
{
    if (owner)
        if (std::shared_ptr<ke::Node> held = owner->weak_from_this().lock())
            owner_ = std::shared_ptr<HeroLayer>(held, owner);
    if (!init())
        return false;
    setTouchEnabled(true);
    return true;
}

void MenuPopup::ButtonCallback(ke::Node* sender)
{
    SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    if (sender && sender->tag() == kCloseButton)
        onBack();
}

void MenuPopup::OnCloseButton(ke::Node* item)
{
    ButtonCallback(item);
}

std::shared_ptr<ke::MenuItemPicture> MenuPopup::MakeButton(std::string_view normal, std::string_view selected,
                                                           bool frames, int tag)
{
    auto callback = [this](ke::Node* item) { ButtonCallback(item); };
    auto button = frames ? ke::MenuItemPicture::fromFrames(normal, selected, callback)
                         : ke::MenuItemPicture::fromFiles(normal, selected, callback);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setTag(tag);
    return button;
}
