// Reading what a program sent to a terminal.
#pragma once

#include <string>

namespace vrn::testkit {

// The text of terminal output without its control sequences (ESC [ ... final byte).
std::string WithoutEscapes(const std::string& out);

}  // namespace vrn::testkit
