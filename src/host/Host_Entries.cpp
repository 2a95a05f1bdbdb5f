/*
 * Turns host results into shared state that screens poll, from whichever thread the host calls.
 * Simple results are single atomic stores. Purchase results and failed links carry text, so they
 * wait under a mutex until a g_Host_Take_* call removes them: purchases in a bounded queue, links
 * in one slot. Input is checked before it is stored, and a bad purchase becomes a failed one
 * instead of vanishing.
 */
#include "host/Host_Entries.h"

#include <sodium.h>

#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Info.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"

// Rewritten only by a sale; a failed or cancelled purchase leaves the previous texts in place.
char g_RECEIPT[HOST_RECEIPT_SIZE] = {};
char g_SIGNATURE[HOST_RECEIPT_SIZE] = {};

namespace {

bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Whole string plus its NUL, the rest of the buffer zeroed, so no byte of an
// earlier (longer) receipt survives behind the new one.
void store_text(char (&buffer)[HOST_RECEIPT_SIZE], std::string_view text) {
  // The text must be shorter than the buffer, which g_Host_Purchase_Done checks: at most 511
  // bytes, so the last byte stays NUL.
  std::memset(buffer, 0, sizeof buffer);
  std::memcpy(buffer, text.data(), text.size());
}

std::mutex g_link_failure_mutex;
std::string g_link_failure;
// Kept apart from the text, so that a failure with an empty address still counts as one.
bool g_has_link_failure = false;

// Store results waiting for the shop, oldest first; g_RECEIPT and
// g_SIGNATURE are written under the same lock.
std::mutex g_purchase_mutex;
std::deque<Host_Purchase> g_purchases;

void queue_purchase(Host_Purchase result) {
  std::lock_guard lock(g_purchase_mutex);
  if (result.m_Result >= 0) {
    store_text(g_RECEIPT, result.m_Receipt);
    store_text(g_SIGNATURE, result.m_Signature);
  }
  // With 16 results unread the 17th is turned away, and those already waiting keep their place.
  if (g_purchases.size() >= static_cast<std::size_t>(HOST_PURCHASE_QUEUE_MAX)) {
    g_Log("Host store result %d refused: %d results wait unread", result.m_Result, HOST_PURCHASE_QUEUE_MAX);
    return;
  }
  g_purchases.push_back(std::move(result));
}

void fail_purchase() {
  // A default Host_Purchase has m_Result -1, so queue_purchase leaves the receipt buffers alone.
  queue_purchase(Host_Purchase{});
  g_Info.m_iap_Result.store(-1, std::memory_order_release);
  g_Info.m_Purchase_Pending.store(0, std::memory_order_release);
}

}  // namespace

bool g_Host_Push_Token(std::string_view token) {
  if (token.size() >= static_cast<std::size_t>(PUSH_TOKEN_SIZE)) {
    g_Log("PushToken: token of %zu bytes refused (limit %d)", token.size(), PUSH_TOKEN_SIZE - 1);
    return false;
  }
  // Set_Token gets a C string, so a NUL inside would silently cut the token there.
  if (has_nul(token)) {
    g_Log("PushToken: token with a NUL byte refused");
    return false;
  }
  const std::string copy(token);  // Set_Token wants a terminated string
  return g_PUSH_INFO.Set_Token(copy.c_str());
}

bool g_Host_Ad_Received(int ad_flag_index, int value) {
  if (ad_flag_index < 0 || ad_flag_index >= AD_FLAG_COUNT) {
    g_Log("Host ad flag %d out of range; ignored", ad_flag_index);
    return false;
  }
  // Any non-zero value is stored as 1, so -5 and 7 both read as 1.
  g_Info.m_Ad_Flag[ad_flag_index].store(value != 0 ? 1 : 0, std::memory_order_release);
  return true;
}

