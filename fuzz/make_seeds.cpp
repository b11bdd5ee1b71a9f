// Writes the seed corpus of the fuzz targets: the data files as the tests build them (an empty
// calendar, one with events of every kind, past and future, a full one; the default categories
// and colours; parked events and archives, sound and damaged), one directory per target.
//   fuzz_seeds <corpus directory> [help file]
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "core/numbers.h"
#include "core/side_records.h"
#include "core/store.h"

namespace fs = std::filesystem;
using namespace vrn;

namespace {

// Makes the directory on demand, so callers can write in any order, and replaces a seed of the
// same name, so the program can be run again over an existing corpus.
void Write(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The first byte chooses the file in the targets that read two kinds.
template <typename Bytes>
std::vector<std::uint8_t> Chosen(std::uint8_t kind, const Bytes& bytes) {
  std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
  // The kind goes in front and the file's own bytes follow unchanged: kind 1 with bytes 5, 6
  // becomes 1, 5, 6.
  out.insert(out.begin(), kind);
  return out;
}

// Builds a record without checking it. The repetition character is itself the stored code, and
// notify and time are narrowed to one and two bytes, so callers must pass values that fit.
EventRecord Event(PackedDate date, std::string_view text, char repetition, int notify, int time) {
  EventRecord e;
  e.Description.Assign(text);
  e.CategoryCode.Assign("MSC");
  e.Repetition = static_cast<RepetitionCode>(repetition);
  e.Date = date;
  e.NotifyDays = static_cast<std::uint8_t>(notify);
  e.Time = static_cast<std::int16_t>(time);
  return e;
}

// The dates lie around 15 June 1995, the day on which the fuzz machine stands: "Today" falls on
// it, "Missed dentist" five days before and "Soon" five days after. Moving that clock would change
// which events a start-up finds in the past. The list is deliberately not relied on to be sorted;
// 19950610 comes before 19950501.
std::vector<EventRecord> Mixed() {
  return {Event(19950101, "New year", 'A', 30, 9999),
          Event(19950610, "Missed dentist", ' ', 3, 915),
          Event(19950612, "Shown yesterday", ' ', 32, 9999),
          Event(19950501, "Weekly", 'W', 0, 1200),
          Event(19950401, "Biweekly", 'B', 1, 800),
          Event(19950301, "Monthly", 'M', 2, 9999),
          Event(19950601, "Daily", 'D', 0, 700),
          Event(19950609, "Workdays", '5', 0, 830),
          Event(19950615, "Today", ' ', 0, 1000),
          Event(19950620, "Soon", ' ', 7, 9999),
          Event(20501230, "Last", 'A', 0, 9999),
          Event(19890101, "First", ' ', 0, 0)};
}

std::vector<std::uint8_t> Table(const std::vector<EventRecord>& events, bool repeat) {
  EventTable table;
  // Slots count from 1, so Count is raised before it is used and ends as the number of events.
  // Nothing here stops at the table's limit: the list must hold at most kMaxEvents.
  for (const EventRecord& e : events) table.Slot(++table.Count) = e;
  table.RepeatDisplay = repeat ? 1 : 0;
  return table.Encode();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fuzz_seeds <corpus directory> [help file]\n";
    return 2;
  }
  const fs::path root = argv[1];
  const std::vector<EventRecord> mixed = Mixed();
  std::vector<EventRecord> full;
  // Repeats the twelve mixed events in turn until the table is full; index 12 is "New year" again.
  // The full seeds therefore hold many equal records.
  for (int i = 0; i < EventTable::kMaxEvents; ++i) full.push_back(mixed[i % mixed.size()]);

  const fs::path events = root / "event_file";
  Write(events, "empty", Table({}, false));
  Write(events, "mixed", Table(mixed, true));
  Write(events, "full", Table(full, false));
  // These bytes do not come from Encode, unlike the three seeds above, so the target also starts
  // from a file that is not an encoded table.
  Write(events, "short", std::vector<std::uint8_t>(100, 0));

  const fs::path side = root / "side_files";
  // In this directory kind 0 marks categories and kind 1 colours; both colour seeds need the same
  // kind.
  Write(side, "categories", Chosen(0, DefaultCategoryTable().Encode()));
  Write(side, "colours", Chosen(1, DefaultColourSet().Encode()));
  ColourSet mono = DefaultColourSet();
  mono.UseMonochromeDefaults();
  Write(side, "monochrome", Chosen(1, mono.Encode()));

  const fs::path records = root / "record_files";
  // The record target looks only at the lowest bit of the first byte: 1 means parked events, 0 the
  // archive. The same encoded records can thus seed both.
  Write(records, "parked", Chosen(1, EncodeRecordFile(mixed)));
  Write(records, "parked-none", Chosen(1, EncodeRecordFile({})));
  Write(records, "archive", Chosen(0, EncodeRecordFile(mixed)));
  std::vector<std::uint8_t> damaged = EncodeRecordFile(mixed);
  // Changes one byte and keeps the length. The kind is added afterwards, so the changed byte
  // stands at index 2 of the seed.
  damaged[1] = 'x';
  Write(records, "archive-damaged", Chosen(0, damaged));
  Write(records, "archive-full", Chosen(0, EncodeRecordFile(full)));

  const fs::path help = root / "help_file";
  if (argc > 2) {
    // Without the second argument this seed is left out. A path that cannot be opened gives an
    // empty seed, not an error.
    std::ifstream in(argv[2], std::ios::binary);
    Write(help, "shipped", std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
  }
  Write(help, "short", std::vector<std::uint8_t>(840, 0x37));

  // Calendars as vrn-ics, calcurse and khal write them.
  const fs::path ics = root / "ics_import";
  // The import target takes its whole input as text, so these seeds get no kind byte in front.
  const auto text = [](std::string_view s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
  };
  // Covers a single day tied by RELATED-TO to a Monday to Friday series with an alarm three days
  // ahead, and a monthly rule for the fifth Friday. 30 June 1995 is such a Friday, so the start
  // date fits its own rule.
  Write(ics, "vrn-ics",
        text("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Varnel//vrn-ics//EN\r\n"
             "BEGIN:VEVENT\r\nUID:a@varnel\r\nDTSTAMP:19950101T000000Z\r\n"
             "DTSTART;VALUE=DATE:19950617\r\nSUMMARY:First\r\nRELATED-TO:b@varnel\r\n"
             "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:b@varnel\r\nDTSTAMP:19950101T000000Z\r\n"
             "DTSTART;VALUE=DATE:19950619\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\n"
             "SUMMARY:First\r\nCATEGORIES:HOL\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
             "DESCRIPTION:First\r\nTRIGGER:-P3D\r\nEND:VALARM\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:c@varnel\r\nDTSTART:19950630T093000\r\n"
             "RRULE:FREQ=MONTHLY;BYDAY=5FR\r\nSUMMARY:Monthly\r\nEND:VEVENT\r\n"
             "END:VCALENDAR\r\n"));
  // Differs in form from the seed above: bare line feeds, no UID, an end equal to the start, and a
  // trigger of 300 seconds written without the T that iCalendar puts before a time part. The
  // second event repeats every other week up to an UNTIL date.
  Write(ics, "calcurse",
        text("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//calcurse//NONSGML v4.7.1//EN\n"
             "BEGIN:VEVENT\nDTSTART:19950620T093000\nDTEND:19950620T093000\n"
             "SUMMARY:Timed\nBEGIN:VALARM\nTRIGGER:-P300S\nACTION:DISPLAY\n"
             "DESCRIPTION:Timed\nEND:VALARM\nEND:VEVENT\nBEGIN:VEVENT\n"
             "DTSTART;VALUE=DATE:19950701\nRRULE:FREQ=WEEKLY;INTERVAL=2;UNTIL=19951231\n"
             "SUMMARY:Until\nEND:VEVENT\nEND:VCALENDAR\n"));
  // The zone is defined in the text itself, a fixed three hours ahead of UTC, so 09:00 there is
  // 06:00 UTC. The daily series loses 22 June through EXDATE, and the second event with UID k1
  // moves 21 June from 09:00 to 11:00. The VTODO puts a component that is not an event beside
  // them.
  Write(ics, "khal",
        text("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Custom\r\n"
             "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0300\r\n"
             "TZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\n"
             "SUMMARY:Zoned\r\nDTSTART;TZID=Custom:19950620T090000\r\n"
             "DTEND;TZID=Custom:19950620T100000\r\nUID:k1\r\nRRULE:FREQ=DAILY\r\n"
             "EXDATE;TZID=Custom:19950622T090000\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
             "UID:k1\r\nRECURRENCE-ID;TZID=Custom:19950621T090000\r\n"
             "DTSTART;TZID=Custom:19950621T110000\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n"
             "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:To do\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
  return 0;
}
