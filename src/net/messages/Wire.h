// Wire: the one way a message's byte layout is written down.
//
// Every message of the catalogue that a screen, the local server or a test
// peer sends or reads is a struct in src/net/messages/ with its fields in
// wire order and one member template that names them, in order, once:
//
//   struct Msg_CS_Friend_Find : Wire_Message<Msg_CS_Friend_Find> {
//     static constexpr unsigned short kType = PT_CS_FRIEND_FIND;
//     uint8_t m_Key = 0;
//     Wire_Text<WIRE_NICK_SIZE> m_Nick;           // capacity with the NUL
//     template <class Io> void Wire(Io& io) { io(m_Key, m_Nick); }
//   };
//
//   Msg_CS_Friend_Find m;  m.m_Key = g_byKey;  m.m_Nick = "Budi";
//   PN_Packet p;  m.Encode(p);                     // type set, fields written
//   Msg_CS_Friend_Find in;                         // the server's side
//   if (!in.Decode(p)) return;                     // cut or malformed: logged, `in` untouched
//
// The same Wire() drives encoding (Wire_Writer) and decoding (Wire_Reader),
// so the two can never disagree. Variable parts are plain code inside Wire():
// `if (m_Code == 10) io(m_Nick);` reads the code before it decides, because
// fields are visited in order in both directions. Lists are counted
// (`io.List<int32_t>(m_Posts)`); fixed byte runs are arrays (`uint8_t m_Wear[7]`),
// and so are fixed runs of other fields (`uint16_t m_Grade[4]`, `Wire_Shop_Pack m_Shop[6]`).
// A list entry is any field (a scalar, a text or a nested struct).
//
// Decoding is strict and whole: it starts at the first payload byte, reads
// into a fresh value, and only a message read to its last field replaces the
// destination. A field missing from the payload, a count outside its list's
// capacity, or a frame of another type makes Decode return false with one log
// line; nothing is half-applied. Bytes after the last field are ignored.
//
// Texts: a server message (PT_SC_*, read by the client) whose text is longer
// than its field is cut to the field, as the client records keep it; a client
// message (PT_CS_*, read by the server) whose text is longer than its field is
// refused, because the server must not act on a value the client never held.
// A text without its NUL inside the payload is always refused. Lists read
// with List_Cut follow the same rule: a server message whose count is above
// the list's capacity keeps the first entries (the rest are read past and
// dropped); a client message with such a count is refused.
//
// Two messages compare equal when they encode to the same bytes (so a value
// that the wire does not carry, or a NaN timer, compares as the wire sees it).
//
// Decoding allocates nothing: texts and lists live inside the struct.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "net/PN_Packet.h"

// A NUL-terminated text field of at most N-1 bytes (N counts the NUL, as the
// char arrays of the client records do). Assigning a longer text cuts it.
template <std::size_t N>
struct Wire_Text {
  static_assert(N >= 1);
  static constexpr std::size_t kCapacity = N;
  char m_Text[N] = {};

  Wire_Text() = default;
  Wire_Text(std::string_view s) { Set(s); }  // NOLINT: texts are assigned freely
  Wire_Text& operator=(std::string_view s) {
    Set(s);
    return *this;
  }
  void Set(std::string_view s) {
    const std::size_t n = s.size() < N - 1 ? s.size() : N - 1;
    if (n > 0) std::memcpy(m_Text, s.data(), n);
    std::memset(m_Text + n, 0, N - n);
  }
  const char* c_str() const { return m_Text; }
  std::string_view view() const { return std::string_view(m_Text, ::strnlen(m_Text, N)); }
  bool empty() const { return m_Text[0] == '\0'; }
  // Copies into a record's char array (cut to its size, always terminated).
  template <std::size_t M>
  void Copy_To(char (&dst)[M]) const {
    const std::string_view v = view();
    const std::size_t n = v.size() < M - 1 ? v.size() : M - 1;
    if (n > 0) std::memcpy(dst, v.data(), n);
    dst[n] = '\0';
  }
  bool operator==(const Wire_Text& o) const { return view() == o.view(); }
};

// A counted list of at most Max entries, stored inline (no heap).
template <class T, std::size_t Max>
struct Wire_List {
  static constexpr std::size_t kMax = Max;
  std::array<T, Max> m_Item{};
  std::size_t m_Count = 0;

