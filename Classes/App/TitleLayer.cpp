/*
 * Runs the title scene: entering it preloads the sounds under an overlay and asks the login host
 * for the server list, whose reply becomes a row of buttons. Choosing a server starts the login
 * download, and update polls UserData until that has finished. The outcome is a dialog, the
 * opening story on a first login, or the loading scene on the way to the main menu. A server is
 * known by its position in servers_, so the button's tag offset and the list index have to agree.
 */
#include "Classes/App/TitleLayer.h"

#include "Classes/Bridge/ClientType.h"
#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/Settings.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Shop/ShopView.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Engine/Action.h"
#include "Engine/Label.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
constexpr const char* kTitleMusic = "Sound/main_title.ogg";
constexpr const char* kPressAnyTouch = "Images/Text/press_any_touch.png";
constexpr const char* kLoadingCaption = "Images/Text/loading.png";
constexpr const char* kGateSheet = "Images/gate.plist";

// The sounds of the whole game, one preloaded every 0.05 s while the overlay is up; the music comes first.
constexpr const char* kPreloadedEffects[] = {
    "Sound/Effects/opening.mp3", "Sound/Effects/enforce.wav",  "Sound/Effects/battle.wav",
    "Sound/Effects/sword.wav",   "Sound/Effects/critical.wav", "Sound/Effects/step.wav",
    "Sound/Effects/heal.wav",    "Sound/Effects/win.wav",      "Sound/Effects/lose.wav",
    "Sound/Effects/success.wav", "Sound/Effects/failure.wav",  "Sound/Effects/roulette.wav",
};
// One step for the music and one for each of the twelve effects make 13, so at 0.05 s apart the
// overlay stays for about 0.65 s.
constexpr int kPreloadSteps = 1 + static_cast<int>(std::size(kPreloadedEffects));

constexpr ke::Size kServerTableSize{420, 190};

// A web notice address shorter than this cannot be a page.
constexpr size_t kShortestNoticeAddress = 6;

constexpr int kOpeningAchievement = 1;
constexpr int kShopZ = 8;
constexpr float kShopScale = 1.1f;
constexpr int kUnionAchievement = 4;

constexpr Text kCannotConnect{"접속에 실패하였습니다.\n네트워크 연결 상태를 확인하신후\n잠시후 다시 시도해주세요.",
                              "Can't connect\nPlease check network connection\nand try again in a few minutes."};
constexpr Text kUpdated{"게임이 업데이트 되었습니다.\n마켓에서 업데이트를 먼저 해주세요.",
                        "This game has been updated.\nPlease update from the market first."};
constexpr Text kLoginMaintenance{"서버 점검중입니다..", "Server is under maintanance."};
constexpr Text kLoginFailed{
    "접속에 실패하였습니다.\n네트워크 연결 상태를 확인하신후\n잠시후 다시 시도해주세요.",
    "An error has occurred.\nPlease check the network connection status\nPlease try again in a few minutes."};
constexpr Text kServerInMaintenance{"점검중 ", "maintanance"};

bool korean()
{
    return UserData::getCurrentLanguage() == kLanguageKorean;
}

// Where the buttons of a list of one to four servers stand: x as a fraction of the window's width, y in points.
struct ButtonPlace
{
    float x;
    float y;
};
// The row is the number of buttons shown less one, the column the button's index: with three
// servers the second button stands at half the width. Four servers fill the line at y = 200 first,
// then the one at y = 100.
constexpr ButtonPlace kServerButtonPlaces[4][4] = {
    {{1.f / 2, 100}},
    {{1.f / 3, 100}, {2.f / 3, 100}},
    {{1.f / 5, 100}, {1.f / 2, 100}, {4.f / 5, 100}},
    {{1.f / 3, 200}, {2.f / 3, 200}, {1.f / 3, 100}, {2.f / 3, 100}},
};

