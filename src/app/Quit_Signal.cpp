/*
 * Records SIGINT or SIGTERM in one atomic number that the main loop polls, and keeps the previous
 * handlers so that restore() can put them back.
 */
#include "app/Quit_Signal.h"

#include <atomic>
#include <csignal>

namespace app {
namespace {

std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");

struct sigaction g_old_int;
struct sigaction g_old_term;
bool g_installed = false;

extern "C" void on_quit_signal(int sig) { g_signal.store(sig); }

}  // namespace

void Quit_Signal::install() {
  struct sigaction sa {};
  sa.sa_handler = on_quit_signal;
  sigemptyset(&sa.sa_mask);
  // SA_RESTART lets interrupted system calls that can be restarted carry on instead of failing
  // with EINTR.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, &g_old_int);
  sigaction(SIGTERM, &sa, &g_old_term);
  g_installed = true;
}

void Quit_Signal::restore() {
  // Without a saved pair, restoring would install zeroed actions.
  if (!g_installed) return;
  sigaction(SIGINT, &g_old_int, nullptr);
  sigaction(SIGTERM, &g_old_term, nullptr);
  g_installed = false;
}

bool Quit_Signal::requested() { return g_signal.load() != 0; }
int Quit_Signal::signal_number() { return g_signal.load(); }
void Quit_Signal::reset() { g_signal.store(0); }

}  // namespace app