  std::size_t size() const { return m_Count; }
  bool empty() const { return m_Count == 0; }
  bool full() const { return m_Count == Max; }
  // False (nothing added) when the list is full.
  bool push_back(const T& v) {
    if (m_Count >= Max) return false;
    m_Item[m_Count++] = v;
    return true;
  }
  void clear() { m_Count = 0; }
  T& operator[](std::size_t i) { return m_Item[i]; }
  const T& operator[](std::size_t i) const { return m_Item[i]; }
  T* begin() { return m_Item.data(); }
  T* end() { return m_Item.data() + m_Count; }
  const T* begin() const { return m_Item.data(); }
  const T* end() const { return m_Item.data() + m_Count; }
  bool operator==(const Wire_List& o) const {
    if (m_Count != o.m_Count) return false;
    for (std::size_t i = 0; i < m_Count; ++i)
      if (!(m_Item[i] == o.m_Item[i])) return false;
    return true;
  }
};

// Logs one line for a server list longer than its field (List_Cut).
void g_Wire_Log_List_Cut(long long sent, std::size_t kept);

// Which side reads the message: decides what an over-long text means.
enum class Wire_Reader_Side { Client, Server };

// The side that reads a message type, from the catalogue's direction
// (PT_CS_* are read by the server); an unknown number counts as the server's.
Wire_Reader_Side g_Wire_Reader_Of(unsigned short type);

template <class T>
concept Wire_Scalar = std::is_arithmetic_v<T> && sizeof(T) <= 4 && !std::is_same_v<T, long> &&
                      !std::is_same_v<T, unsigned long>;

// Reads fields in order; remembers the first failure and then reads nothing.
class Wire_Reader {
 public:
  static constexpr bool kReading = true;
  Wire_Reader(PN_Packet& p, Wire_Reader_Side side);

  template <class... F>
  Wire_Reader& operator()(F&... fields) {
    (Field(fields), ...);
    return *this;
  }
  // A list counted by a C on the wire (uint8_t, uint16_t or int32_t); a
  // count above Max is refused.
  template <class C, class T, std::size_t Max>
  Wire_Reader& List(Wire_List<T, Max>& list) {
    return Read_List<C>(list, false);
  }
  // As List, but a server message's count above Max keeps the first Max
  // entries and reads past the rest (see the header comment).
  template <class C, class T, std::size_t Max>
  Wire_Reader& List_Cut(Wire_List<T, Max>& list) {
    return Read_List<C>(list, m_Side == Wire_Reader_Side::Client);
  }
  // True while payload bytes are left (for trailing fields older peers omit).
  bool Has_More() const { return Ok() && m_Packet.Get_Remaining() > 0; }

  bool Ok() const { return m_Error == nullptr; }
  const char* Error() const { return m_Error ? m_Error : ""; }
  void Fail(const char* why) {
    if (m_Error == nullptr) m_Error = why;
  }

 private:
  template <class C, class T, std::size_t Max>
  Wire_Reader& Read_List(Wire_List<T, Max>& list, bool cut) {
    C count{};
    Field(count);
    if (!Ok()) return *this;
    const long long n = static_cast<long long>(count);
    if (n < 0 || (n > static_cast<long long>(Max) && !cut)) {
      Fail("list count out of range");
      return *this;
    }
    if (n > static_cast<long long>(Max)) g_Wire_Log_List_Cut(n, Max);
    list.m_Count = n > static_cast<long long>(Max) ? Max : static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < list.m_Count && Ok(); ++i) Field(list.m_Item[i]);
    for (long long i = static_cast<long long>(Max); i < n && Ok(); ++i) {
      T dropped{};
      Field(dropped);
    }
    return *this;
  }
  template <Wire_Scalar T>
  void Field(T& v) {
    if (!Ok()) return;
    if (m_Packet.Get_Remaining() < static_cast<int>(sizeof(T))) return Fail("message cut short");
    m_Packet >> v;
  }
  template <std::size_t N>
  void Field(Wire_Text<N>& t) {
    Read_Text(t.m_Text, N);
  }
  template <std::size_t N>
  void Field(uint8_t (&bytes)[N]) {
    Read_Bytes(bytes, N);
  }
  template <class T, std::size_t N>
  requires(!std::is_same_v<T, uint8_t>) void Field(T (&run)[N]) {
    for (T& v : run) Field(v);
  }
  template <class T>
  requires requires(T& t, Wire_Reader& r) { t.Wire(r); }
  void Field(T& nested) {
    if (Ok()) nested.Wire(*this);
  }
  void Read_Text(char* dst, std::size_t capacity);
  void Read_Bytes(void* dst, std::size_t n);

  PN_Packet& m_Packet;
  Wire_Reader_Side m_Side;
  const char* m_Error = nullptr;
};

