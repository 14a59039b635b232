/*
 * Turns one sound entry into 16-bit PCM, either as a mono effect or as a stereo music loop. For an
 * effect, MakeEffect picks a generator closure by name and SynthesizeDemoSound calls it once per
 * sample, then joins or fades the ends and scales the result. For music, a style table drives
 * notes and drum hits that are mixed into a wrapping buffer, then scaled and interleaved.
 * Generators, filters and the noise source carry state from sample to sample, so samples have to
 * be computed in time order, and changing the number or order of noise draws changes the output.
 */
#include "tools/DemoSounds.h"

#include "tools/DemoManifest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>

namespace
{
constexpr double Pi = std::numbers::pi;
constexpr double Rate = DemoSoundRate;

// A small random generator of our own, seeded from the sound's name, so a
// build makes the same bytes on every machine.
class Noise
{
public:
    // Hashes the name byte by byte, XOR first and then multiply, so the order of the characters
    // matters as well as their values.
    explicit Noise(const std::string& seed)
    {
        for (unsigned char c : seed)
            m_state = (m_state ^ c) * 0x100000001B3ull;
        // The shifts and XORs in Next() map zero to zero, so a zero state would yield the same
        // value forever.
        if (m_state == 0)
            m_state = 1;
    }
    // -1 to 1.
    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        // Keeps the top 53 bits, which a double holds exactly, and scales them to 0..1 and then to
        // -1..1. The upper end itself is not reached.
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

private:
    uint64_t m_state = 0xCBF29CE484222325ull;
};

// One-pole filter: a low pass whose cutoff may change every sample.
class OnePole
{
public:
    // Moves the stored output a fraction a of the way towards x. Each call advances the filter by
    // one sample, so an instance should serve one signal and be called once per sample.
    double LowPass(double x, double cutoff)
    {
        // The clamp keeps a between 0 and 1 even when a swept cutoff goes below zero or past half
        // the sample rate.
        double a = 1.0 - std::exp(-2.0 * Pi * std::clamp(cutoff, 10.0, Rate * 0.45) / Rate);
        m_y += a * (x - m_y);
        return m_y;
    }
    // Subtracts the low-passed signal from the input. It advances the same state as LowPass, so
    // the two can't be mixed on one instance for separate signals.
    double HighPass(double x, double cutoff) { return x - LowPass(x, cutoff); }

private:
    double m_y = 0.0;
};

// Takes the phase in cycles, not radians, and uses its fractional part, so a phase of 3.25 reads
// the same point as 0.25. A shape name that isn't matched gives a sine.
double Wave(const std::string& shape, double phase)
{
    double p = phase - std::floor(phase);
    if (shape == "square")
        return p < 0.5 ? 0.8 : -0.8;
    if (shape == "saw")
        return 2.0 * p - 1.0;
    if (shape == "triangle")
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    return std::sin(2.0 * Pi * p);
}

// Equal temperament around note 69 at 440 Hz: note 57 is twelve semitones lower and gives 220 Hz.
// Fractional notes work too.
double MidiToHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Empty items are skipped, so "60,,67" gives two notes. Text that isn't a number becomes note 0,
// because atof returns zero for it.
std::vector<double> ParseNotes(const std::string& text)
{
    std::vector<double> notes;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ','))
        if (!item.empty())
            notes.push_back(std::atof(item.c_str()));
    return notes;
}

// Fades the stretch rendered past the end into the start, so the sound
// loops without a step.
std::vector<double> JoinEnds(std::vector<double> samples, size_t length)
{
    // Needs at least length samples, since the subtraction is unsigned. The surplus sets how long
    // the crossfade lasts.
    size_t fade = samples.size() - length;
    std::vector<double> out(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(length));
    for (size_t i = 0; i < fade && i < length; ++i)
    {
        double k = static_cast<double>(i) / static_cast<double>(fade);
        // At i = 0 the output is samples[length], the direct successor of the last sample kept, so
        // the wrap is continuous. With length 800 and 100 extra samples, out[50] is half
        // samples[50] and half samples[850], and from out[100] on the original is untouched.
        out[i] = samples[i] * k + samples[length + i] * (1.0 - k);
    }
    return out;
}

