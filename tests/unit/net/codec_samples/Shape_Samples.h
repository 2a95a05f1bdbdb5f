// Sample messages of the shared payload shapes (Message_Shapes.h), one
// template per shape for every type that uses it.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "net/messages/Message_Shapes.h"

// Builds short lists of filled-in messages, picked by overload: a caller passes std::type_identity
// of a message type and gets that type's samples by value. The tag carries no data, so no message
// object is needed to choose the overload. T stays open, so one template serves each value of T
// that uses the shape. Fields a sample does not set keep the defaults of the message.
template <unsigned short T>
std::vector<Msg_CS_Key_Only<T>> Codec_Samples(std::type_identity<Msg_CS_Key_Only<T>>) {
  Msg_CS_Key_Only<T> m;
  m.m_Key = 0x77;
  return {m};
}

template <unsigned short T>
std::vector<Msg_CS_Player<T>> Codec_Samples(std::type_identity<Msg_CS_Player<T>>) {
  Msg_CS_Player<T> m;
  m.m_Key = 0x21;
  m.m_Player_Index = 777;
  Msg_CS_Player<T> negative;
  // The key stays at its default, so this sample differs from a fresh message by its index alone.
  negative.m_Player_Index = -1;
  return {m, negative};
}

template <unsigned short T>
std::vector<Msg_CS_Player_Pair<T>> Codec_Samples(std::type_identity<Msg_CS_Player_Pair<T>>) {
  Msg_CS_Player_Pair<T> m;
  m.m_Key = 0x21;
  m.m_Other_Index = 654;
  m.m_Own_Index = 500;
  return {m};
}

template <unsigned short T>
std::vector<Msg_SC_Result_Only<T>> Codec_Samples(std::type_identity<Msg_SC_Result_Only<T>>) {
  Msg_SC_Result_Only<T> ok;
  Msg_SC_Result_Only<T> refused;
  refused.m_Result = 4;
  return {ok, refused};
}

template <unsigned short T>
std::vector<Msg_SC_Asked_By<T>> Codec_Samples(std::type_identity<Msg_SC_Asked_By<T>>) {
  Msg_SC_Asked_By<T> m;
  m.m_Player_Index = 321;
  m.m_Nick = "Eka";
  Msg_SC_Asked_By<T> longest;  // a nickname that fills its field
  longest.m_Result = 2;
  longest.m_Player_Index = 9;
  longest.m_Nick = std::string(WIRE_NICK_SIZE - 1, 'n');
  return {m, longest};
}

template <unsigned short T>
std::vector<Msg_SC_Seat<T>> Codec_Samples(std::type_identity<Msg_SC_Seat<T>>) {
  Msg_SC_Seat<T> m;
  m.m_Seat = 3;
  Msg_SC_Seat<T> last;
  last.m_Seat = 9;
  last.m_Result = 1;
  return {m, last};
}
