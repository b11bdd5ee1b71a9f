#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "testkit/terminal_output.h"

namespace vrn::platform {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kEnter = "\x1b[?1049h";
constexpr std::string_view kLeave = "\x1b[?1049l";

// A pseudo-terminal: the backend gets its terminal side; the test reads what is drawn and types
// on the other side.
class Pty {
 public:
  // A process that forks should start reading only after the fork (see Child).
  explicit Pty(int cols = 80, int rows = 25, bool start_reading = true) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::abort();
    if (start_reading) StartReading();
  }
  ~Pty() {
    ::close(slave_);
    ::close(master_);
    if (reader_.joinable()) reader_.join();
  }

  void StartReading() {
    reader_ = std::thread([this] {
      char buf[4096];
      for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) {
          if (n < 0 && errno == EINTR) continue;
          break;
        }
        std::lock_guard lock(mu_);
        output_.append(buf, static_cast<std::size_t>(n));
        cv_.notify_all();
      }
    });
  }

  // A descriptor of the terminal side for a backend that closes it.
  int TerminalFd() const { return ::dup(slave_); }
  int slave() const { return slave_; }
  void Type(std::string_view bytes) {
    [[maybe_unused]] ssize_t n = ::write(master_, bytes.data(), bytes.size());
  }
  void Resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  tcflag_t LocalModes() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t.c_lflag;
  }
  std::string Output() {
    std::lock_guard lock(mu_);
    return output_;
  }
  // Waits until the output holds text (after position from), up to a few seconds.
  bool WaitFor(std::string_view text, std::size_t from = 0) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, 5s, [&] {
      return output_.size() >= from && output_.find(text, from) != std::string::npos;
    });
  }

 private:
  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::string output_;
};

std::unique_ptr<Machine> TerminalMachine(Pty& pty, bool colour = true) {
  return std::make_unique<Machine>(MakeTerminalBackend(pty.TerminalFd(), true, colour), DosConfig{},
                                   std::make_unique<CapturePrinter>());
}

using testkit::WithoutEscapes;

// The output after the alternate screen was left, with CR LF as LF.
std::string AfterLeaving(const std::string& out) {
  const std::size_t at = out.rfind(kLeave);
  if (at == std::string::npos) return "<not left>";
  std::string rest;
  for (char c : out.substr(at + kLeave.size())) {
    if (c != '\r') rest += c;
  }
  return rest;
}

// What the terminal shows after the program has left it, once it is want (the last of the output
// may still be on its way from the pty), or as it stands after a few seconds.
std::string LeftWith(Pty& pty, const std::string& want) {
  std::string left;
  for (int i = 0; i < 500; ++i) {
    left = AfterLeaving(pty.Output());
    if (left == want) break;
    std::this_thread::sleep_for(10ms);
  }
  return left;
}

TEST(TerminalBackend, RawModeAndAlternateScreenOnlyForTheRun) {
  Pty pty;
  ASSERT_TRUE(pty.LocalModes() & ICANON);
  auto machine = TerminalMachine(pty);
  EXPECT_FALSE(pty.LocalModes() & (ICANON | ECHO));
  EXPECT_TRUE(pty.LocalModes() & ISIG);  // Ctrl-C and Ctrl-Z still signal
  EXPECT_TRUE(pty.WaitFor(kEnter));
  machine->Shutdown();
  machine->Shutdown();  // twice is harmless
  EXPECT_TRUE(pty.LocalModes() & ICANON);
  EXPECT_TRUE(pty.LocalModes() & ECHO);
  EXPECT_TRUE(pty.WaitFor(kLeave));
  EXPECT_EQ(AfterLeaving(pty.Output()), "");  // a blank screen leaves nothing
}

TEST(TerminalBackend, ColourDecidesTheVideoMode) {
  Pty pty;
  EXPECT_EQ(TerminalMachine(pty, true)->VideoMode(), 3);
  EXPECT_EQ(TerminalMachine(pty, false)->VideoMode(), 7);
}

