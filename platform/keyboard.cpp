/*
 * Passes key bytes and exit codes between threads: the pushing side changes the state under mu_
 * and signals cv_, and the reader calls WaitForKey, then Pop or TakeHalt. Once the input has ended
 * or a termination winds the program down, WaitForKey makes up keys itself when the buffer is
 * empty. Bytes pushed before SetInputEnded are still read first, but a winding down discards them.
 */
#include "platform/keyboard.h"

#include <chrono>
#include <utility>

#include "platform/keys.h"

namespace vrn::platform {

void Keyboard::Push(std::span<const std::uint8_t> bytes) {
  {
    // The inner block releases mu_ before notify_all, so that a woken reader can take it at once.
    // One lock covers the whole span, which keeps the bytes of a key sequence together.
    std::lock_guard lock(mu_);
    if (winding_down_) return;  // the input has ended for good
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  cv_.notify_all();
}

void Keyboard::Push(std::uint8_t byte) {
  Push(std::span<const std::uint8_t>(&byte, 1));
}

void Keyboard::PushBreak() {
  PushHalt(255);
}

void Keyboard::PushHalt(int exit_code) {
  {
    std::lock_guard lock(mu_);
    // The first halt stays until TakeHalt: a break (255) does not replace a pending exit code.
    if (!halt_) halt_ = exit_code;
  }
  cv_.notify_all();
}

void Keyboard::PushTerminate(int exit_code) {
  {
    std::lock_guard lock(mu_);
    if (halt_ || winding_down_) return;
    if (termination_ == Termination::kHalts) {
      halt_ = exit_code;
    } else {
      winding_down_ = exit_code;
      bytes_.clear();
      end_key_waiting_ = false;
      end_keys_given_ = 0;  // the keys of the input's end start again, with Esc
    }
  }
  cv_.notify_all();
}

void Keyboard::SetTermination(Termination termination) {
  std::lock_guard lock(mu_);
  termination_ = termination;
}

std::optional<int> Keyboard::WindingDown() const {
  std::lock_guard lock(mu_);
  return winding_down_;
}

void Keyboard::SetInputEnded() {
  {
    std::lock_guard lock(mu_);
    input_ended_ = true;
  }
  cv_.notify_all();
}

bool Keyboard::InputEnded() const {
  std::lock_guard lock(mu_);
  // winding_down_ is tested for holding a value, so an exit code of 0 counts as well.
  return input_ended_ || winding_down_;
}

std::optional<std::uint8_t> Keyboard::SetEndOfInputAnswer(std::optional<std::uint8_t> key) {
  std::lock_guard lock(mu_);
  // Hands back the former answer, so a caller can restore it after its question.
  return std::exchange(end_answer_, key);
}

bool Keyboard::LastKeyEndedInput() const {
  std::lock_guard lock(mu_);
  return last_key_ended_input_;
}

void Keyboard::SetTypeAheadKept(bool kept) {
  std::lock_guard lock(mu_);
  type_ahead_kept_ = kept;
}

bool Keyboard::TypeAheadKept() const {
  std::lock_guard lock(mu_);
  return type_ahead_kept_;
}

bool Keyboard::HasKey() const {
  std::lock_guard lock(mu_);
  return !bytes_.empty();
}

std::optional<std::uint8_t> Keyboard::Pop() {
  std::lock_guard lock(mu_);
  if (bytes_.empty()) return std::nullopt;
  std::uint8_t b = bytes_.front();
  bytes_.pop_front();
  // An end key is added only to an empty buffer, so it is at the front and the flag belongs to the
  // byte just taken.
  last_key_ended_input_ = std::exchange(end_key_waiting_, false);
  return b;
}

void Keyboard::Clear() {
  std::lock_guard lock(mu_);
  bytes_.clear();
  // The flag goes with its byte, or the next real key would pass for an end key. end_keys_given_
  // stays, so clearing the buffer does not put off the limit.
  end_key_waiting_ = false;
}

std::optional<int> Keyboard::PendingHalt() const {
  std::lock_guard lock(mu_);
  return halt_;
}

std::optional<int> Keyboard::TakeHalt() {
  std::lock_guard lock(mu_);
  std::optional<int> halt = halt_;
  halt_.reset();
  return halt;
}

bool Keyboard::WaitForKey(std::optional<int> timeout_ms) {
  std::unique_lock lock(mu_);
  const auto ended = [&] { return input_ended_ || winding_down_.has_value(); };
  // Tested before sleeping and after each wake-up, so an event that came before the wait is not
  // missed. wake_ holds such an early Wake.
  auto ready = [&] { return !bytes_.empty() || halt_.has_value() || wake_ || ended(); };
  if (timeout_ms) {
    cv_.wait_for(lock, std::chrono::milliseconds(*timeout_ms), ready);
  } else {
    cv_.wait(lock, ready);
  }
  wake_ = false;
  if (bytes_.empty() && !halt_ && ended()) {
    // The input has ended: Esc and Enter by turns end every prompt and wait of the programs
    // (unless the question asked names its own answer); a program that still waits after that
    // many keys is ended as by Ctrl-Break, or by the termination that winds it down.
    if (end_keys_given_ >= kEndOfInputKeys) {
      // Reached on the wait after the 256th key. It adds no byte, so the caller gets false and
      // must look for the halt.
      halt_ = winding_down_.value_or(255);
    } else {
      // Counts from 0: the first key is Esc, the second Enter, unless end_answer_ replaces them.
      bytes_.push_back(end_answer_.value_or(end_keys_given_ % 2 == 0 ? key::kEsc : key::kEnter));
      end_key_waiting_ = true;
      ++end_keys_given_;
    }
  }
  return !bytes_.empty();
}

void Keyboard::Wake() {
  {
    std::lock_guard lock(mu_);
    wake_ = true;
  }
  cv_.notify_all();
}

}  // namespace vrn::platform