using Synth = std::function<double(double t, double length, Noise& noise)>;

// The effect generators: the value of the sound at time t (seconds) of a
// sound of the given length.  Each keeps its own filter state.
Synth MakeEffect(const std::string& name, const DemoParams& p)
{
    double pitch = p.Number("pitch", 220.0f);
    double from = p.Number("from", 1000.0f);
    double to = p.Number("to", 300.0f);
    std::string wave = p.Text("wave", "sine");
    // The phase and filters are held by shared pointer because the lambdas capture by value and
    // can't modify their copies. Copies of one returned Synth therefore share this state, and a
    // new sound needs a new MakeEffect call.
    auto phase = std::make_shared<double>(0.0);
    auto filter = std::make_shared<OnePole>();
    auto filter2 = std::make_shared<OnePole>();
    // Adds up the phase one sample at a time, so the pitch can change without a jump in the wave.
    // Generators with a moving pitch use this instead of multiplying frequency by t, and must call
    // it once per sample.
    auto advance = [phase](double hz) {
        *phase += hz / Rate;
        return *phase;
    };
    if (name == "thud")
    {
        double noiseLevel = p.Number("noise", 0.3f);
        return [=](double t, double, Noise& n) {
            // The pitch starts at three times its base and drops quickly: 220 Hz begins at 660 Hz
            // and is near 242 Hz after 0.1 s.
            double f = pitch * (1.0 + 2.0 * std::exp(-t * 30.0));
            double body = std::sin(2.0 * Pi * advance(f)) * std::exp(-t * 9.0);
            double knock = filter->LowPass(n.Next(), 900.0) * std::exp(-t * 22.0) * noiseLevel * 3.0;
            return body + knock;
        };
    }
    if (name == "clank")
    {
        double decay = p.Number("decay", 10.0f);
        return [=](double t, double, Noise& n) {
            // The ratios aren't whole numbers, which gives a metallic rather than a musical tone.
            // Higher partials start quieter and die sooner; the last one decays 2.8 times as fast
            // as the first.
            const double partials[4] = {1.0, 2.76, 5.40, 8.93};
            double v = 0.0;
            for (int i = 0; i < 4; ++i)
                v += std::sin(2.0 * Pi * pitch * partials[i] * t + i) * std::exp(-t * decay * (1.0 + i * 0.6)) / (1.0 + i);
            return v + n.Next() * std::exp(-t * 200.0) * 0.6;
        };
    }
    if (name == "click")
        return [=](double t, double, Noise& n) {
            return (std::sin(2.0 * Pi * pitch * t) * 0.8 + n.Next() * 0.3) * std::exp(-t * 120.0);
        };
    if (name == "beep")
        return [=](double t, double length, Noise&) {
            double env = std::min(1.0, t / 0.005) * std::min(1.0, (length - t) / 0.03);
            return Wave("square", pitch * t) * env * 0.6;
        };
    if (name == "whoosh")
        return [=](double t, double length, Noise& n) {
            double k = t / length;
            // Glides by equal ratios rather than equal steps, so from 1000 to 300 Hz the midpoint
            // is about 548 Hz. Both ends must be above zero for the power to be defined.
            double centre = from * std::pow(to / from, k);
            // Two separate filters make a band around the moving centre, from half to one and a
            // half times its frequency.
            double band = filter2->HighPass(filter->LowPass(n.Next(), centre * 1.5), centre * 0.5);
            return band * std::sin(Pi * k) * 2.5;
        };
    if (name == "creak")
        return [=](double t, double length, Noise&) {
            double wobble = pitch * (1.0 + 0.12 * std::sin(2.0 * Pi * 2.3 * t));
            double rough = 0.5 + 0.5 * std::sin(2.0 * Pi * 31.0 * t);
            return filter->LowPass(Wave("saw", advance(wobble)), 1800.0) * rough * std::sin(Pi * t / length) * 1.2;
        };
    if (name == "rumble" || name == "grind" || name == "drill")
    {
        double hiss = p.Number("hiss", 0.4f);
        return [=](double t, double, Noise& n) {
            // The low and air parts draw their own noise values, so they aren't copies of one
            // signal.
            double low = filter->LowPass(n.Next(), pitch * 3.0) * 3.0;
            double tone = name == "drill" ? Wave("saw", advance(pitch)) * (0.6 + 0.4 * std::sin(2.0 * Pi * 40.0 * t))
                                          : std::sin(2.0 * Pi * advance(pitch)) * 0.5;
            double air = filter2->HighPass(n.Next(), 3000.0) * hiss;
            double pulse = name == "grind" ? 0.7 + 0.3 * std::sin(2.0 * Pi * 6.0 * t) : 1.0;
            return (low + tone + air) * pulse * 0.6;
        };
    }
    if (name == "ricochet")
        return [=](double t, double, Noise& n) {
            // The glide is finished after 0.25 s, whatever the sound's length, and the pitch then
            // stays at its target.
            double f = from * std::pow(to / from, std::min(1.0, t / 0.25));
            return std::sin(2.0 * Pi * advance(f)) * std::exp(-t * 7.0) + n.Next() * std::exp(-t * 90.0) * 0.7;
        };
    if (name == "arpeggio")
    {
        std::vector<double> notes = ParseNotes(p.Text("notes", "60,64,67"));
        // The generator divides by the note count and indexes with size - 1, so the list must not
        // be empty.
        if (notes.empty())
            notes.push_back(60.0);
        return [=](double t, double length, Noise&) {
            double step = length / static_cast<double>(notes.size());
            // Three notes over 0.6 s last 0.2 s each, so t = 0.5 plays the third note, 0.1 s into
            // it. The min holds the last note when t reaches or passes the length, as it does in
            // the extra stretch of a looping sound.
            size_t i = std::min(notes.size() - 1, static_cast<size_t>(t / step));
            double local = t - static_cast<double>(i) * step;
            // Restarting from zero at each note hides the phase jump that comes with the change of
            // pitch.
            double env = std::min(1.0, local / 0.004) * std::exp(-local * 9.0);
            return Wave(wave, MidiToHz(notes[i]) * t) * env * 0.7;
        };
    }
    if (name == "sweep" || name == "zap")
    {
        bool zap = name == "zap";
        return [=](double t, double length, Noise&) {
            double k = t / length;
            // A zap reaches its target pitch two thirds of the way through, while a sweep takes
            // the full length.
            double f = from * std::pow(to / from, zap ? std::min(1.0, k * 1.5) : k);
            double env = zap ? std::exp(-k * 4.0) * std::min(1.0, t / 0.003) : std::sin(Pi * k);
            return Wave(wave, advance(f)) * env * 0.7;
        };
    }
    if (name == "crackle")
        return [=](double t, double length, Noise& n) {
            // Noise is spread over -1 to 1, so about 3.5% of samples pass the threshold. Those
            // draw a second value for the spark's level and sign.
            double spark = n.Next() > 0.93 ? n.Next() : 0.0;
            double hum = Wave("saw", advance(pitch * (1.0 + 0.3 * n.Next()))) * 0.3;
            return (filter->HighPass(spark * 2.0, 800.0) + hum) * std::sin(Pi * t / length);
        };
    if (name == "shot")
        return [=](double t, double, Noise& n) {
            double crack = filter->LowPass(n.Next(), 5000.0 * std::exp(-t * 10.0) + 300.0) * std::exp(-t * 25.0) * 2.0;
            return crack + std::sin(2.0 * Pi * advance(pitch * (1.0 + std::exp(-t * 40.0)))) * std::exp(-t * 18.0);
        };
    if (name == "explosion")
    {
        double span = p.Number("length", 0.6f);
        return [=](double t, double length, Noise& n) {
            // The "length" parameter is a fraction of the sound, not a time: 0.6 of a 2 s sound
            // makes k reach 1 at 1.2 s, where the envelope is down to about 0.11.
            double k = t / (length * span);
            double cutoff = 4000.0 * std::exp(-k * 3.0) + pitch * 2.0;
            double blast = filter->LowPass(n.Next(), cutoff) * 3.0;
            double boom = std::sin(2.0 * Pi * advance(pitch * (1.0 + std::exp(-t * 12.0))));
            double env = std::min(1.0, t / 0.004) * std::exp(-k * 2.2);
            return (blast + boom * 0.7) * env;
        };
    }
    if (name == "scrape")
        return [=](double t, double length, Noise& n) {
            double band = filter2->HighPass(filter->LowPass(n.Next(), pitch * 2.0), pitch * 0.5);
            double rough = 0.6 + 0.4 * std::sin(2.0 * Pi * 45.0 * t);
            return band * rough * std::sin(Pi * t / length) * 3.0;
        };
    if (name == "alarm")
        return [=](double t, double length, Noise&) {
            // Switches between two pitches every eighth of a second, the upper one about four
            // semitones higher.
            double f = std::fmod(t * 8.0, 2.0) < 1.0 ? pitch : pitch * 1.26;
            return Wave("square", advance(f)) * std::min(1.0, (length - t) / 0.02) * 0.5;
        };
    if (name == "servo")
        return [=](double t, double length, Noise& n) {
            double f = pitch * (1.0 + 0.25 * std::sin(2.0 * Pi * t / length));
            double whine = filter->LowPass(Wave("saw", advance(f)), 2500.0);
            return whine * 0.8 + filter2->LowPass(n.Next(), 400.0) * 0.5;
        };
    if (name == "buzz")
        return [=](double t, double length, Noise&) {
            double f = pitch * (1.0 + 0.04 * std::sin(2.0 * Pi * 7.0 * t));
            double flutter = 0.6 + 0.4 * std::sin(2.0 * Pi * 23.0 * t);
            return filter->LowPass(Wave("saw", advance(f)), 2000.0) * flutter * std::sin(Pi * t / length);
        };
    // An unknown name gives an empty function, which the caller has to test before calling.
    return nullptr;
}

