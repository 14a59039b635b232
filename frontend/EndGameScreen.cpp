#include "frontend/EndGameScreen.h"

void CEndGameScreen::Render() {}
