// Host_Entries: what the host's calls back do to the shared records.
//
// The Android host calls the JNI entries from its own threads, and the
// desktop host posts the same results to the main thread; both end here.
// Every effect is a write of single atomic fields that the screens poll on
// their next tick, never a call into a screen:
//
//   g_Host_Social_Login_Result(LOGIN_TYPE_GOOGLE);   // the title sees step 3
//   g_Host_Purchase_Done(2, receipt, signature);    // the shop sees pack 2
//
// Purchase results are published in this order: the result is queued (and
// receipt and signature copied into g_RECEIPT / g_SIGNATURE), then
// m_iap_Result, then m_Purchase_Pending = 0 (release). The shop takes each
// result from the queue (g_Host_Take_Purchase), so two purchases finishing
// back to back are both read whole, in the order the store delivered them,
// however late the shop looks.
// Bad values from the host (indexes out of range, strings too long) are
// refused with a log line; secrets (token, receipt, signature) are never
// logged.
#pragma once

#include <string>
#include <string_view>

// g_RECEIPT / g_SIGNATURE: the host store's last receipt and signature,
// zero-terminated, forwarded by the shop to the game server as they are.
inline constexpr int HOST_RECEIPT_SIZE = 512;
extern char g_RECEIPT[HOST_RECEIPT_SIZE];
extern char g_SIGNATURE[HOST_RECEIPT_SIZE];

// A token of fewer than 8092 bytes goes into g_PUSH_INFO (state 1). Longer
// ones, tokens holding a NUL byte, and tokens arriving while an earlier one
// still waits to be reported are refused (false).
bool g_Host_Push_Token(std::string_view token);

// The ad flag `ad_flag_index` (Ad_Flag_Index of Info.h) becomes 1 for a
// non-zero value, else 0. False for an index outside the table.
bool g_Host_Ad_Received(int ad_flag_index, int value);

// A finished Google (1) or Facebook (2) login: m_Login_Type, then
// m_Login_Step = 3. Any other type is refused (false).
bool g_Host_Social_Login_Result(int login_type);

// The store sold pack `pack_index` (0 to 5): stores receipt and signature,
// m_iap_Result = pack index, purchase pending 0. A pack index outside 0..5,
// or a receipt or signature of 512 bytes or more (or holding a NUL) is not
// cut to fit: the purchase is treated as failed (pending 0, m_iap_Result -1)
// and false is returned.
bool g_Host_Purchase_Done(int pack_index, std::string_view receipt, std::string_view signature);

// One result of the host store, as it was delivered.
struct Host_Purchase {
  int m_Result = -1;  // -1 failed or cancelled; 0 to 5 the pack sold
  std::string m_Receipt;
  std::string m_Signature;
};
// Results kept for the shop at most; a store delivering more unread ones
// has the newest refused with a log line (the store delivers an unfinished
// purchase again later).
inline constexpr int HOST_PURCHASE_QUEUE_MAX = 16;

// Takes the oldest store result the shop has not taken yet; false when none
// waits. Thread-safe.
bool g_Host_Take_Purchase(Host_Purchase& out);

// The store's item list is loaded: store ready 1.
void g_Host_Store_Ready();

// The purchase failed or was cancelled: m_iap_Result -1, pending 0.
void g_Host_Purchase_Cancelled();

// The player's own profile changed on the host's side: s_My_Profile 1.
void g_Host_Profile_Refresh();

// A link the host could not open (no browser): kept until a screen takes it
// to tell the player. A later failure replaces an untaken one. Thread-safe.
void g_Host_Link_Failed(std::string_view url);
// The address of the last link that could not be opened, once; false when
// there is none.
bool g_Host_Take_Link_Failure(std::string& url);

// Test helper: empties g_RECEIPT, g_SIGNATURE and the result queue and
// forgets a failed link.
void g_Host_Entries_Restore_Initial();
