// How many lines of one kind the log takes per period, and the count of the
// dropped ones handed to the next line written.
#include "base/Log_Limiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
  const char* kind;  // the key
  double at;         // seconds
  bool admitted;
  long dropped;  // told with an admitted line
};

TEST(LogLimiter, EachKindGetsItsLinesPerPeriodAndHearsWhatWasDropped) {
  static const char a[] = "a", b[] = "b";
  Log_Limiter limiter(2, 1.0);
  const Step steps[] = {
      {a, 0.0, true, 0},   {a, 0.1, true, 0},  {a, 0.2, false, 0},
      {a, 0.3, false, 0},  {b, 0.3, true, 0},  // another kind has its own budget
      {a, 0.99, false, 0}, {a, 1.0, true, 3},  // a new period: the three dropped are told once
      {a, 1.1, true, 0},   {a, 1.2, false, 0}, {a, 5.0, true, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.kind) + " at " + std::to_string(s.at));
    long dropped = -1;
    EXPECT_EQ(limiter.Admit(s.kind, s.at, dropped), s.admitted);
    if (s.admitted) {
      EXPECT_EQ(dropped, s.dropped);
    }
  }
}

}  // namespace
