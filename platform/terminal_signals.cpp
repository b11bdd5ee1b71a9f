#include "platform/terminal_signals.h"

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "platform/render.h"

namespace vrn::platform {

namespace {

// Alternate screen (saving the cursor), no automatic wrap at the right margin.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?7l";
// Default colours, visible cursor, wrap again, back to the normal screen and its cursor.
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the signal handlers, the terminate handler and the exit handler need to put the terminal
// back.
struct RestoreHook {
  std::atomic<bool> claimed{false};
  std::atomic<int> wake_fd{-1};  // the input thread's wake-up pipe
  // The ending signals that came while there was no wake-up pipe (a bit for each number).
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

}  // namespace

void SendSignalsTo(int wake_fd) {
  Hook().wake_fd = wake_fd;
}

std::uint32_t TakePendingSignals() {
  return Hook().pending_signals.exchange(0);
}

bool WriteAllRaw(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void RestoreTerminal() {
  RestoreHook& hook = Hook();
  const int fd = hook.tty_fd.load();
  if (fd < 0) return;
  if (hook.tab_stops.exchange(false)) {
    char stops[1024];
    WriteAllRaw(fd, std::string_view(stops, UsualTabStops(hook.cols.load(), stops)));
  }
  if (hook.screen.exchange(false)) WriteAllRaw(fd, kLeaveScreen);
  if (hook.modes_changed.exchange(false)) ::tcsetattr(fd, TCSADRAIN, &hook.saved);
}

void SetTerminalColumns(int cols) {
  Hook().cols = cols;
}

void NoteTabStopsSet() {
  Hook().tab_stops = true;
}

void HostSignals::Claim() {
  if (Hook().claimed.exchange(true)) {
    throw std::logic_error("another host backend is attached already");
  }
}

void HostSignals::Install(int tty_fd, bool screen) {
  RestoreHook& hook = Hook();
  hook.pending_signals = 0;
  screen_ = screen;
  tty_fd_ = tty_fd;
  hook.tty_fd = tty_fd;
  if (tty_fd >= 0 && ::tcgetattr(tty_fd, &hook.saved) != 0) hook.tty_fd = -1;
  job_control_ = hook.tty_fd >= 0;

  for (std::size_t i = 0; i < kEnding; ++i)
    SetHandler(kEndingSignals[i], OnSignal, &old_ending_[i]);
  if (screen_) SetHandler(SIGWINCH, OnSignal, &old_winch_);
  if (!job_control_) return;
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

void HostSignals::EnterModes() {
  RestoreHook& hook = Hook();
  if (tty_fd_ < 0) return;
  const termios raw = RawModes(hook.saved);
  ::tcsetattr(tty_fd_, TCSADRAIN, &raw);
  hook.modes_changed = true;
  if (screen_ && !hook.screen.exchange(true)) WriteAllRaw(tty_fd_, kEnterScreen);
}

void HostSignals::Stop() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, nullptr);
  // Sent to this very thread, the stop is acted on before pthread_kill() returns (sent to the
  // process, another thread could take it later, after the handler is back). When it returns the
  // program has been stopped and continued, or the stop was discarded. Either way it goes on
  // now, so the terminal is taken back at once rather than waiting for a SIGCONT that may never
  // come.
  ::pthread_kill(::pthread_self(), SIGTSTP);
}

void HostSignals::Resumed() {
  // The handler comes back only now: set earlier, it could catch the stop signal itself.
  SetHandler(SIGTSTP, OnSignal, nullptr);
  EnterModes();
}

void HostSignals::RestoreHandlers() {
  RestoreHook& hook = Hook();
  for (std::size_t i = 0; i < kEnding; ++i)
    ::sigaction(kEndingSignals[i], &old_ending_[i], nullptr);
  if (screen_) ::sigaction(SIGWINCH, &old_winch_, nullptr);
  if (job_control_) {
    ::sigaction(SIGTSTP, &old_tstp_, nullptr);
    ::sigaction(SIGCONT, &old_cont_, nullptr);
  }
  hook.wake_fd = -1;
  hook.pending_signals = 0;
}

void HostSignals::Release() {
  RestoreHook& hook = Hook();
  if (job_control_) {
    for (std::size_t i = 0; i < sizeof(kFatalSignals) / sizeof(int); ++i) {
      ::sigaction(kFatalSignals[i], &hook.old_fatal[i], nullptr);
    }
    std::set_terminate(hook.old_terminate);
  }
  hook.tty_fd = -1;
  hook.claimed = false;
}

}  // namespace vrn::platform
