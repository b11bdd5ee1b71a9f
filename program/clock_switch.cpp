/*
 * Hooks the on-screen clock into the timer tick and unhooks it again, with ClockRunning deciding
 * whether a start or an end has anything to do.
 */
#include "program/clock_switch.h"

#include <utility>

#include "program/program_state.h"
#include "ui/clock.h"

namespace vrn {

void ClockSwitch(ProgramState& state, ClockCommand command) {
  platform::Machine& pc = state.pc;
  if (command == ClockCommand::kStart) {
    // A second start would save the clock's own handler as the one to put back.
    if (state.ClockRunning) return;
    const platform::DosTime now = pc.dos().GetTime();
    StartClockState(state.Clock, now.hour, now.minute, now.second);
    state.SavedTickHandler = pc.GetTickHandler();
    ClockState& clock = state.Clock;
    platform::VideoBuffer& video = pc.video();
    pc.SetTickHandler([&clock, &video] { ClockTick(clock, video); },
                      [&clock, &video] { return ClockQuietTicks(clock, video); });
    state.ClockRunning = true;
    return;
  }
  if (!state.ClockRunning) return;
  pc.SetTickHandler(std::move(state.SavedTickHandler));
  state.SavedTickHandler = nullptr;
  state.ClockRunning = false;
}

std::optional<std::string> ShownClockText(const ProgramState& state) {
  if (!state.ClockRunning) return std::nullopt;
  std::string text;
  // Copied between ticks, so that no tick can change the text halfway through.
  state.pc.BetweenTicks([&] { text = state.Clock.ClockText; });
  return text;
}

bool DosVersionOk(const platform::Dos& dos) {
  const int major = dos.VersionMajor();
  // 2.11 and 3.0 pass, 2.10 does not.
  return major > 2 || (major == 2 && dos.VersionMinor() >= 11);
}

}  // namespace vrn
