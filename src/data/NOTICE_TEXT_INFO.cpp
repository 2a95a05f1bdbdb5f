#include "data/NOTICE_TEXT_INFO.h"

#include <cstring>

Notice_Text_Info g_NOTICE_TEXT_INFO;

void Notice_Text_Info::Restore_Initial() {
  std::memset(m_Notice, 0, sizeof m_Notice);
  m_Index = 0;
  m_Count = 0;
}
