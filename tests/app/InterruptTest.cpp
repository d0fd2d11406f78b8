#include "app/Interrupt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tumble {
namespace {

namespace fs = std::filesystem;

// The state letter of process `pid` (R running, S sleeping...), or '?'.
char SleepingState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

enum class Blocked { OpeningAPipe, InALoopThatRetries };

struct InterruptCase {
  Blocked blocked;
  int signal;
  int signalsSent;  // a second one (the other signal, as the same one pending would merge with the first)
                    // ends the run at once, without the grace time
};

// A run blocked where no frame loop looks at the flag ends on a signal with 128 + its number: an
// interrupted open() returns, and one that is retried regardless is ended by the grace timer.
TEST(InterruptTest, SignalEndsARunBlockedInASystemCall) {
  const fs::path pipe = fs::temp_directory_path() / ("tumble-interrupt-" + std::to_string(getpid()));
  fs::remove(pipe);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const InterruptCase cases[] = {{Blocked::OpeningAPipe, SIGTERM, 1},
                                 {Blocked::OpeningAPipe, SIGINT, 1},
                                 {Blocked::InALoopThatRetries, SIGTERM, 1},
                                 {Blocked::InALoopThatRetries, SIGINT, 2}};
  for (const auto& [blocked, signal, signalsSent] : cases) {
    {
      SCOPED_TRACE(testing::Message() << "signal " << signal << " x" << signalsSent << ", case "
                                      << static_cast<int>(blocked));
      int ready[2];
      ASSERT_EQ(::pipe(ready), 0);
      const pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        // Only plain calls and _exit from here: no test macros in the child.
        close(ready[0]);
        if (!InstallInterruptHandlers()) _exit(2);
        if (write(ready[1], "r", 1) != 1) _exit(3);
        int fd = -1;
        do {
          fd = open(pipe.c_str(), O_RDONLY);  // no writer ever comes
        } while (fd < 0 && errno == EINTR && blocked == Blocked::InALoopThatRetries);
        if (fd >= 0) _exit(4);
        _exit(InterruptSignal() != 0 ? 128 + InterruptSignal() : 5);
      }
      close(ready[1]);
      char byte = 0;
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
      close(ready[0]);
      // Signalled once it sleeps (in open(), its only wait), so that the interrupted call is what ends it.
      while (SleepingState(child) != 'S') std::this_thread::yield();
      ASSERT_EQ(kill(child, signal), 0);
      if (signalsSent == 2) {
        ASSERT_EQ(kill(child, signal == SIGINT ? SIGTERM : SIGINT), 0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      if (signalsSent == 1) {
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
      } else {
        // Both pending at once: the kernel picks which one the handler sees first.
        EXPECT_TRUE(WEXITSTATUS(status) == 128 + SIGINT || WEXITSTATUS(status) == 128 + SIGTERM) << status;
      }
    }
  }
  fs::remove(pipe);
}

}  // namespace
}  // namespace tumble
