/*
 * Builds a gtest case name from a text, one character at a time; different texts can give the same
 * name, as "<a>" and "a" do.
 */
#include "testkit/case_names.h"

namespace vrn::testkit {

std::string CaseName(std::string_view text) {
  if (text.empty()) return "Empty";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Unsigned, so a byte from 0x80 up cannot give a negative index into kHex.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
      out += c;
    } else if (c == ' ') {
      out += '_';
    } else if (c == '$') {
      out += "Dollar";
    } else if (c == '+') {
      out += "Plus";
    } else if (c == '-') {
      out += "Minus";
    } else if (c == '<' || c == '>' || c == '\'') {
    } else {
      out += 'x';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    }
  }
  // Reached by a text of dropped characters only, such as "<>".
  if (out.empty()) return "Empty";
  // ctest takes a name of digits only for the index of an unnamed case.
  if (out.find_first_not_of("0123456789") == std::string::npos) out.insert(0, "N");
  return out;
}

}  // namespace vrn::testkit
