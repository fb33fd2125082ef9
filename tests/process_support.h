// Helpers for tests that need processes of their own or that put odd things
// where the game expects a file: work run in a forked child, and a watchdog
// that frees an open blocked on a FIFO, so that a reader or writer that
// blocks fails its test instead of hanging the suite.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// How a child process ended and what it wrote to its standard error.
struct ChildEnd {
  int waitStatus = 0;
  std::string stderrText;
};

inline constexpr int kChildThrew = 99;  // child exit status: its work ended in an exception

// Runs work in a forked child whose standard error comes back through a pipe.
// The child ends with _exit(0) after the work unless the work ends it first.
inline ChildEnd RunInChild(const std::function<void()>& work) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {-1, "pipe failed"};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::dup2(pipeFds[1], STDERR_FILENO);
    int status = 0;
    try {
      work();
    } catch (...) {
      std::fprintf(stderr, "the child's work threw\n");
      status = kChildThrew;
    }
    std::fflush(nullptr);
    ::_exit(status);  // never back into the test runner
  }
  ::close(pipeFds[1]);
  ChildEnd end;
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) end.stderrText.append(buffer, got);
  ::close(pipeFds[0]);
  ::waitpid(pid, &end.waitStatus, 0);
  return end;
}

// Runs work while a watchdog stands by the FIFO at fifo. Should work still run
// after two seconds, it is taken to be blocked in an open of the FIFO: the
// watchdog opens the FIFO itself for a moment (both ends, which never blocks),
// and so lets that open return. True when the watchdog had to. SIGPIPE is
// ignored meanwhile, so that a write into the freed FIFO fails instead of
// ending the test runner. Work that never opens the FIFO is never disturbed.
inline bool BlockedOnFifo(const std::filesystem::path& fifo, const std::function<void()>& work) {
  constexpr auto kPatience = std::chrono::seconds(2);
  constexpr auto kHold = std::chrono::milliseconds(50);
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::atomic<bool> blocked{false};
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    while (!finished.wait_for(lock, kPatience, [&] { return done; })) {
      const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      blocked = true;
      lock.unlock();
      std::this_thread::sleep_for(kHold);
      ::close(fd);
      lock.lock();
    }
  });
  void (*oldPipeHandler)(int) = ::signal(SIGPIPE, SIG_IGN);
  std::exception_ptr thrown;
  try {
    work();
  } catch (...) {
    thrown = std::current_exception();
  }
  ::signal(SIGPIPE, oldPipeHandler);
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  finished.notify_one();
  watchdog.join();
  if (thrown) std::rethrow_exception(thrown);
  return blocked;
}
