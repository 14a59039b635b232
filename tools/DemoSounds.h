#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DemoSoundEntry;

// The samples of one sound row of the demo manifest, synthesised by the
// generator its synth column names: effects mono, music stereo
// (interleaved), both at DemoSoundRate.  Looping sounds join their end to
// their start without a click.  The same row always gives the same samples.
// False with the reason for a generator that does not exist.
constexpr int DemoSoundRate = 22050;
bool SynthesizeDemoSound(const DemoSoundEntry& entry, std::vector<int16_t>& samples, int& channels, std::string& error);