TEST(TerminalBackend, TerminalShowsColour) {
  struct Case {
    const char* term;
    const char* no_color;
    bool colour;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, true},
      {"screen", nullptr, true},
      {"tmux-256color", "", true},
      {"linux", nullptr, true},
      {"rxvt-unicode", nullptr, true},
      {"vte-256color", nullptr, true},
      {"xterm-256color", "1", false},
      {nullptr, nullptr, false},
      {"", nullptr, false},
      {"dumb", nullptr, false},
      {"vt100", nullptr, false},
      {"vt220", nullptr, false},
      {"xterm-mono", nullptr, false},
      {"linux-m", nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalShowsColour(c.term, c.no_color), c.colour)
        << (c.term ? c.term : "(unset)") << " NO_COLOR=" << (c.no_color ? c.no_color : "(unset)");
  }
}

// What the renderer may send, from the system's terminfo entries: xterm's repeat sequence unless
// VRN_NO_REPEAT is set, no move to a column on a VT100, nothing for a type terminfo does not know.
TEST(TerminalBackend, TerminalFeaturesFromTerminfo) {
  struct Case {
    const char* term;
    const char* no_repeat;
    TerminalFeatures features;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, {.repeat = true, .move_to_column = true}},
      {"xterm-256color", "", {.repeat = true, .move_to_column = true}},
      {"xterm-256color", "1", {.repeat = false, .move_to_column = true}},
      {"tmux-256color", nullptr, {.repeat = false, .move_to_column = true}},
      {"screen", nullptr, {.repeat = false, .move_to_column = true}},
      {"linux", nullptr, {.repeat = false, .move_to_column = true}},
      {"vt100", nullptr, {.repeat = false, .move_to_column = false}},
      {"no-such-terminal", nullptr, {.repeat = false, .move_to_column = false}},
      {"", nullptr, {.repeat = false, .move_to_column = false}},
      {nullptr, nullptr, {.repeat = false, .move_to_column = false}},
  };
  for (const Case& c : cases) {
    const TerminalFeatures got = TerminalFeaturesOf(c.term, c.no_repeat);
    EXPECT_EQ(got, c.features) << (c.term ? c.term : "(unset)")
                               << " VRN_NO_REPEAT=" << (c.no_repeat ? c.no_repeat : "(unset)")
                               << ": repeat " << got.repeat << ", move to column "
                               << got.move_to_column;
  }
}

TEST(TerminalBackend, KeysFromTheTerminal) {
  Pty pty;
  auto machine = TerminalMachine(pty);
  Console& con = machine->con();
  pty.Type("\x1b[A");
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_EQ(con.ReadKey(), scan::kUp);
  pty.Type("a\xc3\xa9\r");
  EXPECT_EQ(con.ReadKey(), 'a');
  EXPECT_EQ(con.ReadKey(), 0x82);
  EXPECT_EQ(con.ReadKey(), key::kEnter);
  // A lone Esc is the Esc key once the escape timeout has passed.
  pty.Type("\x1b");
  EXPECT_EQ(con.ReadKey(), key::kEsc);
  pty.Type("\x1bx");
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_EQ(con.ReadKey(), *AltScanCode('x'));
}

TEST(TerminalBackend, ScreenIsDrawnWhenTheProgramWaits) {
  Pty pty;
  auto machine = TerminalMachine(pty);
  Console& con = machine->con();
  con.GotoXY(10, 5);
  con.SetTextAttr(0x1E);
  con.Write("Hello \xC9\xCD\xBB");
  EXPECT_FALSE(con.WaitForKey(10));
  EXPECT_TRUE(pty.WaitFor("\x1b[93;44mHello ╔═╗"));
}

TEST(TerminalBackend, TheUsualTabStopsComeBackWhenTheProgramLeaves) {
  Pty pty;
  auto machine = TerminalMachine(pty);
  Console& con = machine->con();
  // Text that starts in one column on three rows: the renderer sets a tab stop there.
  for (int row = 3; row <= 5; ++row) {
    con.GotoXY(12, row);
    con.Write("x");
  }
  EXPECT_FALSE(con.WaitForKey(10));
  EXPECT_TRUE(pty.WaitFor("\x1b[3g"));
  machine->Shutdown();
  ASSERT_TRUE(pty.WaitFor(kLeave));
  const std::string out = pty.Output();
  testkit::TerminalScreen term(80, 25);
  term.Feed(out.substr(0, out.rfind(kLeave)));
  EXPECT_TRUE(term.Errors().empty()) << term.Errors().front();
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(term.TabStopAt(col), col % 8 == 1) << col;
}

