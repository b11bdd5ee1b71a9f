// The Event section: the full-screen month calendar and its list displays.
#pragma once

namespace vrn {

struct ProgramState;

void EventSection(ProgramState& state);

}  // namespace vrn
