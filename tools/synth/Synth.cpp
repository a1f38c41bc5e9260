/*
 * Renders sounds from sine waves and generated noise as mono float samples, and saves samples as a
 * WAV file. The music is additive: instrument functions add notes into one LoopBuffer whose ends
 * join, then RenderMusic takes the samples out and applies echo, soft clipping and levelling in
 * that order. The short effects fill plain buffers of their own and fade themselves out before the
 * end. A Render function that needs noise starts its own Noise from the same seed, so repeated
 * calls give the same samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

// Sections: tuning and envelopes · instruments (pad, pluck, bass, lead, kick, hat) · phrases ·
// effects (echo, normalise) · the click, refusal, build, demolish and the music · WAV output.

namespace synth {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Bpm = 96.0;
// At 96 beats a minute a beat is 0.625 s, so a bar lasts 2.5 s and the 16 bars 40 s.
constexpr double Beat = 60.0 / Bpm;
constexpr int BeatsPerBar = 4;
constexpr int Bars = 16;

// Equal temperament around note 69 at 440 Hz: 81 gives 880 and 57 gives 220.
double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A small deterministic noise source (the sounds must not differ between builds).
class Noise {
public:
    float Next()
    {
        // A xorshift step. Zero would map to itself and stop the noise, so the seed must be
        // nonzero; the state then never becomes zero. Results lie between -1 and 1.
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return static_cast<float>(m_State) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_State = 0x12345678u;
};

// Adds into a buffer that wraps round, so whatever rings past the end sounds at the start.
class LoopBuffer {
public:
    explicit LoopBuffer(std::size_t size) : m_Data(size, 0.0f) {}
    void Add(long index, double value)
    {
        const long n = static_cast<long>(m_Data.size());
        // The remainder keeps the sign of index, hence the lift by n: with n = 100, 105 lands on 5
        // and -3 on 97. The buffer must not be empty, or this divides by zero.
        long i = index % n;
        if (i < 0) i += n;
        m_Data[static_cast<std::size_t>(i)] += static_cast<float>(value);
    }
    Samples& Data() { return m_Data; }

private:
    Samples m_Data;
};

long ToSample(double seconds) { return static_cast<long>(std::lround(seconds * SampleRate)); }

// Attack / release envelope around a held note.
double Envelope(double t, double length, double attack, double release)
{
    if (t < 0.0) return 0.0;
    // With Pad's attack of 0.35 and release of 0.9 on a 2.4 s note, the level is 0.5 at 0.175 s, 1
    // until 2.4 s, 0.5 again at 2.85 s and 0 from 3.3 s on.
    double a = t < attack ? t / attack : 1.0;
    if (t > length) a *= std::max(0.0, 1.0 - (t - length) / release);
    return a;
}

void Pad(LoopBuffer& out, double start, double length, int note, double gain)
{
    const double f = MidiToHz(note);
    const double release = 0.9;
    // The release is rendered on top of the held length, so the note fades to zero instead of
    // being cut off.
    const long n = ToSample(length + release);
    const long s0 = ToSample(start);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double env = Envelope(t, length, 0.35, release);
        // Two slightly detuned voices make a slow, soft beating.
        const double v =
            std::sin(2 * Pi * f * 1.002 * t) + std::sin(2 * Pi * f * 0.998 * t) + 0.25 * std::sin(2 * Pi * f * 2.0 * t);
        // 2.25 is the sum of the partials' levels, 1 + 1 + 0.25, so gain is the upper bound of the
        // peak.
        out.Add(s0 + i, gain * env * v / 2.25);
    }
}

void Pluck(LoopBuffer& out, double start, int note, double gain)
{
    const double f = MidiToHz(note);
    const long n = ToSample(0.9);
    const long s0 = ToSample(start);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // There is no held part: after a 4 ms rise the tone decays, and it is below 2 percent when
        // the 0.9 s run out. The octave partial fades sooner, so the note starts bright and turns
        // mellow.
        const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.22);
        const double v = std::sin(2 * Pi * f * t) + 0.35 * std::sin(4 * Pi * f * t) * std::exp(-t / 0.08);
        out.Add(s0 + i, gain * env * v);
    }
}

void Bass(LoopBuffer& out, double start, double length, int note, double gain)
{
    const double f = MidiToHz(note);
    const long n = ToSample(length + 0.2);
    const long s0 = ToSample(start);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double env = Envelope(t, length, 0.01, 0.2) * (0.6 + 0.4 * std::exp(-t / 0.3));
        // tanh flattens the sine's peaks, which adds odd harmonics and keeps a low note audible on
        // small speakers.
        const double v = std::tanh(1.6 * std::sin(2 * Pi * f * t)) * 0.8;
        out.Add(s0 + i, gain * env * v);
    }
}

void Lead(LoopBuffer& out, double start, double length, int note, double gain)
{
    const double f = MidiToHz(note);
    const long n = ToSample(length + 0.35);
    const long s0 = ToSample(start);
    double phase = 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // Vibrato that sets in after the attack, like a player holding a note.
        const double vibrato = 1.0 + 0.004 * std::min(1.0, t / 0.4) * std::sin(2 * Pi * 5.0 * t);
        // The frequency varies, so phase is summed step by step. Using sin(2 * Pi * f * vibrato *
        // t) instead would multiply the wobble by t and bend the pitch further the longer the note
        // lasts.
        phase += 2 * Pi * f * vibrato / SampleRate;
        const double env = Envelope(t, length, 0.03, 0.35) * (0.75 + 0.25 * std::exp(-t / 0.15));
        const double v = std::sin(phase) + 0.18 * std::sin(3 * phase) + 0.08 * std::sin(2 * phase);
        out.Add(s0 + i, gain * env * v);
    }
}

void Kick(LoopBuffer& out, double start, double gain)
{
    const long n = ToSample(0.25);
    const long s0 = ToSample(start);
    double phase = 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // Falls from 125 Hz towards 45 Hz; the quick drop gives the thump. The phase is summed for
        // the same reason as in Lead.
        const double f = 45.0 + 80.0 * std::exp(-t / 0.03);
        phase += 2 * Pi * f / SampleRate;
        out.Add(s0 + i, gain * std::exp(-t / 0.09) * std::sin(phase));
    }
}

void Hat(LoopBuffer& out, Noise& noise, double start, double gain)
{
    const long n = ToSample(0.06);
    const long s0 = ToSample(start);
    float previous = 0.0f;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // noise is the caller's, so each hit continues the sequence; a fresh Noise per hit would
        // make the hats identical.
        const float white = noise.Next();
        // The difference of successive samples keeps only the hiss, no thump.
        const double v = white - previous;
        previous = white;
        out.Add(s0 + i, gain * std::exp(-t / 0.012) * v);
    }
}

// Times are in beats; RenderMusic converts them to seconds and adds the phrase's first bar. note
// is a MIDI number.
struct Note {
    double beat;
    double length;
    int note;
};

// Chords per bar as MIDI roots with their triads: Am, F, C, G.
struct Chord {
    int root;
    int third;
    int fifth;
};
constexpr Chord Progression[4] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};

// Melody over eight bars; beats are relative to the phrase start.
const std::vector<Note>& PhraseA()
{
    // The last note ends at beat 30 + 2 = 32, exactly eight bars. Anything longer would sound over
    // the phrase that follows.
    static const std::vector<Note> notes = {
        {0, 1, 76},
        {1, 0.5, 72},
        {1.5, 0.5, 74},
        {2, 1.5, 76},
        {4, 1, 72},
        {5, 1, 69},
        {6, 0.5, 72},
        {6.5, 1.5, 74},
        {8, 1, 76},
        {9, 1, 79},
        {10, 1, 76},
        {11, 1, 74},
        {12, 1.5, 74},
        {13.5, 0.5, 71},
        {14, 2, 74},
        {16, 1, 76},
        {17, 1, 81},
        {18, 0.5, 79},
        {18.5, 1.5, 76},
        {20, 1, 81},
        {21, 0.5, 79},
        {21.5, 0.5, 77},
        {22, 2, 76},
        {24, 1.5, 79},
        {25.5, 0.5, 76},
        {26, 1, 72},
        {27, 1, 74},
        {28, 1, 71},
        {29, 1, 74},
        {30, 2, 71},
    };
    return notes;
}

// A calmer answer: long notes, then the opening again to lead back to the top.
const std::vector<Note>& PhraseB()
{
    // From beat 16 up to beat 28 these notes equal PhraseA's, so a change to that passage has to
    // be made in both.
    static const std::vector<Note> notes = {
        {0, 2, 69},
        {2, 2, 72},
        {4, 3, 69},
        {7, 1, 72},
        {8, 2, 76},
        {10, 2, 74},
        {12, 3, 71},
        {15, 1, 74},
        {16, 1, 76},
        {17, 1, 81},
        {18, 0.5, 79},
        {18.5, 1.5, 76},
        {20, 1, 81},
        {21, 0.5, 79},
        {21.5, 0.5, 77},
        {22, 2, 76},
        {24, 1.5, 79},
        {25.5, 0.5, 76},
        {26, 1, 72},
        {27, 1, 74},
        {28, 1.5, 71},
        {29.5, 0.5, 72},
        {30, 2, 71},
    };
    return notes;
}

// Echo on a loop: repeated passes let the feedback settle across the wrap point.
void Echo(Samples& data, double delaySeconds, float feedback, float mix)
{
    const std::size_t n = data.size();
    // Kept below n, so that i + n - d in the loop cannot drop below zero in unsigned arithmetic.
    // data must not be empty.
    const std::size_t d = static_cast<std::size_t>(delaySeconds * SampleRate) % n;
    Samples wet(n, 0.0f);
    // wet[i] is the dry sample d earlier plus the fed-back echo from there. In the first pass the
    // start reads wet values from the end that are still zero; later passes read the filled ones.
    // data stays dry until the passes are done, or echoes would be added twice.
    for (int pass = 0; pass < 4; ++pass)
        for (std::size_t i = 0; i < n; ++i) wet[i] = data[(i + n - d) % n] + feedback * wet[(i + n - d) % n];
    for (std::size_t i = 0; i < n; ++i) data[i] += mix * wet[i];
}

void Normalise(Samples& data, float peak)
{
    float max = 0.0f;
    for (float v : data) max = std::max(max, std::fabs(v));
    // Silence has no peak to scale, and dividing by it would fill the buffer with invalid numbers.
    if (max <= 0.0f) return;
    const float k = peak / max;
    for (float& v : data) v *= k;
}

} // namespace

Samples RenderClick()
{
    const long n = ToSample(0.03);
    Samples out(static_cast<std::size_t>(n), 0.0f);
    Noise noise;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // Ramps in over 0.3 ms and out over the last 4 ms, so the clip starts and ends near zero
        // without an extra pop.
        const double edge = std::min(1.0, t / 0.0003) * std::min(1.0, (0.03 - t) / 0.004);
        const double tick = std::sin(2 * Pi * 2600.0 * t) * std::exp(-t / 0.0025);
        const double body = std::sin(2 * Pi * 1100.0 * t) * std::exp(-t / 0.006);
        const double grit = noise.Next() * std::exp(-t / 0.0008);
        out[static_cast<std::size_t>(i)] = static_cast<float>(edge * (0.55 * tick + 0.4 * body + 0.25 * grit));
    }
    Normalise(out, 0.8f);
    return out;
}

Samples RenderRefuse()
{
    const double length = 0.2;
    const long n = ToSample(length);
    Samples out(static_cast<std::size_t>(n), 0.0f);
    // Two short blips, the second a little lower; a square-ish tone softened by tanh.
    const struct {
        double start, pitch;
    } blips[] = {{0.0, 220.0}, {0.1, 185.0}};
    for (const auto& blip : blips) {
        const long s0 = ToSample(blip.start);
        // Blips of 85 ms at 0 and 100 ms leave a 15 ms gap, and the second ends at 185 ms, inside
        // the 200 ms clip.
        const long len = ToSample(0.085);
        for (long i = 0; i < len && s0 + i < n; ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            const double env = std::min(1.0, t / 0.003) * std::min(1.0, (0.085 - t) / 0.02);
            const double v = std::tanh(2.5 * std::sin(2 * Pi * blip.pitch * t)) + 0.3 * std::sin(2 * Pi * blip.pitch * 2.0 * t);
            out[static_cast<std::size_t>(s0 + i)] += static_cast<float>(env * v);
        }
    }
    Normalise(out, 0.6f);
    return out;
}

Samples RenderBuild()
{
    const double length = 0.32;
    const long n = ToSample(length);
    Samples out(static_cast<std::size_t>(n), 0.0f);
    // E6 then A6, each a bell-like partial pair decaying to silence before the end.
    const struct {
        double start;
        int note;
    } notes[] = {{0.0, 88}, {0.07, 93}};
    for (const auto& note : notes) {
        const double f = MidiToHz(note.note);
        const long s0 = ToSample(note.start);
        for (long i = 0; s0 + i < n; ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            // Time left in the whole clip, not in the note. Both notes ring on together and share
            // the fade over its last 20 ms.
            const double tail = length - note.start - t;
            const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.06) * std::min(1.0, tail / 0.02);
            const double v = std::sin(2 * Pi * f * t) + 0.3 * std::sin(2 * Pi * f * 2.76 * t) * std::exp(-t / 0.02);
            out[static_cast<std::size_t>(s0 + i)] += static_cast<float>(env * v);
        }
    }
    Normalise(out, 0.7f);
    return out;
}

Samples RenderDemolish()
{
    const double length = 0.3;
    const long n = ToSample(length);
    Samples out(static_cast<std::size_t>(n), 0.0f);
    Noise noise;
    // A low tone sliding down an octave under a crumble of noise that thins out: the opposite
    // gesture of the build chime, and nothing like the refusal's buzz.
    double phase = 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double edge = std::min(1.0, t / 0.002) * std::min(1.0, (length - t) / 0.03);
        // Halves over the clip, from 180 Hz to 90 Hz.
        const double pitch = 180.0 * std::pow(0.5, t / length);
        phase += 2 * Pi * pitch / SampleRate;
        const double thud = std::sin(phase) * std::exp(-t / 0.09);
        const double crumble = noise.Next() * std::exp(-t / 0.05) * (0.6 + 0.4 * std::sin(2 * Pi * 37.0 * t));
        out[static_cast<std::size_t>(i)] = static_cast<float>(edge * (0.8 * thud + 0.35 * crumble));
    }
    Normalise(out, 0.6f);
    return out;
}

Samples RenderMusic()
{
    const double barSeconds = Beat * BeatsPerBar;
    // Exactly the loop's length, with no room for tails: what rings past bar 16 wraps into bar 1,
    // so the repeat has no seam.
    LoopBuffer out(static_cast<std::size_t>(ToSample(barSeconds * Bars)));
    Noise noise;

    for (int bar = 0; bar < Bars; ++bar) {
        const Chord& c = Progression[bar % 4];
        const double t0 = bar * barSeconds;
        // Held for 2.4 s with a 0.9 s release, each chord fades under the first 0.8 s of the next
        // bar.
        for (int tone : {c.root, c.third, c.fifth}) Pad(out, t0, barSeconds - 0.1, tone + 12, 0.05);
        Bass(out, t0, Beat * 1.8, c.root - 12, 0.22);
        Bass(out, t0 + 2 * Beat, Beat * 1.5, c.root - 12, 0.18);
        Bass(out, t0 + 3.5 * Beat, Beat * 0.4, c.fifth - 12, 0.14);
        // Eighth notes up to the octave and back, ending on the low fifth. For the first chord:
        // 69, 72, 76, 81, 76, 72, 69, 64.
        const int arp[8] = {
            c.root + 12, c.third + 12, c.fifth + 12, c.root + 24, c.fifth + 12, c.third + 12, c.root + 12, c.fifth};
        for (int i = 0; i < 8; ++i) Pluck(out, t0 + i * Beat / 2, arp[i], i % 2 == 0 ? 0.07 : 0.05);
        Kick(out, t0, 0.3);
        Kick(out, t0 + 2 * Beat, 0.22);
        for (int i = 0; i < 4; ++i) Hat(out, noise, t0 + (i + 0.5) * Beat, 0.05);
    }
    const auto place = [&](const std::vector<Note>& phrase, int firstBar) {
        // The held part stops 40 ms early so that repeated notes stay distinct: half a beat is
        // 0.3125 s, held for 0.2725 s.
        for (const Note& n : phrase) Lead(out, (firstBar * BeatsPerBar + n.beat) * Beat, n.length * Beat - 0.04, n.note, 0.13);
    };
    place(PhraseA(), 0);
    place(PhraseB(), 8);

    // Takes the samples over without a copy, so out must not be written to after this.
    Samples data = std::move(out.Data());
    Echo(data, Beat * 0.75, 0.35f, 0.25f);
    // Rounds off peaks where many layers coincide. It changes the level, so Normalise has to come
    // after it.
    for (float& v : data) v = std::tanh(v * 1.2f);
    Normalise(data, 0.7f);
    return data;
}

// Returns an empty string on success and a message on failure. An existing file is truncated on
// opening, so a failed write does not leave the old contents.
std::string WriteWav(const std::string& path, const Samples& samples)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path + " for writing";
    const auto u32 = [&](std::uint32_t v) {
        // Bytes are split off by shifting, lowest first, as WAV requires, whatever the byte order
        // of the machine.
        const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff), static_cast<char>((v >> 16) & 0xff),
            static_cast<char>((v >> 24) & 0xff)};
        file.write(b, 4);
    };
    const auto u16 = [&](std::uint16_t v) {
        const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
        file.write(b, 2);
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    file.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(SampleRate);
    u32(SampleRate * 2);
    u16(2);
    u16(16);
    file.write("data", 4);
    u32(dataBytes);
    for (float v : samples) {
        // Without the clamp, a sample above 1 would wrap to a negative value and crackle. Scaling
        // by 32767 is symmetric: -1 gives -32767, and 0.5 gives 16384 after rounding.
        const float c = std::clamp(v, -1.0f, 1.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    // Closing flushes what is still buffered, so the check must come after it to catch a failure
    // in that last write.
    file.close();
    if (!file) return "cannot write " + path;
    return {};
}

} // namespace synth
