#pragma once

#include "Classes/Kit/Layout.h"
#include "Engine/Label.h"
#include "Engine/Node.h"
#include "Engine/Sprite.h"

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

// The labels and pictures that the screens' build functions put up, anchored and placed in one call.

// A label in the game's font.
ke::LabelPtr MakeLabel(std::string_view text, float size, ke::Vec2 at, ke::Vec2 anchor = Anchor::Centre,
                       ke::Color3 colour = ke::kWhite);
// The same label added to `parent`; the label it added.
ke::Label* AddLabel(ke::Node& parent, std::string_view text, float size, ke::Vec2 at, ke::Vec2 anchor,
                    ke::Color3 colour, int z, int tag = ke::kNoTag);
// Makes a label's text smaller, never larger, so that it is at most `room` wide. It is never drawn below a
// readable size (kReadableTextShare of its own size, and not below kReadableTextPoints): a text that does not fit
// even then is cut after a whole character and ends with "..". Set the full text before each fit.
inline constexpr float kReadableTextShare = 0.7f;
inline constexpr float kReadableTextPoints = 12;
void FitLabelWidth(ke::Label& label, float room);
// A packaged picture.
ke::SpritePtr MakePicture(const std::string& file, ke::Vec2 at, ke::Vec2 anchor = Anchor::Centre);
// A frame of a loaded sheet.
ke::SpritePtr MakeFrame(const std::string& frame, ke::Vec2 at, ke::Vec2 anchor = Anchor::Centre, float scale = 1);
// Whole packaged pictures as the frames of an animation. A picture that cannot be read is left out and writes an
// assertion line naming the caller.
std::vector<ke::FramePtr> FramesFromFiles(const std::vector<std::string>& files,
                                          std::source_location where = std::source_location::current());
