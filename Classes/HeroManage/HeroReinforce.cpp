// Upgrading and enchanting the selected item: the server decides, the main menu plays the outcome back.

#include "Classes/HeroManage/HeroLayer.h"

void HeroLayer::UpgradeButton() {}

void HeroLayer::EnchantButton() {}
