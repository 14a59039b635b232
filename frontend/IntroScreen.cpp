#include "frontend/IntroScreen.h"

void CIntroScreen::Render() {}
