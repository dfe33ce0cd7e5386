/*
 * Builds a ke::Stage for each test and lets the test move it by hand. The constructor gives the
 * stage a folder of its own, named after the test and the process, so tests running side by side
 * do not share files. Time passes only in run, which advances the clock before each step so that
 * the frame sees the new time. Tests that need a place for nodes call scene, which starts an empty
 * scene when none is running.
 */
#pragma once

#include "Engine/Stage.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

// A stage without a window: a stepped clock, no sound, and a transport that never answers. Enough for the rules
// of nodes, actions, timers and input.
class EngineFixture : public ::testing::Test
{
protected:
    struct SilentTransport final : ke::HttpTransport
    {
        void start(ke::HttpRequest, std::function<void(ke::HttpResponse)>) override {}
        void shutdown() override {}
    };

    EngineFixture()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() / (std::string("kelvadore-") + test->test_suite_name() + "-" +
                                                            test->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        // Names of parameterised tests contain slashes, so the parent levels have to be created as
        // well.
        std::filesystem::create_directories(folder_);
        ke::StageServices services;
        services.clock = &clock_;
        services.resources = folder_ / "resources";
        services.writable = folder_ / "data";
        services.audio = ke::makeSilentAudio();
        services.http = std::make_unique<SilentTransport>();
        stage_ = std::make_unique<ke::Stage>(std::move(services));
    }

    ~EngineFixture() override
    {
        // The stage goes first, because its writable data lies in the folder removed next.
        stage_.reset();
        std::filesystem::remove_all(folder_);
    }

    // Runs frames of 1/60 s for the given time.
    void run(double seconds)
    {
        // Rounding keeps a product such as 2.1 * 60 at 126 frames even if it falls a hair short.
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i)
        {
            clock_.advance(1.0 / 60);
            stage_->step(1.0f / 60);
        }
    }

    ke::Node& scene()
    {
        if (!stage_->runningScene())
        {
            stage_->runWithScene(ke::Node::make<ke::Scene>());
        }
        return *stage_->runningScene();
    }

    // Declared before the stage, which holds a pointer to it, and so destroyed after it.
    ke::SteppedClock clock_;
    std::filesystem::path folder_;
    std::unique_ptr<ke::Stage> stage_;
};
