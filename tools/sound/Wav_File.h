// Wav_File: 16-bit PCM mono WAV files at 44.1 kHz, the format of every sound
// effect the game plays.
//
//   std::string error;
//   if (!g_Write_Wav_File("click.wav", samples, error)) { report error; }
//   Wav_Info info;
//   if (!g_Read_Wav_File("click.wav", info, error)) { report error; }
//
// Writing goes to a temporary name that is renamed into place, so a failed
// build step never leaves half a file behind. Reading checks every chunk
// length against the file before using it and accepts only the format above.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kWav_Sample_Rate = 44100;

struct Wav_Info {
  int channels = 0;
  int sample_rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

bool g_Write_Wav_File(const std::string& path, const std::vector<std::int16_t>& samples, std::string& error);
bool g_Read_Wav_File(const std::string& path, Wav_Info& out, std::string& error);
