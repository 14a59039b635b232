#include "frontend/WorldMapScreen.h"

void CWorldMapScreen::Render() {}
