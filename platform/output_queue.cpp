/*
 * Sends queued and direct output through WriteNow in the order it was handed over, until a write
 * error other than EINTR or EAGAIN makes later output vanish silently.
 */
#include "platform/output_queue.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vrn::platform {

void OutputQueue::Write(std::string_view bytes) {
  if (!queued_.empty()) {
    const std::string queued = std::exchange(queued_, {});
    WriteNow(queued);
  }
  WriteNow(bytes);
}

void OutputQueue::Queue(std::string_view bytes) {
  queued_ += bytes;
  // The empty argument only flushes: WriteNow ignores it.
  if (queued_.size() >= kMaxQueuedBytes) Write({});
}

void OutputQueue::WriteQueued() {
  std::lock_guard lock(mu_);
  if (!queued_.empty()) Write({});
}

void OutputQueue::WriteNow(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // A full non-blocking descriptor is retried after at most 100 ms, whatever poll returns.
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      failed_ = true;  // the terminal or pipe has gone
      return;
    }
    // write may take only part, so the loop goes on with the rest.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace vrn::platform
