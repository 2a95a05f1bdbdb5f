/*
 * Builds and parses WAV files as whole byte strings in memory. The put and get helpers fix the
 * byte order as little-endian on any machine. The writer emits one fixed 44-byte header followed
 * by the samples, while the reader walks the chunks and skips unknown ones, so it needs only that
 * the format chunk comes before the data. Both report failure as false with an error text, and the
 * reader assigns its result after the last check.
 */
#include "Wav_File.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr std::uint32_t kMax_Data_Bytes = 64u * 1024u * 1024u;

void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Does no bounds check: the caller must know that four bytes exist at this offset. The unsigned
// cast stops bytes of 0x80 and above from being sign-extended into the higher bits.
std::uint32_t get32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

std::uint16_t get16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

}  // namespace

bool g_Write_Wav_File(const std::string& path, const std::vector<std::int16_t>& samples, std::string& error) {
  // This limit also ensures that the byte count fits the 32-bit size fields.
  if (samples.size() * 2 > kMax_Data_Bytes) {
    error = "too many samples for one sound";
    return false;
  }
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string bytes;
  bytes.reserve(44 + data_bytes);
  bytes += "RIFF";
  // The RIFF size leaves out its own 8-byte chunk header, hence 44 - 8 = 36. For 2646 samples the
  // data takes 5292 bytes and this field holds 5328.
  put32(bytes, 36 + data_bytes);
  bytes += "WAVEfmt ";
  put32(bytes, 16);
  put16(bytes, 1);  // PCM
  put16(bytes, 1);  // mono
  put32(bytes, kWav_Sample_Rate);
  put32(bytes, kWav_Sample_Rate * 2);  // bytes per second
  put16(bytes, 2);                     // bytes per sample frame
  put16(bytes, 16);
  bytes += "data";
  put32(bytes, data_bytes);
  for (const std::int16_t s : samples) put16(bytes, static_cast<std::uint16_t>(s));

  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches late write errors, as well as a
    // failed open. The file must be closed before it is renamed on Windows.
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      error = "cannot write " + temporary;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    error = "cannot rename " + temporary + " to " + path + ": " + ec.message();
    return false;
  }
  return true;
}

bool g_Read_Wav_File(const std::string& path, Wav_Info& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  // The reader is for our own short effects; anything far larger is refused
  // before it is read.
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  // The extra 1024 bytes leave room for headers and small additional chunks around the largest
  // data chunk.
  if (size < 0 || size > static_cast<std::streamoff>(kMax_Data_Bytes) + 1024) {
    error = "file size out of range";
    return false;
  }
  file.seekg(0);
  const std::string s{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The length test comes first, so the reads of the header and the s.size() - 8 below cannot run
  // past the start or end.
  if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  if (get32(s, 4) != s.size() - 8) {
    error =
        "RIFF size " + std::to_string(get32(s, 4)) + " does not match the file (" + std::to_string(s.size() - 8) + ")";
    return false;
  }
  Wav_Info info;
  bool have_format = false, have_data = false;
  std::size_t at = 12;
  while (at + 8 <= s.size()) {
    const std::string id = s.substr(at, 4);
    const std::uint32_t length = get32(s, at + 4);
    at += 8;
    // Written as a subtraction because at never exceeds s.size() here, whereas at + length could
    // overflow where size_t has 32 bits.
    if (length > s.size() - at) {
      error = "chunk '" + id + "' runs past the end of the file";
      return false;
    }
    if (id == "fmt ") {
      if (length < 16) {
        error = "format chunk too short";
        return false;
      }
      if (get16(s, at) != 1) {
        error = "not PCM";
        return false;
      }
      info.channels = get16(s, at + 2);
      info.sample_rate = static_cast<int>(get32(s, at + 4));
      const std::uint32_t byte_rate = get32(s, at + 8);
      const std::uint16_t block = get16(s, at + 12);
      info.bits = get16(s, at + 14);
      // For 16-bit mono at 44100 Hz, block is 1 * 16 / 8 = 2 and the byte rate is 88200.
      if (block != info.channels * info.bits / 8 || byte_rate != static_cast<std::uint32_t>(info.sample_rate) * block) {
        error = "inconsistent format chunk";
        return false;
      }
      have_format = true;
    } else if (id == "data") {
      // The bit depth is known only once the format chunk has been read, so this is where its
      // order matters. An even length lets the loop take two bytes per sample.
      if (!have_format || info.bits != 16 || length % 2 != 0) {
        error = "data chunk without a 16-bit format before it";
        return false;
      }
      info.samples.resize(length / 2);
      for (std::size_t i = 0; i < info.samples.size(); ++i) {
        info.samples[i] = static_cast<std::int16_t>(get16(s, at + 2 * i));
      }
      have_data = true;
    }
    // A chunk of length 5 moves on by 6. If the last pad byte is absent, at ends one past the file
    // size and the loop condition stops the walk.
    at += length + (length & 1);  // chunks are padded to an even length
  }
  if (!have_format || !have_data) {
    error = "missing format or data chunk";
    return false;
  }
  out = std::move(info);
  return true;
}
