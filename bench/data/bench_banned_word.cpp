// Cost of masking banned words on chat-sized lines, with and without hits,
// for word lists of realistic size, and of loading such a list.
//
// The words are made-up placeholders built from syllables (a mix of
// Indonesian- and English-looking pieces), so no real word list is needed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/BANNED_WORD.h"

namespace {

const char* const k_Head[] = {"ka", "bu", "zo", "gr", "pl", "ta", "mo", "sn", "dr", "ke",
                              "fl", "ja", "wu", "br", "si", "qu", "le", "cr", "ny", "ha"};
const char* const k_Tail[] = {"rok",  "ndel",  "pus", "xit",  "mpar", "gok",  "zle", "tuk",
                              "wonk", "bling", "sek", "dorf", "lap",  "mbut", "kiz"};

// `count` distinct placeholder words of 5 to 8 bytes.
std::vector<std::string> placeholder_words(int count) {
  std::vector<std::string> words;
  for (int i = 0; static_cast<int>(words.size()) < count; ++i) {
    std::string w = std::string(k_Head[i % 20]) + k_Tail[(i / 20) % 15];
    if (i >= 300) w += std::to_string(i / 300);
    words.push_back(w);
  }
  return words;
}

std::string word_file(const std::vector<std::string>& words) {
  std::string file = "WORD\t" + std::to_string(words.size()) + "\r\n";
  for (size_t i = 0; i < words.size(); ++i) file += std::to_string(i) + "\t" + words[i] + "\r\n";
  return file;
}

// Chat lines of 20 to 90 bytes; none holds a placeholder word.
const char* const k_Clean_Lines[] = {
    "halo semua, ayo main lagi",
    "Selamat pagi! Siapa yang mau team play sekarang?",
    "jawabannya pasti O, aku yakin banget soal sejarah ini",
    "wah aku salah lagi, pertanyaan olahraga susah sekali hari ini hehe",
    "gg wp, see you next round",
    "ada yang mau jadi teman? kirim permintaan teman ya, aku sering online malam",
};

// The same kind of lines with one or two placeholder words inside.
std::vector<std::string> lines_with_hits(const std::vector<std::string>& words) {
  return {
      "halo semua " + words[7] + " ayo main lagi",
      "Selamat pagi! " + words[150] + " yang mau team play sekarang?",
      "jawabannya pasti O, " + words[299] + " aku yakin banget soal ini",
      "wah aku salah lagi " + words[42] + ", pertanyaan " + words[201] + " susah sekali",
      "gg wp " + words[3],
      "ada yang mau jadi teman? " + words[260] + " kirim permintaan teman ya",
  };
}

void run_lines(benchmark::State& state, const BANNED_WORD& filter_const, const std::vector<std::string>& lines) {
  BANNED_WORD& filter = const_cast<BANNED_WORD&>(filter_const);
  char buffer[128];
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      std::memcpy(buffer, line.c_str(), line.size() + 1);
      benchmark::DoNotOptimize(filter.CHK_Text(buffer, sizeof buffer));
      benchmark::ClobberMemory();
      bytes += line.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}

void BM_ChkText_NoHit(benchmark::State& state) {
  BANNED_WORD filter;
  filter.Load_Banned_Word(word_file(placeholder_words(static_cast<int>(state.range(0)))));
  run_lines(state, filter, std::vector<std::string>(std::begin(k_Clean_Lines), std::end(k_Clean_Lines)));
}
BENCHMARK(BM_ChkText_NoHit)->Arg(100)->Arg(300)->Arg(1000);

void BM_ChkText_WithHits(benchmark::State& state) {
  const std::vector<std::string> words = placeholder_words(static_cast<int>(state.range(0)));
  BANNED_WORD filter;
  filter.Load_Banned_Word(word_file(words));
  run_lines(state, filter, lines_with_hits(words));
}
BENCHMARK(BM_ChkText_WithHits)->Arg(300)->Arg(1000);

void BM_Load_Banned_Word(benchmark::State& state) {
  const std::string file = word_file(placeholder_words(static_cast<int>(state.range(0))));
  BANNED_WORD filter;
  for (auto _ : state) benchmark::DoNotOptimize(filter.Load_Banned_Word(file));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_Load_Banned_Word)->Arg(300)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