TEST(TerminalBackend, TickWritesShowWhileTheProgramWaits) {
  Pty pty;
  auto machine = TerminalMachine(pty);
  std::atomic<int> ticks{0};
  machine->SetTickHandler([&] {
    const int n = ++ticks;
    machine->video().PutChar(80, 1, static_cast<std::uint8_t>('0' + n % 10));
  });
  const auto start = std::chrono::steady_clock::now();
  machine->con().WaitForKey(600);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  machine->SetTickHandler(nullptr);
  // About 18.2 ticks a second (a busy machine may run late, never early).
  EXPECT_GE(ticks.load(), static_cast<int>(seconds * 18.2 / 2));
  EXPECT_LE(ticks.load(), static_cast<int>(seconds * 18.2) + 2);
  // The ticks' digits reached the terminal while the program waited: after the first frame the
  // output is the digits alone, each with a cursor move there and back.
  const std::string out = pty.Output();
  const std::string ticks_drawn = WithoutEscapes(out.substr(out.find("\x1b[?25h")));
  EXPECT_GE(ticks_drawn.size(), static_cast<std::size_t>(ticks.load() / 2));
  EXPECT_EQ(ticks_drawn.find_first_not_of("0123456789"), std::string::npos) << ticks_drawn;
}

TEST(TerminalBackend, SignalsEndTheRun) {
  struct Case {
    int sig;
    int exit_code;
  };
  const Case cases[] = {{SIGINT, 255}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const Case& c : cases) {
    Pty pty;
    auto machine = TerminalMachine(pty);
    std::thread sender([&] {
      std::this_thread::sleep_for(50ms);
      ::kill(::getpid(), c.sig);
    });
    bool exit_proc_ran = false;
    machine->runtime().PushExitProc([&] { exit_proc_ran = true; });
    const int code = machine->runtime().Run(machine->con(), [&] {
      for (;;) machine->con().ReadKey();
    });
    sender.join();
    EXPECT_EQ(code, c.exit_code) << c.sig;
    EXPECT_TRUE(exit_proc_ran);
    machine->Shutdown();
    EXPECT_TRUE(pty.LocalModes() & ICANON) << c.sig;
  }
}

TEST(TerminalBackend, SignalEndsADelayAtOnce) {
  Pty pty;
  auto machine = TerminalMachine(pty);
  std::thread sender([&] {
    std::this_thread::sleep_for(50ms);
    ::kill(::getpid(), SIGTERM);
  });
  const auto start = std::chrono::steady_clock::now();
  const int code = machine->runtime().Run(machine->con(), [&] { machine->con().Delay(20000); });
  sender.join();
  EXPECT_EQ(code, 143);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(TerminalBackend, WhatTheProgramWroteStaysAfterTheRun) {
  Pty pty;
  auto machine = TerminalMachine(pty);
  Console& con = machine->con();
  for (int i = 1; i <= 30; ++i) {
    con.SetTextAttr(i == 30 ? 0x0D : 0x07);
    con.WriteLn("line " + std::to_string(i));
  }
  machine->Shutdown();
  ASSERT_TRUE(pty.WaitFor("line 30"));
  std::string want;
  for (int i = 1; i <= 29; ++i) want += "line " + std::to_string(i) + "\n";
  want += "\x1b[0;95mline 30\x1b[0m\n";
  EXPECT_EQ(LeftWith(pty, want), want);
}

TEST(TerminalBackend, ClearedScreenLeavesNothing) {
  Pty pty;
  auto machine = TerminalMachine(pty);
  Console& con = machine->con();
  for (int i = 1; i <= 30; ++i) con.WriteLn("line " + std::to_string(i));
  con.ClrScr();
  con.WriteLn("last words");
  machine->Shutdown();
  ASSERT_TRUE(pty.WaitFor(kLeave));
  EXPECT_TRUE(pty.WaitFor("last words", pty.Output().rfind(kLeave)));
  EXPECT_EQ(LeftWith(pty, "last words\n"), "last words\n");
}

TEST(TerminalBackend, ResizeRedrawsAndTooSmallShowsTheNotice) {
  Pty pty;
  auto machine = TerminalMachine(pty);
  machine->con().Write("ABC");
  machine->con().WaitForKey(1);
  ASSERT_TRUE(pty.WaitFor("ABC"));
  pty.Resize(70, 20);
  ::kill(::getpid(), SIGWINCH);
  EXPECT_TRUE(pty.WaitFor("this one is 70 x 20."));
  const std::size_t from = pty.Output().size();
  pty.Resize(90, 30);
  ::kill(::getpid(), SIGWINCH);
  EXPECT_TRUE(pty.WaitFor("ABC", from));
}

// Runs body in a child process attached to the pseudo-terminal and returns its pid. The child
// gets a process group of its own in this session, so that it can be stopped even when the
// group of the tests has no job-control shell above it (the kernel discards stop signals sent
// to such a group).
//
// The pty's reader thread starts only after the fork: a thread running in the parent at the fork
// may hold a lock of the memory allocator (the sanitizers' one in particular), which the child
// inherits held, so that its own threads would wait on it for ever.
pid_t Child(Pty& pty, const std::function<void(Machine&)>& body, bool own_session = false) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (own_session) {
      ::setsid();  // without a shell above it: stop signals are discarded
    } else {
      ::setpgid(0, 0);
    }
    auto machine = TerminalMachine(pty);
    body(*machine);
    machine->Shutdown();
    ::_exit(0);
  }
  pty.StartReading();
  return pid;
}

