/*
 * Joins each read to the bytes left over from the one before, decodes what is complete and keeps
 * the rest, with a deadline that the caller watches and answers with TimeoutPassed.
 */
#include "platform/keystream.h"

#include <utility>

namespace vrn::platform {

std::vector<KeyEvent> KeyStream::Feed(std::span<const std::uint8_t> bytes,
                                      Clock::time_point arrived) {
  const auto timeout = std::chrono::milliseconds(kEscapeTimeoutMs);
  // Without an earlier read after_cr_ is false, so the first arrival needs no special case.
  if (arrived - last_arrival_ > timeout) after_cr_ = false;
  last_arrival_ = arrived;
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  DecodeResult r = Decode(false);
  if (!r.needs_more) {
    deadline_.reset();
  } else if (!deadline_) {
    // Set only when none is running: if reads at 0 and 20 ms both leave bytes waiting, it stays at
    // 30 ms.
    deadline_ = arrived + timeout;
  }
  return std::move(r.events);
}

std::vector<KeyEvent> KeyStream::TimeoutPassed() {
  deadline_.reset();
  return Decode(true).events;
}

DecodeResult KeyStream::Decode(bool timeout_passed) {
  DecodeResult r = DecodeKeys(pending_, timeout_passed, after_cr_);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(r.consumed));
  after_cr_ = r.ends_after_cr;
  return r;
}

}  // namespace vrn::platform
