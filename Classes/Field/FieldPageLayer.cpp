/*
 * Draws the map of one field and changes single territories on it when told to. Init empties the
 * layer and fills one slot for each territory record, and the Change methods then work on the
 * nodes of that slot, so nothing shows until Init has run. The layer owns the nodes as its
 * children, while the slots hold plain pointers to them that last until the next Init. A picture
 * that could not be loaded leaves its pointer null, and the Change methods test for that before
 * use.
 */
#include "Classes/Field/FieldPageLayer.h"

#include "Classes/Field/FieldRules.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/UserData.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

namespace
{
constexpr int kBackgroundZ = 1;
constexpr int kCellZ = 3;
constexpr int kFocusZ = 4;
constexpr int kPictureZ = 10;
constexpr int kGaugeBoxZ = 12;
constexpr int kGaugeBarZ = 13;
constexpr int kTimerZ = 15;
constexpr float kGaugeBelow = 70;
constexpr float kTimerAbove = 50;
constexpr float kTimerFontSize = 22;
constexpr ke::Color3 kTimerOutline{20, 16, 10};
constexpr const char* kFocusFrame = "ffocus.png";
constexpr const char* kGaugeBoxFrame = "gage_box.png";
constexpr const char* kOwnBarFrame = "gage_my.png";
constexpr const char* kEnemyBarFrame = "gage_enemy.png";
// Never drawn: its width is the whole gauge.
constexpr const char* kGaugeFullFrame = "gage_empty.png";

// A sprite of a picture file or a sheet frame, placed; null when the picture is missing (which the engine logs).
ke::SpritePtr placed(ke::SpritePtr sprite, ke::Vec2 at, ke::Vec2 anchor = Anchor::Centre)
{
    if (sprite->empty())
        return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    return sprite;
}

// The plain pointer is taken before the move, because the parent owns the sprite afterwards. A
// null sprite passes through as null, so the result of placed() can be handed in unchecked.
ke::Sprite* adopt(ke::Node& parent, ke::SpritePtr sprite, int z, bool visible)
{
    if (!sprite)
        return nullptr;
    sprite->setVisible(visible);
    ke::Sprite* kept = sprite.get();
    parent.addChild(std::move(sprite), z);
    return kept;
}

// Shows only the left part of the bar by narrowing its texture rectangle. The rectangle starts
// from the frame's own one, so a width is measured against the whole picture and not against the
// last fill.
void showBar(ke::Sprite* bar, float width)
{
    if (!bar || !bar->frame())
        return;
    const ke::Rect whole = bar->frame()->rect();
    bar->setTextureRect(ke::Rect(whole.minX(), whole.minY(), width, whole.size.height));
    bar->setVisible(true);
}
} // namespace

FieldPageLayer::FieldPageLayer() = default;

FieldPageLayer::~FieldPageLayer() = default;

bool FieldPageLayer::hasTerritory(int slot) const
{
    // A field without its record has no map, whatever territories name it.
    UserData& user = UserData::getInstance();
    // The range test comes first because the callers index slots_ with the slot as soon as this
    // returns true.
    return valid(slot) && user.GetFieldBaseInfo(field_) && user.GetTerritoryBaseInfo(field_, slot);
}

