// The keyboard buffer: DOS key bytes waiting to be read, filled by the backend (from the terminal
// on its input thread, or from a test's key script) and emptied by the console's ReadKey.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>

namespace vrn::platform {

class Keyboard {
 public:
  // How many keys the end of input supplies (Esc and Enter by turns, which ends every prompt and
  // wait) before the run is ended as by Ctrl-Break.
  static constexpr int kEndOfInputKeys = 256;

  void Push(std::span<const std::uint8_t> bytes);
  void Push(std::uint8_t byte);
  // Ctrl-Break (Ctrl-C, SIGINT): the next console read ends the program with exit code 255.
  void PushBreak();
  // A signal that ends the run (SIGTERM, SIGHUP): the next console read or delay ends the
  // program with this exit code.
  void PushTerminate(int exit_code);
  // The input has ended (a pipe or file at its end). Every later blocking wait for a key that
  // finds the buffer empty is given one key (see kEndOfInputKeys).
  void SetInputEnded();
  bool InputEnded() const;
  // How many keys the end of input has supplied so far: a wait that made it grow got no key
  // from the input.
  int EndOfInputKeysGiven() const {
    std::lock_guard lock(mu_);
    return end_keys_given_;
  }

  // Keys that come from a script (a pipe or a file) are its answers, in order: a program that
  // would throw typed-ahead keys away before a question keeps them.
  void SetTypeAheadKept(bool kept);
  bool TypeAheadKept() const;

  bool HasKey() const;
  std::optional<std::uint8_t> Pop();
  void Clear();

  // The exit code of a pending break or termination, if any.
  std::optional<int> PendingHalt() const;
  // The same, taken: once the halt is on its way the exit procedures may use the console.
  std::optional<int> TakeHalt();

  // Blocks until a key, a halt or a wake-up arrives, or until the timeout passes. With the input
  // ended and the buffer empty it supplies the next end-of-input key at once.
  // Returns true when a key is waiting.
  bool WaitForKey(std::optional<int> timeout_ms);
  // Makes a waiting WaitForKey return (used by backends after they pushed something).
  void Wake();

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::uint8_t> bytes_;
  std::optional<int> halt_;
  bool input_ended_ = false;
  bool type_ahead_kept_ = false;
  int end_keys_given_ = 0;
  bool wake_ = false;
};

}  // namespace vrn::platform
