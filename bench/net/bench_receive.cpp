// The receive path without the socket: cutting frames out of read-sized
// chunks, descrambling, queueing and taking each frame out as a scene does,
// measured next to a plain memcpy of the same bytes in the same run.
// A counting operator new reports allocations per message (expected 0).
//
// BM_Receive_Only is the receive thread's share alone; BM_Naive_Cut_Xor, the
// plainest cut-and-XOR loop over the same stream, is its yardstick: for
// 32-byte frames the real path is expected at 0.8 of the naive loop's
// bytes_per_second or better, in the same run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "net/NT_Packet_Buffer.h"
#include "net/NT_Receiver.h"
#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"
#include "support/Counting_New.h"

namespace {

constexpr int kStreamBytes = 256 * 1024;
constexpr int kReadSize = 8192;  // what one recv() hands over at most

const uint8_t kSeed[NT_KEY_SIZE] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB,
                                    0xCC, 0xDD, 0xEE, 0xF0, 0x01, 0x12, 0x23, 0x34, 0x45, 0x56, 0x67,
                                    0x78, 0x89, 0x9A, 0xAB, 0xBC, 0xCD, 0xDE, 0xEF, 0xFE, 0xED};

// A stream of frames of `frame_size` bytes, scrambled from kSeed on.
std::string Make_Stream(int frame_size, int* frames) {
  uint8_t key[NT_KEY_SIZE];
  std::memcpy(key, kSeed, NT_KEY_SIZE);
  std::string stream;
  *frames = 0;
  PN_Packet p;
  while (static_cast<int>(stream.size()) + frame_size <= kStreamBytes) {
    p.Clear();
    p.Set_Type(static_cast<unsigned short>(18 + *frames % 7));
    for (int i = 0; i < frame_size - 4; ++i) p << static_cast<unsigned char>(i * 13 + *frames);
    NT_Scramble_Frame(p.Get_Buffer(), key);
    stream.append(p.Get_Buffer(), static_cast<std::size_t>(frame_size));
    ++*frames;
  }
  return stream;
}

void BM_Receive_Path(benchmark::State& state) {
  const int frame_size = static_cast<int>(state.range(0));
  int frames = 0;
  const std::string stream = Make_Stream(frame_size, &frames);
  NT_Packet_Buffer queue;
  queue.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity);
  NT_Receiver rx(queue);
  PN_Packet packet;  // the scene's packet
  long taken = 0;
  unsigned sum = 0;

  auto take_all = [&] {
    while (queue.Get_Used_Length() > 0) {
      packet.CopyToBuffer(queue.Get_Buffer_Current(), queue.Get_Buffer_PacketSize_Current());
      unsigned char first = 0;
      packet >> first;
      sum += first;
      queue.Operation(NT_Packet_Buffer::OP_REMOVE, &packet);
      ++taken;
    }
  };

  Counting_New::Start();
  for (auto _ : state) {
    rx.Set_Seed(kSeed);  // every pass replays the same scrambled stream
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min<std::size_t>(
          {static_cast<std::size_t>(rx.Get_Free_Size()), static_cast<std::size_t>(kReadSize), stream.size() - at});
      std::memcpy(rx.Get_Free(), stream.data() + at, n);
      at += n;
      NT_Receiver::Status st = rx.Commit(static_cast<int>(n));
      while (st == NT_Receiver::Status::QUEUE_FULL) {
        take_all();
        st = rx.Cut();
      }
      take_all();
    }
  }
  const long allocs = Counting_New::Stop();
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
  state.SetItemsProcessed(taken);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kIsRate);
  state.counters["allocs_per_msg"] = taken > 0 ? static_cast<double>(allocs) / static_cast<double>(taken) : 0.0;
}
BENCHMARK(BM_Receive_Path)->Arg(32)->Arg(1024);

// The receive thread's share alone: every read is cut, descrambled and
// queued; the queue is emptied once per read (a scene's take-out is in
// BM_Receive_Path). Compare with BM_Naive_Cut_Xor of the same frame size.
void BM_Receive_Only(benchmark::State& state) {
  const int frame_size = static_cast<int>(state.range(0));
  int frames = 0;
  const std::string stream = Make_Stream(frame_size, &frames);
  NT_Packet_Buffer queue;
  queue.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity);
  NT_Receiver rx(queue);
  long queued = 0;

  for (auto _ : state) {
    rx.Set_Seed(kSeed);
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min<std::size_t>(
          {static_cast<std::size_t>(rx.Get_Free_Size()), static_cast<std::size_t>(kReadSize), stream.size() - at});
      std::memcpy(rx.Get_Free(), stream.data() + at, n);
      at += n;
      NT_Receiver::Status st = rx.Commit(static_cast<int>(n));
      while (st == NT_Receiver::Status::QUEUE_FULL) {
        queued += queue.Get_Queued_Bytes() / frame_size;
        queue.Delete_Right();
        st = rx.Cut();
      }
      queued += queue.Get_Queued_Bytes() / frame_size;
      queue.Delete_Right();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
  state.SetItemsProcessed(queued);
}
BENCHMARK(BM_Receive_Only)->Arg(32)->Arg(1024);

// The yardstick for BM_Receive_Only: the plainest cut-and-XOR loop, with
// one header read, one XOR pass with a fixed key and one copy per frame,
// and no key roll, queue or lock.
void BM_Naive_Cut_Xor(benchmark::State& state) {
  const int frame_size = static_cast<int>(state.range(0));
  int frames = 0;
  const std::string stream = Make_Stream(frame_size, &frames);
  std::vector<char> dst(kReadSize);
  const char* const begin = stream.data();
  const std::size_t total = stream.size();
  long cut = 0;

  for (auto _ : state) {
    std::size_t out = 0;
    for (std::size_t at = 0; at + 4 <= total;) {
      const std::size_t size =
          (static_cast<uint8_t>(begin[at]) | (static_cast<std::size_t>(static_cast<uint8_t>(begin[at + 1])) << 8)) + 4;
      if (at + size > total) break;
      if (out + size > dst.size()) out = 0;
      char* d = dst.data() + out;
      std::memcpy(d, begin + at, size);
      for (std::size_t k = 0; k + 2 < size; ++k) d[2 + k] = static_cast<char>(d[2 + k] ^ kSeed[k % NT_KEY_SIZE]);
      benchmark::ClobberMemory();
      out += size;
      at += size;
      ++cut;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(total));
  state.SetItemsProcessed(cut);
}
BENCHMARK(BM_Naive_Cut_Xor)->Arg(32)->Arg(1024);

// The floor: copying the same bytes once, in the same read-sized pieces
// into one 8 KiB buffer, and as one block into a stream-sized buffer.
void BM_Memcpy(benchmark::State& state) {
  const int frame_size = static_cast<int>(state.range(0));
  int frames = 0;
  const std::string stream = Make_Stream(frame_size, &frames);
  std::vector<char> dst(kReadSize);
  for (auto _ : state) {
    for (std::size_t at = 0; at < stream.size(); at += kReadSize) {
      std::memcpy(dst.data(), stream.data() + at, std::min<std::size_t>(kReadSize, stream.size() - at));
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_Memcpy)->Arg(32)->Arg(1024);

void BM_Memcpy_Whole(benchmark::State& state) {
  const int frame_size = static_cast<int>(state.range(0));
  int frames = 0;
  const std::string stream = Make_Stream(frame_size, &frames);
  std::vector<char> dst(stream.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), stream.data(), stream.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_Memcpy_Whole)->Arg(32)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
