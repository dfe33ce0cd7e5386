/*
 * Keeps one maker for each pop-up kind, and registering a kind again replaces its maker.
 */
#include "Classes/Kit/SharedPopups.h"

#include "Classes/Kit/BaseLayer.h"

#include <array>
#include <cstddef>

namespace
{
std::array<SharedPopupMaker, kSharedPopupKinds>& makers()
{
    // Built on first use, so registering works even during static initialisation.
    static std::array<SharedPopupMaker, kSharedPopupKinds> table;
    return table;
}
} // namespace

void RegisterSharedPopup(SharedPopup kind, SharedPopupMaker make)
{
    makers().at(static_cast<size_t>(kind)) = std::move(make);
}

std::shared_ptr<BaseLayer> MakeSharedPopup(SharedPopup kind, const SharedPopupOwner& owner)
{
    const SharedPopupMaker& make = makers().at(static_cast<size_t>(kind));
    return make ? make(owner) : nullptr;
}
