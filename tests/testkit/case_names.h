// Names for the cases of parameterised tests, built from their texts: gtest accepts letters,
// digits and underscores only.
#pragma once

#include <string>
#include <string_view>

namespace vrn::testkit {

// Letters and digits as they are, a blank as "_", the signs $ + - as words; the brackets of the
// key notation ("<Esc>") and apostrophes dropped; any other character as x and its two hex
// digits. An empty text is "Empty", and a name of digits only gets an "N" in front.
std::string CaseName(std::string_view text);

}  // namespace vrn::testkit
