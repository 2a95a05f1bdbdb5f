// Loaded_Tables: the tables the title's loading thread reads, built aside.
//
// The loading thread fills a Loaded_Tables from the data directory and never
// touches the tables the screens read (g_TEXT, g_BANNED_WORD, the resource
// catalogue, the pack's parts of g_Info). The main thread then moves them in
// between two frames, so no frame ever reads a table half loaded:
//
//   loading thread:  auto t = std::make_shared<Loaded_Tables>();
//                    t->Load_Texts();
//                    t->Load_Catalogue(g_Get_File_Path("Quiz.Pac"), report);
//                    engine::runOnMainThread([t] { g_Install_Loaded_Tables(*t); });
//
// No engine here; CResource (g_Install_Loaded_Tables) adds the textures.
#pragma once

#include <string>

#include "data/BANNED_WORD.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Resource_Catalogue.h"

class Loaded_Tables {
 public:
  // Texts: the defaults overlaid by "Text_Data.txt"; banned words:
  // "Banned_Word.txt". Missing files are remembered, not errors.
  void Load_Texts();
  // The resource pack at `pack_path`: the path table, and the item
  // catalogues, grade table and ad settings into an Info of its own.
  void Load_Catalogue(const std::string& pack_path, const Resource_Report& report);

  // Main thread. Moves into the live tables what this load read: the texts
  // when "Text_Data.txt" was read (a missing file keeps the live texts), the
  // banned words unless the live filter already holds words (as
  // Init_Banned_Word), and of `info` only the parts whose pack entry was read
  // (a missing entry keeps its part). The catalogue itself is taken with
  // Take_Catalogue.
  void Install(GAME_TEXT& text, BANNED_WORD& words, Info& info);
  Resource_Catalogue Take_Catalogue() { return std::move(m_Catalogue); }

  const GAME_TEXT& Get_Text() const { return m_Text; }
  const BANNED_WORD& Get_Banned_Word() const { return m_Banned_Word; }
  const Info& Get_Info() const { return m_Info; }

 private:
  GAME_TEXT m_Text;
  bool m_Text_Read = false;
  BANNED_WORD m_Banned_Word;
  Resource_Catalogue m_Catalogue;
  Info m_Info;  // only the pack's parts are filled
};