// The tune of one music stream: a tempo, a scale and four chords, each a
// bar of four beats, with the instruments the style plays.
struct MusicStyle
{
    double tempo;
    int root; // MIDI note
    // Semitones above the root. ScaleNote needs seven entries here.
    std::vector<int> scale;
    std::vector<int> chords; // scale degrees, one a bar
    bool drums;
    bool driving; // eighth-note bass
    std::string lead;
    double brightness;
};

// Leaves style untouched and returns false when the name isn't in the table.
bool StyleOf(const std::string& name, MusicStyle& style)
{
    static const std::map<std::string, MusicStyle> styles = {
        {"menu", {100, 57, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 2, 6}, true, false, "triangle", 2200}},
        {"intro", {100, 50, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 2, 6}, false, false, "sine", 1600}},
        {"egyptian", {100, 52, {0, 1, 4, 5, 7, 8, 10}, {0, 1, 0, 6}, true, false, "square", 1800}},
        {"space", {100, 48, {0, 2, 4, 6, 7, 9, 11}, {0, 5, 3, 4}, true, false, "sine", 2600}},
        {"underground", {100, 49, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 3, 4}, true, true, "saw", 1200}},
        {"boss", {120, 52, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 6, 4}, true, true, "square", 2400}},
    };
    auto found = styles.find(name);
    if (found == styles.end())
        return false;
    style = found->second;
    return true;
}

