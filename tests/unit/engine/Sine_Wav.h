// Writes small WAV files for the audio tests (SDL_mixer on the dummy driver
// plays them like any music or effect).
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace sine_wav {

inline void put16(std::ofstream& out, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
inline void put32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV of a 440 Hz sine.
inline void writeSineWav(const std::string& path, double seconds) {
  const uint32_t rate = 22050;
  const uint32_t samples = static_cast<uint32_t>(rate * seconds);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  put32(out, 36 + samples * 2);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, samples * 2);
  for (uint32_t i = 0; i < samples; ++i) {
    double v = std::sin(2.0 * M_PI * 440.0 * i / rate) * 12000.0;
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
}

}  // namespace sine_wav