_ServerListItem readServer(JsonView entry, int index)
{
    _ServerListItem server;
    // The index comes from the caller and not from the reply: it is the entry's position in
    // servers_.
    server.index = index;
    entry.read("serverId", server.serverId);
    entry.read("name", server.name);
    entry.read("namekr", server.namekr);
    entry.read("address", server.address);
    entry.read("status", server.status);
    entry.read("usercount", server.usercount);
    entry.readTime("limittime", server.limittime);
    entry.read("useridx", server.useridx);
    entry.read("username", server.username);
    entry.read("guildidx", server.guildidx);
    entry.read("coin", server.coin);
    entry.read("level", server.level);
    entry.read("stat", server.stat);
    entry.read("grade", server.grade);
    return server;
}
} // namespace

TitleLayer::TitleLayer()
{
    setTouchEnabled(true);
    setSwallowsTouches(true);
    setBackEnabled(true);
}

void TitleLayer::onEnter()
{
    BaseLayer::onEnter();
    // Read before anything that depends on it: the age mark and the server list request below, and
    // later the store page and the advert in MoveToMainMenu.
    clientType_ = Native::GetClientType();

    ke::Stage& stage = ke::stage();
    // Both captions are fetched ahead of use; onExit removes the same two from the cache, so the
    // lists must match.
    stage.textures().get(kPressAnyTouch);
    stage.textures().get(kLoadingCaption);
    stage.frames().addSheet(kGateSheet);

    // The overlay stays up until scheduledPreloadSound has done its last step, so the counter
    // restarts at zero together with it.
    EnableLoadingOnTop();
    preloadStep_ = 0;
    schedule(
        "preloadSound", [this](float dt) { scheduledPreloadSound(dt); }, 0.05f);
    SoundManager::sharedManager().PlayBackgroundMusic(kTitleMusic, true);
    openingDone_ = false;
    UserData::getInstance();
    scheduleUpdate();

    auto back = ke::Sprite::create(korean() ? "Images/Back/title_kr_back.jpg" : "Images/Back/title_en_back.jpg");
    const ke::Size picture = back->contentSize();
    // Enlarges the picture until it covers the window and never shrinks it. The height test uses
    // the width already scaled for: in a 1280 x 720 window a 1000 x 600 picture gets 1.28 and is
    // 768 high, which is enough, while a 1280 x 600 one gets 1.2 and overhangs at the sides.
    float scale = 1;
    if (picture.width > 0 && picture.width < winSize_.width)
        scale = winSize_.width / picture.width;
    if (picture.height > 0 && winSize_.height > picture.height * scale)
        scale = winSize_.height / picture.height;
    back->setAnchorPoint({0.5f, 0.5f});
    back->setPosition(winSize_.width / 2, winSize_.height / 2);
    back->setScale(scale);
    addChild(back, -1);

    // The mark is for Korean texts only: client types 1, 21 and 99 get grb_15, types 0 and 20 get
    // none, and every other type gets grb_all.
    const char* ageMark = nullptr;
    if (korean() && (clientType_ == 1 || clientType_ == 21 || clientType_ == 99))
        ageMark = "Images/Text/grb_15.png";
    else if (korean() && clientType_ != 0 && clientType_ != 20)
        ageMark = "Images/Text/grb_all.png";
    if (ageMark)
    {
        auto mark = ke::Sprite::create(ageMark);
        mark->setAnchorPoint({1, 1});
        mark->setPosition(winSize_.width - 2, winSize_.height - 2);
        addChild(mark);
    }

    // The menu is made before the list is requested, so that the reply finds a parent for its
    // buttons.
    menu_ = ke::Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_, 0, kMenuTag);

    RequestServerList();
    // Sets touchToStart_ after 0.3 s. A touch still does nothing until openingDone_ is set as
    // well.
    reservePressAnyKey(true);
}

void TitleLayer::onExit()
{
    BaseLayer::onExit();
    ke::stage().textures().remove(kPressAnyTouch);
    ke::stage().textures().remove(kLoadingCaption);
}

