// Loading a realistic resource pack: 200 resources, 7 parts of about 40
// items for each gender, 100 grades. The title runs this on its loading
// thread while the loading indicator turns, so it should stay well below a
// frame or two. Measured from a real file (as the game reads it) and from
// memory (parsing alone), next to the raw descrambling of the same bytes.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/Info.h"
#include "data/Resource_Catalogue.h"
#include "data/SH_Packing.h"
#include "support/Temp_Dir.h"

namespace {

std::vector<std::string> realistic_entries() {
  std::string res = "COUNT\t200\n";
  for (int i = 0; i < 200; ++i)
    res += std::to_string(i) + "\t" + (i % 7 == 3 ? std::string("NONE") : "res_" + std::to_string(i) + ".png") + "\n";
  std::string items[2];
  for (int g = 0; g < 2; ++g) {
    for (int part = 0; part < 7; ++part) {
      const int k = 38 + (part + g) % 5;
      items[g] += "PART" + std::to_string(part) + "\t" + std::to_string(k) +
                  "\nvalue1\tcard\tx\ty\tw\th\tname\tvalue8\tmoney\tjewel\tbody\tx\ty\tw\th\n";
      for (int i = 0; i < k; ++i) {
        std::string line = "1\t" + std::to_string(29 + part % 3) + "\t" + std::to_string((i % 8) * 64) + "\t" +
                           std::to_string((i / 8) * 64) + "\t64\t64\t" + std::to_string(1000 + part * 100 + i) +
                           "\t0\t" + std::to_string(500 * (i + 1)) + "\t" + std::to_string(i % 3 ? 0 : 10 + i) + "\t" +
                           std::to_string(77 - g * 32) + "\t" + std::to_string((i % 6) * 80) + "\t" +
                           std::to_string((i / 6) * 120) + "\t80\t120";
        if (part == 2) line += "\t61\t" + std::to_string(i * 32) + "\t0\t32\t32";
        items[g] += line + "\n";
      }
    }
  }
  std::string grades = "GRADE\t100\nBADGE\t5\nthreshold\tname\n";
  for (int i = 0; i < 100; ++i) grades += std::to_string(i * i * 10) + "\t" + std::to_string(600 + i) + "\n";
  const std::string settings = "ad0\tad1\tad2\n0\t1\t0\n";
  std::vector<std::string> entries;
  for (const std::string& e : {res, items[0], items[1], grades, settings}) entries.push_back(g_Pack_Entry_Text(e));
  return entries;
}

struct Quiet {
  Quiet() {
    g_Set_Log_Sink([](std::string_view) {});
  }
  ~Quiet() { g_Set_Log_Sink({}); }
};

void BM_Load_Pack_File(benchmark::State& state) {
  Quiet quiet;
  Temp_Dir dir;
  g_Set_Data_Dir(dir.path());
  const std::string path = dir.file("Quiz.Pac");
  if (!g_Write_Pack(path, realistic_entries())) {
    state.SkipWithError("cannot write the pack");
    return;
  }
  for (auto _ : state) {
    Info info;
    Resource_Catalogue catalogue;
    catalogue.Load(path, info, {});
    benchmark::DoNotOptimize(info.m_Male_Item[0].Get_Count());
  }
}
BENCHMARK(BM_Load_Pack_File)->Unit(benchmark::kMicrosecond);

void BM_Load_Pack_Memory(benchmark::State& state) {
  Quiet quiet;
  std::string bytes;
  g_Build_Pack(realistic_entries(), bytes);
  int reports = 0;
  for (auto _ : state) {
    SH_Packing pack;
    pack.InitGetPacking_Memory(bytes.data(), bytes.size());
    Info info;
    Resource_Catalogue catalogue;
    catalogue.Load_Pack(pack, info, [&reports](const std::string&, const std::string&) { ++reports; });
    benchmark::DoNotOptimize(info.m_Grade_Count);
  }
  // A pack the loader complains about would measure the wrong path.
  if (reports > 0) state.SkipWithError("the benchmark pack is reported as malformed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Load_Pack_Memory)->Unit(benchmark::kMicrosecond);

// The floor: descrambling the same bytes, nothing parsed.
void BM_Descramble_Only(benchmark::State& state) {
  std::string bytes;
  g_Build_Pack(realistic_entries(), bytes);
  std::vector<unsigned char> buffer(bytes.begin(), bytes.end());
  for (auto _ : state) {
    unsigned char* p = buffer.data();
    SH_Packing::Convert_XOR(&p, static_cast<unsigned long>(buffer.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Descramble_Only)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
