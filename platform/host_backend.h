// What the two backends that run the emulated PC on the host share (platform/terminal.h): the
// machine they serve, the process's signals and the terminal's modes (platform/terminal_signals.h),
// the input and the timer (platform/host_input.h), and the output (platform/output_queue.h).
// The screen backend (screen_backend.cpp) and the line backend (line_backend.cpp) add what they
// show and how.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/backend.h"
#include "platform/host_input.h"
#include "platform/output_queue.h"
#include "platform/render.h"
#include "platform/terminal_signals.h"

namespace vrn::platform {

class HostBackend : public Backend, protected HostInput::Events {
 public:
  // A backend detaches in its own destructor, while what Detach asks of it is still there.
  ~HostBackend() override = default;

  void Attach(Machine& machine) final;
  void Detach() final;
  void WaitForInput(std::optional<int> timeout_ms) final { input_.WaitForInput(timeout_ms); }
  void Sleep(int ms) final { input_.Sleep(ms); }
  std::int64_t Millis() final;
  LocalDateTime Now() final;
  void ToneOn(int) final { Bell(); }
  void ToneOff() final {}
  void Present() final;
  void TickHandlerSet(bool present) final;

 protected:
  // Keys from in_fd, output to out_fd; both are closed at the end when own_fds.
  HostBackend(int in_fd, int out_fd, bool own_fds, bool colour, HostInput::InputEnd input_end)
      : in_fd_(in_fd),
        out_fd_(out_fd),
        own_fds_(own_fds),
        colour_(colour),
        input_(in_fd, input_end, *this),
        output_(out_fd) {}

  // The terminal whose modes are changed for the run, if any (-1: none); asked once, when the
  // backend is attached. The input thread runs when there is one.
  virtual int TerminalFd() const = 0;
  // Attached, before the input thread starts.
  virtual void Attached() {}
  // What is written after the run of the rows the program left on its screen (down to the last
  // one in use), with the output's lock held.
  virtual std::string LeftOnScreen(std::span<const std::uint8_t> rows, Adapter adapter) = 0;

  void Flush() override { output_.WriteQueued(); }

  int InputFd() const { return in_fd_; }
  bool IsAttached() const { return attached_; }
  bool IsDetached() const { return detached_; }
  Machine& machine() { return *machine_; }
  Adapter CurrentAdapter() const;
  HostSignals& signals() { return signals_; }
  HostInput& input() { return input_; }
  OutputQueue& output() { return output_; }

 private:
  using Clock = std::chrono::steady_clock;

  const int in_fd_;
  const int out_fd_;
  const bool own_fds_;
  const bool colour_;

  Machine* machine_ = nullptr;
  bool attached_ = false;
  // Read by the input thread while it renders, set by Detach on the program's thread.
  std::atomic<bool> detached_ = false;
  Clock::time_point start_ = Clock::now();

  HostSignals signals_;
  HostInput input_;
  OutputQueue output_;
};

}  // namespace vrn::platform
