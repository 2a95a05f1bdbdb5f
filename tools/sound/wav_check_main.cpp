// triviora-wav-check: checks that a WAV file is a sound the game can play
// (16-bit PCM mono 44.1 kHz, consistent header) and, optionally, its length
// and loudness. Used by the sound tests; prints what it found.
//
//   triviora-wav-check FILE [--samples N] [--max-seconds S] [--min-peak P]
//                           [--max-peak P] [--min-rms R] [--max-edge E]
//
//   --samples N      exactly N samples
//   --max-seconds S  shorter than S seconds
//   --min-peak P     loudest sample at least P of full scale (not silent)
//   --max-peak P     loudest sample at most P of full scale (not clipped)
//   --min-rms R      root mean square at least R of full scale
//   --max-edge E     first and last samples at most E of full scale (no pop)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Wav_File.h"

namespace {

bool read_option(int& i, int argc, char** argv, const char* name, double& out) {
  if (std::strcmp(argv[i], name) != 0) return false;
  if (i + 1 >= argc) {
    std::fprintf(stderr, "%s needs a value\n", name);
    std::exit(2);
  }
  char* end = nullptr;
  out = std::strtod(argv[++i], &end);
  if (end == argv[i] || *end != '\0') {
    std::fprintf(stderr, "%s: '%s' is not a number\n", name, argv[i]);
    std::exit(2);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: triviora-wav-check FILE [--samples N] [--max-seconds S] [--min-peak P] "
                 "[--max-peak P] [--min-rms R] [--max-edge E]\n");
    return 2;
  }
  double samples = -1, max_seconds = -1, min_peak = -1, max_peak = -1, min_rms = -1, max_edge = -1;
  for (int i = 2; i < argc; ++i) {
    if (read_option(i, argc, argv, "--samples", samples) || read_option(i, argc, argv, "--max-seconds", max_seconds) ||
        read_option(i, argc, argv, "--min-peak", min_peak) || read_option(i, argc, argv, "--max-peak", max_peak) ||
        read_option(i, argc, argv, "--min-rms", min_rms) || read_option(i, argc, argv, "--max-edge", max_edge)) {
      continue;
    }
    std::fprintf(stderr, "unknown option %s\n", argv[i]);
    return 2;
  }

  Wav_Info info;
  std::string error;
  if (!g_Read_Wav_File(argv[1], info, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  int peak = 0;
  double square_sum = 0;
  for (const std::int16_t s : info.samples) {
    peak = std::max(peak, std::abs(static_cast<int>(s)));
    square_sum += static_cast<double>(s) * s;
  }
  const double rms = info.samples.empty() ? 0 : std::sqrt(square_sum / info.samples.size()) / 32767.0;
  const double seconds = static_cast<double>(info.samples.size()) / std::max(info.sample_rate, 1);
  const double peak_fraction = peak / 32767.0;
  const double edge = info.samples.empty() ? 0
                                           : std::max(std::abs(static_cast<int>(info.samples.front())),
                                                      std::abs(static_cast<int>(info.samples.back()))) /
                                                 32767.0;
  std::printf("%s: %d ch, %d Hz, %d bit, %zu samples (%.4f s), peak %.3f, rms %.3f, edges %.4f\n", argv[1],
              info.channels, info.sample_rate, info.bits, info.samples.size(), seconds, peak_fraction, rms, edge);

  bool ok = true;
  const auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", argv[1], what.c_str());
    ok = false;
  };
  if (info.channels != 1) fail("not mono");
  if (info.sample_rate != kWav_Sample_Rate) fail("not 44100 Hz");
  if (info.bits != 16) fail("not 16-bit");
  if (info.samples.empty()) fail("no samples");
  if (samples >= 0 && static_cast<double>(info.samples.size()) != samples) {
    fail("expected " + std::to_string(static_cast<long long>(samples)) + " samples");
  }
  if (max_seconds >= 0 && seconds >= max_seconds) fail("longer than " + std::to_string(max_seconds) + " s");
  if (min_peak >= 0 && peak_fraction < min_peak) fail("quieter than " + std::to_string(min_peak));
  if (max_peak >= 0 && peak_fraction > max_peak) fail("louder than " + std::to_string(max_peak));
  if (min_rms >= 0 && rms < min_rms) fail("rms below " + std::to_string(min_rms));
  if (max_edge >= 0 && edge > max_edge) fail("starts or ends with a pop");
  return ok ? 0 : 1;
}