bool g_Host_Social_Login_Result(int login_type) {
  if (login_type != LOGIN_TYPE_GOOGLE && login_type != LOGIN_TYPE_FACEBOOK) {
    g_Log("Host login result of type %d ignored", login_type);
    return false;
  }
  // The title polls the step; the type must already be there when it sees 3.
  g_ACCOUNT_INFO.m_Login_Type.store(login_type, std::memory_order_release);
  g_ACCOUNT_INFO.m_Login_Step.store(3, std::memory_order_release);
  return true;
}

bool g_Host_Purchase_Done(int pack_index, std::string_view receipt, std::string_view signature) {
  if (pack_index < 0 || pack_index >= SHOP_PACK_COUNT) {
    g_Log("cppProcessForItem: pack %d out of range; purchase treated as failed", pack_index);
    fail_purchase();
    return false;
  }
  // Equal to the limit is already too long, as the terminating NUL needs a byte: 511 passes, 512
  // fails.
  if (receipt.size() >= HOST_RECEIPT_SIZE || signature.size() >= HOST_RECEIPT_SIZE) {
    // A cut receipt could never be verified by the server: fail it openly.
    g_Log(
        "cppProcessForItem%d: receipt of %zu bytes or signature of %zu bytes refused (limit %d); "
        "purchase treated as failed",
        pack_index + 1, receipt.size(), signature.size(), HOST_RECEIPT_SIZE - 1);
    fail_purchase();
    return false;
  }
  // The buffers are read as zero-terminated text, so whatever follows a NUL would be lost.
  if (has_nul(receipt) || has_nul(signature)) {
    g_Log("cppProcessForItem%d: receipt or signature with a NUL byte refused; purchase treated as failed",
          pack_index + 1);
    fail_purchase();
    return false;
  }
  // Queue first, flags after: a reader that sees pending 0 through an acquire load also finds the
  // result stored before it. Swapping the steps could show a finished purchase with nothing to
  // take.
  queue_purchase(Host_Purchase{pack_index, std::string(receipt), std::string(signature)});
  g_Info.m_iap_Result.store(pack_index, std::memory_order_release);
  g_Info.m_Purchase_Pending.store(0, std::memory_order_release);
  return true;
}

// Leaves out untouched when nothing waits; otherwise the result is moved out, so it is handed over
// once.
bool g_Host_Take_Purchase(Host_Purchase& out) {
  std::lock_guard lock(g_purchase_mutex);
  if (g_purchases.empty()) return false;
  out = std::move(g_purchases.front());
  g_purchases.pop_front();
  return true;
}

void g_Host_Store_Ready() { g_Info.m_Store_Ready.store(1, std::memory_order_release); }

void g_Host_Purchase_Cancelled() { fail_purchase(); }

void g_Host_Profile_Refresh() {
  g_Log("quizprofileRefresh");
  g_Log("g_PLAYER_INFO.s_My_Profile : %d", g_PLAYER_INFO.s_My_Profile.load());
  g_PLAYER_INFO.s_My_Profile.store(1, std::memory_order_release);
  g_Log("g_PLAYER_INFO.s_My_Profile : %d", g_PLAYER_INFO.s_My_Profile.load());
}

void g_Host_Link_Failed(std::string_view url) {
  std::lock_guard lock(g_link_failure_mutex);
  g_link_failure.assign(url);
  g_has_link_failure = true;
}

bool g_Host_Take_Link_Failure(std::string& url) {
  std::lock_guard lock(g_link_failure_mutex);
  if (!g_has_link_failure) return false;
  url = std::move(g_link_failure);
  // A moved-from string has an unspecified value, so it is emptied explicitly.
  g_link_failure.clear();
  g_has_link_failure = false;
  return true;
}

void g_Host_Entries_Restore_Initial() {
  {
    // The inner block releases this lock before the purchase lock is taken, so the two are never
    // held together and need no fixed order. The atomic fields in g_Info are not reset here.
    std::lock_guard lock(g_link_failure_mutex);
    g_link_failure.clear();
    g_has_link_failure = false;
  }
  std::lock_guard lock(g_purchase_mutex);
  g_purchases.clear();
  sodium_memzero(g_RECEIPT, sizeof g_RECEIPT);
  sodium_memzero(g_SIGNATURE, sizeof g_SIGNATURE);
}
