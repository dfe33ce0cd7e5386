/*
 * Answers the game's named host calls on a desktop. DesktopHost::call matches the class and then
 * the method: some calls go to the functions in the options, others are answered at once, and a
 * name it does not know gives nullopt. Results that the game expects through a callback are posted
 * to HostInbox instead of being called from inside the request.
 */
#include "Hosts/Desktop/DesktopHost.h"

#include "Classes/Bridge/GuestKey.h"
#include "Classes/Bridge/HostInbox.h"
#include "Engine/Log.h"
#include "Protocol/Sandbox.h"
#include "Social/HostCallbacks.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <random>
#include <thread>

namespace kelvadore
{
namespace
{
void copyToClipboard(const std::string& text)
{
    if (SDL_SetClipboardText(text.c_str()) != 0)
        ke::logError("the shared text could not be put on the clipboard: {}", SDL_GetError());
}

// What the host would send back later, sent back at the next frame.
void webviewClosed()
{
    HostInbox::post([] { hostcallbacks::OnWebviewClosed(); });
}

const std::string* textArgument(std::span<const HostValue> args, std::size_t index)
{
    // The pointer leads into args and is valid only as long as they are; null stands for a missing
    // argument or one of another type.
    return index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
}

int intArgument(std::span<const HostValue> args, std::size_t index)
{
    const auto* value = index < args.size() ? std::get_if<std::int32_t>(&args[index]) : nullptr;
    return value ? *value : 0;
}
} // namespace

bool isWebAddress(std::string_view url)
{
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool spawnBrowser(const std::string& url)
{
    std::string program = "xdg-open";
    // The address is one element of the argument list, so characters such as & or ; in it have no
    // special meaning. The list must end with a null pointer.
    std::array<char*, 3> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // The opener returns when the browser has the address; nobody waits for it but this.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}

DesktopHost::DesktopHost(DesktopHostOptions options) : options_(std::move(options))
{
    // Filling in the defaults here lets call() use openUrl and copyText without a check. quit has
    // no default and is tested before use.
    if (!options_.openUrl)
        options_.openUrl = [](const std::string& url)
        {
            if (!spawnBrowser(url))
                ke::logError("no browser could be started");
        };
    if (!options_.copyText)
        options_.copyText = copyToClipboard;
}

const std::string& DesktopHost::guestKey()
{
    // An empty string means that the key has not been fetched yet; after that the copy in memory
    // is returned.
    if (guestKey_.empty())
        guestKey_ = KeptGuestKey(options_.dataDir);
    return guestKey_;
}

std::optional<HostValue> DesktopHost::call(std::string_view className, std::string_view method, std::string_view,
                                           std::span<const HostValue> args)
{
    if (className != kActivityClass)
        return std::nullopt;
    if (method == "GetClientTarget")
        return std::int32_t{options_.clientType};
    if (method == "GetGuestKey")
        return guestKey();
    if (method == "ExitGame" || method == "ExitGameWithAds" || method == "Terminate")
    {
        if (options_.quit)
            options_.quit();
        return Void{};
    }
    if (method == "OpenWebBrowser")
    {
        const std::string* url = textArgument(args, 0);
        // The address comes from the caller, so it is checked before openUrl sees it, whichever
        // function is set there.
        if (url && isWebAddress(*url))
            options_.openUrl(*url);
        else
            ke::logError("only http and https addresses are opened");
        return Void{};
    }
    if (method == "ShareWith")
    {
        if (const std::string* text = textArgument(args, 0))
            options_.copyText(*text);
        webviewClosed();
        return Void{};
    }
    if (method == "GoogleAnalytics_Send" || method == "OpenWebViewWithPos" || method == "OpenWebView")
    {
        webviewClosed();
        return Void{};
    }
    if (method == "PurchaseItem" || method == "PurchaseItemEasy2Pay")
    {
        const int code = intArgument(args, 0);
        // The closure owns the code and the receipt, since args need not outlive this call. The
        // receipt is a fixed prefix and random hex digits, made now and not when the closure runs.
        HostInbox::post(
            [code, txid = std::string(protocol::kSandboxReceiptPrefix) + RandomHex(protocol::kSandboxReceiptDigits)]
            { hostcallbacks::sendChargeResultSuccess(code, txid, protocol::sandboxSignature(code)); });
        return Void{};
    }
    if (method == "PurchaseCheck" || method == "Vibrate" || method == "VibratePattern" || method == "CloseWebView" ||
        method == "CloseWebViewWithoutAnimation")
        return Void{};
    // This is an answer of false, unlike the nullopt below, which says that there is no such
    // method.
    if (method == "isInstalledApp")
        return false;
    return std::nullopt;
}

} // namespace kelvadore
