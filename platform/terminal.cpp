#include "platform/terminal.h"

#include <curses.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>
// The terminfo header's macros for capability names would clash with ordinary words below.
#undef lines
#undef columns

#include "platform/cp437.h"
#include "platform/keydecode.h"
#include "platform/keystream.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/video.h"

namespace vrn::platform {

namespace {

using Clock = std::chrono::steady_clock;

// The whole milliseconds from now until t, rounded up (t lies ahead).
int MsUntil(Clock::time_point t, Clock::time_point now) {
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(t - now).count());
}

// Alternate screen (saving the cursor), no automatic wrap at the right margin.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?7l";
// Default colours, visible cursor, wrap again, back to the normal screen and its cursor.
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

// Rows kept for the normal screen after the run; older ones are dropped beyond this.
constexpr std::size_t kMaxKeptRows = 10000;

// Bytes the input thread finds in its wake-up pipe besides signal numbers: stop, and look again
// at the tick (the program changed the screen, or wants the timer's phase set).
constexpr char kWakeStop = 'q';
constexpr char kWakeLook = 'w';

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the signal handlers, the terminate handler and the exit handler need to put the terminal
// back. Signal handlers can reach nothing but process-wide state, so this is the one place that
// holds it; it belongs to the backend that is attached (at most one at a time).
struct RestoreHook {
  std::atomic<bool> claimed{false};
  std::atomic<int> wake_fd{-1};  // the input thread's wake-up pipe
  // The ending signals that came while there was no wake-up pipe (a bit for each number): a run
  // without a thread makes the pipe only for its first wait that blocks.
  std::atomic<std::uint32_t> pending_signals{0};
  std::atomic<int> tty_fd{-1};  // the terminal whose modes were changed
  std::atomic<bool> modes_changed{false};
  std::atomic<bool> screen{false};     // the alternate screen is shown
  std::atomic<bool> tab_stops{false};  // the renderer set the terminal's tab stops
  std::atomic<int> cols{80};           // the terminal's width
  termios saved{};
  struct sigaction old_fatal[sizeof(kFatalSignals) / sizeof(int)] = {};
  std::terminate_handler old_terminate = nullptr;
};

RestoreHook& Hook() {
  static RestoreHook hook;
  return hook;
}

void WriteAllRaw(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// The one routine that puts the terminal back (async-signal-safe: write and tcsetattr only).
void RestoreTerminal() {
  RestoreHook& hook = Hook();
  const int fd = hook.tty_fd.load();
  if (fd < 0) return;
  if (hook.tab_stops.exchange(false)) {
    char stops[1024];
    WriteAllRaw(fd, stops, UsualTabStops(hook.cols.load(), stops));
  }
  if (hook.screen.exchange(false)) WriteAllRaw(fd, kLeaveScreen, sizeof(kLeaveScreen) - 1);
  if (hook.modes_changed.exchange(false)) ::tcsetattr(fd, TCSADRAIN, &hook.saved);
}

void OnSignal(int sig) {
  const int saved_errno = errno;
  RestoreHook& hook = Hook();
  const int fd = hook.wake_fd.load();
  if (fd >= 0) {
    const char c = static_cast<char>(sig);
    [[maybe_unused]] ssize_t n = ::write(fd, &c, 1);
  } else if (sig > 0 && sig < 32) {
    hook.pending_signals.fetch_or(1u << sig);
  }
  errno = saved_errno;
}
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

void OnFatalSignal(int sig) {
  RestoreTerminal();
  // Hand the signal on as it was handled before, and raise it again: a real fault would happen
  // again when the handler returns, but one sent from outside (kill -SEGV) would not, and the
  // process would go on with its threads in whatever wait the signal interrupted. The signal is
  // blocked while its handler runs, so it is taken as soon as this returns.
  RestoreHook& hook = Hook();
  for (std::size_t i = 0; i < sizeof(kFatalSignals) / sizeof(int); ++i) {
    if (kFatalSignals[i] == sig) ::sigaction(sig, &hook.old_fatal[i], nullptr);
  }
  ::raise(sig);
}

void OnTerminate() {
  RestoreTerminal();
  std::terminate_handler old = Hook().old_terminate;
  if (old) old();
  std::abort();
}

void OnExit() {
  RestoreTerminal();
}

void SetHandler(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, old);
}

termios RawModes(const termios& saved) {
  termios raw = saved;
  // Keys as they come, without echo or line editing; Ctrl-C, Ctrl-Z and Ctrl-\ still send
  // their signals.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

std::string Lower(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Both descriptors write to one file (2>&1): a line written to each would show twice.
bool SameFile(int a, int b) {
  struct stat sa {
  }, sb{};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class HostBackend : public Backend {
 public:
  enum class Kind { kScreen, kLines };

  HostBackend(Kind kind, int in_fd, int out_fd, bool own_fd, bool colour,
              TerminalFeatures features = {})
      : kind_(kind),
        in_fd_(in_fd),
        out_fd_(out_fd),
        own_fd_(own_fd),
        colour_(colour),
        renderer_(features) {}
  ~HostBackend() override { Detach(); }

  void Attach(Machine& machine) override;
  void Detach() override;
  void WaitForInput(std::optional<int> timeout_ms) override;
  void Sleep(int ms) override;
  std::int64_t Millis() override;
  LocalDateTime Now() override;
  void ToneOn(int hz) override;
  void ToneOff() override {}
  bool PlainOutput() const override { return kind_ == Kind::kLines; }
  void Bell() override;
  void Present() override;
  void OnRowScrolledOff(std::span<const std::uint8_t> row_bytes) override;
  void OnScreenCleared() override;
  void Announce(std::string_view text, bool error) override;
  void ErrorLine(std::string_view text) override;
  void TickHandlerSet(bool present) override;

 private:
  // The terminal whose modes are changed for the run, if any.
  int TtyFd() const { return kind_ == Kind::kScreen ? out_fd_ : (in_is_tty_ ? in_fd_ : -1); }
  void EnterModes();
  void StartThread();
  // The wake-up pipe of the thread and of the waits that block, made when first needed.
  void OpenWakePipe();
  void TakePendingSignals();
  void IoLoop();
  // One round of the input side: waits up to timeout_ms (-1: without end) for input or a signal
  // and hands on what came. False when the thread is told to stop.
  bool Pump(int timeout_ms);
  void Deliver(const std::vector<KeyEvent>& events);
  // The key sequence that waits for its next byte, if any: milliseconds until it ends.
  std::optional<int> KeyDeadlineMs(Clock::time_point now) const;
  // Without a thread, the program's waits pump the input themselves.
  void WaitUnthreaded(std::optional<int> timeout_ms);
  void SleepUnthreaded(int ms);
  void HandleSignal(int sig);
  // Takes the terminal back after a stop (or a stop that was discarded) and redraws.
  void Resume();
  void DecodePending(bool timeout_passed);
  void NotifyHalt();
  void Render(bool force);
  void UpdateSize();
  // Writes what is queued and then bytes (out_mu_ held).
  void Write(std::string_view bytes);
  void WriteNow(std::string_view bytes);
  // Plain lines wait in a queue until the program waits (for a key or a delay), writes anything
  // else, or ends, so that a run that prints many lines writes them in a few calls: nothing
  // reads them sooner. Queue with out_mu_ held; WriteQueued takes it.
  void Queue(std::string_view bytes);
  void WriteQueued();
  static constexpr std::size_t kMaxQueuedBytes = 16384;
  Adapter CurrentAdapter() const {
    return machine_->IsMonochrome() ? Adapter::kMonochrome : Adapter::kColour;
  }

  const Kind kind_;
  const int in_fd_;
  const int out_fd_;
  const bool own_fd_;
  const bool colour_;
  bool in_is_tty_ = false;

  Machine* machine_ = nullptr;
  bool attached_ = false;
  bool detached_ = false;
  Clock::time_point start_ = Clock::now();

  // With no terminal the run has no input thread (it would cost more than the whole report):
  // the program's waits read the input and the signals themselves, until a tick handler needs
  // the timer.
  std::thread io_thread_;
  bool threaded_ = false;
  KeyStream keys_;  // used by the thread while it runs, otherwise by the program's waits
  bool input_open_ = false;
  std::atomic<bool> stop_requested_{false};
  int wake_pipe_[2] = {-1, -1};
  struct sigaction old_ending_[sizeof(kEndingSignals) / sizeof(int)] = {};
  struct sigaction old_winch_ {
  }, old_tstp_{}, old_cont_{};
  bool job_control_ = false;

  // Held while drawing or writing to the terminal, by either thread.
  std::mutex out_mu_;
  Renderer renderer_;
  std::uint64_t shown_generation_ = 0;
  CursorState shown_cursor_;
  bool dirty_ = true;
  bool suspended_ = false;
  bool output_failed_ = false;
  int term_cols_ = 80, term_rows_ = 25;
  // The terminal is too small and shows the notice: keys typed now, unseen, are not acted on.
  std::atomic<bool> notice_up_{false};

  // The main thread is waiting (for a key or a delay): the input thread draws the tick's writes.
  std::atomic<int> waiting_{0};
  // The timer runs late ticks that change nothing on the screen all at once (see
  // Machine::TickHorizonNow). The program's waits tell it when the screen changed since it last
  // looked, and when a new handler wants its first tick: the timer's phase is then set so that
  // the tick comes at once, and the first screen shows what the handler writes.
  void StartWait();
  std::atomic<std::uint64_t> tick_seen_generation_{0};
  std::atomic<bool> rephase_{false};
  std::mutex sleep_mu_;
  std::condition_variable sleep_cv_;

  std::deque<std::string> kept_rows_;  // main thread only
  std::string queued_;                 // guarded by out_mu_
};

void HostBackend::Write(std::string_view bytes) {
  if (!queued_.empty()) {
    const std::string queued = std::exchange(queued_, {});
    WriteNow(queued);
  }
  WriteNow(bytes);
}

void HostBackend::Queue(std::string_view bytes) {
  queued_ += bytes;
  if (queued_.size() >= kMaxQueuedBytes) Write({});
}

void HostBackend::WriteQueued() {
  std::lock_guard lock(out_mu_);
  if (!queued_.empty()) Write({});
}

void HostBackend::WriteNow(std::string_view bytes) {
  if (output_failed_ || bytes.empty()) return;
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::write(out_fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{out_fd_, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      output_failed_ = true;  // the terminal or pipe has gone
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void HostBackend::EnterModes() {
  RestoreHook& hook = Hook();
  const int fd = TtyFd();
  if (fd < 0) return;
  const termios raw = RawModes(hook.saved);
  ::tcsetattr(fd, TCSADRAIN, &raw);
  hook.modes_changed = true;
  if (kind_ == Kind::kScreen && !hook.screen.exchange(true)) {
    WriteAllRaw(fd, kEnterScreen.data(), kEnterScreen.size());
  }
}

void HostBackend::UpdateSize() {
  winsize ws{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    term_cols_ = ws.ws_col;
    term_rows_ = ws.ws_row;
    Hook().cols = term_cols_;
  }
  notice_up_ = TerminalTooSmall(term_cols_, term_rows_);
}

void HostBackend::Attach(Machine& machine) {
  if (attached_) return;
  RestoreHook& hook = Hook();
  if (hook.claimed.exchange(true)) {
    throw std::logic_error("another host backend is attached already");
  }
  machine_ = &machine;
  attached_ = true;
  machine.SetVideoMode(colour_ ? 3 : 7);

  hook.pending_signals = 0;

  in_is_tty_ = in_fd_ >= 0 && ::isatty(in_fd_);
  const int tty = TtyFd();
  hook.tty_fd = tty;
  if (tty >= 0 && ::tcgetattr(tty, &hook.saved) != 0) hook.tty_fd = -1;
  job_control_ = hook.tty_fd >= 0;

  for (std::size_t i = 0; i < sizeof(kEndingSignals) / sizeof(int); ++i) {
    SetHandler(kEndingSignals[i], OnSignal, &old_ending_[i]);
  }
  if (kind_ == Kind::kScreen) SetHandler(SIGWINCH, OnSignal, &old_winch_);
  if (job_control_) {
    SetHandler(SIGTSTP, OnSignal, &old_tstp_);
    SetHandler(SIGCONT, OnSignal, &old_cont_);
    for (std::size_t i = 0; i < sizeof(kFatalSignals) / sizeof(int); ++i) {
      SetHandler(kFatalSignals[i], OnFatalSignal, &hook.old_fatal[i]);
    }
    hook.old_terminate = std::set_terminate(OnTerminate);
    static std::once_flag at_exit;
    std::call_once(at_exit, [] { std::atexit(OnExit); });
    EnterModes();
  }
  if (kind_ == Kind::kScreen) UpdateSize();
  start_ = Clock::now();
  input_open_ = in_fd_ >= 0;
  if (TtyFd() >= 0) StartThread();
}

void HostBackend::StartThread() {
  if (threaded_) return;
  OpenWakePipe();
  threaded_ = true;
  machine_->video().SetShared(true);
  io_thread_ = std::thread([this] { IoLoop(); });
}

void HostBackend::TickHandlerSet(bool present) {
  if (!present || !attached_ || detached_) return;
  StartThread();
  rephase_ = true;
}

void HostBackend::OpenWakePipe() {
  if (wake_pipe_[0] >= 0) return;
  if (::pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("cannot create the wake-up pipe");
  }
  // From now on the signals come through the pipe; those that came before wait in the hook.
  Hook().wake_fd = wake_pipe_[1];
}

void HostBackend::TakePendingSignals() {
  const std::uint32_t pending = Hook().pending_signals.exchange(0);
  for (int sig = 1; sig < 32; ++sig) {
    if (pending & (1u << sig)) HandleSignal(sig);
  }
}

void HostBackend::StartWait() {
  if (wake_pipe_[1] < 0) return;
  if (rephase_.load() || machine_->video().Generation() != tick_seen_generation_.load()) {
    const char look = kWakeLook;
    [[maybe_unused]] ssize_t n = ::write(wake_pipe_[1], &look, 1);
  }
}

void HostBackend::Detach() {
  if (!attached_ || detached_) return;
  detached_ = true;
  RestoreHook& hook = Hook();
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

  for (std::size_t i = 0; i < sizeof(kEndingSignals) / sizeof(int); ++i) {
    ::sigaction(kEndingSignals[i], &old_ending_[i], nullptr);
  }
  if (kind_ == Kind::kScreen) ::sigaction(SIGWINCH, &old_winch_, nullptr);
  if (job_control_) {
    ::sigaction(SIGTSTP, &old_tstp_, nullptr);
    ::sigaction(SIGCONT, &old_cont_, nullptr);
  }
  hook.wake_fd = -1;
  hook.pending_signals = 0;
  for (int& fd : wake_pipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  {
    std::lock_guard lock(out_mu_);
    RestoreTerminal();
    // What the program left on its screen stays readable after the run.
    const VideoImage image = machine_->video().Snapshot();
    const std::span<const std::uint8_t> cells(image.data(), kVideoBytes);
    const Adapter adapter = CurrentAdapter();
    const int last = LastNonBlankRow(cells, adapter);
    std::string rows;
    for (const std::string& row : kept_rows_) rows += row;
    rows.append(reinterpret_cast<const char*>(image.data()), static_cast<std::size_t>(last) * 160);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(rows.data()),
                                              rows.size());
    Write(kind_ == Kind::kScreen ? RowsAsAnsiLines(bytes, adapter)
                                 : RowsAsPlainLines(bytes, adapter));
    kept_rows_.clear();
  }

  if (job_control_) {
    for (std::size_t i = 0; i < sizeof(kFatalSignals) / sizeof(int); ++i) {
      ::sigaction(kFatalSignals[i], &hook.old_fatal[i], nullptr);
    }
    std::set_terminate(hook.old_terminate);
  }
  hook.tty_fd = -1;
  if (own_fd_) {
    ::close(out_fd_);
    if (in_fd_ != out_fd_) ::close(in_fd_);
  }
  hook.claimed = false;
}

std::int64_t HostBackend::Millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
}

LocalDateTime HostBackend::Now() {
  return HostLocalNow();
}

void HostBackend::Announce(std::string_view text, bool error) {
  if (kind_ != Kind::kLines) return;
  std::string line = Cp437ToUtf8(text);
  line += '\n';
  std::lock_guard lock(out_mu_);
  Write(line);
  if (error && !SameFile(out_fd_, STDERR_FILENO)) {
    WriteAllRaw(STDERR_FILENO, line.data(), line.size());
  }
}

void HostBackend::ErrorLine(std::string_view text) {
  // A terminal shows the line on the screen, and after the run too; output that is not a
  // terminal gets it with the rest of the screen.
  if (kind_ == Kind::kScreen ? ::isatty(STDERR_FILENO) != 0 : SameFile(out_fd_, STDERR_FILENO)) {
    return;
  }
  const std::string line = Cp437ToUtf8(text) + '\n';
  WriteAllRaw(STDERR_FILENO, line.data(), line.size());
}

void HostBackend::ToneOn(int) {
  Bell();
}

void HostBackend::Bell() {
  if (kind_ != Kind::kScreen) return;  // no control characters in plain output
  std::lock_guard lock(out_mu_);
  if (!suspended_) Write("\a");
}

void HostBackend::OnRowScrolledOff(std::span<const std::uint8_t> row_bytes) {
  if (kind_ == Kind::kLines) {
    std::lock_guard lock(out_mu_);
    Queue(RowsAsPlainLines(row_bytes, CurrentAdapter()));
    return;
  }
  kept_rows_.emplace_back(reinterpret_cast<const char*>(row_bytes.data()), row_bytes.size());
  if (kept_rows_.size() > kMaxKeptRows) kept_rows_.pop_front();
}

void HostBackend::OnScreenCleared() {
  kept_rows_.clear();
}

void HostBackend::Render(bool force) {
  if (kind_ != Kind::kScreen || !machine_) return;
  std::lock_guard lock(out_mu_);
  if (suspended_ || output_failed_ || detached_) return;
  const VideoBuffer& video = machine_->video();
  const std::uint64_t generation = video.Generation();
  const CursorState cursor{machine_->CursorCol(), machine_->CursorRow(), machine_->CursorVisible()};
  if (!force && !dirty_ && generation == shown_generation_ && cursor == shown_cursor_) return;
  // A snapshot: the tick may write while the frame is made; what it wrote after the generation
  // was read shows with the next frame.
  const VideoImage image = video.Snapshot();
  Write(renderer_.Frame(std::span<const std::uint8_t>(image.data(), kVideoBytes), cursor,
                        CurrentAdapter(), term_cols_, term_rows_));
  if (renderer_.OwnsTabStops()) Hook().tab_stops = true;
  shown_generation_ = generation;
  shown_cursor_ = cursor;
  dirty_ = false;
}

void HostBackend::Present() {
  if (!threaded_) {
    if (attached_ && !detached_) Pump(0);
    return;
  }
  Render(false);
}

void HostBackend::WaitUnthreaded(std::optional<int> timeout_ms) {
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
    if (wait != 0) WriteQueued();
    if (!Pump(wait)) break;
  }
  // What a wait gives at the end of the input.
  keyboard.WaitForKey(0);
}

void HostBackend::SleepUnthreaded(int ms) {
  WriteQueued();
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

void HostBackend::WaitForInput(std::optional<int> timeout_ms) {
  if (!threaded_) {
    WaitUnthreaded(timeout_ms);
    return;
  }
  WriteQueued();
  waiting_.fetch_add(1);
  StartWait();
  Render(false);
  machine_->keyboard().WaitForKey(timeout_ms);
  waiting_.fetch_sub(1);
}

void HostBackend::Sleep(int ms) {
  if (!threaded_) {
    SleepUnthreaded(ms);
    return;
  }
  WriteQueued();
  waiting_.fetch_add(1);
  StartWait();
  Render(false);
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  {
    // A break or a termination ends the delay early: the program ends at once.
    std::unique_lock lock(sleep_mu_);
    sleep_cv_.wait_until(lock, until,
                         [&] { return machine_->keyboard().PendingHalt().has_value(); });
  }
  waiting_.fetch_sub(1);
}

void HostBackend::NotifyHalt() {
  { std::lock_guard lock(sleep_mu_); }
  sleep_cv_.notify_all();
}

void HostBackend::HandleSignal(int sig) {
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
    case SIGWINCH: {
      {
        std::lock_guard lock(out_mu_);
        UpdateSize();
        renderer_.Invalidate();
        dirty_ = true;
      }
      Render(true);
      break;
    }
    case SIGTSTP: {
      {
        std::lock_guard lock(out_mu_);
        RestoreTerminal();
        suspended_ = true;
      }
      // Stop as the terminal's Ctrl-Z would; SIGCONT brings the screen back.
      struct sigaction dfl {};
      dfl.sa_handler = SIG_DFL;
      sigemptyset(&dfl.sa_mask);
      ::sigaction(SIGTSTP, &dfl, nullptr);
      // Sent to this very thread, the stop is acted on before pthread_kill() returns (sent to
      // the process, another thread could take it later, after the handler is back). When it
      // returns the program has been stopped and continued, or the stop was discarded (a
      // process group without a job-control shell above it cannot be stopped). Either way it
      // goes on now, so the terminal is taken back at once rather than waiting for a SIGCONT
      // that may never come.
      ::pthread_kill(::pthread_self(), SIGTSTP);
      Resume();
      break;
    }
    case SIGCONT:
      Resume();
      break;
    default:
      break;
  }
}

void HostBackend::Resume() {
  {
    std::lock_guard lock(out_mu_);
    // The shell may have changed the terminal's modes while the program was stopped.
    // The handler comes back only now: set earlier, it could catch the stop signal itself.
    SetHandler(SIGTSTP, OnSignal, nullptr);
    EnterModes();
    suspended_ = false;
    if (kind_ == Kind::kScreen) UpdateSize();
    renderer_.Invalidate();
    dirty_ = true;
  }
  Render(true);
}

void HostBackend::Deliver(const std::vector<KeyEvent>& events) {
  Keyboard& keyboard = machine_->keyboard();
  bool halted = false;
  for (const KeyEvent& e : events) {
    if (e.kind == KeyEvent::Kind::kBreak) {
      keyboard.PushBreak();
      halted = true;
    } else if (!notice_up_) {
      keyboard.Push(e.key());
    }
  }
  if (halted) NotifyHalt();
}

std::optional<int> HostBackend::KeyDeadlineMs(Clock::time_point now) const {
  const auto deadline = keys_.Deadline();
  if (!deadline) return std::nullopt;
  if (*deadline <= now) return 0;
  return MsUntil(*deadline, now);
}

bool HostBackend::Pump(int timeout_ms) {
  // A wait that blocks needs the pipe, so that a signal ends it; a look without waiting takes
  // the signals that came before there was one.
  if (timeout_ms != 0) OpenWakePipe();
  TakePendingSignals();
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
    std::uint8_t buf[4096];
    const ssize_t n = (fds[1].revents & POLLNVAL) ? -1 : ::read(in_fd_, buf, sizeof buf);
    if (n > 0) {
      Deliver(keys_.Feed(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)),
                         Clock::now()));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The end of the input.
      input_open_ = false;
      Deliver(keys_.TimeoutPassed());
      if (kind_ == Kind::kScreen) {
        // The terminal has gone.
        machine_->keyboard().PushTerminate(128 + SIGHUP);
        NotifyHalt();
      } else {
        machine_->keyboard().SetInputEnded();
      }
    }
  }
  if (const auto deadline = keys_.Deadline(); deadline && Clock::now() >= *deadline) {
    Deliver(keys_.TimeoutPassed());
  }
  return true;
}

constexpr int kStopCheckMs = 10000;

void HostBackend::IoLoop() {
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
      if (waiting_.load() > 0) Render(false);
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
    // The stop flag is looked at every few seconds too, should the byte that wakes the thread at
    // the end of the run never have been written (a wake-up pipe left full).
    timeout_ms = std::min(timeout_ms, kStopCheckMs);
    if (!Pump(timeout_ms)) return;
  }
}

}  // namespace