// Writes fields in order. A field that no longer fits the frame fails the
// writer (and the frame is then not worth sending; Encode logs it).
class Wire_Writer {
 public:
  static constexpr bool kReading = false;
  explicit Wire_Writer(PN_Packet& p) : m_Packet(p) {}

  template <class... F>
  Wire_Writer& operator()(const F&... fields) {
    (Field(fields), ...);
    return *this;
  }
  template <class C, class T, std::size_t Max>
  Wire_Writer& List(const Wire_List<T, Max>& list) {
    Field(static_cast<C>(list.m_Count));
    for (std::size_t i = 0; i < list.m_Count; ++i) Field(list.m_Item[i]);
    return *this;
  }
  template <class C, class T, std::size_t Max>
  Wire_Writer& List_Cut(const Wire_List<T, Max>& list) {
    return List<C>(list);
  }
  bool Has_More() const { return true; }
  bool Ok() const { return m_Ok; }

 private:
  template <Wire_Scalar T>
  void Field(const T& v) {
    Put(&v, sizeof v, [&] { m_Packet << v; });
  }
  template <std::size_t N>
  void Field(const Wire_Text<N>& t) {
    const std::string_view v = t.view();
    Put(nullptr, v.size() + 1, [&] { m_Packet << t.c_str(); });
  }
  template <std::size_t N>
  void Field(const uint8_t (&bytes)[N]) {
    Put(bytes, N, [&] { m_Packet.WriteData(bytes, static_cast<int>(N)); });
  }
  template <class T, std::size_t N>
  requires(!std::is_same_v<T, uint8_t>) void Field(const T (&run)[N]) {
    for (const T& v : run) Field(v);
  }
  template <class T>
  requires requires(T& t, Wire_Writer& w) { t.Wire(w); }
  void Field(const T& nested) { const_cast<T&>(nested).Wire(*this); }
  template <class Write>
  void Put(const void*, std::size_t n, Write write) {
    if (!m_Ok) return;
    const int before = m_Packet.Get_Written();
    write();
    if (m_Packet.Get_Written() != before + static_cast<int>(n)) m_Ok = false;
  }

  PN_Packet& m_Packet;
  bool m_Ok = true;
};

// Logs one line for a refused decode or an encode that did not fit.
void g_Wire_Log_Refused(unsigned short type, const char* why);
void g_Wire_Log_Too_Big(unsigned short type);

// The Encode/Decode pair every message struct gets from its Wire().
template <class D>
struct Wire_Message {
  // Equal when both encode to the same bytes (see the header comment).
  bool operator==(const Wire_Message& o) const {
    PN_Packet a;
    PN_Packet b;
    const bool fits_a = Write_Fields(a);
    const bool fits_b = o.Write_Fields(b);
    return fits_a == fits_b && a.Get_Written() == b.Get_Written() &&
           std::memcmp(a.Get_Buffer(), b.Get_Buffer(), static_cast<std::size_t>(a.Get_Frame_Size())) == 0;
  }
  // Clears `p`, sets the type and writes every field. False (logged) when the
  // message does not fit one frame; `p` then holds what fitted.
  bool Encode(PN_Packet& p) const {
    const bool fits = Write_Fields(p);
    if (!fits) g_Wire_Log_Too_Big(D::kType);
    return fits;
  }
  // Reads the whole message from the first payload byte. False (logged,
  // this value untouched) for a frame of another type or a cut or malformed
  // message.
  bool Decode(PN_Packet& p) {
    if (p.Get_Type() != D::kType) {
      g_Wire_Log_Refused(D::kType, "frame of another type");
      return false;
    }
    D fresh{};
    Wire_Reader r(p, g_Wire_Reader_Of(D::kType));
    fresh.Wire(r);
    if (!r.Ok()) {
      g_Wire_Log_Refused(D::kType, r.Error());
      return false;
    }
    static_cast<D&>(*this) = fresh;
    return true;
  }

 private:
  bool Write_Fields(PN_Packet& p) const {
    p.Clear();
    p.Set_Type(D::kType);
    Wire_Writer w(p);
    const_cast<D&>(static_cast<const D&>(*this)).Wire(w);
    return w.Ok();
  }
};

// A list of message types, for the tables that walk every codec (the decoder
// by type, the fuzzer, the round-trip tests).
template <class... M>
struct Wire_Types {};

template <class... L>
struct Wire_Concat;
template <class... A>
struct Wire_Concat<Wire_Types<A...>> {
  using type = Wire_Types<A...>;
};
template <class... A, class... B, class... Rest>
struct Wire_Concat<Wire_Types<A...>, Wire_Types<B...>, Rest...> {
  using type = typename Wire_Concat<Wire_Types<A..., B...>, Rest...>::type;
};
