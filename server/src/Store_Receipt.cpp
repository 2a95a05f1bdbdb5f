/*
 * Decides whether a receipt was signed with the store key and has usable fields. The key is
 * decoded first, then the signature is verified over the receipt's raw bytes, and only then is the
 * JSON parsed and range-checked. Each stage has its own failure code.
 */
#include "Store_Receipt.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace {

constexpr std::size_t kOrderMax = 64;

// The exact length and the end pointer together reject a key that is short, long or holds a
// character that is not hex. An empty setting fails at the length.
bool store_key_bytes(const std::string& hex, unsigned char (&key)[crypto_auth_KEYBYTES]) {
  std::size_t n = 0;
  const char* end = nullptr;
  return hex.size() == 2 * crypto_auth_KEYBYTES &&
         sodium_hex2bin(key, sizeof key, hex.data(), hex.size(), nullptr, &n, &end) == 0 && n == crypto_auth_KEYBYTES &&
         end == hex.data() + hex.size();
}

}  // namespace

Receipt_Check g_Check_Store_Receipt(const std::string& key_hex, std::string_view receipt, std::string_view signature,
                                    Store_Receipt& out) {
  unsigned char key[crypto_auth_KEYBYTES];
  if (!store_key_bytes(key_hex, key)) return Receipt_Check::No_Key;
  unsigned char mac[crypto_auth_BYTES];
  std::size_t n = 0;
  const char* end = nullptr;
  const bool mac_ok = signature.size() == 2 * crypto_auth_BYTES &&
                      sodium_hex2bin(mac, sizeof mac, signature.data(), signature.size(), nullptr, &n, &end) == 0 &&
                      n == crypto_auth_BYTES && end == signature.data() + signature.size();
  const bool signed_ok = mac_ok && crypto_auth_verify(mac, reinterpret_cast<const unsigned char*>(receipt.data()),
                                                      receipt.size(), key) == 0;
  // The key is wiped before the result is tested, so both outcomes leave no copy on the stack.
  sodium_memzero(key, sizeof key);
  if (!signed_ok) return Receipt_Check::Bad_Signature;

  // With exceptions turned off, malformed text yields a discarded value, which is not an object.
  const nlohmann::json body = nlohmann::json::parse(receipt, nullptr, false);
  if (!body.is_object()) return Receipt_Check::Bad_Receipt;
  const auto order = body.find("order");
  const auto pack = body.find("pack");
  const auto player = body.find("player");
  const auto time = body.find("time");
  if (order == body.end() || !order->is_string() || pack == body.end() || !pack->is_number_integer() ||
      player == body.end() || !player->is_number_integer() || time == body.end() || !time->is_number_integer())
    return Receipt_Check::Bad_Receipt;
  // out is filled as the checks proceed, so its contents count only when Ok is returned.
  out.order = order->get<std::string>();
  if (out.order.empty() || out.order.size() > kOrderMax) return Receipt_Check::Bad_Receipt;
  const long long p = pack->get<long long>();
  const long long who = player->get<long long>();
  // Ranges are tested in long long, before the casts to int could change the value.
  if (p < 0 || p > 1000 || who < -1 || who > 2000000000LL) return Receipt_Check::Bad_Receipt;
  out.pack = static_cast<int>(p);
  out.player = static_cast<int>(who);
  out.time = time->get<long long>();
  return Receipt_Check::Ok;
}
