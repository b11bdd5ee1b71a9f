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

// What a signal that ends the run (SIGTERM, SIGHUP) does. It halts the program at its next
// console read or delay, or, for a program whose work only its normal end saves, it winds the
// run down: the input ends there and then (keys typed before it are dropped, later ones are not
// taken), so that every wait gets the keys of the input's end and the program backs out of what
// it was asking and ends the way it normally does. The program then ends with the signal's exit
// code (WindingDown).
enum class Termination { kHalts, kWindsDown };

class Keyboard {
 public:
  // How many keys the end of input supplies (Esc and Enter by turns, which ends every prompt and
  // wait) before the run is ended as by Ctrl-Break (or, winding down, by the termination).
  static constexpr int kEndOfInputKeys = 256;

  void Push(std::span<const std::uint8_t> bytes);
  void Push(std::uint8_t byte);
  // Ctrl-Break (Ctrl-C, SIGINT): the next console read ends the program with exit code 255.
  void PushBreak();
  // A signal that ends the run at once (SIGQUIT): the next console read or delay ends the
  // program with this exit code.
  void PushHalt(int exit_code);
  // A signal that ends the run (SIGTERM, SIGHUP), with this exit code: as SetTermination says.
  void PushTerminate(int exit_code);
  void SetTermination(Termination termination);
  // The exit code of the termination that winds the run down, once one has come.
  std::optional<int> WindingDown() const;
  // The input has ended (a pipe or file at its end). Every later blocking wait for a key that
  // finds the buffer empty is given one key (see kEndOfInputKeys).
  void SetInputEnded();
  // True once no more keys come from the input: it has ended, or the run winds down.
  bool InputEnded() const;

  // The key the end of the input gives from now on, instead of Esc and Enter by turns (nothing:
  // by turns again). A question that knows what a script that stopped short means sets it while
  // it asks. Gives the key it replaces.
  std::optional<std::uint8_t> SetEndOfInputAnswer(std::optional<std::uint8_t> key);
  // Whether the key that Pop gave last came from the end of the input.
  bool LastKeyEndedInput() const;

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
  Termination termination_ = Termination::kHalts;
  std::optional<int> winding_down_;
  bool input_ended_ = false;
  bool type_ahead_kept_ = false;
  int end_keys_given_ = 0;
  std::optional<std::uint8_t> end_answer_;
  bool end_key_waiting_ = false;  // the key in the buffer came from the end of the input
  bool last_key_ended_input_ = false;
  bool wake_ = false;
};

// The end of the input answers with a key while this lives (Keyboard::SetEndOfInputAnswer).
class EndOfInputAnswer {
 public:
  EndOfInputAnswer(Keyboard& keyboard, std::uint8_t key)
      : keyboard_(keyboard), replaced_(keyboard.SetEndOfInputAnswer(key)) {}
  ~EndOfInputAnswer() { keyboard_.SetEndOfInputAnswer(replaced_); }
  EndOfInputAnswer(const EndOfInputAnswer&) = delete;
  EndOfInputAnswer& operator=(const EndOfInputAnswer&) = delete;

 private:
  Keyboard& keyboard_;
  std::optional<std::uint8_t> replaced_;
};

}  // namespace vrn::platform
