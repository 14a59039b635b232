#include "engine/graphics/LogoSplash.h"

// Stand-ins until the splashes are built.
void PublisherLogoSplash(const char*, int, uint32_t, uint32_t) {}
void MakerLogoSplash() {}