void TitleLayer::scheduledPreloadSound(float)
{
    ke::AudioOutput& audio = ke::stage().audio();
    // Step 0 loads the music and steps 1 to 12 load effects 0 to 11. The thirteenth call raises
    // the counter to 13, which ends the schedule and lifts the overlay.
    if (preloadStep_ == 0)
        audio.preloadMusic(kTitleMusic);
    else if (preloadStep_ < kPreloadSteps)
        audio.preloadEffect(kPreloadedEffects[preloadStep_ - 1]);
    ++preloadStep_;
    if (preloadStep_ < kPreloadSteps)
        return;
    unschedule("preloadSound");
    DisableLoadingOnTop();
}

// ---- Server list ---------------------------------------------------------------------------------------------------

void TitleLayer::RequestServerList()
{
    const UserData& user = UserData::getInstance();
    // The client type selects the page and is also sent twice, as usertype and as ctype.
    const std::string_view page = kelvadore::serverListPage(clientType_);
    ServerCall(page, "ServerList")
        .at(kelvadore::settings().loginHost)
        .field("userid", user.userId)
        .field("guestid", user.guestKey)
        .field("usertype", clientType_)
        .field("verm", 3)
        .field("vern", 0)
        .field("verb", 1)
        .field("ctype", clientType_)
        .field("language", korean() ? "kr" : "en")
        .send(this, &TitleLayer::OnMovServerListCompleted);
}

void TitleLayer::RequestSendPushKey()
{
    const UserData& user = UserData::getInstance();
    ServerCall(protocol::kPageSavePushKey, "changepush")
        .field("useridx", user.guestKey)
        .field("pushkey", kelvadore::Native::getPushKey())
        .field("enabled", 1)
        .send(this, &TitleLayer::OnMovPushkeyCompleted);
}

void TitleLayer::OnMovPushkeyCompleted(const ke::HttpResponse&) {}

void TitleLayer::MoveTitle(ke::Node* node)
{
    // The two moves cancel out, so the node is back where it started after each 3 s round and does
    // not drift.
    if (node)
        node->run(ke::forever(ke::sequence(ke::moveBy(1.5f, {0, 10}), ke::moveBy(1.5f, {0, -10}))));
}

void TitleLayer::OnMovServerListCompleted(const ke::HttpResponse& response)
{
    // A list that arrives after the title was left has nobody to show it to.
    if (!isRunning())
        return;
    // A failure with status 0 is taken as no answer at all, so the text speaks of the network. A
    // failure with any other status came from a server and is reported as maintenance.
    if (!response.succeeded && response.status == 0)
        return ExitWithCafeInKorean(kCannotConnect.get());
    if (!response.succeeded)
        return ExitWithCafeInKorean(kServerUnderMaintenance.get());
    const Reply reply = Reply::decoded(response);
    // A body that is no list at all says nothing; the player can still leave with Back.
    if (!reply.answered())
        return;
    switch (reply.result())
    {
    case kResultOk:
        break;
    case protocol::kResultListMaintenance:
    {
        // A missing or unreadable end time counts as 0, which lies in the past and leads to the
        // general text. With an end of 1000, a device clock at 900 shows the time, and one at 1000
        // or later shows the general text.
        const int64_t until = reply["mttime"].toInt64().value_or(0);
        const int now = UserData::deviceTime();
        if (now < until)
            return ExitDialogBox(MaintenanceUntilText(static_cast<int>(until), now));
        return ExitWithCafeInKorean(kServerUnderMaintenance.get());
    }
    case protocol::kResultListOutdated:
        return UpdateDialogBox(kUpdated.get());
    default:
        return ExitWithCafeInKorean(kServerUnderMaintenance.get());
    }

    const JsonView list = reply.array("server");
    // A successful result without a server array is handled like maintenance, since there is
    // nothing to choose from.
    if (!list.isArray())
        return ExitWithCafeInKorean(kServerUnderMaintenance.get());
    // The defaults of -1 and an empty address each make ShowWebNotice return at once, so a reply
    // without a notice opens nothing.
    webNoticeId_ = reply["wnidx"].toInt().value_or(-1);
    webNoticeAddress_ = std::string(reply["wnadr"].toString().value_or(""));
    servers_.clear();
    for (const JsonView entry : list)
    {
        if (static_cast<int>(servers_.size()) == kMaxServers)
            break;
        // The size before the push is the new entry's position, which keeps index equal to its
        // place in servers_. Entries after the eighth are dropped by the check above.
        servers_.push_back(readServer(entry, static_cast<int>(servers_.size())));
    }
    // Must be up to date before CreateServerButtons, which takes the number of buttons from it;
    // ChooseServer checks its index against it too.
    serverCount_ = static_cast<int>(servers_.size());
    CreateServerButtons();
    if (tableView_)
        tableView_->reloadData();
}

