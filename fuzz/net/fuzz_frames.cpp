// Arbitrary stream bytes, cut into arbitrary read sizes, through the receive
// path (cutter, descrambling, queue) and taken out as the main thread does.
//
// Input: byte 0 selects the mode (bit 0: install a key seed from the next 32
// bytes; bit 1: take out only one frame per read instead of all). Then
// repeated: one byte giving the size of the next read (1..256), followed by
// that many stream bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/NT_Packet_Buffer.h"
#include "net/NT_Receiver.h"
#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Takes one frame out; false when the queue is empty.
bool Take_One(NT_Packet_Buffer& q, PN_Packet& p) {
  if (q.Get_Used_Length() <= 0) return false;
  const char* head = q.Get_Buffer_Current();
  const int size = q.Get_Buffer_PacketSize_Current();
  Check(head != nullptr && size >= 4 && size <= PN_Packet::kFrameSize && size <= q.Get_Queued_Bytes());
  p.CopyToBuffer(head, size);
  Check(p.Get_Length() <= PN_Packet::kMaxPayload && p.Get_Frame_Size() == size);
  unsigned char result = 0;
  p >> result;
  Check(q.Operation(NT_Packet_Buffer::OP_REMOVE, &p));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NT_Packet_Buffer queue;
  static PN_Packet packet;
  queue.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity);
  NT_Receiver rx(queue);
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  size_t at = 1;
  if ((mode & 1) != 0 && size - at >= NT_KEY_SIZE) {
    rx.Set_Seed(data + at);
    at += NT_KEY_SIZE;
  }
  const bool one_per_read = (mode & 2) != 0;

  while (at < size) {
    size_t n = static_cast<size_t>(data[at++]) + 1;
    if (n > size - at) n = size - at;
    while (n > 0) {
      const size_t room = static_cast<size_t>(rx.Get_Free_Size());
      Check(room > 0 || rx.Get_Waiting_Frame_Size() > 0);
      const size_t piece = n < room ? n : room;
      if (piece > 0) std::memcpy(rx.Get_Free(), data + at, piece);
      at += piece;
      n -= piece;
      NT_Receiver::Status st = rx.Commit(static_cast<int>(piece));
      while (st == NT_Receiver::Status::QUEUE_FULL) {
        Check(rx.Get_Waiting_Frame_Size() > queue.Get_Free_Space());
        Check(Take_One(queue, packet));  // a full queue is never empty
        st = rx.Cut();
      }
      if (st == NT_Receiver::Status::PROTOCOL_ERROR) Check(rx.Get_Buffered() == 0);
      Check(rx.Get_Buffered() <= NT_Receiver::kBufferSize);
      if (one_per_read) {
        Take_One(queue, packet);
      } else {
        while (Take_One(queue, packet)) {
        }
      }
    }
  }
  while (Take_One(queue, packet)) {
  }
  Check(queue.Get_Used_Length() == 0);
  return 0;
}
