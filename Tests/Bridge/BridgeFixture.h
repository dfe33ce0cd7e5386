#pragma once

#include "Classes/Bridge/Native.h"
#include "Hosts/Headless/RecordingHost.h"

#include <gtest/gtest.h>

namespace kelvadore::testing
{

// A recording host in place, and Native's flags as the library loads them.
class BridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Native::m_bIsLoadedAds = false;
        Native::m_bIsOpenedWebview = false;
        Native::m_bIsNeverSeenNotice = false;
        setHost(&host);
    }
    void TearDown() override { setHost(nullptr); }

    RecordingHost host;
};

using Call = RecordingHost::Call;

} // namespace kelvadore::testing
