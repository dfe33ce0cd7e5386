#pragma once

#include "Engine/NineSlice.h"
#include "Engine/TextInput.h"

#include <string>

namespace ke
{

class ColorLayer;
class EditBox;

// What the host's keyboard is asked to show; the numbers are the ones the game's screens are written with.
enum class ReturnKey
{
    Default = 0,
    Done = 1,
    Send = 2,
    Search = 3,
    Go = 4,
};

enum class InputMode
{
    Any = 0,
    EmailAddress = 1,
    Numeric = 2,
    PhoneNumber = 3,
    Url = 4,
    Decimal = 5,
    SingleLine = 6,
};

enum class InputFlag
{
    Password = 0,
    Sensitive = 1,
    CapitalWords = 2,
    CapitalSentences = 3,
    CapitalAll = 4,
};

// Told what happens to an edit box's entry. A confirmed entry reports the text changed, then editing ended, then
// return; a cancelled one only editing ended. Each may remove the box or open it again.
class EditBoxDelegate
{
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editingBegan(EditBox&) {}
    virtual void editingEnded(EditBox&) {}
    virtual void textChanged(EditBox&, const std::string&) {}
    virtual void returnPressed(EditBox&) {}
};

namespace detail
{
class TextField;
}

// A field of one line of text on a stretchable picture, placed by its centre. A tap opens the host's text entry
// (or openEntry() from code); what is typed, with the input method's composition, shows in the box, and only a
// confirmed entry changes the text. While the entry is open the Back key cancels it and reaches nothing else. When
// the box is hidden or off the screen, the typing shows in a strip across the top of the screen instead.
class EditBox : public Node, public TextEntryListener
{
public:
    EditBox();
    ~EditBox() override;
    // The background is stretched to the size. Text shows once a font is set.
    static std::shared_ptr<EditBox> create(Size size, NineSlicePtr background);

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    std::string text() const override { return text_; }

    void setFont(std::string fontName, float fontSize);
    void setFontColor(Color3 color);
    void setPlaceholder(std::string placeholder);
    void setPlaceholderColor(Color3 color);
    const std::string& placeholder() const { return placeholder_; }
    // In characters, not bytes; 0 for no limit. It limits typing, not setString.
    void setMaxLength(int characters) { maxLength_ = characters; }
    int maxLength() const { return maxLength_; }
    void setReturnKey(ReturnKey key) { returnKey_ = key; }
    ReturnKey returnKey() const { return returnKey_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode inputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag) { inputFlag_ = flag; }
    InputFlag inputFlag() const { return inputFlag_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    NineSlice* background() const { return background_.get(); }
    void setContentSize(Size size) override;

    // Opens the host's text entry, also when the box is hidden or off the screen; another open box is cancelled
    // first. Nothing happens without a host.
    void openEntry();
    // Ends the entry as if the player dismissed it.
    void cancelEntry();
    bool isOpen() const { return open_; }
    // The text as the player sees it while typing: what was typed, then what is being composed.
    std::string typing() const { return editing_ + composition_; }
    // The strip at the top of the screen, while it shows.
    Node* entryStrip() const;

    // From the host.
    void entryComposing(const std::string& composition) override;
    void entryInserted(const std::string& text) override;
    void entryDeletedBackward() override;
    void entryConfirmed() override;
    void entryCancelled() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    const char* kind() const override { return "editbox"; }

private:
    void finish(bool confirmed);
    void refresh();
    bool fullyOnScreen() const;
    size_t room() const;

    NineSlicePtr background_;
    std::shared_ptr<detail::TextField> field_;
    std::shared_ptr<Node> strip_;
    std::shared_ptr<detail::TextField> stripField_;

    std::string text_;
    std::string editing_;
    std::string composition_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 20;
    Color3 fontColor_ = kWhite;
    Color3 placeholderColor_{160, 160, 160};
    int maxLength_ = 0;
    ReturnKey returnKey_ = ReturnKey::Default;
    InputMode inputMode_ = InputMode::Any;
    InputFlag inputFlag_ = InputFlag::CapitalSentences;
    EditBoxDelegate* delegate_ = nullptr;
    bool enabled_ = true;
    bool open_ = false;
    bool pressed_ = false;
    float blink_ = 0;
};

using EditBoxPtr = std::shared_ptr<EditBox>;

} // namespace ke
