#pragma once

#include "Engine/Math.h"
#include "Protocol/Json.h"

#include <array>
#include <string>

inline constexpr int kSceneScriptLines = 256;
// Story lines written with a smaller size than this are shown at the dialog's usual size.
inline constexpr int kSmallestScriptFont = 3;
inline constexpr int kScriptFontSize = 25;

// One line of a scripted scene. Only the command, the icon, the names, the texts and the font size are acted on.
struct _SceneScript
{
    std::string command;
    int icon = -1;
    int icon2 = -1;
    int posx = -1;
    int posy = -1;
    int direction = -1;
    std::string name;
    std::string namekr;
    std::string text;
    std::string textkr;
    int fontsize = -1;
    int colorR = -1;
    int colorG = -1;
    int colorB = -1;
    std::string sound;
    std::string image;
};

// A script document as it was read: the layer's colour, and the lines by index.
struct SceneScriptSheet
{
    int returnIdx = -1;
    ke::Color4 color{0, 0, 0, 0};
    // The highest "line" read; lines run from 0 to it.
    int highestLine = 0;
    std::array<_SceneScript, kSceneScriptLines> lines{};
};

// Reads a script document into a fresh sheet. Keys count only with their own type; a line object without an
// integer "line" in 0..255 is left out, and one that repeats an index sets that line's numbers afresh and replaces
// the texts it carries.
void ReadSceneScript(protocol::JsonView document, SceneScriptSheet& sheet);

// The font size that a line asks for.
int SceneScriptFontSize(const _SceneScript& line);
