// The help compiler's side of the help file: the readable page source (help/pages.txt) read and
// checked, and the 17640-byte image of VRN_HLP.MSG built from it (the layout is ui/help_file.h).
//
// The page source, read by ParseHelpSource:
//   # a comment            a line beginning with "#" is ignored
//   == page 4              starts page 4 (each of the pages 1..21 at most once)
//   text                   one help line, taken as written (leading blanks count; trailing
//                          blanks and a carriage return are dropped); empty lines are blank
//                          help lines, but empty lines at the end of a page or half are dropped
//   == second half         on a page shown in halves: the next line is line 8
// Every other line beginning with "==" is an error. A help line holds at most 55 characters of
// printable ASCII (blank to "~"); the viewer shows it behind one blank in a 57-column pop-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/help_file.h"

namespace vrn {

// The text of the 21 pages, 15 lines each; index [page - 1][line - 1].
using HelpPage = std::array<std::string, kHelpLinesPerPage>;
using HelpPages = std::array<HelpPage, kHelpPageCount>;

// A fault in the page source, at a line of it (1-based; 0 for the source as a whole).
struct HelpSourceError {
  int line = 0;
  std::string message;
};

struct HelpSourceResult {
  HelpPages pages;
  std::vector<HelpSourceError> errors;  // empty when the source is sound
  bool Ok() const { return errors.empty(); }
};

// Reads the page source (format above) and checks the length and characters of every line,
// the line count of every page and half, the page numbers, and that a page shown in halves
// marks its second half and no other page does. Every fault is reported, not only the first.
HelpSourceResult ParseHelpSource(std::string_view source);

// The topics (1..29) whose lines hold no text at all: F1 would show them an empty pop-up.
std::vector<int> TopicsWithoutText(const HelpPages& pages);

// The 17640-byte image of the pages, unused bytes zero. Throws std::invalid_argument for a line
// longer than 55 characters (ParseHelpSource never lets one through).
std::vector<std::uint8_t> EncodeHelpFile(const HelpPages& pages);

// The whole generator: the source read and checked, every topic required to have text, and the
// image built. On any fault the image is empty and the errors say why.
struct HelpFileResult {
  std::vector<std::uint8_t> image;
  std::vector<HelpSourceError> errors;
  bool Ok() const { return errors.empty(); }
};
HelpFileResult GenerateHelpFile(std::string_view source);

}  // namespace vrn
