// Server_Message_Io: how the game logic reads a client message and sends a
// server message, through the message codecs.
//
//   Msg_CS_Feel in;
//   if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;   // logged: close
//   Msg_SC_Main_Info out;  ...
//   g_Send_Server_Message(hub, c, out);
#pragma once

#include "Connection_Hub.h"
#include "Game_Connection.h"
#include "base/Game_Log.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"

// Decodes the whole client message. False for a cut or malformed one (a text
// longer than its field included), with one log line naming the connection;
// the caller then closes it.
template <class M>
bool g_Read_Client_Message(const Game_Connection& c, const PN_Packet& frame, M& m) {
  PN_Packet p(frame);  // the codec reads with the frame's own cursor
  if (m.Decode(p)) return true;
  g_Log("game: connection %llu: malformed %s", static_cast<unsigned long long>(c.id), g_Packet_Type_Name(M::kType));
  return false;
}

// Encodes and sends a server message (a message that does not fit one frame
// is logged by the codec and not sent).
template <class M>
void g_Send_Server_Message(Connection_Hub& hub, Game_Connection& c, const M& m) {
  PN_Packet p;
  if (m.Encode(p)) hub.Send(c, p);
}
