// What a backend on the host writes to its output (a terminal, a pipe, a file), and the lock
// that the program's thread and the input thread hold while they draw or write there.
//
// Plain lines wait in a queue until the program waits (for a key or a delay), writes anything
// else, or ends, so that a run that prints many lines writes them in a few calls: nothing reads
// them sooner.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace vrn::platform {

class OutputQueue {
 public:
  explicit OutputQueue(int fd) : fd_(fd) {}
  OutputQueue(const OutputQueue&) = delete;
  OutputQueue& operator=(const OutputQueue&) = delete;

  int fd() const { return fd_; }
  // Held while drawing or writing, by either thread; the functions below but WriteQueued want
  // it held.
  std::mutex& Mutex() { return mu_; }

  // Writes what is queued, then bytes.
  void Write(std::string_view bytes);
  // Adds bytes to the queue, which is written once it holds enough.
  void Queue(std::string_view bytes);
  // The output has gone (a write failed): nothing is written any more.
  bool Failed() const { return failed_; }

  // Takes the lock and writes what is queued.
  void WriteQueued();

 private:
  void WriteNow(std::string_view bytes);

  static constexpr std::size_t kMaxQueuedBytes = 16384;

  const int fd_;
  std::mutex mu_;
  std::string queued_;
  bool failed_ = false;
};

}  // namespace vrn::platform
