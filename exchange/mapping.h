// The mapping between an event of the calendar and iCalendar (RFC 5545) events, both ways.
//
// An event becomes a VEVENT: its description the SUMMARY (code page 437 as UTF-8, trailing blanks
// left out), its category the CATEGORIES, a notice of n days a VALARM that triggers n days
// before, its time a floating local DTSTART at that time (or one in the host's time zone, with
// its VTIMEZONE) and no time an all-day DTSTART, its repetition an RRULE:
//
//   D  FREQ=DAILY                         W  FREQ=WEEKLY
//   5  FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR   B  FREQ=WEEKLY;INTERVAL=2
//   M  FREQ=MONTHLY;BYDAY=nXX             A  FREQ=YEARLY
//
// with n = (day - 1) / 7 + 1 and XX the weekday of the start. The notice-given mark is never
// written. Two kinds of start lie off their own rule, where other calendars drop or refuse the
// first date: a Monday-to-Friday event starting on a Saturday or Sunday, and a monthly one on a
// 29th to 31st (a fifth weekday, which steps to the fourth of the next month). Such an event is
// written as a one-time VEVENT for its first date (UID: the series' UID and "-first", RELATED-TO
// the series) and the series from its next occurrence; reading joins the two into one event
// again, also without RELATED-TO (the two make exactly the event's dates, so nothing else can be
// meant).
//
// The series starts at the event's anchor (see exchange/identity.h): the date it started on when
// it got its UID, so that a VEVENT stays the same text from day to day while the start-up moves
// the event on. Reading moves a series that started in the past on to its first date on or after
// today, as the start-up does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/side_records.h"

namespace vrn {

// ---- Shared by both ways.

// The RRULE of a repeating code for a series starting on start ("" for a code that does not
// repeat).
std::string RuleText(const YearTypeTable& year_types, RepetitionCode code, PackedDate start);

// True when start lies off the rule of code: a Monday-to-Friday event on a Saturday or Sunday, a
// monthly one on a 29th, 30th or 31st.
bool StartsOffRule(const YearTypeTable& year_types, RepetitionCode code, PackedDate start);

// The UID of the one-time VEVENT that carries the off-rule first date of the series uid.
std::string FirstDateUid(std::string_view uid);

// The SUMMARY of an event: its description, without the blanks that fill it to 50 characters
// and, when it starts with the time as "hhmm " (as reading puts it there) and the rest does not
// give the same time, without that; as UTF-8.
std::string SummaryOfEvent(const EventRecord& event);

// ---- Writing.

// What one event exports as.
struct ExportedEvent {
  EventRecord Event;       // as VRN.DAT holds it
  std::string Uid;         // its identity's UID
  PackedDate Start = 0;    // where its series starts: its anchor's date
  std::int64_t Stamp = 0;  // DTSTAMP: when it got its UID, seconds since 1970
};

// A VCALENDAR being written.
class CalendarWriter {
 public:
  // time_zone: the name of a zone of the time zone database for the times of timed events, or
  // empty for floating local times.
  CalendarWriter(const YearTypeTable& year_types, std::string_view time_zone = {});
  ~CalendarWriter();
  CalendarWriter(const CalendarWriter&) = delete;
  CalendarWriter& operator=(const CalendarWriter&) = delete;

  // False when the time zone is not one libical knows.
  bool Ok() const;
  // Adds the VEVENTs of an event; false (nothing added) when its start is no real date.
  bool Add(const ExportedEvent& event);
  // The VCALENDAR as text (CR LF line ends, long lines folded): the same text for the same events.
  std::string Text() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One event alone as a VCALENDAR (nothing when its start is no real date or the zone unknown).
std::optional<std::string> EventCalendarText(const YearTypeTable& year_types,
                                             const ExportedEvent& event,
                                             std::string_view time_zone = {});

// One event as the files of a vdir hold it: a VCALENDAR for each UID (CalDAV servers keep one UID
// to an object), so that the first date of an event off its own rule is a file of its own
// beside the series; the series comes last. Nothing when its start is no real date or the zone
// unknown.
struct EventFile {
  std::string Uid;
  std::string Text;
};
std::vector<EventFile> EventFileTexts(const YearTypeTable& year_types, const ExportedEvent& event,
                                      std::string_view time_zone = {});

// ---- Reading.

// What reading needs to know besides the text.
struct ReadingContext {
  const YearTypeTable& YearTypes;
  PackedDate Today = 0;
  const CategoryTable& Categories;
  // The category (stored form) of events whose CATEGORIES names none of the table, or that have
  // none.
  std::string FallbackCategory;
};

// One event (or to-do, or journal entry) of a file, and what became of it.
struct IncomingEvent {
  int Line = 0;         // the line of its BEGIN in the text; 0 when not known
  std::string Summary;  // as the file has it (UTF-8)
  std::string Uid;      // empty when it has none
  // Why it cannot be taken; empty when it maps.
  std::string Refusal;
  // What was changed on the way ("cut to 50 characters").
  std::vector<std::string> Changes;
  // When it maps: the event, on its first date on or after today, and where its series starts.
  EventRecord Record;
  PackedDate Start = 0;
};

struct CalendarRead {
  bool IsCalendar = false;            // false: the text is no iCalendar object at all
  std::vector<IncomingEvent> Events;  // in the order of the text; the off-rule halves joined
};

// Reads every VEVENT of the text (VTODO and VJOURNAL are refused), with the reason for each
// event that cannot be an event of the calendar.
CalendarRead ReadCalendar(std::string_view text, const ReadingContext& context);

}  // namespace vrn
