// The sections of VRN that a run can go to.
#pragma once

namespace vrn {

enum class Section { kEvents, kReminder, kQuickAdd, kCommandMenu };

}  // namespace vrn
