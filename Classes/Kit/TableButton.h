#pragma once

#include "Classes/Kit/Layout.h"
#include "Engine/Menu.h"

#include <algorithm>
#include <memory>
#include <span>
#include <type_traits>

// A button of a screen's button table. Its pictures are named by a stem for the worded ones, whose two frames are
// the stem's in the game's language, or else by two frames of a loaded sheet, or by two files.
std::shared_ptr<ke::MenuItemPicture> MakeTableButton(const char* stem, const char* normal, const char* selected,
                                                     bool fromFiles, bool korean, ke::NodeCallback tapped);

// The sound a button makes as its handler runs.
enum class ButtonClick
{
    None,
    Plain,
    Vibrating, // with a short vibration where the options allow it
};

// A button of a scene's table and what pressing it does. A stem names the frames btn_<stem>_kr_normal.png …
// btn_<stem>_en_selected.png; otherwise two pictures are given, with English ones where they differ.
template <typename Scene> struct ButtonRow
{
    int tag;
    void (Scene::*pressed)();
    ButtonClick click = ButtonClick::None;
    int group = 0; // which of the scene's sets of buttons holds it
    const char* stem = nullptr;
    const char* normal = nullptr;
    const char* selected = nullptr;
    const char* normalEn = nullptr;
    const char* selectedEn = nullptr;
    bool fromFiles = false;
    ke::Vec2 at{};
    ke::Vec2 anchor{};
    float scale = 1;       // in English, and in Korean unless scaleKorean says otherwise
    float scaleKorean = 0; // when not 0
    float scaleY = 0;      // a vertical scale of its own, when not 0
};

// The buttons that the dungeon, the field war and the union scene share: the close button in the top right corner,
// and the coin shop's beside the gold box, at `x`.
template <typename Scene> constexpr ButtonRow<Scene> CloseButtonRow(int tag, void (Scene::*pressed)(), int group = 0)
{
    return {.tag = tag,
            .pressed = pressed,
            .click = ButtonClick::Plain,
            .group = group,
            .normal = "Images/btn_close_normal.png",
            .selected = "Images/btn_close_selected.png",
            .fromFiles = true,
            .at = {kDesignWidth, kDesignHeight},
            .anchor = Anchor::TopRight,
            .scale = 1.5f};
}

template <typename Scene> constexpr ButtonRow<Scene> ShopButtonRow(int tag, float x, int group = 0)
{
    return {.tag = tag,
            .pressed = &Scene::CoinShopCallback,
            .click = ButtonClick::Plain,
            .group = group,
            .normal = "btn_shop_normal.png",
            .selected = "btn_shop_selected.png",
            .at = {x, kDesignHeight - 40},
            .anchor = Anchor::Left};
}

// The row's button, placed and scaled; a tap hands the item to `tapped`, the scene's dispatcher.
template <typename Scene>
std::shared_ptr<ke::MenuItemPicture> MakeRowButton(const ButtonRow<Scene>& row, bool korean, ke::NodeCallback tapped)
{
    const char* normal = !korean && row.normalEn ? row.normalEn : row.normal;
    const char* selected = !korean && row.selectedEn ? row.selectedEn : row.selected;
    auto button = MakeTableButton(row.stem, normal, selected, row.fromFiles, korean, std::move(tapped));
    button->setAnchorPoint(row.anchor);
    button->setPosition(row.at);
    button->setScale(korean && row.scaleKorean != 0 ? row.scaleKorean : row.scale);
    if (row.scaleY != 0)
        button->setScaleY(row.scaleY);
    return button;
}

void PlayButtonClick(ButtonClick click);

// Clicks and calls the handler of the first row with the tag; false when no row has it.
template <typename Scene>
bool PressRow(Scene& scene, std::type_identity_t<std::span<const ButtonRow<Scene>>> rows, int tag)
{
    const auto row = std::ranges::find(rows, tag, &ButtonRow<Scene>::tag);
    if (row == rows.end() || !row->pressed)
        return false;
    PlayButtonClick(row->click);
    (scene.*(row->pressed))();
    return true;
}