int ScaleNote(const MusicStyle& s, int degree)
{
    // Integer division rounds towards zero, so negative degrees are shifted by 6 to round down and
    // keep the index in 0..6. Degree -1 gives octave -1 and index 6; degree 8 on root 57 of the
    // "menu" scale gives 57 + 12 + 2 = 71.
    int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    int index = degree - octave * 7;
    return s.root + octave * 12 + s.scale[static_cast<size_t>(index)];
}

// Stereo buffer of a fixed length where notes that run past the end carry
// on from the start: the loop has no seam.
class LoopBuffer
{
public:
    explicit LoopBuffer(size_t frames) : m_left(frames, 0.0), m_right(frames, 0.0) {}
    void Add(size_t frame, double value, double pan)
    {
        // The modulo carries late frames back to the start. It needs a buffer of at least one
        // frame.
        size_t i = frame % m_left.size();
        // Pan runs from -1 (left) to 1 (right). The centre puts the full value in both channels
        // and a hard pan doubles one side, so levels can exceed 1 until Music scales the mix.
        m_left[i] += value * (1.0 - pan);
        m_right[i] += value * (1.0 + pan);
    }
    size_t Frames() const { return m_left.size(); }
    const std::vector<double>& Left() const { return m_left; }
    const std::vector<double>& Right() const { return m_right; }

private:
    std::vector<double> m_left;
    std::vector<double> m_right;
};

