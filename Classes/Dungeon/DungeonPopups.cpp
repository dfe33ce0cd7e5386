// What the dungeon scene opens over itself besides the shared pop-ups: the tutorial scripts and the gate's ending.
// Whatever cannot be made opens nothing and locks nothing.

#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/State/UserData.h"
#include "Classes/Story/CutsceneView.h"
#include "Classes/Story/ScriptsceneView.h"

namespace
{
constexpr int kTutorialZ = 100;
constexpr int kCutsceneZ = 10019;
constexpr int kEndingDungeon = -100;
constexpr int kGateEndingSeen = 2;
} // namespace

void DungeonLayer::showTutorial(int n)
{
    auto view = ScriptsceneView::create();
    if (!view)
        return;
    view->SetCloseCallback(this, &DungeonLayer::OnTutoDialogBoxOkButton);
    view->SetChangedCallback(this, &DungeonLayer::OnUserDataChangedCallback);
    SetBusy(true);
    view->setPosition(0, 0);
    ScriptsceneView* added = view.get();
    addChild(std::move(view), kTutorialZ, kDungeonStoryTag);
    added->startCutscene(n);
}

void DungeonLayer::OnTutoDialogBoxOkButton(ke::Node* view)
{
    RemovePopup(view);
    SetBusy(false);
}

bool DungeonLayer::CutsceneBox(int id)
{
    auto view = CutsceneView::create();
    if (!view)
        return false;
    view->SetCloseCallback(this, &DungeonLayer::CloseCutsceneCallback);
    view->SetChangedCallback(this, &DungeonLayer::OnUserDataChangedCallback);
    SetBusy(true);
    view->setPosition(0, 0);
    CutsceneView* added = view.get();
    addChild(std::move(view), kCutsceneZ, kDungeonStoryTag);
    added->startCutscene(id);
    return true;
}

void DungeonLayer::CloseCutsceneCallback(ke::Node* view)
{
    RemovePopup(view);
    SetBusy(false);
    // The list's reply, asked for as the ending began, may have said the ending was still due: it has been seen.
    UserData& user = UserData::getInstance();
    if (dungeonIndex == kEndingDungeon && user.gate_ending < kGateEndingSeen)
        user.gate_ending = kGateEndingSeen;
    dungeonIndex = -1;
}
