// The input side of a backend on the host, shared by the screen and the line backend: it reads
// the input bytes, decodes them into PC keys (platform/keystream.h) and puts them into the
// Machine's keyboard, runs the timer tick, and turns the ending signals (from
// platform/terminal_signals.h) into what the PC would see (platform/terminal.h); the other
// signals go to the backend.
//
// On a terminal all of that is the work of an input thread beside the program. With no terminal
// the run has no thread (it would cost more than the whole report): the program's waits read
// the input and the signals themselves, until a tick handler needs the timer.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/keystream.h"

namespace vrn::platform {

class Machine;

class HostInput {
 public:
  using Clock = std::chrono::steady_clock;

  // What the input asks of the backend it serves, from either thread.
  class Events {
   public:
    virtual ~Events() = default;
    // Shows what changed on the screen: the program waits, or the ticks wrote while it waits.
    virtual void Show() = 0;
    // Writes what waits to be written, before the program waits.
    virtual void Flush() = 0;
    // SIGWINCH, SIGTSTP or SIGCONT came.
    virtual void OnTerminalSignal(int sig) = 0;
  };

  // What the end of the input is: the terminal has gone (the run ends as on SIGHUP), or a script
  // has no more keys (the keyboard is told so, and the run cannot hang waiting for keys).
  enum class InputEnd { kTerminalGone, kKeysEnded };

  // Keys come from in_fd (-1: none).
  HostInput(int in_fd, InputEnd end, Events& events) : in_fd_(in_fd), end_(end), events_(events) {}
  HostInput(const HostInput&) = delete;
  HostInput& operator=(const HostInput&) = delete;

  // Puts the keys into this machine's keyboard from now on.
  void Attach(Machine& machine);
  // Starts the input thread, unless it runs already.
  void StartThread();
  bool Threaded() const { return threaded_; }
  // A new tick handler wants its first tick: the timer's phase is set so that the tick comes at
  // once, and the first screen shows what the handler writes.
  void Rephase() { rephase_ = true; }
  // Keys typed now are not acted on (the terminal is too small and shows a notice: they are
  // typed unseen).
  void IgnoreKeys(bool ignore) { keys_ignored_ = ignore; }

  // The backend's waits (platform/backend.h).
  void WaitForInput(std::optional<int> timeout_ms);
  void Sleep(int ms);
  // Without a thread: a look at the input and the signals that does not wait.
  void Poll() { Pump(0); }

  // Ends the input thread (the signals' handlers still write to the wake-up pipe).
  void Stop();
  // Closes the wake-up pipe, once the handlers are gone.
  void CloseWakePipe();

 private:
  // The wake-up pipe of the thread and of the waits that block, made when first needed.
  void OpenWakePipe();
  void HandlePendingSignals();
  void IoLoop();
  // One round of the input side: waits up to timeout_ms (-1: without end) for input or a signal
  // and hands on what came. False when the thread is told to stop.
  bool Pump(int timeout_ms);
  void ReadInput(short revents);
  void Deliver(const std::vector<KeyEvent>& events);
  // The key sequence that waits for its next byte, if any: milliseconds until it ends.
  std::optional<int> KeyDeadlineMs(Clock::time_point now) const;
  // Without a thread, the program's waits pump the input themselves.
  void WaitUnthreaded(std::optional<int> timeout_ms);
  void SleepUnthreaded(int ms);
  void HandleSignal(int sig);
  void NotifyHalt();
  // A wait of the program's thread begins while the input thread runs (the caller counts waiting_
  // down when it ends): what waits to be written is written, and the screen shown. The timer runs
  // late ticks that change nothing on the screen all at once (see Machine::TickHorizonNow), so
  // the wait tells it when the screen changed since it last looked, and when a new handler wants
  // its first tick.
  void StartWait();

  const int in_fd_;
  const InputEnd end_;
  Events& events_;
  Machine* machine_ = nullptr;

  std::thread io_thread_;
  bool threaded_ = false;
  KeyStream keys_;  // used by the thread while it runs, otherwise by the program's waits
  bool input_open_ = false;
  std::atomic<bool> stop_requested_{false};
  int wake_pipe_[2] = {-1, -1};
  std::atomic<bool> keys_ignored_{false};

  // The main thread is waiting (for a key or a delay): the input thread shows the tick's writes.
  std::atomic<int> waiting_{0};
  std::atomic<std::uint64_t> tick_seen_generation_{0};
  std::atomic<bool> rephase_{false};
  std::mutex sleep_mu_;
  std::condition_variable sleep_cv_;
};

}  // namespace vrn::platform