bool TerminalShowsColour(const char* term, const char* no_color) {
  if (no_color && *no_color) return false;
  const std::string t = Lower(term);
  if (t.empty() || t == "dumb") return false;
  if (t.size() > 2 && t.compare(0, 2, "vt") == 0 && t[2] >= '0' && t[2] <= '9') return false;
  if (EndsWith(t, "-m") || EndsWith(t, "-mono") || t.find("-m-") != std::string::npos ||
      t.find("-mono-") != std::string::npos) {
    return false;
  }
  return true;
}

std::unique_ptr<Backend> MakeTerminalBackend(int tty_fd, bool own_fd, bool colour,
                                             TerminalFeatures features) {
  return std::make_unique<HostBackend>(HostBackend::Kind::kScreen, tty_fd, tty_fd, own_fd, colour,
                                       features);
}

namespace {

// A function of the terminfo library (nullptr when the library has none of that name).
template <typename Function>
Function TerminfoFunction(void* library, const char* name) {
  return reinterpret_cast<Function>(::dlsym(library, name));
}

}  // namespace

TerminalFeatures TerminalFeaturesOf(const char* term, const char* no_repeat) {
  TerminalFeatures features{.repeat = false, .move_to_column = false};
  if (term == nullptr || *term == '\0') return features;
  // The terminfo library is loaded here, for a terminal that is drawn on, and not by every start:
  // a run that writes plain lines (the reminder at login into a file, cron, a script) would pay
  // for loading and relocating it. Without the library the moves every terminal has are used.
  // Once loaded it stays, as a linked library would (what it keeps for itself stays reachable).
  void* library = ::dlopen(VRN_TERMINFO_SONAME, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return features;
  const auto setup = TerminfoFunction<decltype(&::setupterm)>(library, "setupterm");
  const auto string_of = TerminfoFunction<decltype(&::tigetstr)>(library, "tigetstr");
  const auto set_current = TerminfoFunction<decltype(&::set_curterm)>(library, "set_curterm");
  const auto drop = TerminfoFunction<decltype(&::del_curterm)>(library, "del_curterm");
  int error = 0;
  // The entry is read into the library's own current terminal, which is dropped again at once.
  if (setup && string_of && set_current && drop && setup(term, -1, &error) == OK) {
    auto has = [string_of](const char* capability) {
      std::string name = capability;
      const char* value = string_of(name.data());
      return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
    };
    features.repeat = has("rep") && !(no_repeat && *no_repeat);
    features.move_to_column = has("hpa");
    drop(set_current(nullptr));
  }
  return features;
}

std::unique_ptr<Backend> MakeLineBackend(int in_fd, int out_fd, bool colour) {
  return std::make_unique<HostBackend>(HostBackend::Kind::kLines, in_fd, out_fd, false, colour);
}

}  // namespace vrn::platform
