// The process-wide side of a run on the host: the signal handlers, and the one routine that puts
// the terminal back (RestoreTerminal) on every way out: the end of the run, the signals that end
// it, a crash (std::terminate, fatal signals), exit(). Signal handlers can reach nothing but
// process-wide state, so what they need is held in one place; it belongs to the backend that is
// attached (at most one at a time), through its HostSignals.
//
// The ending signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT), SIGWINCH and the job-control signals are
// handed to the input (platform/host_input.h) as their numbers, written to its wake-up pipe.
#pragma once

#include <signal.h>

#include <cstdint>
#include <string_view>

namespace vrn::platform {

// From now on the signals are written to wake_fd (-1: none; they are kept for
// TakePendingSignals then: a run without an input thread makes the pipe only for its first wait
// that blocks).
void SendSignalsTo(int wake_fd);
// The signals that came while there was nowhere to send them, a bit for each number; they are
// not kept any more afterwards.
std::uint32_t TakePendingSignals();

// Puts the terminal back as it was before the run: its tab stops when the renderer set them,
// the normal screen, its modes. Async-signal-safe; a second call does nothing.
void RestoreTerminal();
// The terminal's width, for the tab stops RestoreTerminal puts back.
void SetTerminalColumns(int cols);
// The renderer set the terminal's tab stops.
void NoteTabStopsSet();

// Writes all of data to fd, giving up at an error (async-signal-safe); false when it could not
// be written whole.
bool WriteAllRaw(int fd, std::string_view data);

// One backend's hold on the process's signals and on the terminal's modes, for its run.
class HostSignals {
 public:
  HostSignals() = default;
  HostSignals(const HostSignals&) = delete;
  HostSignals& operator=(const HostSignals&) = delete;

  // Claims the process's signals for the run; std::logic_error when another backend holds them.
  void Claim();
  // The handlers of the run: for the ending signals, for SIGWINCH when screen, and, with a
  // terminal tty_fd (-1: none) whose modes can be read, for the job-control signals and the
  // ways a crash ends the run; the terminal is put in raw mode then (no echo, no line editing;
  // the keys that send signals still do), showing the alternate screen when screen.
  void Install(int tty_fd, bool screen);
  // Ctrl-Z (SIGTSTP), after RestoreTerminal: stops the process as the terminal's Ctrl-Z would.
  // Returns once it has been continued, or the stop was discarded (a process group without a
  // job-control shell above it cannot be stopped); Resumed must follow.
  void Stop();
  // The process goes on after a stop: the stop's handler and raw modes back (the shell may have
  // changed the terminal's modes meanwhile).
  void Resumed();
  // The handlers of the ending signals, SIGWINCH and job control back as they were; no signal is
  // sent or kept any more.
  void RestoreHandlers();
  // After the last output of the run: the crash handlers back, and the claim given up.
  void Release();

 private:
  void EnterModes();

  static constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  static constexpr std::size_t kEnding = sizeof(kEndingSignals) / sizeof(int);

  int tty_fd_ = -1;
  bool screen_ = false;
  bool job_control_ = false;  // the terminal's modes were read, and Ctrl-Z stops the run
  struct sigaction old_ending_[kEnding] = {};
  struct sigaction old_winch_ {
  }, old_tstp_{}, old_cont_{};
};

}  // namespace vrn::platform
