// What differs between running in a real terminal and running in a test: where keys come from,
// how time passes, how tones sound and how the video buffer is shown. The Machine owns one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/clock.h"

namespace vrn::platform {

class Machine;

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once by the Machine after it is built, and once when it shuts down. Detach is
  // idempotent and restores everything Attach changed (terminal modes, signal handlers);
  // afterwards it shows what the program left on its screen (see OnRowScrolledOff).
  virtual void Attach(Machine& machine) = 0;
  virtual void Detach() = 0;

  // Waits until the keyboard holds a key, a halt is pending, or timeout_ms passes (no timeout:
  // wait as long as it takes). The timer tick keeps running while it waits.
  virtual void WaitForInput(std::optional<int> timeout_ms) = 0;
  // Lets ms milliseconds pass (the console's Delay). The tick keeps running.
  virtual void Sleep(int ms) = 0;
  // Milliseconds since the machine started, never going back.
  virtual std::int64_t Millis() = 0;
  // The host's local date and time.
  virtual LocalDateTime Now() = 0;

  // Whether the output is plain lines (a pipe, a file, cron) rather than a screen someone
  // watches: nobody hears a tone there or reads a line during a pause.
  virtual bool PlainOutput() const { return false; }

  // The speaker: a tone starts and stops. A bell character written to the console is Bell().
  virtual void ToneOn(int hz) = 0;
  // Whether a tone or a bell can be heard at all (not when the output is a file or a pipe).
  virtual bool CanSound() const { return !PlainOutput(); }
  virtual void ToneOff() = 0;
  virtual void Bell() = 0;

  // Shows the video buffer and cursor as they are now (a no-op when nothing changed).
  virtual void Present() = 0;

  // A message the program shows in a window, as one line of code page 437 text. Where output
  // is not a terminal it is written as a plain line of its own (an error on standard error
  // too), because the window that shows it is gone before the screen is written out.
  virtual void Announce(std::string_view /*text*/, bool /*error*/) {}

  // The console scrolled the whole-width window at the top of the screen up by one row, or
  // cleared the whole screen. A backend keeps the rows scrolled off the top so that what the
  // program wrote stays readable after it ends (or streams them, when output is not a terminal).
  virtual void OnRowScrolledOff(std::span<const std::uint8_t> row_bytes) = 0;
  virtual void OnScreenCleared() = 0;

  // The timer-tick handler was set (present) or taken away: a backend that runs no timer while
  // nothing listens to it starts one now.
  virtual void TickHandlerSet(bool present) { (void)present; }
};

}  // namespace vrn::platform
