/*
 * Sums all voices into one buffer of doubles, then fades, scales, clamps and rounds it to 16 bits.
 * For each sample add_voice applies waveform, low-pass, high-pass, envelope and level in that
 * order. Phase, filter memory and noise state are local to one add_voice call, so voices share
 * nothing but the buffer.
 */
#include "Synth_Render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// xorshift32: small, fast and the same on every machine.
class Noise {
 public:
  // Xorshift never leaves state 0, so a zero seed, which the per-voice sum can wrap to, becomes 1.
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

double wave_at(Synth_Wave wave, double phase, Noise& noise) {
  switch (wave) {
    case Synth_Wave::Sine: return std::sin(kTwoPi * phase);
    case Synth_Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Synth_Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
    case Synth_Wave::Saw: return 2.0 * phase - 1.0;
    case Synth_Wave::Noise: return noise.next();
  }
  return 0;
}

// A stage of length zero fails its "<" test, so it is skipped without dividing by zero. With
// attack 0.002, release 0.04 and curve 3, t = 0.022 is halfway through the release and gives 0.5 ^
// 3 = 0.125.
double envelope_at(const Synth_Voice& v, double t) {
  if (t < 0) return 0;
  if (t < v.attack) return t / v.attack;
  t -= v.attack;
  if (t < v.hold) return 1;
  t -= v.hold;
  if (t < v.release) return std::pow(1.0 - t / v.release, v.curve);
  return 0;
}

// One-pole filter coefficient for a cutoff frequency.
double one_pole(double cutoff) { return 1.0 - std::exp(-kTwoPi * cutoff / Synth_Patch::kSampleRate); }

void add_voice(const Synth_Voice& v, std::uint32_t seed, std::vector<double>& mix) {
  const double rate = Synth_Patch::kSampleRate;
  const auto first = static_cast<std::size_t>(std::llround(v.start * rate));
  const auto count = static_cast<std::size_t>(std::llround(v.length() * rate));
  const double length = std::max(v.length(), 1.0 / rate);
  const double ratio = v.pitch_end / v.pitch_start;
  const double low_a = v.lowpass > 0 ? one_pole(v.lowpass) : 1.0;
  const double high_a = v.highpass > 0 ? one_pole(v.highpass) : 0.0;
  Noise noise(seed);
  double phase = 0, low = 0, high_track = 0;
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double s = wave_at(v.wave, phase, noise);
    // Adding up the phase step by step keeps the wave continuous while the pitch moves. A sweep
    // from 1800 to 700 Hz passes about 1122 Hz halfway.
    phase += v.pitch_start * std::pow(ratio, t / length) / rate;
    phase -= std::floor(phase);
    low += low_a * (s - low);
    s = low;
    if (v.highpass > 0) {
      high_track += high_a * (s - high_track);
      s -= high_track;
    }
    mix[first + i] += s * envelope_at(v, t) * v.level;
  }
}

}  // namespace

std::vector<std::int16_t> g_Render_Synth_Patch(const Synth_Patch& patch) {
  std::vector<double> mix(patch.sample_count(), 0.0);
  for (std::size_t i = 0; i < patch.voices.size(); ++i) {
    // Each voice gets its own noise stream, so adding a voice never changes
    // how the others sound.
    add_voice(patch.voices[i], patch.seed + static_cast<std::uint32_t>(i) * 0x9E3779B9u, mix);
  }
  // At 44100 Hz this is 44 samples, or the whole sound if shorter; the very last sample is
  // multiplied by 0.
  const std::size_t fade = std::min<std::size_t>(mix.size(), Synth_Patch::kSampleRate / 1000);
  for (std::size_t i = 0; i < fade; ++i) {
    mix[mix.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  }
  std::vector<std::int16_t> samples(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // Overlapping voices can add up beyond 1, and the clamp keeps the 16-bit cast in range.
    const double s = std::clamp(mix[i] * patch.volume, -1.0, 1.0);
    samples[i] = static_cast<std::int16_t>(std::lround(s * 32767.0));
  }
  return samples;
}
