// The multiple-choice room messages of Game_Logic and the team-play requests
// between lobbies: each is decoded whole with its codec and handed to the
// rooms (Quiz_Game). The entry from the lobby (PT_CS_QUIZ_ENTER) is
// On_Quiz_Enter's (Lobby_Messages.cpp).
#include "Game_Connection.h"
#include "Game_Logic.h"
#include "Quiz_Game.h"
#include "Server_Message_Io.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Quiz_Codecs.h"

namespace {

// Decodes M from the frame and calls `then` with it; a refused message is bad input.
template <class M, class Then>
Handle_Result quiz_message(const Game_Connection& c, const PN_Packet& frame, Then&& then) {
  M m;
  if (!g_Read_Client_Message(c, frame, m)) return Handle_Result::Bad_Input;
  return then(m);
}

}  // namespace

bool Game_Logic::Is_Quiz_Message(unsigned short type) {
  switch (type) {
    case PT_CS_COUPLE_IN:
    case PT_CS_COUPLE_OUT:
    case PT_CS_COUPLE_SELECT:
    case PT_CS_COUPLE_CHAT:
    case PT_CS_COUPLE_START:
    case PT_CS_COUPLE_ASK:
    case PT_CS_COUPLE_REQUEST:
    case PT_CS_COUPLE_READY:
    case PT_CS_COUPLE_CONFIRM: return true;
    default: return false;
  }
}

Handle_Result Game_Logic::On_Quiz_Message(Game_Connection& c, const PN_Packet& frame) {
  Quiz_Game& quiz = *m_Quiz;
  const Quiz_Game::Batch batch(quiz);
  switch (frame.Get_Type()) {
    case PT_CS_COUPLE_IN:
      return quiz_message<Msg_CS_Couple_In>(c, frame, [&](const auto&) { return quiz.Couple_In(c); });
    case PT_CS_COUPLE_OUT:
      return quiz_message<Msg_CS_Couple_Out>(c, frame, [&](const auto&) { return quiz.Couple_Out(c); });
    case PT_CS_COUPLE_SELECT:
      return quiz_message<Msg_CS_Couple_Select>(c, frame, [&](const auto& m) { return quiz.Select(c, m); });
    case PT_CS_COUPLE_CHAT:
      return quiz_message<Msg_CS_Couple_Chat>(c, frame, [&](const auto& m) { return quiz.Chat(c, m); });
    case PT_CS_COUPLE_START:
      return quiz_message<Msg_CS_Couple_Start>(c, frame, [&](const auto& m) { return quiz.Start(c, m); });
    case PT_CS_COUPLE_ASK:
      return quiz_message<Msg_CS_Couple_Ask>(c, frame, [&](const auto& m) { return quiz.Couple_Ask(c, m); });
    case PT_CS_COUPLE_REQUEST:
      return quiz_message<Msg_CS_Couple_Request>(c, frame, [&](const auto& m) { return quiz.Couple_Request(c, m); });
    case PT_CS_COUPLE_READY:
      return quiz_message<Msg_CS_Couple_Ready>(c, frame, [&](const auto&) { return quiz.Couple_Ready(c); });
    case PT_CS_COUPLE_CONFIRM:
      return quiz_message<Msg_CS_Couple_Confirm>(c, frame, [&](const auto& m) { return quiz.Couple_Confirm(c, m); });
    default: return Handle_Result::Ok;
  }
}
