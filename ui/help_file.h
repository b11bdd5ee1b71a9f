// The help file VRN_HLP.MSG: its byte layout, which topic shows which page or half page, and
// the generator's side of it, which turns the readable page source (help/pages.txt) into the
// 17640 bytes and checks it on the way.
//
// Layout: one record of 21 pages of 840 bytes; a page is 15 lines of 56 bytes; a line is one
// length byte (0..55) followed by 55 character bytes (code page 437), of which the first
// "length" are the text. The unused bytes of a line are zero in a generated file. A page is
// shown whole (lines 1..15) or in halves: the first half is lines 1..7, the second 8..15.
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
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vrn {

inline constexpr int kHelpPageCount = 21;
inline constexpr int kHelpLinesPerPage = 15;
inline constexpr int kHelpLineChars = 55;
inline constexpr std::size_t kHelpLineSize = 1 + kHelpLineChars;                      // 56
inline constexpr std::size_t kHelpPageSize = kHelpLinesPerPage * kHelpLineSize;       // 840
inline constexpr std::size_t kHelpFileSize = kHelpPageCount * kHelpPageSize;          // 17640
inline constexpr int kHelpFirstHalfLines = 7;                                         // lines 1..7
inline constexpr int kHelpSecondHalfLines = kHelpLinesPerPage - kHelpFirstHalfLines;  // 8..15
// The help topics run from 1 to this; every one of them is named by some field or screen.
inline constexpr int kHelpTopicCount = 29;

// The lines a topic shows: page (1..21) and its lines first..last (1..15).
struct HelpLines {
  int page = 0;
  int first = 0;
  int last = 0;
  bool operator==(const HelpLines&) const = default;
};

// The lines of a help topic; the sign of the topic does not matter (a negative topic only tells
// the viewer how to restore the screen). Nothing for a topic without help.
std::optional<HelpLines> HelpTopicLines(int topic);

// True when the page is shown in halves by some topic (pages 4, 5, 8, 14, 15, 18, 19 and 20).
bool HelpPageIsSplit(int page);

// Byte offset of line (1..15) of page (1..21) in the file: (page - 1) * 840 + (line - 1) * 56.
std::size_t HelpLineOffset(int page, int line);

// The text of one line of a help file image of at least kHelpFileSize bytes. A length byte
// above 55 (a damaged file) is read as 55, so nothing outside the line is ever taken.
std::string HelpLineText(std::span<const std::uint8_t> file, int page, int line);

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
