// All_Codecs: every message codec, for the tables that walk them all (the
// decoder by type, the fuzzer, the round-trip tests). A family adds its
// header and its list here.
#pragma once

#include "net/messages/Account_Codecs.h"
#include "net/messages/Common_Codecs.h"
#include "net/messages/Event_Codecs.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "net/messages/Quiz_Codecs.h"
#include "net/messages/Room_Codecs.h"
#include "net/messages/Shop_Codecs.h"

// One codec per type number: the variants of a type for another room kind
// (Quiz_Single_Codecs) stay out of this list and are walked by their own tables.
using All_Codecs = Wire_Concat<Common_Codecs, Account_Codecs, Lobby_Codecs, Post_Codecs, Profile_Codecs, Room_Codecs,
                               Quiz_Codecs, Shop_Codecs, Event_Codecs>::type;

// Calls f(M{}) for the codec M whose kType is `type`; false when no codec
// has that type.
template <class F, class... M>
bool g_Wire_Visit(Wire_Types<M...>, unsigned short type, F&& f) {
  return ((M::kType == type ? (f(M{}), true) : false) || ...);
}
template <class F>
bool g_Wire_Visit(unsigned short type, F&& f) {
  return g_Wire_Visit(All_Codecs{}, type, static_cast<F&&>(f));
}

// Calls f(M{}) for every codec.
template <class F, class... M>
void g_Wire_Visit_All(Wire_Types<M...>, F&& f) {
  (f(M{}), ...);
}
template <class F>
void g_Wire_Visit_All(F&& f) {
  g_Wire_Visit_All(All_Codecs{}, static_cast<F&&>(f));
}
