#include "data/Present_Info.h"

#include <cstring>

Present_Info g_PRESENT_INFO;

void Present_Info::Reset() {
  m_Player_Index = -1;
  std::memset(m_Nick, 0, sizeof m_Nick);
}
