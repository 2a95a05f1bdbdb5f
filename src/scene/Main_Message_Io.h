// Main_Message_Io: how the screens (the scene base's own actions, the lobby,
// post box and profile panel, ...) send and read their messages on the main
// connection, through the message codecs.
//
//   Msg_CS_Feel feel;  feel.m_Feel = 2;
//   g_Send_Main_Message(feel);                   // stamped with g_byKey
//
//   Msg_SC_Main_Info m;
//   if (!g_Read_Main_Message(*this, p, m)) return true;   // refused: logged, input back
#pragma once

#include "data/Global_Keys.h"
#include "net/PN_Packet.h"
#include "scene/Scene_Base.h"

// Sends a client message on the main connection with the session key byte;
// false (logged) when it was not sent. Messages of the login, which carry no
// key, go through Scene_Base::Send_Main(m) directly.
template <class M>
bool g_Send_Main_Message(M m) {
  m.m_Key = g_byKey;
  return Scene_Base::Send_Main(m);
}

// Decodes a server message whole. A cut or malformed one is refused (the
// codec logs it) and gives the screen its input back, so it never waits for
// an answer that will not come.
template <class M>
bool g_Read_Main_Message(Scene_Base& screen, PN_Packet& p, M& m) {
  if (m.Decode(p)) return true;
  screen.CHK_Touch_Able(true);
  return false;
}
