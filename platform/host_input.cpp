#include "platform/host_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/terminal_signals.h"
#include "platform/video.h"

namespace vrn::platform {

namespace {

using Clock = HostInput::Clock;

// The whole milliseconds from now until t, rounded up (t lies ahead).
int MsUntil(Clock::time_point t, Clock::time_point now) {
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(t - now).count());
}

// Bytes the input thread finds in its wake-up pipe besides signal numbers: stop, and look again
// at the tick (the program changed the screen, or wants the timer's phase set).
constexpr char kWakeStop = 'q';
constexpr char kWakeLook = 'w';

// The stop flag is looked at this often too, should the byte that wakes the thread at the end of
// the run never have been written (a wake-up pipe left full).
constexpr int kStopCheckMs = 10000;

}  // namespace

void HostInput::Attach(Machine& machine) {
  machine_ = &machine;
  input_open_ = in_fd_ >= 0;
}

void HostInput::StartThread() {
  if (threaded_) return;
  OpenWakePipe();
  threaded_ = true;
  machine_->video().SetShared(true);
  io_thread_ = std::thread([this] { IoLoop(); });
}

void HostInput::OpenWakePipe() {
  if (wake_pipe_[0] >= 0) return;
  if (::pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("cannot create the wake-up pipe");
  }
  // From now on the signals come through the pipe; those that came before wait in the hook.
  SendSignalsTo(wake_pipe_[1]);
}

void HostInput::HandlePendingSignals() {
  const std::uint32_t pending = TakePendingSignals();
  for (int sig = 1; sig < 32; ++sig) {
    if (pending & (1u << sig)) HandleSignal(sig);
  }
}

void HostInput::StartWait() {
  events_.Flush();
  waiting_.fetch_add(1);
  if (wake_pipe_[1] >= 0 &&
      (rephase_.load() || machine_->video().Generation() != tick_seen_generation_.load())) {
    const char look = kWakeLook;
    [[maybe_unused]] ssize_t n = ::write(wake_pipe_[1], &look, 1);
  }
  events_.Show();
}

void HostInput::Stop() {
  // The flag alone ends the input thread within seconds (kStopCheckMs); the byte ends its wait at
  // once. A pipe that is full (signals the thread has not read yet) takes the byte once the thread
  // reads; any other failure to write it leaves the flag to do the work.
  stop_requested_ = true;
  const char stop = kWakeStop;
  while (threaded_ && ::write(wake_pipe_[1], &stop, 1) < 0) {
    if (errno == EINTR) continue;
    if (errno != EAGAIN) break;
    pollfd p{wake_pipe_[1], POLLOUT, 0};
    if (::poll(&p, 1, 100) <= 0) break;
  }
  if (io_thread_.joinable()) {
    io_thread_.join();
    machine_->video().SetShared(false);
  }
}

void HostInput::CloseWakePipe() {
  for (int& fd : wake_pipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void HostInput::WaitUnthreaded(std::optional<int> timeout_ms) {
  Keyboard& keyboard = machine_->keyboard();
  const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms.value_or(0));
  for (;;) {
    if (keyboard.HasKey() || keyboard.PendingHalt() || keyboard.InputEnded()) break;
    const Clock::time_point now = Clock::now();
    int wait = -1;
    if (timeout_ms) {
      if (now >= until) break;
      wait = MsUntil(until, now);
    }
    if (const std::optional<int> key_wait = KeyDeadlineMs(now)) {
      if (wait < 0 || *key_wait < wait) wait = *key_wait;
    }
    // The lines are out before the program waits for an answer; a key that is there already,
    // or an input that has ended, needs no wait.
    if (wait != 0) events_.Flush();
    if (!Pump(wait)) break;
  }
  // What a wait gives at the end of the input.
  keyboard.WaitForKey(0);
}

void HostInput::SleepUnthreaded(int ms) {
  events_.Flush();
  Keyboard& keyboard = machine_->keyboard();
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (keyboard.PendingHalt()) break;
    const Clock::time_point now = Clock::now();
    if (now >= until) break;
    int wait = MsUntil(until, now);
    if (const std::optional<int> key_wait = KeyDeadlineMs(now)) wait = std::min(wait, *key_wait);
    if (!Pump(wait)) break;
  }
}

void HostInput::WaitForInput(std::optional<int> timeout_ms) {
  if (!threaded_) {
    WaitUnthreaded(timeout_ms);
    return;
  }
  StartWait();
  machine_->keyboard().WaitForKey(timeout_ms);
  waiting_.fetch_sub(1);
}

void HostInput::Sleep(int ms) {
  if (!threaded_) {
    SleepUnthreaded(ms);
    return;
  }
  StartWait();
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  {
    // A break or a termination ends the delay early: the program ends at once.
    std::unique_lock lock(sleep_mu_);
    sleep_cv_.wait_until(lock, until,
                         [&] { return machine_->keyboard().PendingHalt().has_value(); });
  }
  waiting_.fetch_sub(1);
}

