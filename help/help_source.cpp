/*
 * Compiles readable page text into the fixed-size help image. ParseHelpSource sorts the source
 * lines into page buffers, then checks their counts and copies the texts into the page table.
 * GenerateHelpFile passes that table on to TopicsWithoutText and EncodeHelpFile only while no
 * error has been recorded. Faults in the source are collected with their line numbers instead of
 * thrown, so one run can report several.
 */
#include "help/help_source.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace vrn {
namespace {

// "topics 4 and 14": the topics that show the page, for the messages.
std::string TopicsOfPage(int page) {
  std::vector<int> topics;
  for (int topic = 1; topic <= kHelpTopicCount; ++topic) {
    if (HelpTopicLines(topic)->page == page) topics.push_back(topic);
  }
  std::string text = topics.size() == 1 ? "topic " : "topics ";
  for (std::size_t i = 0; i < topics.size(); ++i) {
    // The last number is joined by "and", earlier ones by commas: 4, 9 and 14 give "topics 4, 9
    // and 14".
    if (i > 0) text += i + 1 == topics.size() ? " and " : ", ";
    text += std::to_string(topics[i]);
  }
  return text;
}

bool IsPrintable(unsigned char c) {
  return c >= 0x20 && c <= 0x7E;
}

bool HasText(std::string_view line) {
  return line.find_first_not_of(' ') != std::string::npos;
}

// Splits at blanks and tabs. The views point into the given text, so they must not outlive it.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    // Trailing blanks leave j equal to i at the end of the text; without this test they would add
    // an empty word.
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

std::string CharName(unsigned char c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02X", c);
  std::string name = buf;
  if (c == '\t') name += " (a tab)";
  return name;
}

// One help line as read, with the source line it came from.
struct SourceLine {
  int number;
  std::string text;
};

// The line numbers double as flags, which works because source lines count from 1. A page shown
// whole keeps all its lines in first.
struct PageSource {
  int header_line = 0;  // 0: the page is not in the source
  int marker_line = 0;  // the "== second half" line, 0 when there is none
  std::vector<SourceLine> first;
  std::vector<SourceLine> second;
};

// Blank lines between texts stay, since they hold the later lines in position.
void DropTrailingEmpty(std::vector<SourceLine>& lines) {
  while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
}

}  // namespace

// Works in two passes: the first assigns each line to a page and half, the second checks counts,
// which are known only at the end. Count errors therefore follow all line errors, whatever their
// line numbers.
HelpSourceResult ParseHelpSource(std::string_view source) {
  HelpSourceResult result;
  auto error = [&result](int line, std::string message) {
    result.errors.push_back({line, std::move(message)});
  };

  std::array<PageSource, kHelpPageCount> pages;
  int current = 0;        // the page being read, 0 before the first header
  bool skipping = false;  // inside a page whose header was refused: its lines are not read

  int number = 0;
  std::size_t pos = 0;
  while (pos < source.size()) {
    std::size_t end = source.find('\n', pos);
    // A last line without a newline is still read; pos then moves past the end and stops the loop.
    if (end == std::string_view::npos) end = source.size();
    std::string_view raw = source.substr(pos, end - pos);
    pos = end + 1;
    ++number;

    // The carriage return goes first, or it would shield the trailing blanks from the trimming
    // below and count as a bad character.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (!raw.empty() && raw.front() == '#') continue;

    if (raw.starts_with("==")) {
      const std::vector<std::string_view> words = Words(raw.substr(2));
      if (words.size() == 2 && words[0] == "page") {
        int page = 0;
        const auto [ptr, ec] =
            std::from_chars(words[1].data(), words[1].data() + words[1].size(), page);
        // The ptr test refuses digits followed by something else: for "4x" from_chars yields 4
        // without an error but stops at the "x".
        if (ec != std::errc() || ptr != words[1].data() + words[1].size() || page < 1 ||
            page > kHelpPageCount) {
          error(number, "\"" + std::string(words[1]) +
                            "\" is no page number; pages run from 1 to " +
                            std::to_string(kHelpPageCount));
          current = 0;
          skipping = true;
        } else if (pages[page - 1].header_line != 0) {
          error(number, "page " + std::to_string(page) + " is given twice (first at line " +
                            std::to_string(pages[page - 1].header_line) + ")");
          // The first copy stays in force. Leaving the page as well keeps the repeated text from
          // being appended to whichever page was being read.
          current = 0;
          skipping = true;
        } else {
          pages[page - 1].header_line = number;
          current = page;
          skipping = false;
        }
      } else if (words.size() == 2 && words[0] == "second" && words[1] == "half") {
        // The refused header has already been reported, so its marker adds no second error.
        if (skipping) continue;
        if (current == 0) {
          error(number, "\"== second half\" outside a page");
        } else if (!HelpPageIsSplit(current)) {
          error(number, "page " + std::to_string(current) + " is shown whole (" +
                            TopicsOfPage(current) + "); it has no second half");
        } else if (pages[current - 1].marker_line != 0) {
          error(number, "the second half of page " + std::to_string(current) +
                            " is already marked at line " +
                            std::to_string(pages[current - 1].marker_line));
        } else {
          pages[current - 1].marker_line = number;
        }
      } else {
        // The current page stays open after this error, so the lines that follow still belong to
        // it.
        error(number,
              "unknown line \"" + std::string(raw) +
                  "\"; a line beginning with \"==\" is \"== page N\" or \"== second half\"");
      }
      continue;
    }

    // A help line: trailing blanks carry nothing.
    while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
    if (skipping) continue;
    if (current == 0) {
      if (!raw.empty()) error(number, "text before the first \"== page N\" line");
      continue;
    }
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const auto c = static_cast<unsigned char>(raw[i]);
      if (!IsPrintable(c)) {
        error(number, "character " + CharName(c) + " in column " + std::to_string(i + 1) +
                          "; help lines hold printable ASCII only (blank to \"~\")");
        break;
      }
    }
    if (raw.size() > static_cast<std::size_t>(kHelpLineChars)) {
      error(number, "line is " + std::to_string(raw.size()) +
                        " characters long; a help line holds at most " +
                        std::to_string(kHelpLineChars));
    }
    // A line with a fault is stored too, so that the line counts checked later match the source.
    PageSource& page = pages[current - 1];
    (page.marker_line != 0 ? page.second : page.first).push_back({number, std::string(raw)});
  }

  for (int p = 1; p <= kHelpPageCount; ++p) {
    PageSource& page = pages[p - 1];
    if (page.header_line == 0) continue;
    DropTrailingEmpty(page.first);
    DropTrailingEmpty(page.second);
    const std::string name = "page " + std::to_string(p);
    auto check = [&](const std::vector<SourceLine>& lines, int room, const std::string& what) {
      if (static_cast<int>(lines.size()) <= room) return true;
      // Points at the first surplus line: with room for 7 and 9 lines present, index 7 is the
      // eighth.
      error(lines[static_cast<std::size_t>(room)].number,
            what + " has " + std::to_string(lines.size()) + " lines; it holds at most " +
                std::to_string(room));
      return false;
    };
    if (!HelpPageIsSplit(p)) {
      if (check(page.first, kHelpLinesPerPage, name)) {
        for (std::size_t i = 0; i < page.first.size(); ++i) {
          result.pages[p - 1][i] = page.first[i].text;
        }
      }
      continue;
    }
    // Without the marker all the lines sit in first, so checking them against the size of a half
    // would only add a misleading error.
    if (page.marker_line == 0) {
      error(page.header_line, name + " is shown in halves (" + TopicsOfPage(p) +
                                  "); mark where its second half (line 8) begins with "
                                  "\"== second half\"");
      continue;
    }
    const bool first_ok =
        check(page.first, kHelpFirstHalfLines, "the first half of " + name + " (lines 1 to 7)");
    // Evaluated even when the first half failed, so that both halves can be reported in one run.
    const bool second_ok =
        check(page.second, kHelpSecondHalfLines, "the second half of " + name + " (lines 8 to 15)");
    if (first_ok && second_ok) {
      for (std::size_t i = 0; i < page.first.size(); ++i) {
        result.pages[p - 1][i] = page.first[i].text;
      }
      for (std::size_t i = 0; i < page.second.size(); ++i) {
        result.pages[p - 1][kHelpFirstHalfLines + i] = page.second[i].text;
      }
    }
  }
  return result;
}