void TitleLayer::CreateServerButtons()
{
    // PressAnyKey(true) makes a menu if none stands under kMenuTag, and sets touchToStart_ along
    // the way.
    if (!menu_)
        PressAnyKey(true);
    // Covers every tag up to kMaxServers, not just the current count, so that a shorter list
    // leaves no button of a longer one behind.
    for (int i = 0; i < kMaxServers; ++i)
        menu_->removeChildByTag(kServerButtonTag + i);
    // A list of more servers than the layout has places shows its first ones.
    const int shown = std::min(serverCount_, kShownServers);
    // With an empty list shown is 0 and the loop does not run, so shown - 1 is not used as a row.
    for (int i = 0; i < shown; ++i)
    {
        const _ServerListItem& server = servers_[static_cast<size_t>(i)];
        auto button =
            ke::MenuItemPicture::fromFiles("Images/Text/btn_start_normal.png", "Images/Text/btn_start_selected.png",
                                           [this](ke::Node* item) { MenuCallback(item); });
        const ButtonPlace place = kServerButtonPlaces[shown - 1][i];
        button->setAnchorPoint({0.5f, 0.5f});
        button->setScale(1.7f);
        button->setPosition(winSize_.width * place.x, place.y);
        button->setVisible(true);
        // The tag carries the server's index, which MenuCallback subtracts again: the third button
        // has tag 1402 and gives index 2.
        menu_->addItem(button, 10, kServerButtonTag + i);

        // A server in maintenance keeps its button and only loses its name on it; whether it may
        // be entered is settled when it is chosen.
        const std::string name =
            IsServerInMaintenance(server) ? std::string(kServerInMaintenance.get()) : ServerNameOf(server);
        auto label = ke::Label::create(name, kGameFont, 15);
        label->setColor(ke::kWhite);
        // An anchor y above 1 lies outside the label, so the whole text sits on the smaller-y side
        // of the button's centre.
        label->setAnchorPoint({0.5f, 1.3f});
        const ke::Size size = button->contentSize();
        label->setPosition(size.width / 2, size.height / 2);
        button->addChild(label);
    }
}

void TitleLayer::CreateTableView()
{
    // An earlier table is taken out first, so that two tables do not share kServerTableTag.
    if (tableView_)
        removeChild(tableView_.get(), true);
    tableView_ = ke::TableView::create(this, kServerTableSize);
    tableView_->setDirection(ke::ScrollDirection::Vertical);
    tableView_->setPosition((winSize_.width - kServerTableSize.width) / 2, 20);
    addChild(tableView_, 10, kServerTableTag);
    // numberOfCells tells the table by its tag, so the reload has to come after addChild has set
    // it; before that the table would count 0 rows.
    tableView_->reloadData();
}

size_t TitleLayer::numberOfCells(ke::TableView& table)
{
    return table.tag() == kServerTableTag ? servers_.size() : 0;
}

ke::Size TitleLayer::cellSize(ke::TableView&, size_t)
{
    return ServListCell::kSize;
}

ke::TableViewCellPtr TitleLayer::cellAtIndex(ke::TableView& table, size_t index)
{
    // A cell no longer in use is taken again if there is one, otherwise a new one is made.
    // SetServer runs for both kinds, or a reused cell would go on showing its former server.
    auto cell = table.dequeueCell<ServListCell>();
    if (!cell)
        cell = ServListCell::create(this);
    if (index < servers_.size())
        cell->SetServer(servers_[index]);
    return cell;
}

