// Avatar item requests of the server tests: buy (52 -> 53) and wear
// (56 -> 57) with a logged-in Client_Peer, answers decoded whole.
//
// Prices are those of the built pack's male set (the fixture's players are
// male): every part's item 1 costs 500 money, item 2 1500 money or 5 jewels,
// item 3 20 jewels; the pet's items 1 to 3 cost 10, 25 and 50 jewels.
#pragma once

#include <optional>

#include "net/messages/Shop_Codecs.h"
#include "support/Client_Peer.h"
#include "support/Peer_Messages.h"

enum Avatar_Currency : unsigned char { Pay_Money = 0, Pay_Jewels = 1 };

inline std::optional<Msg_SC_Avatar_Buy> g_Buy_Avatar(Client_Peer& c, int currency, int part, int item) {
  Msg_CS_Avatar_Buy m;
  m.m_Currency = static_cast<unsigned char>(currency);
  m.m_Part = static_cast<unsigned char>(part);
  m.m_Item = static_cast<unsigned char>(item);
  if (!g_Send_Message(c, m)) return std::nullopt;
  return g_Expect_Message<Msg_SC_Avatar_Buy>(c);
}

inline std::optional<Msg_SC_Avatar_Select> g_Wear_Avatar(Client_Peer& c, int part, int item) {
  Msg_CS_Avatar_Select m;
  m.m_Part = static_cast<unsigned char>(part);
  m.m_Item = static_cast<unsigned char>(item);
  if (!g_Send_Message(c, m)) return std::nullopt;
  return g_Expect_Message<Msg_SC_Avatar_Select>(c);
}
