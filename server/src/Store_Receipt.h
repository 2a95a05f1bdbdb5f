// Store_Receipt: checks a receipt of the desktop store before its jewels are
// credited. The receipt is JSON text {"order","pack","player","time"}
// signed with libsodium crypto_auth under the store key (64 hex digits); the
// signature is the MAC in hex.
//
//   Store_Receipt r;
//   if (g_Check_Store_Receipt(config.store_key, receipt, signature, r) == Receipt_Check::Ok) ... r.pack ...
#pragma once

#include <string>
#include <string_view>

enum class Receipt_Check {
  Ok,
  No_Key,         // the server has no (valid) store key: no receipt can be checked
  Bad_Signature,  // not signed with the store key (forged or changed)
  Bad_Receipt,    // signed, but not a receipt the store makes
};

struct Store_Receipt {
  std::string order;  // unique per purchase
  int pack = -1;
  int player = -1;  // the buyer
  long long time = 0;
};

Receipt_Check g_Check_Store_Receipt(const std::string& key_hex, std::string_view receipt, std::string_view signature,
                                    Store_Receipt& out);