void TitleLayer::MenuCallback(ke::Node* item)
{
    const int tag = item->tag();
    // Buttons exist for the first kShownServers entries only, so the range ends at 1403 although
    // up to eight servers are kept.
    if (tag >= kServerButtonTag && tag < kServerButtonTag + kShownServers)
        return ChooseServer(tag - kServerButtonTag);
    if (tag == kSkipButtonTag)
    {
        // Skipping counts as having seen the story. It is recorded before the scene is replaced,
        // so the next login goes straight to the main menu.
        MarkOpeningSeen();
        return MoveToMainMenu();
    }
    if (tag == kMainMenuButtonTag)
    {
        if (UserData::getInstance().is_seen_opening)
            return MoveToMainMenu();
        return showOpening();
    }
    if (tag == kOtherGameTag)
        return Native::openWebbrowser(kelvadore::settings().otherGamePages[0]);
    // Page 0 belongs to kOtherGameTag, so tags 1031 to 1034 open pages 1 to 4: tag 1033 gives
    // offset 2 and page 3.
    if (tag >= kOtherGamesTag && tag < kOtherGamesTag + 4)
        return Native::openWebbrowser(
            kelvadore::settings().otherGamePages[static_cast<size_t>(tag - kOtherGamesTag) + 1]);
    if (tag == kMonthlyPassTag)
    {
        CoinShopCallback(nullptr);
        // CoinShopCallback adds no shop when its init fails, so the shop is looked up and the
        // purchase starts only if it is there.
        if (auto* shop = childByTag<ShopView>(kShopTag))
            shop->StartDirectPurchase(kMonthlyPassCoins, kMonthlyPassPrice);
    }
}

void TitleLayer::CoinShopCallback(ke::Node*)
{
    // Removes a shop that is still open, so that the lookup by kShopTag finds the new one. If init
    // then fails, the title is left with no shop.
    removeChildByTag(kShopTag, true);
    auto shop = ke::Node::make<ShopView>();
    if (!shop->init())
        return;
    shop->SetCloseCallback(this, &TitleLayer::CloseCallback);
    shop->SetChangedCallback(this, &TitleLayer::OnUserDataChangedCallback);
    shop->setPosition(0, 0);
    shop->setScale(kShopScale);
    addChild(std::move(shop), kShopZ, kShopTag);
}

void TitleLayer::CloseCallback(ke::Node* popup)
{
    // A pop-up that has already been detached, or that hangs on another node, is left alone.
    if (popup && popup->parent() == this)
        removeChild(popup, true);
}

void TitleLayer::OnUserDataChangedCallback(ke::Node*)
{
    // The title shows no gold or potions.
}

void TitleLayer::ChooseServer(int index)
{
    if (index < 0 || index >= serverCount_)
        return;
    // A text from EnterServer means that the server cannot be entered: it is shown, and no login
    // is waited for. Otherwise loginPending_ tells PollLogin to watch for the end of the download.
    if (const auto maintenance = EnterServer(servers_[static_cast<size_t>(index)]))
        return MessageDialogBox(*maintenance);
    loginPending_ = true;
}

// ---- Every frame ---------------------------------------------------------------------------------------------------

void TitleLayer::update(float)
{
    PollLogin();
    ShowWebNotice();
}

void TitleLayer::PollLogin()
{
    UserData& user = UserData::getInstance();
    if (!loginPending_ || !user.finished)
        return;
    // Cleared before the outcome is handled: update runs every frame, and with the flag still set
    // the same dialog would be added again for as long as finished holds.
    loginPending_ = false;
    // The order decides when several flags are set: maintenance goes before failure, and failure
    // before a required update.
    if (user.maintenance)
        return ExitWithCafeInKorean(kLoginMaintenance.get());
    if (user.failed)
        return ExitDialogBox(kLoginFailed.get());
    if (user.updateRequired)
        return UpdateDialogBox(kUpdated.get());
    // The first login branches off to the story. A player who skips it has the opening achievement
    // saved by MarkOpeningSeen; one who saw it earlier has it saved just below at every login.
    if (!user.is_seen_opening)
        return showOpening();
    Native::saveAchievementGooglePlay(kOpeningAchievement, 1);
    if (user.guild > 0)
        Native::saveAchievementGooglePlay(kUnionAchievement, 1);
    MoveToMainMenu();
}

