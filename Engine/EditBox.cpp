/*
 * Edits one line of text through the stage's text entry host. Opening makes a working copy of the
 * text; the host then reports insertions, compositions and deletions, which change only that copy.
 * Confirming writes the copy back and cancelling drops it, both through finish(), and opening one
 * box cancels another that is still open. The text is drawn in the box itself, and also in a strip
 * along the top of the running scene while an open box is not fully on screen. refresh() turns the
 * current state into what is shown, so a change to text, colour or caret is not seen until it
 * runs.
 */
#include "Engine/EditBox.h"

#include "Engine/ClipNode.h"
#include "Engine/Label.h"
#include "Engine/Layer.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <cmath>
#include <limits>
#include <utility>

namespace ke
{
namespace
{
constexpr float kPadding = 10;
constexpr float kStripPadding = 24;
constexpr int kStripZ = std::numeric_limits<int>::max();
constexpr Color3 kStripAccent{251, 232, 135};
constexpr uint8_t kStripOpacity = 225;

// The box whose entry is open, shared by all boxes. Being weak, it neither keeps a box alive nor
// dangles after one is destroyed.
std::weak_ptr<EditBox> openBox;

bool continuation(char c)
{
    // UTF-8 bytes after the first of a character have the form 10xxxxxx, so counting the other
    // bytes counts characters.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t codePoints(const std::string& s)
{
    size_t n = 0;
    for (char c : s)
        if (!continuation(c))
            ++n;
    return n;
}

// The first n characters of s.
std::string firstCharacters(const std::string& s, size_t n)
{
    // Stops at the lead byte of character n + 1, so no character is split. For "éa" and n = 1 it
    // passes both bytes of "é", stops at "a" and returns two bytes.
    size_t end = 0, seen = 0;
    while (end < s.size())
    {
        if (!continuation(s[end]))
        {
            if (seen == n)
                break;
            ++seen;
        }
        ++end;
    }
    return s.substr(0, end);
}

void dropLastCharacter(std::string& s)
{
    // Trailing continuation bytes go first and then their lead byte, so "é" disappears in one
    // step.
    while (!s.empty() && continuation(s.back()))
        s.pop_back();
    if (!s.empty())
        s.pop_back();
}

// One line: no line breaks or other control characters from the keyboard.
std::string oneLine(const std::string& s)
{
    std::string out;
    // The cast matters: where char is signed, bytes of multi-byte characters are negative and
    // would be dropped as control characters.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out.push_back(c);
    return out;
}
} // namespace

namespace detail
{

// A clipped line of text with a caret after it. A line too long for the field shows its end, where the caret is.
class TextField : public Node
{
public:
    TextField(Size size, const std::string& font, float fontSize)
    {
        setContentSize(size);
        clip_ = ClipNode::create();
        clip_->setContentSize(size);
        addChild(clip_);
        line_ = Label::create("", font, fontSize);
        // Anchored at the left and middle, so setPosition() gives the text's left edge and its
        // vertical centre.
        line_->setAnchorPoint({0, 0.5f});
        clip_->addChild(line_);
        caret_ = ColorLayer::create({255, 255, 255, 255}, {2, fontSize * 1.1f});
        caret_->setVisible(false);
        clip_->addChild(caret_);
    }

    void show(const std::string& text, Color3 color, bool isPlaceholder, Color3 caretColor, bool caret)
    {
        const Size size = contentSize();
        line_->setString(text);
        line_->setColor(color);
        // The caret sits at the start while the placeholder shows.
        const float textWidth = isPlaceholder ? 0 : line_->contentSize().width;
        // Zero while the text fits. In a field 200 wide, text 250 wide shifts by -54, which puts
        // the 2 wide caret at 197, just inside the right edge.
        const float shift = std::min(0.f, size.width - textWidth - 4);
        line_->setPosition(shift, size.height / 2);
        caret_->setColor(caretColor);
        caret_->setPosition(shift + textWidth + 1, (size.height - caret_->contentSize().height) / 2);
        caret_->setVisible(caret);
    }