// waitpid that gives up after a few seconds (killing the child), so a test never hangs.
pid_t WaitChild(pid_t pid, int* status, int options) {
  for (int i = 0; i < 1000; ++i) {
    const pid_t r = ::waitpid(pid, status, options | WNOHANG);
    if (r != 0) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, status, 0);
  return -1;
}

TEST(TerminalBackend, SuspendAndResume) {
  Pty pty(80, 25, false);
  const pid_t pid = Child(pty, [](Machine& m) {
    m.con().Write("still here");
    while (m.con().ReadKey() != 'q') {
    }
  });
  ASSERT_TRUE(pty.WaitFor("still here"));
  ::kill(pid, SIGTSTP);
  int status = 0;
  ASSERT_EQ(WaitChild(pid, &status, WUNTRACED), pid);
  EXPECT_TRUE(WIFSTOPPED(status));
  // Stopped: the terminal is as it was.
  EXPECT_TRUE(pty.WaitFor(kLeave));
  EXPECT_TRUE(pty.LocalModes() & ICANON);
  const std::size_t from = pty.Output().size();
  ::kill(pid, SIGCONT);
  // Going on: raw mode, the alternate screen and the whole screen again.
  EXPECT_TRUE(pty.WaitFor(kEnter, from));
  EXPECT_TRUE(pty.WaitFor("still here", from));
  EXPECT_FALSE(pty.LocalModes() & ICANON);
  pty.Type("q");
  ASSERT_EQ(WaitChild(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(pty.LocalModes() & ICANON);
}

TEST(TerminalBackend, AStopThatIsDiscardedLeavesTheProgramRunningInRawMode) {
  Pty pty(80, 25, false);
  const pid_t pid = Child(
      pty,
      [](Machine& m) {
        m.con().Write("still here");
        while (m.con().ReadKey() != 'q') {
        }
      },
      true);
  ASSERT_TRUE(pty.WaitFor("still here"));
  const std::size_t from = pty.Output().size();
  ::kill(pid, SIGTSTP);
  // The program takes the terminal back and draws its screen again.
  EXPECT_TRUE(pty.WaitFor("still here", from));
  EXPECT_FALSE(pty.LocalModes() & ICANON);
  pty.Type("q");
  int status = 0;
  ASSERT_EQ(WaitChild(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(TerminalBackend, CrashRestoresTheTerminal) {
  Pty pty(80, 25, false);
  const pid_t pid = Child(pty, [](Machine& m) {
    m.con().Write("about to fail");
    m.con().WaitForKey(1);
    std::terminate();
  });
  int status = 0;
  ASSERT_EQ(WaitChild(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(pty.WaitFor(kLeave));
  EXPECT_TRUE(pty.LocalModes() & ICANON);
  EXPECT_TRUE(pty.LocalModes() & ECHO);
}

// A fatal signal sent from outside (no real fault, so nothing happens again when the handler
// returns) still ends the program by that signal, after the terminal was put back.
TEST(TerminalBackend, FatalSignalsFromOutsideEndTheProgram) {
  for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    SCOPED_TRACE(sig);
    Pty pty(80, 25, false);
    const pid_t pid = Child(pty, [](Machine& m) {
      m.con().Write("waiting");
      m.con().ReadKey();
    });
    ASSERT_TRUE(pty.WaitFor("waiting"));
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(WaitChild(pid, &status, 0), pid);
    // By the signal, or by the handler that was there before (a sanitizer's reports the
    // signal and exits with an error).
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == sig) ||
                (WIFEXITED(status) && WEXITSTATUS(status) != 0));
    EXPECT_TRUE(pty.WaitFor(kLeave));
    EXPECT_TRUE(pty.LocalModes() & ICANON);
  }
}

// The write end of the wake-up pipe is gone (a failed write): the end of the run must not wait
// for the input thread for ever.
TEST(TerminalBackend, AWakeUpThatCannotBeWrittenDoesNotHangTheEnd) {
  Pty pty(80, 25, false);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    auto write_only_pipes = [] {
      std::vector<int> fds;
      for (int fd = 3; fd < 1024; ++fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) continue;
        if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY) fds.push_back(fd);
      }
      return fds;
    };
    const std::vector<int> before = write_only_pipes();
    auto machine = TerminalMachine(pty);
    machine->con().Write("running");
    for (int fd : write_only_pipes()) {
      if (std::find(before.begin(), before.end(), fd) == before.end()) ::close(fd);
    }
    machine->Shutdown();
    ::_exit(0);
  }
  pty.StartReading();
  int status = 0;
  ASSERT_EQ(WaitChild(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Line backend: input from a pipe, output to a pipe.
class Pipes {
 public:
  Pipes() {
    if (::pipe(in_) != 0 || ::pipe(out_) != 0) std::abort();
    reader_ = std::thread([this] {
      char buf[4096];
      ssize_t n;
      while ((n = ::read(out_[0], buf, sizeof buf)) > 0) {
        output_.append(buf, static_cast<std::size_t>(n));
      }
    });
  }
  ~Pipes() {
    CloseInput();
    CloseOutput();
    reader_.join();
    ::close(in_[0]);
    ::close(out_[0]);
  }
  int in() const { return in_[0]; }
  int out() const { return out_[1]; }
  void Type(std::string_view bytes) {
    [[maybe_unused]] ssize_t n = ::write(in_[1], bytes.data(), bytes.size());
  }
  void CloseInput() {
    if (in_[1] >= 0) ::close(in_[1]);
    in_[1] = -1;
  }
  // Closes the writing side and gives everything written.
  std::string Finish() {
    CloseOutput();
    reader_.join();
    reader_ = std::thread([] {});
    return output_;
  }

 private:
  void CloseOutput() {
    if (out_[1] >= 0) ::close(out_[1]);
    out_[1] = -1;
  }
  int in_[2], out_[2];
  std::thread reader_;
  std::string output_;
};

TEST(LineBackend, PlainLinesAndKeysFromAPipe) {
  Pipes pipes;
  {
    Machine machine(MakeLineBackend(pipes.in(), pipes.out(), true), DosConfig{},
                    std::make_unique<CapturePrinter>());
    Console& con = machine.con();
    pipes.Type("y\x1b[B\r\n");
    pipes.CloseInput();
    EXPECT_EQ(con.ReadKey(), 'y');
    EXPECT_EQ(con.ReadKey(), 0);
    EXPECT_EQ(con.ReadKey(), scan::kDown);
    EXPECT_EQ(con.ReadKey(), key::kEnter);
    // After the end of the input every wait gets Esc and Enter by turns.
    EXPECT_EQ(con.ReadKey(), key::kEsc);
    EXPECT_EQ(con.ReadKey(), key::kEnter);
    con.Sound(1000);
    con.SetTextAttr(0x0E);
    for (int i = 1; i <= 27; ++i) con.WriteLn("row " + std::to_string(i) + " \xC4\xC4");
  }
  std::string want;
  for (int i = 1; i <= 27; ++i) want += "row " + std::to_string(i) + " ──\n";
  EXPECT_EQ(pipes.Finish(), want);  // no escape sequence, no bell
}

// Lines wait to be written together, but never past a wait: a script that answers what it reads
// sees the lines before the program waits for the answer.
TEST(LineBackend, TheLinesAreOutBeforeTheProgramWaitsForAKey) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  std::thread script([&] {
    std::string seen;
    char buf[4096];
    pollfd p{out[0], POLLIN, 0};
    // Answers y once the first line came, n when it did not come within 20 seconds.
    while (seen.find("row 1\n") == std::string::npos && ::poll(&p, 1, 20000) > 0) {
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, static_cast<std::size_t>(n));
    }
    const char answer = seen.find("row 1\n") != std::string::npos ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = ::write(in[1], &answer, 1);
    while (::read(out[0], buf, sizeof buf) > 0) {
    }
  });
  {
    Machine machine(MakeLineBackend(in[0], out[1], true), DosConfig{},
                    std::make_unique<CapturePrinter>());
    for (int i = 1; i <= 26; ++i) machine.con().WriteLn("row " + std::to_string(i));
    EXPECT_EQ(machine.con().ReadKey(), 'y');
  }
  ::close(out[1]);
  script.join();
  for (int fd : {in[0], in[1], out[0]}) ::close(fd);
}

TEST(LineBackend, EndOfInputCannotHangTheProgram) {
  Pipes pipes;
  Machine machine(MakeLineBackend(pipes.in(), pipes.out(), true), DosConfig{},
                  std::make_unique<CapturePrinter>());
  pipes.CloseInput();
  // A program that waits for a key nothing gives is ended as by Ctrl-Break.
  const int code = machine.runtime().Run(machine.con(), [&] {
    for (;;) {
      if (machine.con().ReadKey() == 'x') return;
    }
  });
  EXPECT_EQ(code, 255);
}

// With neither input nor output a terminal no tone can be heard, and the program's own waits
// take the signals: Ctrl-C and a termination still end a delay at once, whether they came
// before the first wait (when the run has no wake-up pipe yet) or during it.
TEST(LineBackend, WithoutATerminalNoToneAndSignalsStillEndTheRun) {
  const struct {
    int sig;
    int code;
    bool during_the_wait;
  } cases[] = {{SIGINT, 255, false}, {SIGTERM, 128 + SIGTERM, false}, {SIGINT, 255, true}};
  for (const auto& c : cases) {
    Pipes pipes;
    Machine machine(MakeLineBackend(pipes.in(), pipes.out(), true), DosConfig{},
                    std::make_unique<CapturePrinter>());
    EXPECT_FALSE(machine.con().CanSound());
    const auto start = std::chrono::steady_clock::now();
    std::thread sender;
    const int code = machine.runtime().Run(machine.con(), [&] {
      if (c.during_the_wait) {
        // To this thread, as a run without a thread of its own takes every signal.
        sender = std::thread([c, waiting = ::pthread_self()] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          ::pthread_kill(waiting, c.sig);
        });
      } else {
        ::raise(c.sig);
      }
      machine.con().Delay(60000);
    });
    if (sender.joinable()) sender.join();
    EXPECT_EQ(code, c.code) << c.sig;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.sig;
  }
}

TEST(LineBackend, TerminalInputIsRawForTheRun) {
  Pty pty;
  Pipes pipes;
  {
    Machine machine(MakeLineBackend(pty.slave(), pipes.out(), true), DosConfig{},
                    std::make_unique<CapturePrinter>());
    EXPECT_FALSE(pty.LocalModes() & (ECHO | ICANON));
    pty.Type("k");
    EXPECT_EQ(machine.con().ReadKey(), 'k');
  }
  EXPECT_TRUE(pty.LocalModes() & ECHO);
  EXPECT_TRUE(pty.LocalModes() & ICANON);
  EXPECT_EQ(pty.Output(), "");  // nothing echoed, nothing drawn
}

}  // namespace
}  // namespace vrn::platform
