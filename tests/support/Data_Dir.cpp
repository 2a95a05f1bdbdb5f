/*
 * Swaps the data directory or the log sink for the lifetime of an object.
 */
#include "support/Data_Dir.h"

#include "base/File_Path.h"
#include "base/Game_Log.h"

// dir is declared before path, so the temporary directory is made before path is built from it.
Temp_Data_Dir::Temp_Data_Dir() : saved(g_Get_Data_Dir()), path(dir.path() + "/") { g_Set_Data_Dir(path); }

Temp_Data_Dir::~Temp_Data_Dir() { g_Set_Data_Dir(saved); }

Log_Capture::Log_Capture() {
  // The sink holds this, so it must be replaced before m_Mutex and m_Lines go away; the destructor
  // does that.
  g_Set_Log_Sink([this](std::string_view line) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Lines.emplace_back(line);
  });
}

Log_Capture::~Log_Capture() { g_Set_Log_Sink({}); }

std::vector<std::string> Log_Capture::Lines() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Lines;
}

bool Log_Capture::Mentions(const std::string& text) const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  for (const auto& line : m_Lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}
