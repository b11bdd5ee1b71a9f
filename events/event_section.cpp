#include "events/event_section.h"

namespace vrn {

// The Event section is not built yet: the run goes on to the normal shutdown.
void EventSection(ProgramState&) {}

}  // namespace vrn
