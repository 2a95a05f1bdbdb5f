// CopyToBuffer of arbitrary bytes, then extraction of every value type in an
// order the input chooses, with text capacities from the input, wide text and
// nested packets; what was extracted is written into a second packet.
//
// Input: byte 0 = number of operation bytes k, the next k bytes are the
// operations (low 4 bits: which value; high 4 bits: a capacity for texts),
// the rest is the frame given to CopyToBuffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/PN_Packet.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr std::size_t kGuard = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PN_Packet in, out, inner;
  if (size == 0) return 0;
  const size_t k = data[0] < size - 1 ? data[0] : size - 1;
  const uint8_t* ops = data + 1;
  const uint8_t* frame = data + 1 + k;
  const size_t frame_size = size - 1 - k;

  in.CopyToBuffer(reinterpret_cast<const char*>(frame), static_cast<int>(frame_size));
  out.Clear();
  out.Set_Type(in.Get_Type());

  for (size_t i = 0; i < k; ++i) {
    const int before = in.Get_Read_Offset();
    const unsigned capacity = ops[i] >> 4;
    switch (ops[i] & 0x0F) {
      case 0: {
        bool v = false;
        in >> v;
        out << v;
        break;
      }
      case 1: {
        unsigned char v = 0;
        in >> v;
        out << v;
        break;
      }
      case 2: {
        short v = 0;
        in >> v;
        out << v;
        break;
      }
      case 3: {
        unsigned short v = 0;
        in >> v;
        out << v;
        break;
      }
      case 4: {
        int v = 0;
        in >> v;
        out << v;
        break;
      }
      case 5: {
        long v = 0;
        in >> v;
        out << v;
        break;
      }
      case 6: {
        unsigned long v = 0;
        in >> v;
        out << v;
        break;
      }
      case 7: {
        float v = 0;
        in >> v;
        out << v;
        break;
      }
      case 8: {
        // A text into a buffer of `capacity` bytes, guarded on both sides.
        char buf[kGuard + 16 + kGuard];
        std::memset(buf, 0x5A, sizeof buf);
        in.Read_Text(buf + kGuard, capacity);
        for (size_t g = 0; g < kGuard; ++g) Check(buf[g] == 0x5A);
        for (size_t g = kGuard + capacity; g < sizeof buf; ++g) Check(buf[g] == 0x5A);
        if (capacity > 0 && in.Get_Read_Offset() != before) {
          Check(std::memchr(buf + kGuard, 0, capacity) != nullptr);
          out << (buf + kGuard);
        }
        break;
      }
      case 9: {
        char fixed[32];
        fixed[0] = 0;
        in >> fixed;
        Check(std::memchr(fixed, 0, sizeof fixed) != nullptr);
        out << fixed;
        break;
      }
      case 10: {
        wchar_t buf[2 + 16 + 2];
        for (auto& w : buf) w = 0x5A5A;
        in.Read_Text(buf + 2, capacity);
        Check(buf[0] == 0x5A5A && buf[1] == 0x5A5A);
        for (size_t g = 2 + capacity; g < 20; ++g) Check(buf[g] == 0x5A5A);
        if (capacity > 0 && in.Get_Read_Offset() != before) out << (buf + 2);
        break;
      }
      case 11: {
        inner.Clear();
        in >> inner;
        Check(inner.Get_Length() <= PN_Packet::kMaxPayload);
        int v = 0;
        inner >> v;
        out << inner;
        break;
      }
      case 12: in.ReUse(); break;
      case 13: {
        char raw[64];
        in.ReadData(raw, static_cast<int>(capacity * 4));
        out.WriteData(raw, static_cast<int>(capacity * 4));
        break;
      }
      case 14: {
        PN_Packet copy(in);
        Check(copy.Get_Length() == in.Get_Length() && copy.Get_Read_Offset() == 0);
        break;
      }
      default: {
        out = in;
        Check(out.Get_Length() == in.Get_Length());
        out.Clear();
        break;
      }
    }
    // The cursor only ever moves within the payload.
    Check(in.Get_Read_Offset() >= 0 && in.Get_Remaining() >= 0);
    Check(in.Get_Read_Offset() <= PN_Packet::kMaxPayload);
    Check(out.Get_Length() <= PN_Packet::kMaxPayload && out.Get_Written() == out.Get_Length());
  }
  return 0;
}
