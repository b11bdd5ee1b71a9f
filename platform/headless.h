// The headless backend: the emulated PC without a terminal, for tests. Keys come from a script,
// the date and time are fixed, time is virtual (Delay and tones cost no real time; the tick runs
// as virtual time passes), tones and bells are recorded, and the printer is captured in memory.
//
// Key script notation: plain characters are keys ('<' is written "<Lt>"); named keys in angle
// brackets: <Enter> <Esc> <Tab> <Bksp> <Up> <Down> <Left> <Right> <Home> <End> <PgUp> <PgDn>
// <Ins> <Del> <F1>..<F12> <Alt-A>..<Alt-Z> <Alt-0>..<Alt-9> <Ctrl-C> (Ctrl-Break) <Space>;
// <Key:n> is the byte n, <Ext:n> the extended key with scan code n (decimal or 0x hex).
// <Wait:ms> lets ms milliseconds pass before the next key, <Tick:n> lets n timer ticks pass.
// <Eof> ends the input (as a pipe at its end: the keyboard's keys of the input's end follow);
// <Term:n> is a signal that ends the run with exit code n (SIGTERM, SIGHUP).
//
// Keys reach the keyboard one at a time, each when the program waits for a key (as a user types
// an answer after the question appears), so KeyPressed sees no key until the program has waited.
// <Ahead> makes the key after it arrive together with the one before it (typed ahead).
// When the script has run out and the program waits for a key, ScriptExhausted is thrown, unless
// the keyboard was told that the input has ended: then the wait gets the keys of the end of input.
//
// With plain output set the backend stands for a run without a terminal: no tone is heard, and
// what a script would read on standard output (the rows scrolled off the top, the message lines,
// the rows of the last screen) and on standard error (the messages of failures) is kept.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "platform/video.h"

namespace vrn::platform {

class Machine;

// Thrown when the program waits for a key that the script does not have. It carries the screen
// and the cursor as the program left them for that wait.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted(const std::string& what, const VideoImage& shown, const CursorState& at)
      : std::runtime_error(what), screen(shown), cursor(at) {}
  VideoImage screen;
  CursorState cursor;
};

struct KeyScriptItem {
  enum Kind { kKeys, kWait, kTicks, kBreak, kAhead, kEndOfInput, kTerminate } kind = kKeys;
  std::vector<std::uint8_t> bytes;  // kKeys: one key (1 byte, or 0 + scan code)
  std::int64_t amount = 0;          // kWait: milliseconds; kTicks: ticks; kTerminate: exit code
};

// Parses the notation above; throws std::invalid_argument on an unknown name.
std::vector<KeyScriptItem> ParseKeyScript(std::string_view script);

struct ToneRecord {
  int hz = 0;
  std::int64_t start_ms = 0;
  std::int64_t duration_ms = 0;  // until the tone was switched off (-1 while it sounds)
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(LocalDateTime start = {});

  // Appends keys to the script.
  void Type(std::string_view script);
  bool ScriptEmpty() const { return script_.empty(); }
  void SetPlainOutput(bool plain) { plain_ = plain; }
  // Lets virtual time pass, running the tick as it goes.
  void Advance(std::int64_t ms);
  void StepTicks(int ticks);

  const std::vector<ToneRecord>& tones() const { return tones_; }
  int bells() const { return bells_; }
  std::int64_t ticks_run() const { return ticks_run_; }

  // Backend
  void Attach(Machine& machine) override;
  void Detach() override;
  void WaitForInput(std::optional<int> timeout_ms) override;
  void Sleep(int ms) override;
  std::int64_t Millis() override { return now_ms_; }
  LocalDateTime Now() override;
  void ToneOn(int hz) override;
  void ToneOff() override;
  void Bell() override;
  void Present() override {}
  bool PlainOutput() const override { return plain_; }
  void Announce(std::string_view text, bool error) override;
  void OnRowScrolledOff(std::span<const std::uint8_t> row_bytes) override;
  void OnScreenCleared() override;
  void ErrorLine(std::string_view text) override;

  // Rows scrolled off the top of the screen since the last full clear (160 bytes each).
  const std::vector<std::string>& scrolled_rows() const { return scrolled_rows_; }
  // With plain output: the UTF-8 lines of standard output so far, the rows of the screen as it
  // is now last (down to the last one in use), and those of standard error.
  std::string PlainStdout() const;
  const std::string& PlainStderr() const { return stderr_; }
  // The messages announced as plain lines, and the lines that would go to standard error (the
  // messages of failures and the error lines), in code page 437, in order.
  const std::vector<std::string>& announced() const { return announced_; }
  const std::vector<std::string>& error_lines() const { return error_lines_; }

 private:
  void DeliverNextKey();
  void AdvanceTo(std::int64_t target_ms);

  Machine* machine_ = nullptr;
  LocalDateTime start_;
  std::deque<KeyScriptItem> script_;
  std::int64_t now_ms_ = 0;
  std::int64_t next_tick_ms_x1000_ = 0;  // next tick time in microseconds
  std::int64_t ticks_run_ = 0;
  std::vector<ToneRecord> tones_;
  int bells_ = 0;
  std::vector<std::string> scrolled_rows_;
  bool plain_ = false;
  std::string stdout_, stderr_;  // with plain output
  std::vector<std::string> announced_;
  std::vector<std::string> error_lines_;
};

}  // namespace vrn::platform
