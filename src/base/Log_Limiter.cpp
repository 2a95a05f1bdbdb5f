/*
 * Counts lines per key in windows that open when a line arrives; the dropped count outlives a
 * window until a line is admitted.
 */
#include "base/Log_Limiter.h"

bool Log_Limiter::Admit(const void* key, double now, long& dropped) {
  auto [it, fresh] = m_Kinds.try_emplace(key);
  Kind& k = it->second;
  if (fresh || now - k.period_start >= m_Period) {
    k.period_start = now;
    k.written = 0;
  }
  if (k.written >= m_Lines) {
    ++k.dropped;
    return false;
  }
  ++k.written;
  dropped = k.dropped;
  k.dropped = 0;
  return true;
}