void TitleLayer::ShowWebNotice()
{
    // Called every frame, so it has to leave early while there is no notice. The address arrives
    // with the server list and is cleared at the end of this method.
    if (webNoticeId_ <= 0 || webNoticeAddress_.size() < kShortestNoticeAddress)
        return;
    UserData& user = UserData::getInstance();
    // A notice with a new number opens whatever the hide time; the one shown last opens again only
    // when that time is reached. If 7 was the last one and the hide time is 500, 7 stays closed at
    // 400, but 8 opens.
    if (webNoticeId_ != user.last_webnotice || user.getTime() >= user.last_webnoticeHide)
    {
        user.last_webnotice = webNoticeId_;
        Native::openWebview(0, 0, 1, 1, webNoticeAddress_);
    }
    // Cleared even if the notice was held back, so each reply is judged once and not on every
    // frame.
    webNoticeAddress_.clear();
}

// ---- Touches and moving on -----------------------------------------------------------------------------------------

void TitleLayer::onTouchEnded(const ke::Touch&)
{
    // onEnter resets openingDone_, so touches are ignored until the opening has been skipped or
    // finished, even though touchToStart_ is set soon after entering.
    if (touchToStart_ && openingDone_)
        MoveToMainMenu();
}

void TitleLayer::onBack()
{
    Native::ExitGame();
}

void TitleLayer::MoveToMainMenu()
{
    ke::Stage& stage = ke::stage();
    stage.frames().removeUnused();
    stage.textures().removeUnused();
    stage.replaceScene(LoadingScene::sceneWithTargetScene(kSceneMainMenu));
    if (clientType_ == 22)
        Native::showAdsFullWithId(0);
}

void TitleLayer::reservePressAnyKey(bool flag)
{
    // The delayed call reads the member when it fires, so of two calls within 0.3 s the later flag
    // is the one that counts.
    pressAnyKeyFlag_ = flag;
    scheduleOnce(
        "pressAnyKey", [this] { scheduledPressAnyKey(0); }, 0.3f);
}

void TitleLayer::scheduledPressAnyKey(float)
{
    PressAnyKey(pressAnyKeyFlag_);
}

void TitleLayer::PressAnyKey(bool flag)
{
    // The old caption goes first in both cases, so repeated calls do not pile captions up. True
    // then lets touches start the game and makes sure that there is a menu; false blocks them and
    // shows the blinking loading caption.
    removeChildByTag(kPressAnyKeyTag);
    touchToStart_ = flag;
    if (flag)
    {
        if (!childByTag(kMenuTag))
        {
            menu_ = ke::Menu::create();
            menu_->setPosition(0, 0);
            addChild(menu_, 0, kMenuTag);
        }
        return;
    }
    auto loading = ke::Sprite::create(kLoadingCaption);
    loading->setAnchorPoint({0.5f, 0.5f});
    loading->setPosition(winSize_.width / 2, 100);
    addChild(loading, 0, kPressAnyKeyTag);
    loading->run(ke::forever(ke::blink(1, 1)));
}

void TitleLayer::RemoveMenu()
{
    // The menu node itself stays in place: this blocks the touch to start and puts up the loading
    // caption.
    PressAnyKey(false);
}

void TitleLayer::reserveMessageBox(const std::string& text)
{
    // One text waits at a time: a second call within the 0.5 s replaces the first one's text.
    reservedMessage_ = text;
    scheduleOnce(
        "messageBox", [this] { scheduledMessageBox(0); }, 0.5f);
}

void TitleLayer::scheduledMessageBox(float)
{
    MessageDialogBox(reservedMessage_);
}

