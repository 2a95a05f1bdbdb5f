// Shop_Codecs: the shop family: jewel packs bought in the host store (its
// receipt forwarded to the server), buying money and hearts with jewels, and
// buying an avatar item or a pet with money or jewels.
//
// Client messages begin with the key byte (m_Key, g_byKey of the sender);
// server messages begin with the result byte.
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Wire.h"

// Receipts and signatures are carried as texts of at most 511 bytes (the
// host's receipt buffers).
inline constexpr int WIRE_RECEIPT_SIZE = 512;

// PT_CS_JEWEL_BUY (80): key, byte pack index, int present recipient (-1 for
// the buyer), text receipt, text signature, both as the host store gave them.
struct Msg_CS_Jewel_Buy : Wire_Message<Msg_CS_Jewel_Buy> {
  static constexpr unsigned short kType = PT_CS_JEWEL_BUY;
  uint8_t m_Key = 0;
  uint8_t m_Pack = 0;
  int32_t m_Recipient = -1;
  Wire_Text<WIRE_RECEIPT_SIZE> m_Receipt;
  Wire_Text<WIRE_RECEIPT_SIZE> m_Signature;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Pack, m_Recipient, m_Receipt, m_Signature);
  }
};

// Results of PT_SC_JEWEL_BUY other than 0 (credited): the receipt is refused.
inline constexpr uint8_t JEWEL_BUY_BAD_RECEIPT = 1;   // not signed by the store, or not of this pack
inline constexpr uint8_t JEWEL_BUY_USED_ORDER = 2;    // its order was credited before
inline constexpr uint8_t JEWEL_BUY_OTHER_PLAYER = 3;  // another player bought it
inline constexpr uint8_t JEWEL_BUY_NO_RECIPIENT = 4;  // the present's recipient does not exist

// PT_SC_JEWEL_BUY (81): result (0 credited; anything else a refused
// receipt); with result 0 int the buyer's jewels.
struct Msg_SC_Jewel_Buy : Wire_Message<Msg_SC_Jewel_Buy> {
  static constexpr unsigned short kType = PT_SC_JEWEL_BUY;
  uint8_t m_Result = 0;
  int32_t m_Jewels = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result == 0) io(m_Jewels);
  }
};

// Key byte, byte shop pack index: a pack bought with jewels.
template <unsigned short T>
struct Msg_CS_Pack_Buy : Wire_Message<Msg_CS_Pack_Buy<T>> {
  static constexpr unsigned short kType = T;
  uint8_t m_Key = 0;
  uint8_t m_Pack = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Pack);
  }
};

// Results of PT_SC_MONEY_BUY / PT_SC_HEART_BUY other than 0 (bought).
inline constexpr uint8_t PACK_BUY_SHORT = 1;    // fewer jewels than the price: nothing taken
inline constexpr uint8_t PACK_BUY_NO_PACK = 2;  // no such pack

// Result byte; with result 0 int jewels and int the bought amount's new
// total (money or hearts).
template <unsigned short T>
struct Msg_SC_Pack_Buy : Wire_Message<Msg_SC_Pack_Buy<T>> {
  static constexpr unsigned short kType = T;
  uint8_t m_Result = 0;
  int32_t m_Jewels = 0;
  int32_t m_Total = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result == 0) io(m_Jewels, m_Total);
  }
};

// PT_CS_MONEY_BUY (82): key, byte money pack index.
using Msg_CS_Money_Buy = Msg_CS_Pack_Buy<PT_CS_MONEY_BUY>;

// PT_SC_MONEY_BUY (83): result; with result 0 int jewels, int money.
using Msg_SC_Money_Buy = Msg_SC_Pack_Buy<PT_SC_MONEY_BUY>;

// PT_CS_HEART_BUY (84): key, byte heart pack index.
using Msg_CS_Heart_Buy = Msg_CS_Pack_Buy<PT_CS_HEART_BUY>;

// PT_SC_HEART_BUY (85): result; with result 0 int jewels, int hearts.
using Msg_SC_Heart_Buy = Msg_SC_Pack_Buy<PT_SC_HEART_BUY>;

// PT_CS_AVATAR_BUY (52): key, byte currency (0 money, 1 jewels), byte part,
// byte item (part 6 is the pet).
struct Msg_CS_Avatar_Buy : Wire_Message<Msg_CS_Avatar_Buy> {
  static constexpr unsigned short kType = PT_CS_AVATAR_BUY;
  uint8_t m_Key = 0;
  uint8_t m_Currency = 0;
  uint8_t m_Part = 0;
  uint8_t m_Item = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Currency, m_Part, m_Item);
  }
};

// Results of PT_SC_AVATAR_BUY other than 0 (bought). The client shows 1 as
// lacking money and every other refusal as lacking jewels.
inline constexpr uint8_t AVATAR_BUY_SHORT_MONEY = 1;   // less money than the price: nothing taken
inline constexpr uint8_t AVATAR_BUY_SHORT_JEWELS = 2;  // fewer jewels than the price: nothing taken
inline constexpr uint8_t AVATAR_BUY_OUT_OF_ORDER = 3;  // not the next level of its part (owned or later)
inline constexpr uint8_t AVATAR_BUY_NO_ITEM = 4;       // no such part or item, or not sold for that currency

// PT_SC_AVATAR_BUY (53): result, byte part, byte bought level, int jewels,
// int money (with every result).
struct Msg_SC_Avatar_Buy : Wire_Message<Msg_SC_Avatar_Buy> {
  static constexpr unsigned short kType = PT_SC_AVATAR_BUY;
  uint8_t m_Result = 0;
  uint8_t m_Part = 0;
  uint8_t m_Level = 0;
  int32_t m_Jewels = 0;
  int32_t m_Money = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Part, m_Level, m_Jewels, m_Money);
  }
};

// PT_CS_AVATAR_SELECT (56): key, byte part (6 the pet), byte item to wear.
struct Msg_CS_Avatar_Select : Wire_Message<Msg_CS_Avatar_Select> {
  static constexpr unsigned short kType = PT_CS_AVATAR_SELECT;
  uint8_t m_Key = 0;
  uint8_t m_Part = 0;
  uint8_t m_Item = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Part, m_Item);
  }
};

// Result of PT_SC_AVATAR_SELECT other than 0 (worn): the item is not owned
// or does not exist; nothing changes.
inline constexpr uint8_t AVATAR_SELECT_NOT_OWNED = 1;

// PT_SC_AVATAR_SELECT (57): result (0 worn), byte part, byte item.
struct Msg_SC_Avatar_Select : Wire_Message<Msg_SC_Avatar_Select> {
  static constexpr unsigned short kType = PT_SC_AVATAR_SELECT;
  uint8_t m_Result = 0;
  uint8_t m_Part = 0;
  uint8_t m_Item = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Part, m_Item);
  }
};

using Shop_Codecs =
    Wire_Types<Msg_CS_Jewel_Buy, Msg_SC_Jewel_Buy, Msg_CS_Money_Buy, Msg_SC_Money_Buy, Msg_CS_Heart_Buy,
               Msg_SC_Heart_Buy, Msg_CS_Avatar_Buy, Msg_SC_Avatar_Buy, Msg_CS_Avatar_Select, Msg_SC_Avatar_Select>;
