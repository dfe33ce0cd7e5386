#pragma once

#include "Engine/Layer.h"

// The first scene's layer: it hands over to the title as soon as it is entered, so it is never seen.
class IntroLayer : public ke::Layer
{
public:
    IntroLayer();
    ~IntroLayer() override;
    void onEnter() override;

    void ReplaceWithTitleScene();
    void OnGameCenterIntroComplete(ke::Node* node);
    void OnDataFeeAgreement(ke::Node* node);
    void OnDataFeeAgreementOk();
};

// Runs OnDataFeeAgreementOk on the intro layer that exists now, if any.
void IntroLayer_OnDataFeeAgreementOk();
