// Log_Limiter: how many lines of one kind the log takes per period.
//
// Lines an outsider can cause at will (one per connection, per message, per
// failed accept) would otherwise let a flood of connections fill the disk.
// Each kind (its key: the call site's format string) gets `lines` per
// `period_seconds`; further lines of that kind in the same period are
// dropped and counted, and the count is handed to the kind's next line.
//
//   Log_Limiter limiter(50, 1.0);
//   long dropped = 0;
//   if (limiter.Admit(fmt, now, dropped)) write(line, dropped);   // dropped: left out before it
//
// Not thread-safe; g_Log_Limited holds the log's lock around it.
#pragma once

#include <unordered_map>

class Log_Limiter {
 public:
  Log_Limiter(int lines, double period_seconds) : m_Lines(lines), m_Period(period_seconds) {}

  // True when a line of `key` may be written at `now` (seconds, any steady
  // clock); then `dropped` is the number of its lines dropped since the
  // last one written. False: the line is counted as dropped.
  bool Admit(const void* key, double now, long& dropped);

 private:
  struct Kind {
    double period_start = 0;
    int written = 0;
    long dropped = 0;
  };
  int m_Lines;
  double m_Period;
  std::unordered_map<const void*, Kind> m_Kinds;
};
