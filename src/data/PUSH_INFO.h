// PUSH_INFO: the push-notification token (g_PUSH_INFO).
//
// The host delivers the token from its own thread; the scene base reports it
// to the server once, on the main thread:
//
//   host thread:  g_PUSH_INFO.Set_Token(token);        // state 0/2 -> 1
//   main thread:  char t[PUSH_TOKEN_SIZE];
//                 if (g_PUSH_INFO.Take_Token(t, sizeof t)) send(t);   // 1 -> 2
//
// The token is written before the state is published (release) and read only
// after the state was seen (acquire). While a token waits to be reported
// (state 1) the host may not overwrite it, so the main thread never reads a
// half-written token. The token is a credential of this device: never log it.
#pragma once

#include <cstddef>

#include "data/Atomic_Field.h"

inline constexpr int PUSH_TOKEN_SIZE = 8092;

enum Push_State {
  PUSH_STATE_NONE = 0,      // no token yet
  PUSH_STATE_RECEIVED = 1,  // token received from the host, not yet reported
  PUSH_STATE_REPORTED = 2,  // token reported to the server
  PUSH_STATE_WRITING = 3,   // the host is writing a token right now
};

struct PUSH_INFO {
  char m_Token[PUSH_TOKEN_SIZE] = {};
  // The token's length, kept apart so status displays never read m_Token
  // while the host may be rewriting it.
  Atomic_Field<int> m_Token_Length{0};
  // Declared last: assigning a fresh record writes the members in order, so
  // the token is wiped before the state says there is none.
  Atomic_Field<int> m_State{PUSH_STATE_NONE};

  // Takes a token of fewer than 8092 bytes (state becomes 1). Refuses (false,
  // with a log line) a null or longer token, and any token while another one
  // waits to be reported or is being written.
  bool Set_Token(const char* token);
  // When a token waits (state 1): copies it into `out` (NUL-terminated, cut
  // to `size`), moves the state to 2 and returns true. Otherwise false.
  bool Take_Token(char* out, std::size_t size);
  // The token's length (0 without a token); for status displays.
  std::size_t Get_Token_Length() const;

  void Restore_Initial();
};

// Part of the game state (data/Game_State.h), which owns and resets it.
extern PUSH_INFO& g_PUSH_INFO;