void Note(LoopBuffer& out, double start, double seconds, double hz, const std::string& wave, double gain, double pan,
          double cutoff)
{
    OnePole filter;
    size_t first = static_cast<size_t>(start * Rate);
    // The extra quarter second holds the release, which has fallen to about 1% by its end, so the
    // note stops without an audible cut.
    size_t count = static_cast<size_t>((seconds + 0.25) * Rate);
    for (size_t i = 0; i < count; ++i)
    {
        double t = static_cast<double>(i) / Rate;
        double env = std::min(1.0, t / 0.01) * (t < seconds ? 1.0 : std::exp(-(t - seconds) * 18.0)) * std::exp(-t * 0.8);
        double v = Wave(wave, hz * t) + 0.5 * Wave(wave, hz * 1.003 * t); // a little chorus
        out.Add(first + i, filter.LowPass(v, cutoff) * env * gain, pan);
    }
}

void Drum(LoopBuffer& out, double start, const std::string& kind, Noise& noise, double gain)
{
    OnePole filter;
    size_t first = static_cast<size_t>(start * Rate);
    size_t count = static_cast<size_t>(0.3 * Rate);
    for (size_t i = 0; i < count; ++i)
    {
        double t = static_cast<double>(i) / Rate;
        double v = 0.0;
        // The bracket is the accumulated phase of a pitch falling from 110 to 50 Hz. Dividing 60
        // by 30 comes from integrating the exponential drop.
        if (kind == "kick")
            v = std::sin(2.0 * Pi * (50.0 * t + 60.0 / 30.0 * (1.0 - std::exp(-t * 30.0)))) * std::exp(-t * 10.0);
        else if (kind == "snare")
            v = filter.HighPass(noise.Next(), 1500.0) * std::exp(-t * 22.0) * 0.8 + std::sin(2.0 * Pi * 190.0 * t) * std::exp(-t * 30.0) * 0.4;
        else // hat
            v = filter.HighPass(noise.Next(), 6000.0) * std::exp(-t * 60.0) * 0.5;
        out.Add(first + i, v * gain, 0.0);
    }
}

