/*
 * Runs shell commands and, on top of them, a private tmux server whose single pane hosts the
 * program under test. The constructor picks a socket name and starts the server, and each later
 * call is another tmux client process that finds that server again through the socket name. Keys,
 * text and screen captures all pass through Run, then Shell, which returns the client's output as
 * a string. The waits only repeat such captures until a condition holds, so a test sends its keys
 * first and then waits for their effect.
 */
#include "tmux_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace vrn::e2e {

using namespace std::chrono_literals;

std::string Quote(const std::string& text) {
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so a quote in the text closes the word, adds \'
  // and opens it again: it's becomes 'it'\''s'. Quoted text can itself be quoted for a command
  // inside a command.
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Shell(const std::string& command, int* status) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  // When no process could be started the result is empty and *status keeps the caller's value.
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int st = ::pclose(p);
  // This is the raw wait status, not the exit code: on Linux a command that exits with 3 gives
  // 768, which WEXITSTATUS turns back into 3.
  if (status) *status = st;
  return out;
}

bool Have(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

bool Missing(const std::string& program) {
  if (Have(program)) return false;
  const char* required = std::getenv("VRN_E2E_REQUIRE_PROGRAMS");
  if (required && *required && std::string_view(required) != "0") {
    ADD_FAILURE() << program << " is not installed; the test command installs it";
  }
  return true;
}

std::string AtFixedTime(const std::string& when) {
  // Options already in ASAN_OPTIONS are kept, with a colon put between them and the new one; when
  // it is unset or empty no stray colon appears.
  const std::string common =
      "FAKETIME_DONT_FAKE_MONOTONIC=1"
      " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" ";
#ifdef VRN_LIBFAKETIME
  // The library preloaded by itself: the faketime wrapper keeps a semaphore and a shared memory
  // segment named after its process id in /dev/shm, which a wrapper that is killed (as the tests
  // kill programs) leaves behind, and a later wrapper that gets the same process id then fails.
  return common + "LD_PRELOAD=" + Quote(VRN_LIBFAKETIME) + " FAKETIME=" + Quote("@" + when) + " ";
#else
  return common + "faketime -f " + Quote("@" + when) + " ";
#endif
}

PaneOptions PaneOfSize(int columns, int rows, std::chrono::milliseconds wait) {
  PaneOptions options;
  options.columns = columns;
  options.rows = rows;
  options.wait = wait;
  return options;
}

TmuxSession::TmuxSession(std::string_view name, const std::string& command, PaneOptions options)
    : options_(std::move(options)) {
  socket_ =
      std::string(VRN_E2E_SOCKET_PREFIX) + std::string(name) + "-" + std::to_string(::getpid());
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    socket_ += "-";
    // A parameterised test has a slash in its name, which would read as a directory in the
    // socket's path: Shows/0 becomes Shows-0.
    for (char c : std::string(info->name())) {
      socket_ += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    }
  }
  // The terminal type is set before the session exists because a pane gets its TERM when it
  // starts. The backslash keeps sh from taking the semicolon, so tmux sees one list of commands.
  std::string args = "start-server \\; set-option -g default-terminal " + Quote(options_.term) +
                     " \\; new-session -d -x " + std::to_string(options_.columns) + " -y " +
                     std::to_string(options_.rows);
  if (!options_.directory.empty()) args += " -c " + Quote(options_.directory);
  Run(args + " " + Quote(command));
}

TmuxSession::~TmuxSession() {
  Run("kill-server");
  // Where tmux puts a socket named with -L.
  const char* tmp = std::getenv("TMUX_TMPDIR");
  const std::filesystem::path socket = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                                       ("tmux-" + std::to_string(::getuid())) / socket_;
  std::error_code error;
  // The error_code overloads keep a filesystem error from being thrown out of the destructor.
  if (std::filesystem::is_socket(socket, error)) std::filesystem::remove(socket, error);
}

std::string TmuxSession::Run(const std::string& args) {
  // Reading /dev/null as the configuration keeps the user's own tmux settings out of the tests.
  return Shell("tmux -L " + socket_ + " -f /dev/null " + args + " 2>&1");
}

void TmuxSession::Keys(const std::string& keys) {
  // The keys are left unquoted so that sh splits them: "Escape Enter" sends two keys.
  Run("send-keys -t 0 " + keys);
}

void TmuxSession::Text(const std::string& text) {
  Run("send-keys -t 0 -l " + Quote(text));
}

std::string TmuxSession::Screen() {
  return Run("capture-pane -p -t 0");
}

std::string TmuxSession::ScreenWithColours() {
  return Run("capture-pane -p -e -t 0");
}

bool TmuxSession::AlternateScreen() {
  return Run("display-message -p -t 0 '#{alternate_on}'") == "1\n";
}

bool TmuxSession::WaitFor(const std::string& text, bool colours) {
  // With colours the search runs over the escape sequences too, so text whose colour changes
  // midway is found only if those sequences are part of it.
  return WaitUntil(
      [&] { return (colours ? ScreenWithColours() : Screen()).find(text) != std::string::npos; });
}

bool TmuxSession::WaitFor(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; }, timeout);
}

bool TmuxSession::WaitUntil(const std::function<bool()>& done) {
  return WaitUntil(done, options_.wait);
}

bool TmuxSession::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  // One last look after the deadline catches a change made during the final sleep, and means the
  // condition is tested at least once even with a timeout of zero.
  return done();
}

}  // namespace vrn::e2e
