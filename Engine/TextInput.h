#pragma once

#include <string>

namespace ke
{

// The host's text entry (a soft keyboard, or the desktop's keyboard and input method). The engine's edit box
// opens and closes it and is told what the player typed.
class TextEntryListener
{
public:
    virtual ~TextEntryListener() = default;
    // Text being composed by an input method, not yet committed (may be empty).
    virtual void entryComposing(const std::string& composition) = 0;
    virtual void entryInserted(const std::string& text) = 0;
    virtual void entryDeletedBackward() = 0;
    // The player confirmed the entry (Return, Done).
    virtual void entryConfirmed() = 0;
    // The player dismissed it.
    virtual void entryCancelled() = 0;
};

// Told of a confirm or a cancel, the listener closes the entry itself, and may open it again from inside that call:
// a host is done with an entry once it has reported its end.
class TextEntryHost
{
public:
    virtual ~TextEntryHost() = default;
    virtual void openEntry(TextEntryListener& listener) = 0;
    virtual void closeEntry() = 0;
};

} // namespace ke
