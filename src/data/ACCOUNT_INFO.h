// ACCOUNT_INFO: the account and login state (g_ACCOUNT_INFO).
//
// The title and the account screens fill it (typed or stored credentials, the
// social identity, the new character's choices); the host bridge reports a
// finished social login by writing m_Login_Step and m_Login_Type from its own
// thread, so those two are atomic:
//
//   g_ACCOUNT_INFO.m_Login_Type = 1;   // Google
//   g_ACCOUNT_INFO.m_Login_Step = 3;   // the host finished the login
//
// m_PW and m_PW_Re hold secrets: never log or show them.
#pragma once

#include "data/Atomic_Field.h"

inline constexpr int ACCOUNT_ID_SIZE = 128;
inline constexpr int ACCOUNT_PW_SIZE = 32;

// Values of m_Login_Type.
enum Login_Type { LOGIN_TYPE_EMAIL = 0, LOGIN_TYPE_GOOGLE = 1, LOGIN_TYPE_FACEBOOK = 2 };

struct ACCOUNT_INFO {
  char m_ID[ACCOUNT_ID_SIZE] = {};     // e-mail, or the Google / Facebook user id
  char m_Text2[ACCOUNT_ID_SIZE] = {};  // not used by the login
  char m_PW[ACCOUNT_PW_SIZE] = {};     // password, or the social service's marker
  char m_PW_Re[ACCOUNT_PW_SIZE] = {};  // password confirmation
  unsigned char m_Gender = 2;          // 0 woman, 1 man, 2 not chosen yet
  char m_Nick[64] = {};
  unsigned char m_Year = 0;    // 0 none, 10 to 60
  unsigned char m_Area1 = 34;  // 34 = the "Pilih lokasi 1" row
  unsigned char m_Area2 = 0;
  int m_Player_Index = 0;  // returned by account creation
  // 0 nothing pending, 1 account check pending, 2 login pending,
  // 3 the host finished a social login.
  Atomic_Field<int> m_Login_Step{0};
  Atomic_Field<int> m_Login_Type{0};  // Login_Type

  // Everything back to the values at program start; the secrets are wiped.
  void Restore_Initial();
  // The server refused m_ID and m_PW: wipe them, so that nothing sends them
  // again and the title offers its login menu.
  void Forget_Refused_Credentials();
};

// Part of the game state (data/Game_State.h), which owns and resets it.
extern ACCOUNT_INFO& g_ACCOUNT_INFO;
