// triviora-pack: builds, lists and extracts resource pack files ("Quiz.Pac").
//
//   triviora-pack build -o Quiz.Pac 0_resources.txt 1_male_items.txt ...
//   triviora-pack list Quiz.Pac                 (one line per entry: "INDEX SIZE")
//   triviora-pack extract Quiz.Pac 3 [-o grades.txt]
//
// build stores each source, in argument order, as one entry: its text as it
// is, with LF line ends turned into CR LF, scrambled. The game's loader
// checks that it consumes exactly an entry's bytes, so a source should end
// with its last line (a warning names sources with empty lines at the end).
// list and extract read with the game's own reader and fail (non-zero exit,
// with a message) on any malformed pack rather than print part of it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Atomic_File.h"
#include "data/SH_Packing.h"

namespace {

bool read_whole_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool ends_with_empty_line(const std::string& text) {
  const std::size_t n = text.size();
  return (n >= 4 && text.compare(n - 4, 4, "\r\n\r\n") == 0) || text == "\r\n";
}

int run_build(const std::string& out_path, const std::vector<std::string>& sources) {
  std::vector<std::string> entries;
  entries.reserve(sources.size());
  for (const std::string& src : sources) {
    std::string raw;
    if (!read_whole_file(src, raw)) {
      std::cerr << "triviora-pack: cannot read " << src << "\n";
      return 1;
    }
    entries.push_back(g_Pack_Entry_Text(raw));
    if (ends_with_empty_line(entries.back()))
      std::cerr << "triviora-pack: warning: " << src
                << " ends with an empty line; the game reports such an entry as malformed\n";
  }
  if (!g_Write_Pack(out_path, entries)) {
    std::cerr << "triviora-pack: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}

// Opens the pack and checks its header; false (with a message) when it is
// not a whole pack.
bool open_pack(SH_Packing& pack, const std::string& path) {
  pack.InitGetPacking(path);
  if (!pack.Is_Open()) {
    std::cerr << "triviora-pack: " << path << " cannot be opened or is not a pack\n";
    return false;
  }
  if (pack.Get_Announced_Count() != pack.Get_Header().m_Count) {
    std::cerr << "triviora-pack: " << path << ": offset table cut short (" << pack.Get_Header().m_Count << " of "
              << pack.Get_Announced_Count() << " entries present)\n";
    return false;
  }
  return true;
}

bool read_entry(SH_Packing& pack, const std::string& path, unsigned index, std::vector<char>& text) {
  switch (pack.Read_Entry(static_cast<unsigned short>(index), text)) {
    case Pack_Entry_Status::OK: return true;
    case Pack_Entry_Status::MISSING:
      std::cerr << "triviora-pack: " << path << ": entry " << index << " is missing\n";
      return false;
    case Pack_Entry_Status::BROKEN:
      std::cerr << "triviora-pack: " << path << ": entry " << index << " is malformed\n";
      return false;
  }
  return false;
}

int run_list(const std::string& path) {
  SH_Packing pack;
  if (!open_pack(pack, path)) return 1;
  // Every entry is checked before anything is printed, so a broken pack
  // never yields a partial listing on stdout.
  std::vector<std::size_t> sizes;
  std::vector<char> text;
  for (unsigned i = 0; i < pack.Get_Header().m_Count; ++i) {
    if (!read_entry(pack, path, i, text)) return 1;
    sizes.push_back(text.size());
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) std::cout << i << ' ' << sizes[i] << '\n';
  std::cout.flush();
  return std::cout ? 0 : 1;
}

int run_extract(const std::string& path, unsigned index, const std::string& out_path) {
  SH_Packing pack;
  if (!open_pack(pack, path)) return 1;
  if (index >= pack.Get_Header().m_Count) {
    std::cerr << "triviora-pack: " << path << " has " << pack.Get_Header().m_Count << " entries, no entry " << index
              << "\n";
    return 1;
  }
  std::vector<char> text;
  if (!read_entry(pack, path, index, text)) return 1;
  if (out_path.empty()) {
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
    return std::cout ? 0 : 1;
  }
  if (!g_Write_File_Atomic(out_path, text.data(), text.size())) {
    std::cerr << "triviora-pack: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds, lists and extracts resource pack files"};
  app.require_subcommand(1);

  std::string build_out;
  std::vector<std::string> build_sources;
  CLI::App* build = app.add_subcommand("build", "Build a pack: one entry per source, in order");
  build->add_option("-o,--output", build_out, "Pack file to write")->required();
  build->add_option("sources", build_sources, "Entry sources (UTF-8 text)")->required();

  std::string list_pack;
  CLI::App* list = app.add_subcommand("list", "Print \"INDEX SIZE\" for every entry");
  list->add_option("pack", list_pack, "Pack file")->required();

  std::string extract_pack;
  unsigned extract_index = 0;
  std::string extract_out;
  CLI::App* extract = app.add_subcommand("extract", "Print or write one entry's text");
  extract->add_option("pack", extract_pack, "Pack file")->required();
  extract->add_option("index", extract_index, "Entry index")->required();
  extract->add_option("-o,--output", extract_out, "File to write (default: stdout)");

  CLI11_PARSE(app, argc, argv);

  if (*build) return run_build(build_out, build_sources);
  if (*list) return run_list(list_pack);
  if (*extract) return run_extract(extract_pack, extract_index, extract_out);
  return 1;
}
