/*
 * Lifts the soft open-file limit to the hard one and falls back to the old value when the system
 * refuses.
 */
#include "Descriptor_Limit.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

#include "base/Game_Log.h"

long g_Raise_Descriptor_Limit() {
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return -1;
  // Nothing to raise, so a repeated call returns here without logging.
  if (lim.rlim_cur == lim.rlim_max) return static_cast<long>(lim.rlim_cur);
  // Kept because lim is overwritten before the outcome is known.
  const rlim_t before = lim.rlim_cur;
  lim.rlim_cur = lim.rlim_max;
  if (::setrlimit(RLIMIT_NOFILE, &lim) != 0) {
    g_Log("server: cannot raise the open-file limit from %lu: %s", static_cast<unsigned long>(before),
          std::strerror(errno));
    return static_cast<long>(before);
  }
  g_Log("server: open-file limit raised from %lu to %lu", static_cast<unsigned long>(before),
        static_cast<unsigned long>(lim.rlim_cur));
  return static_cast<long>(lim.rlim_cur);
}
