// What the union scene opens over itself beside the shared pop-ups: a cut-scene, and the union's own pop-ups. Whatever
// cannot be made opens nothing and locks nothing.

#include "Classes/Story/CutsceneView.h"
#include "Classes/union/UnionBuffView.h"
#include "Classes/union/UnionGiveView.h"
#include "Classes/union/UnionLayer.h"
#include "Classes/union/UnionLevelView.h"
#include "Classes/union/UnionListView.h"
#include "Classes/union/UnionMakeView.h"

namespace
{
constexpr int kCutsceneZ = 1;
constexpr int kBrowserZ = 4;
} // namespace

// Shows the cut-scene over the scene and starts it. The lock taken here is released by
// CloseCutsceneCallback, which the view calls when it closes, so that callback has to be set
// whenever the lock is taken.
void UnionLayer::CutsceneBox(int id)
{
    auto view = CutsceneView::create();
    // This test comes before SetBusy, so a cut-scene that could not be created leaves no lock
    // behind that nothing would release.
    if (!view)
        return;
    view->SetCloseCallback(this, &UnionLayer::CloseCutsceneCallback);
    SetBusy(true);
    view->setPosition(0, 0);
    // The move into addChild empties view, so the raw pointer is taken first. The scene owns the
    // node from then on, and the pointer is used only within this call.
    CutsceneView* added = view.get();
    addChild(std::move(view), kCutsceneZ, kUnionCutsceneTag);
    popupOpen = true;
    added->startCutscene(id);
}

void UnionLayer::CloseCutsceneCallback(ke::Node* view)
{
    RemovePopup(view);
    SetBusy(false);
}

// Shared close handler of the union's own pop-ups, the member list and the browser. It undoes what
// OpenUnionPopup did: the node goes, then the lock, then the popupOpen mark.
void UnionLayer::CloseCallback(ke::Node* popup)
{
    RemovePopup(popup);
    SetBusy(false);
    popupOpen = false;
}

// ---- The union's own pop-ups ------------------------------------------------------------------------------------

void UnionLayer::OpenUnionPopup(int tag, const std::function<std::shared_ptr<BaseLayer>()>& make)
{
    // The tag doubles as the "already open" mark: a second tap while the same pop-up is up returns
    // before anything is built or locked.
    if (childByTag(tag))
        return;
    SetBusy(true);
    std::shared_ptr<BaseLayer> popup = make();
    // The lock went on before make ran, so a failed build has to take it off again here. Without
    // that the scene would stay busy with no pop-up to close.
    if (!popup)
    {
        SetBusy(false);
        return;
    }
    popup->setPosition(0, 0);
    popup->setScale(kUnionPopupScale);
    addChild(std::move(popup), kUnionPopupZ, tag);
    popupOpen = true;
}

void UnionLayer::UnionMakeBox()
{
    OpenUnionPopup(kUnionMakeTag,
                   [this]() -> std::shared_ptr<BaseLayer>
                   {
                       auto view = ke::Node::make<UnionMakeView>();
                       // Returning null drops the last reference held here to the half-built view
                       // and sends OpenUnionPopup down its unlocking path. The callbacks are set
                       // only on a view that initialised.
                       if (!view->initWithLayer(this))
                           return nullptr;
                       view->SetCloseCallback(this, &UnionLayer::CloseCallback);
                       view->SetChangedCallback(this, &UnionLayer::OnUserDataChangedCallback);
                       return view;
                   });
}

void UnionLayer::UnionGiveBox()
{
    OpenUnionPopup(kUnionGiveTag,
                   [this]() -> std::shared_ptr<BaseLayer>
                   {
                       auto view = ke::Node::make<UnionGiveView>();
                       if (!view->initWithLayer(this))
                           return nullptr;
                       view->SetCloseCallback(this, &UnionLayer::CloseCallback);
                       view->SetChangedCallback(this, &UnionLayer::OnUserDataChangedCallback);
                       return view;
                   });
}

// Only the close callback is set here, unlike the founding and donating pop-ups, which also report
// changed user data to the scene.
void UnionLayer::UnionLevelBox()
{
    OpenUnionPopup(kUnionLevelTag,
                   [this]() -> std::shared_ptr<BaseLayer>
                   {
                       auto view = ke::Node::make<UnionLevelView>();
                       if (!view->initWithLayer(this))
                           return nullptr;
                       view->SetCloseCallback(this, &UnionLayer::CloseCallback);
                       return view;
                   });
}

void UnionLayer::UnionBuffBox()
{
    OpenUnionPopup(kUnionBuffTag,
                   [this]() -> std::shared_ptr<BaseLayer>
                   {
                       auto view = ke::Node::make<UnionBuffView>();
                       if (!view->initWithLayer(this))
                           return nullptr;
                       view->SetCloseCallback(this, &UnionLayer::CloseCallback);
                       return view;
                   });
}

// ---- The browser ------------------------------------------------------------------------------------------------

void UnionLayer::AddBrowser()
{
    auto browser = ke::Node::make<UnionListView>();
    if (!browser->initWithLayer(this))
        return;
    browser->SetCloseCallback(this, &UnionLayer::CloseCallback);
    browser->SetChangedCallback(this, &UnionLayer::OnUserDataChangedCallback);
    browser->setPosition(0, 0);
    browserLayer_->addChild(std::move(browser), kBrowserZ, kUnionBrowserTag);
}

void UnionLayer::SearchBrowser(const std::string& keyword)
{
    // Both the layer and the browser may be absent, the latter when its initialisation failed in
    // AddBrowser. The search is then dropped silently.
    if (auto* browser = browserLayer_ ? browserLayer_->childByTag<UnionListView>(kUnionBrowserTag) : nullptr)
        browser->RequestUnionFind(keyword);
}
