/*
 * Hands one token at a time from one thread to another through m_State, which decides who may
 * touch m_Token. Set_Token claims the buffer, fills it and publishes it; Take_Token copies it out
 * and frees the buffer for the next token.
 */
#include "data/PUSH_INFO.h"

#include <sodium.h>

#include <cstring>

#include "base/Game_Log.h"

bool PUSH_INFO::Set_Token(const char* token) {
  if (token == nullptr) return false;
  const std::size_t len = strnlen(token, PUSH_TOKEN_SIZE);
  if (len >= static_cast<std::size_t>(PUSH_TOKEN_SIZE)) {
    g_Log("PushToken: token of %d bytes or more refused", PUSH_TOKEN_SIZE);
    return false;
  }
  int state = m_State.load(std::memory_order_acquire);
  for (;;) {
    if (state != PUSH_STATE_NONE && state != PUSH_STATE_REPORTED) {
      g_Log("PushToken: a token is still waiting to be reported; new token ignored");
      return false;
    }
    // A failed exchange loads the current state into `state`, so the loop must test it again
    // before retrying.
    if (m_State.compare_exchange_weak(state, PUSH_STATE_WRITING, std::memory_order_acquire)) break;
  }
  // Clearing the whole buffer supplies the NUL after the copy and removes the tail of a longer
  // earlier token.
  std::memset(m_Token, 0, sizeof m_Token);
  std::memcpy(m_Token, token, len);
  m_Token_Length.store(static_cast<int>(len), std::memory_order_relaxed);
  m_State.store(PUSH_STATE_RECEIVED, std::memory_order_release);
  return true;
}

bool PUSH_INFO::Take_Token(char* out, std::size_t size) {
  if (out == nullptr || size == 0) return false;
  if (m_State.load(std::memory_order_acquire) != PUSH_STATE_RECEIVED) return false;
  const std::size_t len = strnlen(m_Token, sizeof m_Token - 1);
  const std::size_t n = len < size - 1 ? len : size - 1;
  std::memcpy(out, m_Token, n);
  out[n] = '\0';
  // Must follow the copy: from here on Set_Token may overwrite m_Token.
  m_State.store(PUSH_STATE_REPORTED, std::memory_order_release);
  return true;
}

std::size_t PUSH_INFO::Get_Token_Length() const {
  return static_cast<std::size_t>(m_Token_Length.load(std::memory_order_relaxed));
}

void PUSH_INFO::Restore_Initial() {
  sodium_memzero(m_Token, sizeof m_Token);
  *this = PUSH_INFO{};
}
