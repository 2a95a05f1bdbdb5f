// The OX room messages of Game_Logic: each is decoded whole with its codec
// and handed to the rooms (Ox_Game).
#include "Game_Connection.h"
#include "Game_Logic.h"
#include "Ox_Game.h"
#include "Server_Message_Io.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Room_Codecs.h"

namespace {

// Decodes M from the frame and calls `then` with it; a refused message is bad input.
template <class M, class Then>
Handle_Result room_message(const Game_Connection& c, const PN_Packet& frame, Then&& then) {
  // A fresh message for each frame. When decoding fails, `then` is not called, so the rooms never
  // see a half-read message.
  M m;
  if (!g_Read_Client_Message(c, frame, m)) return Handle_Result::Bad_Input;
  return then(m);
}

}  // namespace

// Holds the same thirteen types as the switch in On_Room_Message, and the two must be changed
// together: a type added only here would reach that switch's default and be answered Ok with
// nothing done.
bool Game_Logic::Is_Room_Message(unsigned short type) {
  switch (type) {
    case PT_CS_ROOM_LIST:
    case PT_CS_ROOM_CREATE:
    case PT_CS_ROOM_ENTER:
    case PT_CS_ROOM_IN:
    case PT_CS_ROOM_OUT:
    case PT_CS_OX_SELECT:
    case PT_CS_CHAT:
    case PT_CS_GRADE_STOP:
    case PT_CS_GRADE_CONTINUE:
    case PT_CS_MC_START:
    case PT_CS_INVITE_LIST:
    case PT_CS_ROOM_REQUEST:
    case PT_CS_ROOM_CONFIRM: return true;
    default: return false;
  }
}

// Picks the codec and the Ox_Game method by packet type and passes the method's result back
// unchanged. m_Ox must be set, as it is dereferenced at once.
Handle_Result Game_Logic::On_Room_Message(Game_Connection& c, const PN_Packet& frame) {
  Ox_Game& ox = *m_Ox;
  // Needs its name: an unnamed temporary would be destroyed on this line, while this one lives
  // until the handler has returned, on the Bad_Input path too.
  const Ox_Game::Batch batch(ox);
  switch (frame.Get_Type()) {
    // The handler ignores the message here, yet it is still decoded, so a malformed frame gives
    // Bad_Input even for requests whose content is not used.
    case PT_CS_ROOM_LIST: return room_message<Msg_CS_Room_List>(c, frame, [&](const auto&) { return ox.Room_List(c); });
    case PT_CS_ROOM_CREATE:
      return room_message<Msg_CS_Room_Create>(c, frame, [&](const auto& m) { return ox.Room_Create(c, m); });
    case PT_CS_ROOM_ENTER:
      return room_message<Msg_CS_Room_Enter>(c, frame, [&](const auto& m) { return ox.Room_Enter(c, m); });
    case PT_CS_ROOM_IN: return room_message<Msg_CS_Room_In>(c, frame, [&](const auto&) { return ox.Room_In(c); });
    case PT_CS_ROOM_OUT: return room_message<Msg_CS_Room_Out>(c, frame, [&](const auto&) { return ox.Room_Out(c); });
    case PT_CS_OX_SELECT:
      return room_message<Msg_CS_OX_Select>(c, frame, [&](const auto& m) { return ox.Select(c, m); });
    case PT_CS_CHAT: return room_message<Msg_CS_Chat>(c, frame, [&](const auto& m) { return ox.Chat(c, m); });
    case PT_CS_GRADE_STOP:
      return room_message<Msg_CS_Grade_Stop>(c, frame, [&](const auto&) { return ox.Grade_Stop(c); });
    case PT_CS_GRADE_CONTINUE:
      return room_message<Msg_CS_Grade_Continue>(c, frame, [&](const auto&) { return ox.Grade_Continue(c); });
    case PT_CS_MC_START: return room_message<Msg_CS_MC_Start>(c, frame, [&](const auto& m) { return ox.Start(c, m); });
    case PT_CS_INVITE_LIST:
      return room_message<Msg_CS_Invite_List>(c, frame, [&](const auto& m) { return ox.Invite_List(c, m); });
    case PT_CS_ROOM_REQUEST:
      return room_message<Msg_CS_Room_Request>(c, frame, [&](const auto& m) { return ox.Room_Request(c, m); });
    case PT_CS_ROOM_CONFIRM:
      return room_message<Msg_CS_Room_Confirm>(c, frame, [&](const auto& m) { return ox.Room_Confirm(c, m); });
    default: return Handle_Result::Ok;
  }
}
