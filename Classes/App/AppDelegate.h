#pragma once

#include "Classes/Bridge/Application.h"

// The game's application object: made once, when the GL context first exists, and kept until the process ends.
class AppDelegate final : public kelvadore::Application
{
public:
    AppDelegate();
    ~AppDelegate() override;
    void applicationDidFinishLaunching();
    void didEnterBackground(std::string_view notification) override;
    void willEnterForeground(std::string_view notification) override;
};

// Fills the loading scene's table of scene targets, and the skeleton's table of the pop-ups that several scenes
// open.
void RegisterSceneTargets();
void RegisterSharedPopups();
