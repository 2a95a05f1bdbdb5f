// Synth_Patch: the readable description of one sound effect, and its parser.
//
// A patch is a few lines of "key value..." text; '#' starts a comment. Global
// keys set the whole sound, and every "voice" line starts a new voice whose
// keys follow it (indentation is only for the reader):
//
//   # a short soft click
//   volume 0.8            master gain, 0..1 (default 1)
//   duration 0.06         seconds; default: the end of the last voice
//   seed 7                start of the noise generator (default 1)
//
//   voice sine            sine | triangle | square | saw | noise
//     start 0             seconds after the start of the sound
//     attack 0.002        linear rise to full level
//     hold 0              seconds at full level
//     release 0.04        fall to silence
//     curve 3             release shape: level = (1 - t / release) ^ curve
//     pitch 1800 700      start (and end) frequency in Hz; the sweep is
//                         exponential over the whole voice. Not for noise.
//     level 0.6           gain of this voice, 0..1
//     lowpass 4000        optional one-pole filters, cutoff in Hz
//     highpass 300
//
//   Synth_Patch patch;
//   std::string error;
//   if (!g_Parse_Synth_Patch(text, patch, error)) { report error; }
//
// Every number is range-checked; an error names its line, so a broken source
// stops the build with a message instead of producing a broken sound.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Synth_Wave { Sine, Triangle, Square, Saw, Noise };

struct Synth_Voice {
  Synth_Wave wave = Synth_Wave::Sine;
  double start = 0;       // seconds
  double attack = 0.001;  // seconds
  double hold = 0;        // seconds
  double release = 0.05;  // seconds
  double curve = 2;       // release exponent
  double pitch_start = 440;
  double pitch_end = 440;
  double level = 1;
  double lowpass = 0;   // Hz, 0 = off
  double highpass = 0;  // Hz, 0 = off

  double length() const { return attack + hold + release; }
  double end() const { return start + length(); }
};

struct Synth_Patch {
  static constexpr int kSampleRate = 44100;
  static constexpr double kMaxSeconds = 30;
  static constexpr std::size_t kMaxVoices = 32;
  static constexpr std::size_t kMaxSourceBytes = 64 * 1024;

  double volume = 1;
  double duration = 0;  // 0: the end of the last voice
  std::uint32_t seed = 1;
  std::vector<Synth_Voice> voices;

  // Length of the sound in seconds (the set duration or the last voice's end).
  double seconds() const;
  // Number of samples at kSampleRate.
  std::size_t sample_count() const;
};

// Parses a patch; false with a message naming the line on any error.
bool g_Parse_Synth_Patch(std::string_view text, Synth_Patch& out, std::string& error);
