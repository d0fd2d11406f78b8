#include "app/Interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace tumble {

namespace {

std::atomic<int> interrupted{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written from a signal handler");

// Only async-signal-safe calls here: atomics, alarm and _exit.
void OnInterrupt(int signal) {
  int none = 0;
  if (!interrupted.compare_exchange_strong(none, signal)) _exit(128 + interrupted.load());
  alarm(kGraceSeconds);
}

// The run did not notice in time: it is stuck somewhere that retries after an interruption.
void OnGraceOver(int) { _exit(128 + interrupted.load()); }

bool Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking open() or read() returns EINTR
  return sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

bool InstallInterruptHandlers() {
  const bool grace = Install(SIGALRM, OnGraceOver);
  const bool interrupt = Install(SIGINT, OnInterrupt);
  return Install(SIGTERM, OnInterrupt) && interrupt && grace;
}

int InterruptSignal() { return interrupted.load(); }

}  // namespace tumble
