// A small additive synthesiser for the game's sounds: a click for buttons, a refusal buzz for a
// build or demolition that cannot happen, a chime for a building placed, and a looping tune for
// a running level. Everything is computed from the code below, so the sounds are
// reproducible bit for bit and the repository holds no recorded audio.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int SampleRate = 44100;

// Mono samples in [-1, 1].
using Samples = std::vector<float>;

// A crisp, short click (about 30 ms) with no pop at either end.
Samples RenderClick();
// A short, low, falling double buzz (about 0.2 s): "no".
Samples RenderRefuse();
// A bright rising two-note chime (about 0.3 s): a building placed.
Samples RenderBuild();
// A soft falling thud with a short crumble of noise (about 0.3 s): a building taken down.
Samples RenderDemolish();
// A gentle tune in A minor, 16 bars at 96 beats per minute (40 s). Its last sample runs
// seamlessly into its first: note tails and echoes wrap round to the start.
Samples RenderMusic();

// 16-bit PCM mono WAV; returns an error text, empty on success.
std::string WriteWav(const std::string& path, const Samples& samples);

} // namespace synth
