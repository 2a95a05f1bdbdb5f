// triviora-synth: renders one sound effect source into a WAV file at build
// time, so the repository holds only the readable sources.
//
//   triviora-synth IN.synth OUT.wav
//
// Exit status 0 on success; otherwise a message on stderr (naming the source
// line for a bad source) and no output file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Synth_Patch.h"
#include "Synth_Render.h"
#include "Wav_File.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: triviora-synth IN.synth OUT.wav\n");
    return 2;
  }
  const std::string in_path = argv[1], out_path = argv[2];
  std::ifstream in(in_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "triviora-synth: cannot open %s\n", in_path.c_str());
    return 1;
  }
  std::string text;
  // Read one byte past the limit so an oversized source is reported as such.
  text.resize(Synth_Patch::kMaxSourceBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));

  Synth_Patch patch;
  std::string error;
  if (!g_Parse_Synth_Patch(text, patch, error)) {
    std::fprintf(stderr, "%s: %s\n", in_path.c_str(), error.c_str());
    return 1;
  }
  if (!g_Write_Wav_File(out_path, g_Render_Synth_Patch(patch), error)) {
    std::fprintf(stderr, "triviora-synth: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
