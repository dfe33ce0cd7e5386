// The four base-data documents, packaged or downloaded, and the lookups that the scenes make in them.

#include "Classes/State/Reply.h"
#include "Tools/Fuzz/GameState.h"

#include <cstddef>
#include <cstdint>

namespace
{

// Every key a scene may ask for, one past each end included: the getters must refuse what was not loaded.
void lookUpEverything(UserData& user)
{
    for (int type = -1; type <= kItemTypes; ++type)
        for (int level = -1; level <= kItemLevels; ++level)
            if (const _ItemBaseInfo* item = user.GetItemBaseInfo(type, level))
                (void)item->name[0];
    for (int i = -1; i <= kStages; ++i)
        (void)user.GetStageBaseInfo(i);
    for (int i = -1; i <= kFields; ++i)
    {
        (void)user.GetFieldBaseInfo(i);
        for (int n = -1; n <= kTerritories; ++n)
        {
            (void)user.GetTerritoryBaseInfo(i, n);
            (void)user.GetTerritoryBaseByIndex(i, n);
        }
    }
    for (int i = -1; i <= kFieldScripts; ++i)
        (void)user.GetFieldScript(i);
    for (int i = -1; i <= kScriptLines; ++i)
        (void)user.GetScriptLines(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    UserData& user = fuzz::GameState::get().user();
    const Reply reply = Reply::fromText({reinterpret_cast<const char*>(data) + 1, size - 1}, false);
    switch (data[0] % kBaseDataKinds)
    {
    case kBaseItem:
        user.ReadItemBaseDocument(reply.root());
        break;
    case kBaseStage:
        user.ReadStageBaseDocument(reply.root());
        break;
    case kBaseField:
        user.ReadFieldBaseDocument(reply.root());
        break;
    default:
        user.ReadDungeonBaseDocument(reply.root());
        break;
    }
    lookUpEverything(user);
    user.CalculateHeroStat();
    return 0;
}
