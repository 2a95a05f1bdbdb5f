// Sample messages of the shop family for the codec tables.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "net/messages/Shop_Codecs.h"

// Supplies sample shop requests and replies through Codec_Samples overloads chosen by a
// std::type_identity tag. The pack purchase pair is templated on T, while the avatar and jewel
// messages are plain types, whose functions are inline so that several sources can include the
// header. Some variants are made by copying a finished sample and changing a few fields, so the
// order of the assignments decides what they inherit.
template <unsigned short T>
std::vector<Msg_CS_Pack_Buy<T>> Codec_Samples(std::type_identity<Msg_CS_Pack_Buy<T>>) {
  Msg_CS_Pack_Buy<T> m;
  m.m_Key = 0x21;
  m.m_Pack = 5;
  return {m};
}

template <unsigned short T>
std::vector<Msg_SC_Pack_Buy<T>> Codec_Samples(std::type_identity<Msg_SC_Pack_Buy<T>>) {
  Msg_SC_Pack_Buy<T> bought;
  bought.m_Jewels = 40;
  bought.m_Total = 125000;
  Msg_SC_Pack_Buy<T> refused;  // no totals
  refused.m_Result = 1;
  return {bought, refused};
}

inline std::vector<Msg_CS_Avatar_Buy> Codec_Samples(std::type_identity<Msg_CS_Avatar_Buy>) {
  Msg_CS_Avatar_Buy item;
  item.m_Key = 0x21;
  item.m_Part = 3;
  item.m_Item = 4;
  // Copied after m_Key is set, so the pet request carries 0x21 too; the three fields below are all
  // that differs.
  Msg_CS_Avatar_Buy pet = item;
  pet.m_Currency = 1;
  pet.m_Part = 6;
  pet.m_Item = 2;
  return {item, pet};
}

inline std::vector<Msg_SC_Avatar_Buy> Codec_Samples(std::type_identity<Msg_SC_Avatar_Buy>) {
  Msg_SC_Avatar_Buy bought;
  bought.m_Part = 3;
  bought.m_Level = 5;
  bought.m_Jewels = 12;
  bought.m_Money = 3400;
  // The 12 jewels and the 3400 money come over with the copy; only the result and the level
  // change.
  Msg_SC_Avatar_Buy no_money = bought;  // the totals come with every result
  no_money.m_Result = 1;
  no_money.m_Level = 4;
  return {bought, no_money};
}

inline std::vector<Msg_CS_Avatar_Select> Codec_Samples(std::type_identity<Msg_CS_Avatar_Select>) {
  Msg_CS_Avatar_Select hat;
  hat.m_Key = 0x21;
  hat.m_Part = 3;
  hat.m_Item = 2;
  Msg_CS_Avatar_Select pet = hat;
  pet.m_Part = 6;
  pet.m_Item = 0;
  return {hat, pet};
}

inline std::vector<Msg_SC_Avatar_Select> Codec_Samples(std::type_identity<Msg_SC_Avatar_Select>) {
  Msg_SC_Avatar_Select worn;
  worn.m_Part = 3;
  worn.m_Item = 2;
  Msg_SC_Avatar_Select refused = worn;
  refused.m_Result = 1;
  return {worn, refused};
}

inline std::vector<Msg_CS_Jewel_Buy> Codec_Samples(std::type_identity<Msg_CS_Jewel_Buy>) {
  Msg_CS_Jewel_Buy own;
  own.m_Key = 0x21;
  own.m_Pack = 3;
  own.m_Receipt = R"({"order":"0a1b","pack":3,"player":7,"time":1798000000})";
  own.m_Signature = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  Msg_CS_Jewel_Buy present = own;
  present.m_Recipient = 12;
  // Taken from own and not from present, so m_Recipient keeps its default here.
  Msg_CS_Jewel_Buy longest = own;  // both texts at the host's limit
  longest.m_Receipt = std::string(WIRE_RECEIPT_SIZE - 1, 'r');
  longest.m_Signature = std::string(WIRE_RECEIPT_SIZE - 1, 's');
  return {own, present, longest};
}

inline std::vector<Msg_SC_Jewel_Buy> Codec_Samples(std::type_identity<Msg_SC_Jewel_Buy>) {
  Msg_SC_Jewel_Buy credited;
  credited.m_Jewels = 110;
  Msg_SC_Jewel_Buy refused;  // no jewels
  refused.m_Result = 2;
  return {credited, refused};
}
