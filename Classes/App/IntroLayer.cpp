/*
 * Passes straight from the first scene to the title: entering the layer builds a title scene and
 * replaces the running one. The data fee agreement takes a second route to the same step, storing
 * the consent and fading its node out first.
 */
#include "Classes/App/IntroLayer.h"

#include "Classes/App/TitleLayer.h"
#include "Classes/Bridge/Native.h"
#include "Classes/Kit/BaseLayer.h"
#include "Engine/Action.h"
#include "Engine/Stage.h"

namespace
{
IntroLayer* currentIntro = nullptr;
constexpr int kAgreementTag = 1001;
} // namespace

IntroLayer::IntroLayer()
{
    currentIntro = this;
}

IntroLayer::~IntroLayer()
{
    // A newer intro layer may have taken the pointer over, so a layer clears it only while it
    // still points to itself.
    if (currentIntro == this)
        currentIntro = nullptr;
}

void IntroLayer::onEnter()
{
    ke::Layer::onEnter();
    ReplaceWithTitleScene();
    kelvadore::Native::loadAdsFull();
}

void IntroLayer::ReplaceWithTitleScene()
{
    auto scene = make<ke::Scene>();
    auto title = make<TitleLayer>();
    title->init();
    title->setTag(MainLayerTag);
    scene->addChild(title);
    ke::stage().replaceScene(scene);
}

void IntroLayer::OnGameCenterIntroComplete(ke::Node*)
{
    ReplaceWithTitleScene();
}

void IntroLayer::OnDataFeeAgreement(ke::Node*) {}

void IntroLayer::OnDataFeeAgreementOk()
{
    ke::stage().defaults().setBool("DataFeeAgreement", true);
    // Without a child under this tag the consent is stored, but no scene change follows.
    if (ke::Node* agreement = childByTag(kAgreementTag))
        agreement->run(ke::sequence(ke::fadeOut(0.3f), ke::call([this] { OnGameCenterIntroComplete(nullptr); })));
}

void IntroLayer_OnDataFeeAgreementOk()
{
    if (currentIntro)
        currentIntro->OnDataFeeAgreementOk();
}
