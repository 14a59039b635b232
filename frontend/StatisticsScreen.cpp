#include "frontend/StatisticsScreen.h"

void CStatisticsScreen::Render() {}
