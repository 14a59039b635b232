#pragma once

#include <cstdint>

class CKeyframeTrack;

// The two logo splashes of the start-up: the publisher's picture, then the
// maker's logo sprite, each on a fixed 7-second timeline of a background
// colour and the logo's opacity that any key or mouse button 0 cuts short.
void PublisherLogoSplash(const char* picturePath, int x, uint32_t backgroundStart, uint32_t backgroundEnd);
void MakerLogoSplash();

// The timeline both splashes play: the logo's track (invisible for 2 s,
// fading in over 1.5 s, held 2 s, fading out over 1 s) and the background's
// (the start colour, white from 1.5 s to 6 s, the end colour at 7 s).
void MakeSplashTracks(uint32_t backgroundStart, uint32_t backgroundEnd, CKeyframeTrack& logo,
                      CKeyframeTrack& background);
