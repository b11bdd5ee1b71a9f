// The emulated PC: video buffer, console, keyboard, BIOS state (video mode byte, cursor shape),
// the timer tick, DOS services and the run time. A program gets one Machine from its main and
// passes it on by reference; nothing above this layer touches the host's terminal or paths.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/video.h"

namespace vrn::platform {

class Machine {
 public:
  Machine(std::unique_ptr<Backend> backend, DosConfig dos_config,
          std::unique_ptr<PrinterDevice> printer);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  VideoBuffer& video() { return video_; }
  const VideoBuffer& video() const { return video_; }
  Console& con() { return *console_; }
  Keyboard& keyboard() { return keyboard_; }
  Dos& dos() { return *dos_; }
  Runtime& runtime() { return runtime_; }
  Backend& backend() { return *backend_; }

  // BIOS: the video mode byte at 0040h:0049h (3 colour, 7 monochrome) and the cursor shape of
  // interrupt 10h, function 01h (CH = start scan line, CL = end; CH bit 5 hides the cursor).
  std::uint8_t VideoMode() const { return video_mode_.load(std::memory_order_relaxed); }
  void SetVideoMode(std::uint8_t mode) { video_mode_.store(mode, std::memory_order_relaxed); }
  bool IsMonochrome() const { return VideoMode() == 7; }
  std::uint16_t CursorShape() const { return cursor_shape_.load(std::memory_order_relaxed); }
  void SetCursorShape(std::uint16_t cx) { cursor_shape_.store(cx, std::memory_order_relaxed); }
  bool CursorVisible() const;
  // The hardware cursor (absolute column and row), kept by the console; the renderer shows the
  // terminal's cursor there.
  int CursorCol() const { return cursor_col_.load(std::memory_order_relaxed); }
  int CursorRow() const { return cursor_row_.load(std::memory_order_relaxed); }
  void SetCursorPos(int col, int row) {
    cursor_col_.store(col, std::memory_order_relaxed);
    cursor_row_.store(row, std::memory_order_relaxed);
  }

  // The timer-tick interrupt (1Ch): the handler runs about 18.2 times a second, independently of
  // the main program (on the backend's thread in a terminal, or when a test lets time pass).
  // GetTickHandler/SetTickHandler work like reading and setting the interrupt vector.
  //
  // A handler may come with a horizon: how many of the coming ticks would leave the video buffer
  // as it is (as long as nothing else writes to it). A backend may run those ticks late, all at
  // once, but never later than the tick after them, so that an idle screen costs no wake-ups.
  // A handler set without one runs at every tick.
  using TickHandler = std::function<void()>;
  using TickHorizon = std::function<std::int64_t()>;
  TickHandler GetTickHandler() const;
  void SetTickHandler(TickHandler handler, TickHorizon horizon = nullptr);
  // Called by the backend at every tick.
  void RunTick();
  // Runs body while no tick runs (what the handler keeps may be read then).
  void BetweenTicks(const std::function<void()>& body) const;
  // The ticks from now on that the backend may run late: the handler's horizon, 0 for a handler
  // without one, kIdleHorizon when no handler is set.
  static constexpr std::int64_t kIdleHorizon = std::int64_t{1} << 24;
  std::int64_t TickHorizonNow() const;

  // Ends the run: restores the host terminal and shows what the program left on its screen.
  // Also done by the destructor; safe to call twice.
  void Shutdown();

 private:
  std::unique_ptr<Backend> backend_;
  VideoBuffer video_;
  Keyboard keyboard_;
  Runtime runtime_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<Console> console_;
  std::atomic<std::uint8_t> video_mode_{3};
  std::atomic<std::uint16_t> cursor_shape_{0x0607};
  std::atomic<int> cursor_col_{1};
  std::atomic<int> cursor_row_{1};
  mutable std::mutex tick_mu_;
  TickHandler tick_handler_;
  TickHorizon tick_horizon_;
  bool shut_down_ = false;
};

}  // namespace vrn::platform