void HostInput::NotifyHalt() {
  { std::lock_guard lock(sleep_mu_); }
  sleep_cv_.notify_all();
}

void HostInput::HandleSignal(int sig) {
  Keyboard& keyboard = machine_->keyboard();
  switch (sig) {
    case SIGINT:
      keyboard.PushBreak();
      NotifyHalt();
      break;
    case SIGTERM:
    case SIGHUP:
      keyboard.PushTerminate(128 + sig);
      NotifyHalt();
      break;
    case SIGQUIT:
      keyboard.PushHalt(128 + sig);
      NotifyHalt();
      break;
    default:
      events_.OnTerminalSignal(sig);
      break;
  }
}

void HostInput::Deliver(const std::vector<KeyEvent>& events) {
  Keyboard& keyboard = machine_->keyboard();
  bool halted = false;
  for (const KeyEvent& e : events) {
    if (e.kind == KeyEvent::Kind::kBreak) {
      keyboard.PushBreak();
      halted = true;
    } else if (!keys_ignored_) {
      keyboard.Push(e.key());
    }
  }
  if (halted) NotifyHalt();
}

std::optional<int> HostInput::KeyDeadlineMs(Clock::time_point now) const {
  const auto deadline = keys_.Deadline();
  if (!deadline) return std::nullopt;
  if (*deadline <= now) return 0;
  return MsUntil(*deadline, now);
}

bool HostInput::Pump(int timeout_ms) {
  // A wait that blocks needs the pipe, so that a signal ends it; a look without waiting takes
  // the signals that came before there was one.
  if (timeout_ms != 0) OpenWakePipe();
  HandlePendingSignals();
  if (wake_pipe_[0] < 0 && !input_open_) return true;  // nothing to look at
  pollfd fds[2] = {{wake_pipe_[0], POLLIN, 0}, {input_open_ ? in_fd_ : -1, POLLIN, 0}};
  const int ready = ::poll(fds, 2, timeout_ms);
  if (ready < 0) return errno == EINTR;
  if (fds[0].revents & POLLIN) {
    char buf[64];
    const ssize_t n = ::read(wake_pipe_[0], buf, sizeof buf);
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == kWakeStop) return false;
      if (buf[i] == kWakeLook) continue;
      HandleSignal(static_cast<unsigned char>(buf[i]));
    }
  }
  if (input_open_ && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
    ReadInput(fds[1].revents);
  }
  if (const auto deadline = keys_.Deadline(); deadline && Clock::now() >= *deadline) {
    Deliver(keys_.TimeoutPassed());
  }
  return true;
}

void HostInput::ReadInput(short revents) {
  std::uint8_t buf[4096];
  const ssize_t n = (revents & POLLNVAL) ? -1 : ::read(in_fd_, buf, sizeof buf);
  if (n > 0) {
    Deliver(
        keys_.Feed(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)), Clock::now()));
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The end of the input.
  input_open_ = false;
  Deliver(keys_.TimeoutPassed());
  if (end_ == InputEnd::kTerminalGone) {
    machine_->keyboard().PushTerminate(128 + SIGHUP);
    NotifyHalt();
  } else {
    machine_->keyboard().SetInputEnded();
  }
}

void HostInput::IoLoop() {
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  const auto tick_period =
      duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kTicksPerSecond));
  // Tick k is due at origin + k periods; ticks have run so far.
  Clock::time_point origin = Clock::now();
  std::int64_t ticks = 0;
  Clock::time_point planned = origin;

  for (;;) {
    if (stop_requested_.load()) return;
    Clock::time_point now = Clock::now();
    if (rephase_.exchange(false)) origin = now - tick_period * (ticks + 1);
    const std::int64_t due = (now - origin) / tick_period;
    if (due > ticks) {
      if (now - planned > std::chrono::seconds(1)) {
        // Far behind (the machine was stopped): carry on from now instead of catching up.
        ticks = due - 1;
      }
      while (ticks < due) {
        machine_->RunTick();
        ++ticks;
      }
      if (waiting_.load() > 0) events_.Show();
      now = Clock::now();
    }
    // Read before the horizon: a write after it wakes this thread again.
    tick_seen_generation_ = machine_->video().Generation();
    const std::int64_t horizon = machine_->TickHorizonNow();
    planned = origin + tick_period * (ticks + 1 + horizon);
    const auto wait_us = duration_cast<microseconds>(planned - now).count();
    int timeout_ms = wait_us <= 0 ? 0 : static_cast<int>((wait_us + 999) / 1000);
    if (const std::optional<int> key_wait = KeyDeadlineMs(now)) {
      timeout_ms = std::min(timeout_ms, *key_wait);
    }
    timeout_ms = std::min(timeout_ms, kStopCheckMs);
    if (!Pump(timeout_ms)) return;
  }
}

}  // namespace vrn::platform
