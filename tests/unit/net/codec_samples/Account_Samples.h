// Sample messages of the account and login family for the codec tables.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "net/messages/Account_Codecs.h"

// The std::type_identity argument carries no data. It picks the overload, since functions cannot
// be overloaded on their return type alone, so a new message needs its own overload with its own
// tag.
inline std::vector<Msg_CS_Account_Create> Codec_Samples(std::type_identity<Msg_CS_Account_Create>) {
  Msg_CS_Account_Create m;
  m.m_ID = "ani@example.id";
  m.m_PW = "rahasia1";
  m.m_Nick = "Ani";
  m.m_Gender = 0;
  m.m_Year = 20;
  m.m_Area1 = 5;
  m.m_Area2 = 7;
  m.m_Login_Type = 1;
  Msg_CS_Account_Create longest;  // every text at its field's limit
  longest.m_ID = std::string(WIRE_ACCOUNT_ID_SIZE - 1, 'i');
  longest.m_PW = std::string(WIRE_ACCOUNT_PW_SIZE - 1, 'p');
  longest.m_Nick = std::string(WIRE_NICK_SIZE - 1, 'n');
  return {m, longest};
}

// The two samples differ in the result: success carries a player index, the refusal leaves it at
// its default.
inline std::vector<Msg_SC_Account_Create> Codec_Samples(std::type_identity<Msg_SC_Account_Create>) {
  Msg_SC_Account_Create created;
  created.m_Player_Index = 1234;
  Msg_SC_Account_Create taken;
  taken.m_Result = 1;
  return {created, taken};
}

// One body serves all the packet types that share this layout: Type is deduced from the tag. The
// second sample keeps both texts at their defaults.
template <unsigned short Type>
std::vector<Msg_CS_Credentials<Type>> Codec_Samples(std::type_identity<Msg_CS_Credentials<Type>>) {
  Msg_CS_Credentials<Type> m;
  m.m_ID = "budi@example.id";
  m.m_PW = "sandi123";
  Msg_CS_Credentials<Type> empty;
  return {m, empty};
}

// Type is deduced from the tag here too, so a further packet type with this layout needs no new
// overload.
template <unsigned short Type>
std::vector<Msg_CS_Identity<Type>> Codec_Samples(std::type_identity<Msg_CS_Identity<Type>>) {
  Msg_CS_Identity<Type> m;
  m.m_ID = "budi@example.id";
  return {m};
}

inline std::vector<Msg_CS_Find_Email> Codec_Samples(std::type_identity<Msg_CS_Find_Email>) {
  Msg_CS_Find_Email m;
  m.m_Nick = "Budi";
  return {m};
}

inline std::vector<Msg_SC_Find_Email> Codec_Samples(std::type_identity<Msg_SC_Find_Email>) {
  Msg_SC_Find_Email found;
  found.m_Email = "bu**@e*****e.id";
  Msg_SC_Find_Email social;  // found, no address to show
  Msg_SC_Find_Email missing;
  missing.m_Result = 1;
  return {found, social, missing};
}

// The key is written out as 0 although the other fields get telling values.
inline std::vector<Msg_CS_Login> Codec_Samples(std::type_identity<Msg_CS_Login>) {
  Msg_CS_Login m;
  m.m_Platform = 3;
  m.m_ID = "budi@example.id";
  m.m_PW = "sandi123";
  m.m_Key = 0;
  return {m};
}

