#include "frontend/IntroScreen.h"

#include "engine/app/VexorApplicationManager.h"

void CIntroScreen::Update()
{
    if (CVexorApplicationManager* app = GetGameApp())
        app->SetState(1);
}

void CIntroScreen::Render() {}
