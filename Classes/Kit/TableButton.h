#pragma once

#include "Engine/Menu.h"

#include <memory>

// A button of a screen's button table. Its pictures are named by a stem for the worded ones, whose two frames are
// the stem's in the game's language, or else by two frames of a loaded sheet, or by two files.
std::shared_ptr<ke::MenuItemPicture> MakeTableButton(const char* stem, const char* normal, const char* selected,
                                                     bool fromFiles, bool korean, ke::NodeCallback tapped);
