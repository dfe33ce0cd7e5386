#pragma once

#include "Classes/State/Text.h"
#include "Protocol/Results.h"

// Texts that more than one part of the main menu shows.
inline constexpr Text kNotEnoughGold{"Gold가 부족합니다.", "Not enough golds."};
using protocol::kResultNotEnoughGold;