// ---- Dialogs -------------------------------------------------------------------------------------------------------

namespace
{
void addDialog(ke::Node& parent, const std::shared_ptr<MessageDialog>& dialog, ke::Size win)
{
    if (!dialog)
        return;
    dialog->setPosition(win.width / 2, win.height / 2);
    parent.addChild(dialog, kMessageDialogZ, MessageDialogTag);
}
} // namespace

void TitleLayer::ExitWithCafeInKorean(const std::string& text)
{
    // Korean players get a second button that leads to the community page; for everyone else the
    // dialog has just the exit.
    if (korean())
        return ExitWithCafeDialogBox(text);
    ExitDialogBox(text);
}

void TitleLayer::ExitDialogBox(const std::string& text)
{
    addDialog(*this, MessageDialog::create(text, this, &TitleLayer::OnExitDialogBoxOkButton, nullptr), winSize_);
}

void TitleLayer::ExitWithCafeDialogBox(const std::string& text)
{
    auto dialog = MessageDialog::create(text, this, &TitleLayer::OnExitDialogBoxOkButton,
                                        &TitleLayer::OnExitWithCafeDialogBoxOkButton);
    // Coming from ExitWithCafeInKorean the language is Korean; the other pictures serve a direct
    // call in another language.
    if (korean())
        dialog->SetButtonPictures("message_dialog/btn_exit_kr_normal.png", "message_dialog/btn_exit_kr_selected.png",
                                  "message_dialog/btn_notice_kr_normal.png", "message_dialog/btn_notice_kr_normal.png");
    else
        dialog->SetButtonPictures("message_dialog/btn_exit_normal.png", "message_dialog/btn_exit_selected.png",
                                  "message_dialog/btn_notice_normal.png", "message_dialog/btn_notice_normal.png");
    addDialog(*this, dialog, winSize_);
}

void TitleLayer::UpdateDialogBox(const std::string& text)
{
    addDialog(*this, MessageDialog::create(text, this, &TitleLayer::OnUpdateDialogBoxOkButton, nullptr), winSize_);
}

void TitleLayer::MessageDialogBox(const std::string& text)
{
    // The only one of the four dialogs that leaves the game running: its button just closes it,
    // while the buttons of the others lead to EndGame.
    addDialog(*this, MessageDialog::create(text, this, &TitleLayer::OnMessageDialogBoxOkButton, nullptr), winSize_);
}

void TitleLayer::EndGame()
{
    // Nothing of the game runs after this; the host ends the process.
    ke::stage().pause();
    Native::Terminate();
}

void TitleLayer::OnExitDialogBoxOkButton(ke::Node* dialog)
{
    removeChild(dialog, true);
    EndGame();
}

void TitleLayer::OnExitWithCafeDialogBoxOkButton(ke::Node* dialog)
{
    removeChild(dialog, true);
    // The page must be opened before EndGame, which pauses the stage and has the host terminate.
    Native::openWebbrowser(kelvadore::settings().communityPage);
    EndGame();
}

void TitleLayer::OnUpdateDialogBoxOkButton(ke::Node* dialog)
{
    removeChild(dialog, true);
    const std::string store = kelvadore::updateStorePage(clientType_);
    // A client type without a store page opens no browser, and the game ends all the same.
    if (!store.empty())
        Native::openWebbrowser(store);
    EndGame();
}

void TitleLayer::OnMessageDialogBoxOkButton(ke::Node* dialog)
{
    removeChild(dialog, true);
}

// ---- The opening ---------------------------------------------------------------------------------------------------

void TitleLayer::MarkOpeningSeen()
{
    UserData& user = UserData::getInstance();
    // Set before saving so that the save contains it; PollLogin reads it at the next login and
    // goes past the story.
    user.is_seen_opening = true;
    user.SaveUserData(false);
    // From here on onTouchEnded may move to the main menu, provided that touchToStart_ is set too.
    openingDone_ = true;
    Native::saveAchievementGooglePlay(kOpeningAchievement, 1);
}