// A full reply: every field set apart, a few friends and notices.
inline Msg_SC_Login Login_Sample() {
  Msg_SC_Login m;
  Wire_Login_Player& pl = m.m_Player;
  pl.m_Key = 77;
  pl.m_Player_Index = 5;
  pl.m_Nick = "Budi";
  pl.m_Gender = 1;
  pl.m_Age = 30;
  pl.m_Area1 = 4;
  pl.m_Area2 = 9;
  pl.m_Level = 6;
  pl.m_Exp = 120;
  pl.m_Exp_Max = 300;
  pl.m_Jewel = 15;
  pl.m_Money = 900;
  pl.m_Heart = 4;
  pl.m_Feel = 2;
  pl.m_Status = "Halo semua";
  // Gives 10, 11, 12, 13, so two swapped grades would show.
  for (int i = 0; i < 4; ++i) pl.m_Grade[i] = static_cast<uint16_t>(10 + i);
  pl.m_Review = 10;
  pl.m_Heart_Gift_Time = 12.5f;
  pl.m_Heart_Time = 299.f;
  pl.m_Couple_Time_Respawn = 3.f;
  pl.m_Player_Value_A = 1;
  pl.m_Player_Value[2] = 4;
  pl.m_OX_Room_Capacity = 10;
  // Friends 100 to 102 get online 0, 1, 0 and grades 0, 100, 200. Just slot 6 of the wear is set,
  // to 1, 2, 3, so a shift within the array would move it.
  for (int i = 0; i < 3; ++i) {
    Wire_Friend_Entry f;
    f.m_Player_Index = 100 + i;
    f.m_Nick = "Teman" + std::to_string(i);
    f.m_Online = static_cast<uint8_t>(i % 2);
    f.m_Grade = static_cast<uint16_t>(i * 100);
    f.m_Wear[6] = static_cast<uint8_t>(i + 1);
    m.m_Friends.push_back(f);
  }
  // The two bytes of a part differ by 2, so reading them in the wrong order cannot go unseen.
  for (int i = 0; i < WIRE_AVATAR_PARTS; ++i)
    m.m_Shop.m_Avatar[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i + 2)};
  m.m_Shop.m_OX_Question_Seconds = 10;
  m.m_Shop.m_OX_Answer_Seconds = 5;
  // Row 1, for example, holds 2000 money, 2 jewels and the price 19.0. Multiples of 9.5 this small
  // are exact in a float.
  for (int r = 0; r < WIRE_SHOP_PACKS; ++r) {
    m.m_Shop.m_Pack[r].m_Money_Amount = 1000 * (r + 1);
    m.m_Shop.m_Pack[r].m_Jewel_Amount = static_cast<uint16_t>(r + 1);
    m.m_Shop.m_Pack[r].m_Jewel_Price = 9.5f * static_cast<float>(r + 1);
  }
  m.m_Notices.push_back(Wire_Notice("Selamat datang!"));
  // The doubled backslash is one backslash character in the text, and the codec has to carry it as
  // it stands.
  m.m_Notices.push_back(Wire_Notice("Baris satu\\baris dua"));
  m.m_Tail.m_Event[0] = 5;
  m.m_Tail.m_Settings_Word = 3;
  m.m_Tail.m_Max_Heart = 7;
  m.m_Tail.m_Lobby_Count[3] = 1;
  m.m_Tail.m_Update_Value = 2;
  return m;
}

// The three accepted replies share the same player, shop and tail and differ in their lists. The
// refused one starts from a fresh message, so nothing but the result is set.
inline std::vector<Msg_SC_Login> Codec_Samples(std::type_identity<Msg_SC_Login>) {
  Msg_SC_Login empty_lists = Login_Sample();
  empty_lists.m_Friends.clear();
  empty_lists.m_Notices.clear();
  Msg_SC_Login full_lists = Login_Sample();  // as many friends and notices as the client keeps
  // The notices are emptied so that the fill below makes them all alike. The friends must stay,
  // because the fill copies entry 0 until the list is full.
  full_lists.m_Notices.clear();
  while (!full_lists.m_Friends.full()) full_lists.m_Friends.push_back(full_lists.m_Friends[0]);
  while (!full_lists.m_Notices.full()) full_lists.m_Notices.push_back(Wire_Notice("n"));
  Msg_SC_Login refused;
  refused.m_Result = 2;
  return {Login_Sample(), empty_lists, full_lists, refused};
}
