// Feeds arbitrary bytes to the channel list parser: whatever the bytes, the
// rows stay within the table and every filled channel is a record the popup
// and the connection can use as it stands.
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/Game_Log.h"
#include "data/Channel_List.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    g_Set_Log_Sink([](std::string_view) {});
    return true;
  }();
  (void)quiet;

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto list = std::make_unique<Channel_List>();
  const bool parsed = g_Parse_Channel_List(bytes, *list);
  if (list->m_Count < 0 || list->m_Count > SERVER_CHANNEL_MAX) std::abort();
  if (!parsed && list->m_Count != 0) std::abort();
  for (int n = 0; n < SERVER_CHANNEL_MAX; ++n) {
    if (!list->m_Filled[n]) continue;
    const SERVER_CHANNEL_INFO& c = list->m_Channel[n];
    if (c.m_Channel != n) std::abort();
    if (strnlen(c.m_Name, sizeof c.m_Name) >= sizeof c.m_Name) std::abort();
    if (strnlen(c.m_Address, sizeof c.m_Address) >= sizeof c.m_Address) std::abort();
    in_addr addr{};
    if (inet_pton(AF_INET, c.m_Address, &addr) != 1) std::abort();
    if (c.m_Port < 1 || c.m_Port > 65535 || c.m_Open > 1) std::abort();
  }
  return 0;
}
