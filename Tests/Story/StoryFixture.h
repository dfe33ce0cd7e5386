#pragma once

#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/UserData.h"
#include "Engine/Menu.h"
#include "Hosts/Headless/Harness.h"
#include "Tests/Kit/KitFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace storytest
{

// The screen that opens a story view, as the dungeon and the main menu do: it removes the view when told to close,
// and counts what it heard.
struct Owner : ke::Layer
{
    int closed = 0;
    int changed = 0;
    int64_t coinWhenChanged = -1;

    void OnClose(ke::Node* sender)
    {
        ++closed;
        removeChild(sender);
    }
    void OnChanged(ke::Node*)
    {
        ++changed;
        coinWhenChanged = UserData::getInstance().coin;
    }
};

// The kit's stage with a text entry that the test types into, a player who is logged in, and an owner screen with
// a button under the whole screen that counts the taps reaching it.
class StoryTest : public kittest::KitTest
{
protected:
    StoryTest()
    {
        // The kit's stage has no text entry: make it again with one.
        UserData::discardInstance();
        stage_.reset();
        auto audio = std::make_unique<kittest::RecordingAudio>();
        audio_ = audio.get();
        auto transport = std::make_unique<kittest::HeldTransport>();
        transport_ = transport.get();
        ke::StageServices services;
        services.clock = &clock_;
        // The packaged pictures and font, and a script folder of the test's own.
        resources_ = writable_.string() + "-resources";
        std::filesystem::remove_all(resources_);
        std::filesystem::create_directories(resources_ / "script");
        for (const char* folder : {"Images", "Fonts"})
            std::filesystem::create_directory_symlink(std::filesystem::path(KELVADORE_TEST_RESOURCES) / folder,
                                                      resources_ / folder);
        services.resources = resources_;
        services.writable = writable_;
        services.audio = std::move(audio);
        services.http = std::move(transport);
        services.textEntry = &entry;
        stage_ = std::make_unique<ke::Stage>(std::move(services));

        UserData& user = UserData::getInstance();
        user.useridx = 42;
        user.serverAddress = "127.0.0.1:8080";
        user.username = "NoName";

        owner = ke::Node::make<Owner>();
        scene().addChild(owner);
        auto menu = ke::Menu::create();
        auto button = ke::Node::make<ke::MenuItem>();
        button->setContentSize({1280, 720});
        button->setPosition(640, 360);
        button->setCallback([this](ke::Node*) { ++screenTaps; });
        menu->addItem(button);
        owner->addChild(menu);
    }

    ~StoryTest() override
    {
        owner.reset();
        UserData::discardInstance();
        stage_.reset();
        std::filesystem::remove_all(resources_);
    }

    UserData& user() { return UserData::getInstance(); }

    const ke::HttpRequest& request(size_t index = 0) const { return transport_->held.at(index).request; }
    size_t requests() const { return transport_->held.size(); }

    template <typename T> static T* dialogOf(const ke::Node& view, int tag) { return view.childByTag<T>(tag); }

    template <typename T> static int countOf(const ke::Node& view)
    {
        int count = 0;
        for (const auto& child : view.children())
            count += dynamic_cast<T*>(child.get()) != nullptr;
        return count;
    }

    static ke::MenuItem* buttonOf(const ke::Node& dialog, int tag)
    {
        for (const auto& child : dialog.children())
            if (dynamic_cast<ke::Menu*>(child.get()))
                if (auto* item = child->childByTag<ke::MenuItem>(tag))
                    return item;
        return nullptr;
    }

    void tapButton(const ke::Node& dialog, int tag)
    {
        ke::MenuItem* item = buttonOf(dialog, tag);
        ASSERT_NE(item, nullptr) << "no button " << tag;
        tapNode(*item);
    }

    std::filesystem::path resources_;
    ke::headless::ScriptedTextEntry entry;
    std::shared_ptr<Owner> owner;
    int screenTaps = 0;
};

} // namespace storytest
