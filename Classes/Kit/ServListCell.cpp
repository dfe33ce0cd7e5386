/*
 * Builds one row of the server table and turns a tap on its start button into a login. The
 * children are made once, with empty texts; SetServer then keeps its own copy of the server and
 * shows the name. A tap hands that copy to EnterServer, whose result decides which of the owner's
 * methods is called.
 */
#include "Classes/Kit/ServListCell.h"

#include "Classes/Kit/Layout.h"
#include "Classes/Kit/MessageDialog.h"
#include "Engine/Label.h"

namespace
{
constexpr ke::Color3 kNameColour{251, 232, 135};
} // namespace

std::shared_ptr<ServListCell> ServListCell::create(ServerListOwner* owner)
{
    auto cell = make<ServListCell>();
    cell->owner_ = owner;
    cell->build();
    return cell;
}

void ServListCell::build()
{
    setContentSize(kSize);
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuTag);
    start_ = ke::MenuItemPicture::fromFiles("Images/Text/btn_start_normal.png", "Images/Text/btn_start_selected.png",
                                            [this](ke::Node* button) { OnEnterButton(button); });
    start_->setPosition(100, 29);
    start_->setScale(1.4f);
    menu->addItem(start_, 0, kStartButtonTag);

    name_ = ke::Label::create("", kGameFont, 30);
    name_->setColor(kNameColour);
    name_->setPosition(100, -10);
    addChild(name_, 0, kNameTag);

    // Anchored at the right middle, so both texts end at x = 280 and a longer one grows to the
    // left.
    for (const auto& [tag, y] : {std::pair{kUpperTextTag, 45}, std::pair{kLowerTextTag, 18}})
    {
        auto text = ke::Label::create("", kGameFont, 18);
        text->setColor(ke::kWhite);
        text->setAnchorPoint({1, 0.5f});
        text->setPosition(280, static_cast<float>(y));
        addChild(text, 0, tag);
    }
}

void ServListCell::SetServer(const _ServerListItem& server)
{
    server_ = server;
    UpdateData();
}

void ServListCell::UpdateData()
{
    name_->setString(ServerNameOf(server_));
}

void ServListCell::SetEnableButton(bool enabled)
{
    start_->setEnabled(enabled);
}

void ServListCell::OnEnterButton(ke::Node*)
{
    // This runs before the owner check, so the login of an open server starts even without an
    // owner. A returned text means maintenance, and then the owner is not told to wait.
    const auto maintenance = EnterServer(server_);
    if (!owner_)
        return;
    if (maintenance)
        return owner_->MessageDialogBox(*maintenance);
    owner_->SetLoginPending();
}
