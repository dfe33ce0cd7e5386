/*
 * Builds the picture button of a table row and plays the click that goes with a press, which
 * PressRow asks for just before it runs the row's handler.
 */
#include "Classes/Kit/TableButton.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/MessageDialog.h"

#include <fmt/format.h>

#include <string>

std::shared_ptr<ke::MenuItemPicture> MakeTableButton(const char* stem, const char* normal, const char* selected,
                                                     bool fromFiles, bool korean, ke::NodeCallback tapped)
{
    // A stem wins over everything else: normal, selected and fromFiles are then not looked at, so
    // they may stay null. The stem "buy" in Korean gives btn_buy_kr_normal.png and
    // btn_buy_kr_selected.png.
    if (stem)
    {
        const std::string worded = fmt::format("btn_{}_{}_", stem, korean ? "kr" : "en");
        return ke::MenuItemPicture::fromFrames(worded + "normal.png", worded + "selected.png", std::move(tapped));
    }
    if (fromFiles)
        return ke::MenuItemPicture::fromFiles(normal, selected, std::move(tapped));
    return ke::MenuItemPicture::fromFrames(normal, selected, std::move(tapped));
}

void PlayButtonClick(ButtonClick click)
{
    kelvadore::SoundManager& sound = kelvadore::SoundManager::sharedManager();
    switch (click)
    {
    case ButtonClick::None:
        break;
    case ButtonClick::Plain:
        sound.PlayEffect(kButtonClickSound, false);
        break;
    case ButtonClick::Vibrating:
        sound.PlayEffectVib(kButtonClickSound, false, true, 10);
        break;
    }
}