bool Music(const DemoSoundEntry& entry, std::vector<int16_t>& samples, std::string& error)
{
    MusicStyle style;
    if (!StyleOf(entry.params.Text("style"), style))
    {
        error = "no music style '" + entry.params.Text("style") + "'";
        return false;
    }
    double beat = 60.0 / style.tempo;
    size_t frames = static_cast<size_t>(static_cast<double>(entry.milliseconds) * Rate / 1000.0);
    // Rounded to whole beats: at tempo 100 a beat is 0.6 s, so 9600 ms gives 16 beats, one pass
    // through four chords. Other lengths may wrap in the middle of the chord sequence.
    int beats = static_cast<int>(std::lround(static_cast<double>(entry.milliseconds) / 1000.0 / beat));
    LoopBuffer out(frames);
    // One generator serves the whole piece, so successive drum hits get different noise.
    Noise noise(entry.name);
    for (int b = 0; b < beats; ++b)
    {
        int bar = (b / 4) % static_cast<int>(style.chords.size());
        int degree = style.chords[static_cast<size_t>(bar)];
        double start = b * beat;
        if (b % 4 == 0)
        {
            // A pad of the chord, held for the bar.
            for (int k = 0; k < 3; ++k)
                Note(out, start, beat * 4.0 - 0.05, MidiToHz(ScaleNote(style, degree + 2 * k)), "saw", 0.05,
                     (k - 1) * 0.4, style.brightness * 0.5);
        }
        // Bass on the root.
        int bassNote = ScaleNote(style, degree) - 12;
        if (style.driving)
            for (int half = 0; half < 2; ++half)
                Note(out, start + half * beat * 0.5, beat * 0.4, MidiToHz(bassNote), "saw", 0.16, 0.0, 700.0);
        else
            Note(out, start, beat * 0.9, MidiToHz(bassNote), "triangle", 0.22, 0.0, 900.0);
        // An arpeggio over the chord, two notes a beat.
        for (int half = 0; half < 2; ++half)
        {
            // The pattern spans two beats: root, third, fifth, then the root an octave up, since
            // degree 7 is one full scale higher.
            int step = (b * 2 + half) % 4;
            const int pattern[4] = {0, 2, 4, 7};
            int note = ScaleNote(style, degree + pattern[step]) + 12;
            Note(out, start + half * beat * 0.5, beat * 0.35, MidiToHz(note), style.lead, 0.07, (step - 1.5) * 0.25,
                 style.brightness);
        }
        if (style.drums)
        {
            // Plain styles put the kick on the first and third beats and the snare on the third.
            // Driving styles kick on every beat and add snares on the second and fourth.
            if (b % 2 == 0 || style.driving)
                Drum(out, start, "kick", noise, 0.5);
            if (b % 4 == 2 || (style.driving && b % 2 == 1))
                Drum(out, start, "snare", noise, 0.35);
            Drum(out, start + beat * 0.5, "hat", noise, 0.3);
        }
    }
    // One peak for both channels keeps the stereo balance, and the tiny starting value avoids
    // dividing by zero when the mix is silent.
    double peak = 1e-9;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max({peak, std::fabs(out.Left()[i]), std::fabs(out.Right()[i])});
    samples.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i)
    {
        samples[2 * i] = static_cast<int16_t>(std::lround(out.Left()[i] / peak * 0.8 * 32767.0));
        samples[2 * i + 1] = static_cast<int16_t>(std::lround(out.Right()[i] / peak * 0.8 * 32767.0));
    }
    return true;
}
} // namespace

bool SynthesizeDemoSound(const DemoSoundEntry& entry, std::vector<int16_t>& samples, int& channels, std::string& error)
{
    // Cleared first, so a failed call leaves no old samples behind.
    samples.clear();
    if (entry.synth == "music")
    {
        channels = 2;
        return Music(entry, samples, error);
    }
    channels = 1;
    Synth synth = MakeEffect(entry.synth, entry.params);
    if (!synth)
    {
        error = "line " + std::to_string(entry.line) + ": no generator synthesises '" + entry.synth + "'";
        return false;
    }
    Noise noise(entry.name);
    double length = static_cast<double>(entry.milliseconds) / 1000.0;
    size_t count = static_cast<size_t>(length * Rate);
    // A looping sound is made a little longer; the extra is faded into its start.
    size_t rendered = entry.loop ? count + count / 8 : count;
    std::vector<double> values(rendered);
    for (size_t i = 0; i < rendered; ++i)
    {
        double t = static_cast<double>(i) / Rate;
        values[i] = synth(t, length, noise);
    }
    if (entry.loop)
        values = JoinEnds(values, count);
    else
        // Every one-shot sound ends in silence.
        for (size_t i = 0; i < count && i < 220; ++i)
            values[count - 1 - i] *= static_cast<double>(i) / 220.0;
    double peak = 1e-9;
    for (double v : values)
        peak = std::max(peak, std::fabs(v));
    samples.resize(count);
    // The tanh curve lifts quieter parts relative to the peak: half the peak comes out at about
    // 0.64 of full level. Dividing by tanh(1.2) brings the peak itself back to 1, so the output
    // stays within 85% of the 16-bit range.
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::tanh(values[i] / peak * 1.2) / std::tanh(1.2) * 0.85 * 32767.0));
    return true;
}
