// The keys of a terminal's input as its bytes come in: the bookkeeping around the key decoder
// (platform/keydecode.h) that the input thread needs between one read and the next.
//
// - The bytes of a sequence that has only partly arrived are kept for the next read.
// - While bytes are kept there is a deadline, the escape timeout after the read that first left
//   them waiting (a sequence trickling in is not waited for longer); when it has passed, the
//   caller says so and the kept bytes are resolved (a lone Esc is the Esc key).
// - An LF right after a CR counts as part of one Enter only when it arrived within the escape
//   timeout of the CR (a CR LF split between two reads); Ctrl-J typed after Enter is an Enter of
//   its own.
//
// The class never reads a clock: it is told when bytes arrived and when the deadline has passed.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/keydecode.h"

namespace vrn::platform {

// The escape timeout: an Esc with nothing after it for this long is the Esc key.
inline constexpr int kEscapeTimeoutMs = 30;

class KeyStream {
 public:
  using Clock = std::chrono::steady_clock;

  // Bytes read at `arrived`. Returns the keys that are complete now, in order.
  std::vector<KeyEvent> Feed(std::span<const std::uint8_t> bytes, Clock::time_point arrived);
  // When the kept bytes are to be resolved; none while no bytes are kept.
  std::optional<Clock::time_point> Deadline() const { return deadline_; }
  // The deadline has passed, or the input has ended: nothing more is coming for the kept bytes.
  // Returns the keys they hold; no bytes are kept afterwards.
  std::vector<KeyEvent> TimeoutPassed();
  // How many bytes are kept for a sequence that has not fully arrived.
  std::size_t Kept() const { return pending_.size(); }

 private:
  DecodeResult Decode(bool timeout_passed);

  std::vector<std::uint8_t> pending_;
  // The bytes used so far ended with a CR.
  bool after_cr_ = false;
  Clock::time_point last_arrival_{};
  std::optional<Clock::time_point> deadline_;
};

}  // namespace vrn::platform
