// Message texts that more than one section shows.
#pragma once

#include <string_view>

namespace vrn {

// The event table holds its 725 events: adding is refused.
inline constexpr std::string_view kTableFullMessage = "You cannot add any more events.";

}  // namespace vrn
