// NT_Socket: one TCP connection to the game server.
//
// Construction starts the connection's receive thread, which waits until
// Connect_To has succeeded, then reads the socket, cuts whole frames,
// descrambles them (after Set_PW_Seed) and appends them to the receive queue.
// It never calls into a scene. The main thread sends with Send_Packet and
// takes frames out of Get_NT_Packet_Buffer() (see NT_Packet_Buffer.h).
//
//   auto socket = std::make_unique<NT_Socket>();
//   if (socket->Connect_To("127.0.0.1", 40000) != 0) ...        // worker thread
//   ... on PT_SC_CONNECT: Msg_SC_Connect m; if (m.Decode(p) && m.m_Key_Flag == 1) socket->Set_PW_Seed(m.m_Seed);
//   Msg_CS_Alive alive; alive.m_Key = g_byKey; PN_Packet out; alive.Encode(out); socket->Send_Packet(out);
//   if (socket->Is_DisConnected()) ...                           // once per closing
//   socket.reset();                                              // joins the thread
//
// Who holds the connections is not this layer's business (the scene layer's
// Connections service owns the game's three).
//
// Decided cases:
// - A received frame whose payload length is above 8188 is a protocol
//   violation: it is logged, the connection is marked closed and reported as a
//   closing (Is_Connected() 0, Is_DisConnected() 1 once), the buffered stream
//   is dropped, the socket is shut down and the receive thread ends.
// - Frames that would overflow the 8192-byte queue wait in the accumulation
//   buffer (the thread stops reading the socket) until the main thread has
//   removed enough; the receive thread never drops a frame.
// - A read that fails with EAGAIN/EINTR, or with any other error, is not a
//   disconnection: the thread waits for readiness again (backing off briefly
//   after a hard error). Only an orderly end of stream is a closing.
// - Connect_To closes its socket on every failure, so a later Connect_To on
//   the same object may try again; while a socket is open it returns 1.
// - Send_Packet writes the whole frame, waiting for the socket between partial
//   writes (at most 5 seconds per stall); MSG_NOSIGNAL turns a closed peer into
//   an error. A write that fails returns -1 (it is logged); the stream is then
//   out of step with the peer's key.
//
// The receive key and its flag live in the receiver (NT_Receiver), which the
// receive thread owns; Set_PW_Seed hands the seed over under the queue mutex,
// which the receive thread holds while it queues a read's frames.
// The flags shared by both threads are atomics; the send key is main-thread
// only. Nothing is allocated per message.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "net/NT_Packet_Buffer.h"
#include "net/NT_Receiver.h"
#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"

class NT_Socket {
 public:
  static constexpr int kPairCount = 35;
  static constexpr int kConnectTimeoutMs = 5000;

  NT_Socket();
  ~NT_Socket();
  NT_Socket(const NT_Socket&) = delete;
  NT_Socket& operator=(const NT_Socket&) = delete;

  // 0 when connected, 1 on failure (bad address text, refused, no answer
  // within 5 seconds, a socket already open). Blocks: run it off the main thread.
  int Connect_To(const char* address, int port);
  // Byte count written, or -1 when not connected or the write failed.
  // Scrambles p in place once keyed: a sent packet is not sent again.
  int Send_Packet(PN_Packet& p);
  // Reads 32 seed bytes at p's read cursor into both keys and turns
  // scrambling on in both directions. A packet with fewer than 32 bytes left
  // installs nothing (logged).
  void Set_PW_Seed(PN_Packet& p);
  // The same with the 32 seed bytes of a decoded key message.
  void Set_PW_Seed(const uint8_t (&seed)[NT_KEY_SIZE]);
  // Request tracking: sending 1 from Send_Packet, 0 from the receive thread
  // (takes g_NT_Packet_Buffer_Mutex, so never call it while holding it; the
  // receive thread tracks inside the lock it queues the frames under).
  void CHK_NT_Delay(int type, unsigned char sending);

  // The receive loop (receive thread).
  void Process();
  static void* do_Socket(void* self);

  NT_Packet_Buffer& Get_NT_Packet_Buffer() { return m_Packet_Buffer; }
  bool Get_NT_Delay() const { return m_Delay.load() != 0; }
  void Set_NT_Delay(bool on) { m_Delay.store(on ? 1 : 0); }
  int Is_Connected() const { return m_Connected.load(); }
  // The closing event, cleared by reading it: each closing is reported once.
  int Is_DisConnected() { return m_DisConnected.exchange(0); }

  // For tests and diagnostics.
  bool Get_Pending(int flag) const;
  bool Is_Send_Scrambling() const { return m_Send_Scramble != 0; }
  int Get_Thread_Result() const { return m_Thread_Result; }
  // Flag index of a tracked type, -1 for an untracked or ignored type.
  static int Pair_Flag(int type);
  static bool Is_Ignored_Type(int type);

 private:
  enum class Wait_Result { READABLE, TIMEOUT, STOP };
  Wait_Result Wait_Readable(int fd);
  bool Write_All(int fd, const char* bytes, int size);
  void Mark_Closed();
  // CHK_NT_Delay with g_NT_Packet_Buffer_Mutex already held.
  void CHK_NT_Delay_Locked(int type, unsigned char sending);
  static void On_Frame(void* self, int type);

  NT_Packet_Buffer m_Packet_Buffer;      // receive queue
  uint8_t m_Send_Scramble = 0;           // main thread only
  uint8_t m_Send_Key[NT_KEY_SIZE] = {};  // main thread only
  NT_Receiver m_Receiver;                // receive scrambling, key, accumulation
  std::atomic<int> m_Socket{-1};
  int m_Thread_Result = -1;  // pthread_create's result
  pthread_t m_Thread{};
  std::atomic<int> m_Run{0};
  std::atomic<uint8_t> m_Pending[kPairCount] = {};  // one per tracked pair
  std::atomic<uint8_t> m_Delay{0};                  // waiting for a response
  std::atomic<uint8_t> m_Connected{0};
  std::atomic<uint8_t> m_DisConnected{0};
};
