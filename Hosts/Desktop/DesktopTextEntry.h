#pragma once

#include "Engine/TextInput.h"

#include <string>

union SDL_Event;

namespace ke::desktop
{

// Text entry from the desktop's keyboard and its input method: composition (a Korean syllable being built) is
// shown as it goes, Return confirms, Escape cancels, Backspace deletes, Ctrl+V pastes.
class DesktopTextEntry final : public TextEntryHost
{
public:
    void openEntry(TextEntryListener& listener) override;
    void closeEntry() override;
    bool isOpen() const { return listener_ != nullptr; }

    // True when the event was the entry's and must go nowhere else.
    bool handle(const SDL_Event& event);

private:
    void paste();

    void commit(const char* text);

    TextEntryListener* listener_ = nullptr;
    std::string composition_;
    // Return pressed while a syllable was still being composed: confirm once the input method commits it.
    bool confirmAfterCommit_ = false;
};

} // namespace ke::desktop