bool FieldPageLayer::Init(int field)
{
    // The old nodes and the pointers to them go together; a slot left filled here would point at a
    // removed child.
    removeAllChildren(true);
    background_ = nullptr;
    slots_ = {};
    highestSlot_ = 0;
    // Set before the lookup, so after a failed Init field() still names the field that was asked
    // for.
    field_ = field;

    UserData& user = UserData::getInstance();
    const _FieldBaseInfo* info = user.GetFieldBaseInfo(field);
    if (!info)
        return false;

    // The background's bottom left corner lies at the layer's origin, and the territory positions
    // count from that same point. A missing background does not make Init fail.
    background_ = adopt(*this,
                        placed(ke::Sprite::create(fmt::sprintf("Images/fieldbg/fieldbg%d.png", info->backimage)),
                               {0, 0}, Anchor::BottomLeft),
                        kBackgroundZ, true);

    for (int slot = 0; slot < kFieldPageSlots; ++slot)
    {
        const _TerritoryBaseInfo* territory = user.GetTerritoryBaseInfo(field, slot);
        // Slots are filled from 0 without gaps: the first missing record ends the map.
        // highestSlot_ is 0 both for a single territory and for none.
        if (!territory)
            break;
        Slot& s = slots_[static_cast<size_t>(slot)];
        highestSlot_ = slot;
        s.territoryIndex = territory->index;
        const ke::Vec2 at{static_cast<float>(territory->posx), static_cast<float>(territory->posy)};

        s.picture = adopt(*this, placed(ke::Sprite::create(fmt::sprintf("Images/field/%d.png", territory->icon)), at),
                          kPictureZ, true);

        s.focusType = InitialFocusType(territory->icon, territory->owner);
        const FocusLook look = FocusLookOf(s.focusType);
        s.cell = adopt(*this, placed(ke::Sprite::createWithFrame(look.cellFrame), at), kCellZ, look.cellShown);
        s.focus = adopt(*this, placed(ke::Sprite::createWithFrame(kFocusFrame), at), kFocusZ, look.cellShown);

        const ke::Vec2 gaugeAt{at.x, at.y - kGaugeBelow};
        s.gaugeBox = adopt(*this, placed(ke::Sprite::createWithFrame(kGaugeBoxFrame), gaugeAt), kGaugeBoxZ, false);
        if (s.gaugeBox)
        {
            // The box is centred on the territory and the bars hang by their left edge, 2 inside
            // the box. With a box 84 wide at x 200 they start at 200 - 42 + 2 = 160. Without a box
            // there are no bars either.
            const ke::Vec2 barAt{at.x - s.gaugeBox->contentSize().width / 2 + 2, gaugeAt.y};
            s.ownBar =
                adopt(*this, placed(ke::Sprite::createWithFrame(kOwnBarFrame), barAt, Anchor::Left), kGaugeBarZ, false);
            s.enemyBar = adopt(*this, placed(ke::Sprite::createWithFrame(kEnemyBarFrame), barAt, Anchor::Left),
                               kGaugeBarZ, false);
        }

        auto timer = ke::Label::create("", kGameFont, kTimerFontSize);
        timer->setHorizontalAlignment(ke::HAlign::Center);
        // The countdown lies over the map and the territory's picture.
        timer->setOutline(kTimerOutline, 2);
        timer->setPosition(at.x, at.y + kTimerAbove);
        timer->setVisible(look.cellShown);
        s.timer = timer.get();
        addChild(std::move(timer), kTimerZ);
    }
    return true;
}

void FieldPageLayer::ChangeFocusType(int slot, int type)
{
    if (!hasTerritory(slot))
        return;
    Slot& s = slots_[static_cast<size_t>(slot)];
    const FocusLook look = FocusLookOf(type);
    if (s.cell)
    {
        // If the frame is not found the plate keeps its old picture, but its visibility and the
        // stored type still change.
        if (ke::FramePtr frame = ke::stage().frames().find(look.cellFrame))
            s.cell->setFrame(std::move(frame));
        s.cell->setVisible(look.cellShown);
    }
    s.focusType = type;
    if (s.focus)
        s.focus->setVisible(look.markShown);
}

void FieldPageLayer::ChangeGage(int slot, double percent)
{
    if (!hasTerritory(slot))
        return;
    Slot& s = slots_[static_cast<size_t>(slot)];
    const auto setBox = [&s](bool shown)
    {
        if (s.gaugeBox)
            s.gaugeBox->setVisible(shown);
    };
    // Both bars are hidden first, since the territory may have changed hands since the last call
    // and the other side's bar would stay on show.
    for (ke::Sprite* bar : {s.ownBar, s.enemyBar})
        if (bar)
            bar->setVisible(false);
    if (percent >= 100 || percent < 0)
        return setBox(false);
    setBox(true);
    // An empty gauge has to stop here, because GaugeFillWidth never returns less than 1 and would
    // leave a sliver.
    if (percent == 0)
        return;

    // The full width comes from the reference frame, or from a bar's own frame if that is missing.
    // With neither it is 0, and the fill comes out 1 wide.
    const ke::FramePtr full = ke::stage().frames().find(kGaugeFullFrame);
    ke::Sprite* reference = s.ownBar ? s.ownBar : s.enemyBar;
    const float fullWidth =
        full ? full->rect().size.width : (reference && reference->frame() ? reference->frame()->rect().size.width : 0);
    // The record cannot be null here, as hasTerritory has just found it. The bar follows the owner
    // held in the user data now, not the slot's focus type.
    const _TerritoryBaseInfo* territory = UserData::getInstance().GetTerritoryBaseInfo(field_, slot);
    showBar(territory->owner == 0 ? s.enemyBar : s.ownBar, GaugeFillWidth(fullWidth, percent));
}

void FieldPageLayer::ChangeTimer(int slot, int mode, int seconds)
{
    // The range test is enough, because a slot without a territory has a null timer. Negative
    // seconds give a blank text, which is how a countdown is cleared while its label stays
    // visible.
    if (!valid(slot))
        return;
    ke::Label* timer = slots_[static_cast<size_t>(slot)].timer;
    if (!timer)
        return;
    timer->setString(TerritoryCountdownText(mode, seconds, UserData::isKorean()));
    timer->setVisible(true);
}
