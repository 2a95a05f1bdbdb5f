#include "data/ACCOUNT_INFO.h"

#include <sodium.h>

#include <cstring>

ACCOUNT_INFO g_ACCOUNT_INFO;

void ACCOUNT_INFO::Restore_Initial() {
  std::memset(m_ID, 0, sizeof m_ID);
  std::memset(m_Text2, 0, sizeof m_Text2);
  // sodium_memzero is not optimised away, unlike a memset of a dead buffer.
  sodium_memzero(m_PW, sizeof m_PW);
  sodium_memzero(m_PW_Re, sizeof m_PW_Re);
  m_Gender = 2;
  std::memset(m_Nick, 0, sizeof m_Nick);
  m_Year = 0;
  m_Area1 = 34;
  m_Area2 = 0;
  m_Player_Index = 0;
  m_Login_Step.store(0);
  m_Login_Type.store(0);
}
