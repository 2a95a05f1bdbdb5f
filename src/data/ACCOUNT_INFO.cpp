#include "data/ACCOUNT_INFO.h"

#include <sodium.h>

void ACCOUNT_INFO::Restore_Initial() {
  // sodium_memzero is not optimised away, unlike a plain store into a buffer
  // the compiler may think dead.
  sodium_memzero(m_PW, sizeof m_PW);
  sodium_memzero(m_PW_Re, sizeof m_PW_Re);
  *this = ACCOUNT_INFO{};
}

void ACCOUNT_INFO::Forget_Refused_Credentials() {
  sodium_memzero(m_ID, sizeof m_ID);
  sodium_memzero(m_PW, sizeof m_PW);
  sodium_memzero(m_PW_Re, sizeof m_PW_Re);
}
