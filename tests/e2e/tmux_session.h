// Driving a program in a real terminal for the end-to-end tests: a tmux server of its own with one
// pane running a shell command, keys sent to it, and its screen read back (with or without its
// colours) until it shows what a test waits for.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace vrn::e2e {

// The text as one sh word, in single quotes.
std::string Quote(const std::string& text);
// Runs an sh command and gives what it wrote to its standard output (and its exit status in
// *status when asked).
std::string Shell(const std::string& command, int* status = nullptr);
// True when the program is found on the PATH.
bool Have(const std::string& program);
// True when the program is not found on the PATH, for a test to skip. The test command installs
// every program the tests run and sets VRN_E2E_REQUIRE_PROGRAMS=1: then a missing one is also a
// failure of the test, not a quiet skip.
bool Missing(const std::string& program);

// The words that run a program after them at a fixed local time ("1990-01-08 09:30:00") with
// faketime, which must leave the monotonic clock alone: the machine's waits run on it. A program
// built with the sanitizers is told to accept faketime's library loaded before its own run-time.
std::string AtFixedTime(const std::string& when);

struct PaneOptions {
  int columns = 80;
  int rows = 25;
  std::string directory;  // where the command starts; the test's own when empty
  // The terminal type the pane claims (TERM, tmux's default-terminal): the one most users of tmux
  // have.
  std::string term = "xterm-256color";
  // How long WaitFor and WaitUntil poll when not told otherwise.
  std::chrono::milliseconds wait = std::chrono::seconds(10);
};

// A pane of the given size in the test's own directory, whose waits give up after wait.
PaneOptions PaneOfSize(int columns, int rows, std::chrono::milliseconds wait);

class TmuxSession {
 public:
  // Starts the server on a socket of its own (named after this build's tests, name, the process
  // and the running test) with one pane running command. The server ends with the object, also
  // when the test fails, and its socket goes with it (tmux leaves it behind).
  TmuxSession(std::string_view name, const std::string& command, PaneOptions options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // A tmux command on this server; gives its output (and its error messages).
  std::string Run(const std::string& args);
  // tmux key names ("Enter", "F2", "M-x", ...), and text typed as it is.
  void Keys(const std::string& keys);
  void Text(const std::string& text);
  // The pane's screen as text, and with the escape sequences of its colours.
  std::string Screen();
  std::string ScreenWithColours();
  bool AlternateScreen();

  // Polls the screen every 20 ms until it holds the text; false when the time runs out first.
  bool WaitFor(const std::string& text, bool colours = false);
  bool WaitFor(const std::string& text, std::chrono::milliseconds timeout);
  // The same for any condition.
  bool WaitUntil(const std::function<bool()>& done);
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

 private:
  std::string socket_;
  PaneOptions options_;
};

}  // namespace vrn::e2e