// A page absent from the source is no error to the parser; it comes to light here, through the
// topics that show it.
std::vector<int> TopicsWithoutText(const HelpPages& pages) {
  std::vector<int> missing;
  for (int topic = 1; topic <= kHelpTopicCount; ++topic) {
    const HelpLines lines = *HelpTopicLines(topic);
    bool found = false;
    for (int line = lines.first; line <= lines.last && !found; ++line) {
      found = HasText(pages[lines.page - 1][line - 1]);
    }
    if (!found) missing.push_back(topic);
  }
  return missing;
}

std::vector<std::uint8_t> EncodeHelpFile(const HelpPages& pages) {
  std::vector<std::uint8_t> image(kHelpFileSize, 0);
  for (int p = 1; p <= kHelpPageCount; ++p) {
    for (int line = 1; line <= kHelpLinesPerPage; ++line) {
      const std::string& text = pages[p - 1][line - 1];
      // A longer text would run into the next line's record: each takes 56 bytes, a length byte
      // and 55 characters, and 21 pages of 15 lines make 17640.
      if (text.size() > static_cast<std::size_t>(kHelpLineChars)) {
        throw std::invalid_argument("EncodeHelpFile: line " + std::to_string(line) + " of page " +
                                    std::to_string(p) + " is longer than 55 characters");
      }
      const std::size_t at = HelpLineOffset(p, line);
      // The length comes first, then the characters: "Help" is stored as 4, "H", "e", "l", "p",
      // and the rest of the record stays zero.
      image[at] = static_cast<std::uint8_t>(text.size());
      for (std::size_t i = 0; i < text.size(); ++i) {
        image[at + 1 + i] = static_cast<std::uint8_t>(text[i]);
      }
    }
  }
  return image;
}

HelpFileResult GenerateHelpFile(std::string_view source) {
  HelpFileResult result;
  HelpSourceResult parsed = ParseHelpSource(source);
  result.errors = std::move(parsed.errors);
  // Stops before the topic check, because pages left empty by a parse error would be reported
  // again as topics without text.
  if (!result.errors.empty()) return result;
  for (int topic : TopicsWithoutText(parsed.pages)) {
    const HelpLines lines = *HelpTopicLines(topic);
    result.errors.push_back({0, "topic " + std::to_string(topic) + " (page " +
                                    std::to_string(lines.page) + ", lines " +
                                    std::to_string(lines.first) + " to " +
                                    std::to_string(lines.last) + ") has no text"});
  }
  if (!result.errors.empty()) return result;
  result.image = EncodeHelpFile(parsed.pages);
  return result;
}

}  // namespace vrn