    const char* kind() const override { return "field"; }

private:
    std::shared_ptr<ClipNode> clip_;
    LabelPtr line_;
    std::shared_ptr<ColorLayer> caret_;
};

} // namespace detail

EditBox::EditBox()
{
    setAnchorPoint({0.5f, 0.5f});
}

EditBox::~EditBox()
{
    // Reached with entry still open only if the box was not closed by finish() or onExit(). The
    // stage may already be gone, hence the null checks.
    if (open_)
    {
        // Nobody may be told any more; the host only must not keep a listener that is gone.
        if (TextEntryHost* host = Stage::current() ? Stage::current()->textEntry() : nullptr)
            host->closeEntry();
        // The back key callback captures this box and must not outlive it.
        if (Stage* s = Stage::current())
            s->backKey().clearExclusive(this);
    }
}

std::shared_ptr<EditBox> EditBox::create(Size size, NineSlicePtr background)
{
    auto box = make<EditBox>();
    if (background)
    {
        box->background_ = std::move(background);
        box->background_->setAnchorPoint({0, 0});
        box->background_->setPosition(0, 0);
        box->addChild(box->background_, -1);
    }
    box->setContentSize(size);
    return box;
}

void EditBox::setContentSize(Size size)
{
    Node::setContentSize(size);
    if (background_)
        background_->setContentSize(size);
    // A text field fixes its size and font when it is made, so any change of either replaces it.
    if (field_)
        removeChild(field_.get());
    field_.reset();
    // Text shows once there is a font to show it in.
    if (!fontName_.empty())
    {
        field_ =
            make<detail::TextField>(Size(std::max(0.f, size.width - 2 * kPadding), size.height), fontName_, fontSize_);
        field_->setPosition(kPadding, 0);
        addChild(field_, 1);
    }
    refresh();
}

void EditBox::setFont(std::string fontName, float fontSize)
{
    // Rebuilding goes through setContentSize() with the size unchanged, which makes the field and
    // refreshes.
    fontName_ = std::move(fontName);
    fontSize_ = fontSize;
    // The field is made again with the new font.
    if (entryStrip())
        strip_->removeFromParent();
    // The strip's height and field depend on the font too. Dropping both lets refresh() build them
    // again when they are next needed.
    stripField_.reset();
    strip_.reset();
    setContentSize(contentSize());
}

void EditBox::setString(const std::string& text)
{
    text_ = oneLine(text);
    if (open_)
    {
        // While entry is open the working copy is what shows and what a confirmation would store,
        // so it has to follow.
        editing_ = text_;
        composition_.clear();
    }
    refresh();
}

void EditBox::setFontColor(Color3 color)
{
    fontColor_ = color;
    refresh();
}

void EditBox::setPlaceholder(std::string placeholder)
{
    placeholder_ = std::move(placeholder);
    refresh();
}

void EditBox::setPlaceholderColor(Color3 color)
{
    placeholderColor_ = color;
    refresh();
}

size_t EditBox::room() const
{
    // No limit is set, and the largest size_t makes firstCharacters() keep everything.
    if (maxLength_ <= 0)
        return std::numeric_limits<size_t>::max();
    const size_t used = codePoints(editing_);
    const size_t limit = static_cast<size_t>(maxLength_);
    // With a limit of 5, "abcd" leaves 1. setString() does not apply the limit, so the text may
    // already exceed it, and a plain subtraction would wrap.
    return used >= limit ? 0 : limit - used;
}

void EditBox::openEntry()
{
    if (open_)
        return;
    TextEntryHost* host = stage().textEntry();
    if (!host)
        return logInfo("no text entry to open");
    // The other box is closed before this one claims the back key and the host, or its closing
    // would shut the entry just opened.
    if (auto other = openBox.lock(); other && other.get() != this)
        other->cancelEntry();

    auto self = std::static_pointer_cast<EditBox>(shared_from_this());
    open_ = true;
    pressed_ = false;
    editing_ = text_;
    composition_.clear();
    blink_ = 0;
    openBox = self;
    // While entry is open the back key cancels it. Each way of closing has to clear this again.
    stage().backKey().setExclusive(this, [this] { cancelEntry(); });
    host->openEntry(*this);
    refresh();
    if (delegate_)
        delegate_->editingBegan(*this);
}

void EditBox::cancelEntry()
{
    finish(false);
}

void EditBox::finish(bool confirmed)
{
    if (!open_)
        return;
    // The delegate may remove this box.
    auto self = shared_from_this();
    // Cleared before any outside call, so a nested finish() returns at once.
    open_ = false;
    if (openBox.lock().get() == this)
        openBox.reset();
    stage().backKey().clearExclusive(this);
    // Closed before anyone is told, so that a delegate may open it again at once.
    if (TextEntryHost* host = stage().textEntry())
        host->closeEntry();
    // Stored before the working copy is cleared and before the delegate hears of it. On a cancel
    // text_ stays as it was.
    if (confirmed)
        text_ = editing_;
    editing_.clear();
    composition_.clear();
    refresh();
    if (!delegate_)
        return;
    // A confirmation reports the changed text, the end of editing and then the return key; a
    // cancel reports only the end. The delegate is tested again between calls because a callback
    // may have unset it.
    if (confirmed)
        delegate_->textChanged(*this, text_);
    if (delegate_)
        delegate_->editingEnded(*this);
    if (confirmed && delegate_)
        delegate_->returnPressed(*this);
}

void EditBox::entryComposing(const std::string& composition)
{
    if (!open_)
        return;
    // Each report replaces the previous composition. It is cut to the room left beside the
    // committed text but does not use that room up.
    composition_ = firstCharacters(oneLine(composition), room());
    blink_ = 0;
    refresh();
}

void EditBox::entryInserted(const std::string& text)
{
    if (!open_)
        return;
    // The finished text takes the place of the composition, which is cleared so that it does not
    // show twice.
    editing_ += firstCharacters(oneLine(text), room());
    composition_.clear();
    // Restarting the blink shows the caret straight after each edit.
    blink_ = 0;
    refresh();
}

void EditBox::entryDeletedBackward()
{
    if (!open_)
        return;
    dropLastCharacter(editing_);
    blink_ = 0;
    refresh();
}

void EditBox::entryConfirmed()
{
    finish(true);
}

void EditBox::entryCancelled()
{
    finish(false);
}

bool EditBox::fullyOnScreen() const
{
    if (!isVisibleOnScreen())
        return false;
    const Size screen = stage().winSize();
    const Rect box = worldBox();
    // A box up to one unit over an edge still counts as on screen.
    constexpr float slack = 1;
    return box.minX() >= -slack && box.minY() >= -slack && box.maxX() <= screen.width + slack &&
           box.maxY() <= screen.height + slack;
}

Node* EditBox::entryStrip() const
{
    // The strip is kept for reuse after it is detached, so having a parent is what tells whether
    // it is showing.
    return strip_ && strip_->parent() ? strip_.get() : nullptr;
}

void EditBox::refresh()
{
    const std::string shown = open_ ? editing_ + composition_ : text_;
    const bool empty = shown.empty();
    // The caret is on for the first half of each second: at 1.2 the remainder is 0.2, so it shows;
    // at 1.7 it does not.
    const bool caretOn = std::fmod(blink_, 1.0f) < 0.5f;
    // The strip is for an open box only, and the caret then blinks there instead of in the box.
    const bool inStrip = open_ && isRunning() && !fullyOnScreen();
    if (field_)
        field_->show(empty ? placeholder_ : shown, empty ? placeholderColor_ : fontColor_, empty, fontColor_,
                     open_ && !inStrip && caretOn);

    Node* scene = Stage::current() ? Stage::current()->runningScene() : nullptr;
    if (!inStrip || !scene)
    {
        // Also takes the strip away when entry has closed or the box has come back into view.
        if (entryStrip())
            strip_->removeFromParent();
        return;
    }
    const Size screen = stage().winSize();
    if (!strip_)
    {
        // A font of 20 gives 44, raised to 56; a font of 30 gives 66.
        const float height = std::max(56.f, fontSize_ * 2.2f);
        strip_ = make<Node>();
        strip_->setContentSize({screen.width, height});
        strip_->setPosition(0, screen.height - height);
        strip_->addChild(ColorLayer::create({12, 12, 20, kStripOpacity}, {screen.width, height}));
        strip_->addChild(ColorLayer::create({kStripAccent.r, kStripAccent.g, kStripAccent.b, 255}, {screen.width, 2}));
        if (!fontName_.empty())
        {
            stripField_ = make<detail::TextField>(Size(screen.width - 2 * kStripPadding, height), fontName_, fontSize_);
            stripField_->setPosition(kStripPadding, 0);
            strip_->addChild(stripField_);
        }
    }
    // Light text on the dark strip, whatever the box's own colours.
    if (stripField_)
        stripField_->show(empty ? placeholder_ : shown, empty ? Color3{150, 150, 160} : kWhite, empty, kWhite, caretOn);
    // refresh() runs on every edit and blink, so the strip is added only when it is not there yet.
    if (strip_->parent() != scene)
        scene->addChild(strip_, kStripZ);
}

void EditBox::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
    TouchHandler handler;
    handler.priority = kMenuTouchPriority;
    handler.swallows = true;
    handler.began = [this](const Touch& t)
    {
        // An open box does not claim touches, so a second tap does not restart its entry.
        if (!enabled_ || open_ || !isVisibleOnScreen() || !worldBox().contains(t.location))
            return false;
        // Any ancestor can refuse the touch, as a clip does outside its rectangle, so a box
        // scrolled out of its clip cannot be tapped.
        for (const Node* n = parent(); n; n = n->parent())
            if (!n->admitsTouch(t.location))
                return false;
        pressed_ = true;
        return true;
    };
    handler.ended = [this](const Touch& t)
    {
        // The exchange clears the press on every path. The finger must also lift inside the box,
        // so sliding off it opens nothing.
        if (!std::exchange(pressed_, false) || !enabled_ || !worldBox().contains(t.location))
            return;
        for (const Node* n = parent(); n; n = n->parent())
            if (!n->admitsTouch(t.location))
                return;
        openEntry();
    };
    handler.cancelled = [this](const Touch&) { pressed_ = false; };
    stage().touches().add(this, std::move(handler));
}

void EditBox::onExit()
{
    // The handlers capture this box; onEnter() registers them again if it returns.
    stage().touches().remove(this);
    pressed_ = false;
    if (open_)
    {
        // A box that leaves the screen takes its entry with it, without telling anyone: its delegate is leaving
        // too, and must not open it again.
        open_ = false;
        if (openBox.lock().get() == this)
            openBox.reset();
        stage().backKey().clearExclusive(this);
        if (TextEntryHost* host = stage().textEntry())
            host->closeEntry();
        editing_.clear();
        composition_.clear();
    }
    // The strip belongs to the scene, not to this box, so it would stay behind otherwise.
    if (entryStrip())
        strip_->removeFromParent();
    Node::onExit();
}

void EditBox::update(float dt)
{
    if (!open_)
        return;
    // Comparing the caret's phase before and after the step avoids a redraw every frame. Going
    // from 0.48 to 0.51 turns it off and refreshes; 0.51 to 0.54 changes nothing.
    const bool wasOn = std::fmod(blink_, 1.0f) < 0.5f;
    blink_ += dt;
    const bool on = std::fmod(blink_, 1.0f) < 0.5f;
    // The box may have moved on or off the screen.
    if (on != wasOn || (entryStrip() != nullptr) == fullyOnScreen())
        refresh();
}

} // namespace ke
