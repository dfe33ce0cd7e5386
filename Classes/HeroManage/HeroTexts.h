#pragma once

#include "Classes/State/Text.h"

// Texts that more than one part of the main menu shows.
inline constexpr Text kNotEnoughGold{"Gold가 부족합니다.", "Not enough golds."};
inline constexpr int kResultNotEnoughGold = 800;
