/*
 * Translates SDL keyboard and input method events into calls on the one listener that has the
 * entry open. handle routes the events, commit delivers finished text, and paste inserts from the
 * clipboard. A listener may close or reopen the entry from inside a call, so listener_ is tested
 * again before further use. Return pressed during a composition is held in confirmAfterCommit_
 * until the text has arrived.
 */
#include "Hosts/Desktop/DesktopTextEntry.h"

#include <SDL.h>

#include <algorithm>

namespace ke::desktop
{

void DesktopTextEntry::openEntry(TextEntryListener& listener)
{
    listener_ = &listener;
    composition_.clear();
    confirmAfterCommit_ = false;
    SDL_StartTextInput();
}

void DesktopTextEntry::closeEntry()
{
    listener_ = nullptr;
    composition_.clear();
    confirmAfterCommit_ = false;
    SDL_StopTextInput();
}

void DesktopTextEntry::paste()
{
    char* clipboard = SDL_GetClipboardText();
    if (!clipboard)
        return;
    // The entry is one line: a pasted line break would confirm nothing and only show as a mark.
    std::string text(clipboard);
    // SDL hands over a buffer that the caller must free; the copy in text is used from here on.
    SDL_free(clipboard);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    if (!text.empty() && listener_)
        listener_->entryInserted(text);
}

void DesktopTextEntry::commit(const char* text)
{
    // Ends the composition on both sides before the text goes in, so the listener does not show
    // the syllable twice.
    composition_.clear();
    listener_->entryComposing({});
    if (listener_ && text[0])
        listener_->entryInserted(text);
    if (listener_ && confirmAfterCommit_)
    {
        // Cleared before the call, because the listener may open a new entry inside it, and that
        // one must not inherit the confirmation.
        confirmAfterCommit_ = false;
        listener_->entryConfirmed();
    }
}

bool DesktopTextEntry::handle(const SDL_Event& event)
{
    if (!listener_)
        return false;
    switch (event.type)
    {
    case SDL_TEXTEDITING:
        // The composition ended empty after Return was pressed; committing no text still delivers
        // the held confirmation.
        if (event.edit.text[0] == '\0' && confirmAfterCommit_)
        {
            commit("");
            return true;
        }
        composition_ = event.edit.text;
        listener_->entryComposing(composition_);
        return true;
    case SDL_TEXTINPUT:
        commit(event.text.text);
        return true;
    case SDL_KEYDOWN:
    {
        const SDL_Keycode key = event.key.keysym.sym;
        const Uint16 mods = event.key.keysym.mod;
        const bool isReturn = key == SDLK_RETURN || key == SDLK_KP_ENTER;
        if ((mods & KMOD_ALT) && isReturn)
            return false; // full screen, not a confirmation
        // While a syllable is being composed, the input method owns the keys; its commit may come after Return.
        if (!composition_.empty())
        {
            // Further keys during the composition must not drop a Return already noted. If Return
            // comes while a syllable is open, the later SDL_TEXTINPUT inserts the syllable and
            // then confirms.
            confirmAfterCommit_ = confirmAfterCommit_ || isReturn;
            return true;
        }
        if (isReturn)
            listener_->entryConfirmed();
        else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
            listener_->entryCancelled();
        else if (key == SDLK_BACKSPACE)
            listener_->entryDeletedBackward();
        else if (key == SDLK_PASTE || (key == SDLK_v && (mods & KMOD_CTRL)))
            paste();
        // Other keys are swallowed too, so typing does not trigger the window's own keys; the
        // characters themselves arrive as SDL_TEXTINPUT.
        return true;
    }
    case SDL_KEYUP:
        return true;
    default:
        return false;
    }
}

} // namespace ke::desktop
