#pragma once

#include "Classes/Bridge/Host.h"

#include <filesystem>
#include <functional>
#include <string>

namespace kelvadore
{

struct DesktopHostOptions
{
    int clientType = 0;
    // Where the guest key is kept.
    std::filesystem::path dataDir;
    // Ends the program's main loop: the exit calls.
    std::function<void()> quit;
    // Opens a web address that has passed isWebAddress; by default the desktop's browser.
    std::function<void(const std::string& url)> openUrl;
    // Puts shared text on the clipboard; by default the window's clipboard.
    std::function<void(const std::string& text)> copyText;
};

// Host for a desktop. It has no adverts, analytics, web view, games service or social network: those methods
// are missing, and a web view that it is asked for counts as closed at once. A purchase succeeds with a sandbox
// receipt. Its callbacks arrive at the next frame, as a phone's would.
class DesktopHost final : public Host
{
public:
    explicit DesktopHost(DesktopHostOptions options);

    std::optional<HostValue> call(std::string_view className, std::string_view method, std::string_view descriptor,
                                  std::span<const HostValue> args) override;

    // The key that this installation logs in with: made at random the first time and kept in the data folder,
    // readable by its owner only.
    const std::string& guestKey();

private:
    DesktopHostOptions options_;
    std::string guestKey_;
};

// An http or https address with a host and no spaces or control characters.
bool isWebAddress(std::string_view url);
// Starts the desktop's opener for the address, without a shell; false when it could not be started.
bool spawnBrowser(const std::string& url);

} // namespace kelvadore
