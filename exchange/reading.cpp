// Reading iCalendar text into events of the calendar (the reading half of exchange/mapping.h).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include "core/conflicts.h"
#include "core/identity_file.h"
#include "core/numbers.h"
#include "core/occurrence.h"
#include "core/text.h"
#include "exchange/ical.h"
#include "exchange/identity.h"
#include "exchange/mapping.h"
#include "exchange/time_mapping.h"
#include "platform/cp437.h"

namespace vrn {

namespace {

// How many dates of a rule libical's expansion and the calendar's own stepper must agree on.
constexpr int kComparedDates = 12;

// The calendar's own rule: the annual step would make dates that do not exist.
constexpr std::string_view kNoAnnualFebruary29 = "an annual event on February 29 is not possible";

std::string DateText(PackedDate date) {
  return NumericDateText(date);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (UpperChar(text[i]) != prefix[i]) return false;
  }
  return true;
}

// One VEVENT, VTODO or VJOURNAL of a text.
struct Item {
  int Line = 0;        // of its BEGIN
  int Calendar = 0;    // the VCALENDAR it stands in, 0 for the first
  std::size_t At = 0;  // its text in PreparedText::Items
  std::size_t Size = 0;
};

// The text as libical is given it: the calendars around the events (with their time zones), and
// each event on its own, so that libical holds one event at a time and not a whole file.
struct PreparedText {
  std::string Frame;
  std::string Items;
  std::vector<Item> Events;
  bool HasCalendar = false;  // a BEGIN:VCALENDAR line
};

// A duration of seconds, minutes or hours alone without the "T" before them ("-P300S", as calcurse
// writes its alarms), which libical refuses, gets its "T".
std::string WithTimeDesignator(std::string_view value) {
  std::size_t p = 0;
  if (p < value.size() && (value[p] == '+' || value[p] == '-')) ++p;
  if (p >= value.size() || UpperChar(value[p]) != 'P') return std::string(value);
  std::size_t digits = p + 1;
  while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') ++digits;
  if (digits == p + 1 || digits + 1 != value.size()) return std::string(value);
  const char unit = UpperChar(value[digits]);
  if (unit != 'H' && unit != 'M' && unit != 'S') return std::string(value);
  std::string fixed(value);
  fixed.insert(p + 1, 1, 'T');
  return fixed;
}

// The properties reading looks at. The others (DESCRIPTION, LOCATION, ATTENDEE, ...) are left out,
// with the lines that continue them, before libical parses the text: most of a file, often, that
// would only be parsed to be thrown away. Inside a VTIMEZONE every line is kept.
constexpr std::string_view kReadProperties[] = {
    "BEGIN",      "END",   "UID",    "DTSTART",       "DTEND", "DURATION", "SUMMARY",
    "CATEGORIES", "RRULE", "EXDATE", "RECURRENCE-ID", "RDATE", "STATUS",   "TRIGGER"};

bool SameNameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool IsReadProperty(std::string_view name) {
  return std::any_of(std::begin(kReadProperties), std::end(kReadProperties),
                     [&](std::string_view read) { return SameNameNoCase(name, read); });
}

PreparedText Prepare(std::string_view input) {
  PreparedText out;
  out.Frame.reserve(1024);
  out.Items.reserve(input.size());
  int line = 0;
  int calendars = 0;     // BEGIN:VCALENDAR seen
  int in_zone = 0;       // VTIMEZONEs open
  int in_item = 0;       // components open since the BEGIN of the event being read (0: none)
  bool leaving = false;  // the property of the line before is left out
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\n', at);
    const std::size_t next = end == std::string_view::npos ? input.size() : end + 1;
    if (end == std::string_view::npos) end = input.size();
    std::string_view text = input.substr(at, end - at);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    ++line;
    at = next;
    std::string& to = in_item > 0 ? out.Items : out.Frame;
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) {  // a folded line goes on
      if (!leaving) {
        to.append(text);
        to.append("\r\n");
      }
      continue;
    }
    leaving = false;
    const std::size_t name_end = text.find_first_of(":;");
    // A line without a name is libical's to judge.
    const std::string_view name =
        name_end == std::string_view::npos ? std::string_view() : text.substr(0, name_end);
    const std::string_view value =
        text.substr(name_end == std::string_view::npos ? text.size() : name_end + 1);
    if (SameNameNoCase(name, "BEGIN") || SameNameNoCase(name, "END")) {
      std::string component;
      for (char c : value) {
        if (c != ' ' && c != '\t') component += UpperChar(c);
      }
      const bool begins = SameNameNoCase(name, "BEGIN");
      if (begins && component == "VCALENDAR") {
        out.HasCalendar = true;
        ++calendars;
      }
      if (component == "VTIMEZONE") in_zone += begins ? 1 : -1;
      if (begins && in_item == 0 &&
          (component == "VEVENT" || component == "VTODO" || component == "VJOURNAL")) {
        out.Events.push_back({line, std::max(calendars - 1, 0), out.Items.size(), 0});
        in_item = 1;
        out.Items.append(text);
        out.Items.append("\r\n");
        continue;
      }
      if (in_item > 0) {
        in_item += begins ? 1 : -1;
        out.Items.append(text);
        out.Items.append("\r\n");
        if (in_item == 0) out.Events.back().Size = out.Items.size() - out.Events.back().At;
        continue;
      }
    } else if (in_zone <= 0 && !name.empty() && !IsReadProperty(name)) {
      leaving = true;
      continue;
    } else if (in_zone <= 0 && SameNameNoCase(name, "TRIGGER")) {
      to.append(text.substr(0, name_end + 1));
      to.append(WithTimeDesignator(value));
      to.append("\r\n");
      continue;
    }
    to.append(text);
    to.append("\r\n");
  }
  // An event the text ends in.
  if (in_item > 0) out.Events.back().Size = out.Items.size() - out.Events.back().At;
  return out;
}

// ---- The parts of a VEVENT.

// The description of a SUMMARY: control characters as blanks, code page 437 (other characters
// become "?"), left-justified, the time in front ("0930 ") when the text does not begin with it,
// cut to 50 characters and padded with blanks to 50 as the event section pads a description; a
// summary that ends in blanks keeps them instead, as written (a description shorter than 50
// that ends in blanks is exported so). Empty when the summary has no text.
struct Description {
  std::string Text;
  bool Missing = false;  // characters outside code page 437 became "?"
  bool Cut = false;
};

Description DescriptionOf(std::string_view summary, std::int16_t time) {
  std::string plain(summary);
  for (char& c : plain) {
    if (IsControlChar(c)) c = ' ';
  }
  Description out;
  int missed = 0;
  std::string text = platform::Utf8ToCp437(plain, '?', &missed);
  out.Missing = missed > 0;
  if (text.find_first_not_of(' ') == std::string::npos) return out;
  const bool own_blanks = text.back() == ' ';
  MoveLeadingBlanksToEnd(text);
  if (!own_blanks) text.resize(text.find_last_not_of(' ') + 1);
  if (time != kNoTime && TimeOfDescription(text) != time) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%04d ", static_cast<int>(time));
    text.insert(0, prefix);
  }
  if (text.size() > static_cast<std::size_t>(kMaxDescription)) {
    const std::size_t last = text.find_last_not_of(' ');
    out.Cut = last >= static_cast<std::size_t>(kMaxDescription);  // not for blanks alone
    text.resize(kMaxDescription);
  }
  if (!own_blanks) PadDescription(text);
  out.Text = std::move(text);
  return out;
}

// The category: the first of CATEGORIES that the category table holds, else the fallback (and,
// when CATEGORIES named some, a line about it).
std::string CategoryOf(icalcomponent* event, const ReadingContext& context,
                       std::vector<std::string>& changes) {
  std::string first_named;
  for (icalproperty* p : ical::Properties(event, ICAL_CATEGORIES_PROPERTY)) {
    const std::string value = ical::ValueText(p);
    std::size_t at = 0;
    while (at <= value.size()) {
      std::size_t comma = value.find(',', at);
      if (comma == std::string::npos) comma = value.size();
      std::string name = value.substr(at, comma - at);
      at = comma + 1;
      const std::size_t b = name.find_first_not_of(' ');
      if (b == std::string::npos) continue;
      name = name.substr(b, name.find_last_not_of(' ') - b + 1);
      if (first_named.empty()) first_named = name;
      std::string code = platform::Utf8ToCp437(name);
      if (code.size() > static_cast<std::size_t>(kMaxCategoryCode) || IsWholeNumber(code)) continue;
      NormaliseCategoryCode(code);
      if (CategoryExists(code, context.Categories)) return code;
    }
  }
  if (!first_named.empty()) {
    const std::size_t b = context.FallbackCategory.find_first_not_of(' ');
    changes.push_back("category \"" + first_named + "\" is not in the category list, filed under " +
                      context.FallbackCategory.substr(b == std::string::npos ? 0 : b));
  }
  return context.FallbackCategory;
}

// The notice days: how many days before its date the earliest alarm goes off (0..28).
int NoticeDaysOf(icalcomponent* event, const LocalMoment& start,
                 const std::optional<LocalMoment>& end, bool& cut) {
  int days = 0;
  for (icalcomponent* alarm : ical::Children(event, ICAL_VALARM_COMPONENT)) {
    for (icalproperty* p : ical::Properties(alarm, ICAL_TRIGGER_PROPERTY)) {
      const icaltriggertype trigger = icalproperty_get_trigger(p);
      int before = 0;
      if (!icaltime_is_null_time(trigger.time)) {
        const std::optional<LocalMoment> at = LocalOf(trigger.time);
        if (!at) continue;
        before = DaysBetween(at->Date, start.Date);
      } else {
        LocalMoment base = start;
        icalparameter* related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
        if (related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END && end) {
          base = *end;
        }
        // Seconds from the start of the event's day to the alarm.
        const long long at = static_cast<long long>(DaysBetween(start.Date, base.Date)) * 86400 +
                             base.Second + icaldurationtype_as_int(trigger.duration);
        before = at >= 0 ? 0 : static_cast<int>((-at + 86399) / 86400);
      }
      days = std::max(days, before);
    }
  }
  cut = days > kMaxNotifyDays;
  return std::min(days, kMaxNotifyDays);
}

// The date of a date-time property in the host's local time (zones looked up in the calendar).
std::optional<PackedDate> LocalDateOf(icalproperty* p, icalcomponent* event) {
  const std::optional<LocalMoment> moment =
      LocalOf(icalproperty_get_datetime_with_component(p, event));
  if (!moment) return std::nullopt;
  return moment->Date;
}

int Count(const short* values, int size) {
  int n = 0;
  while (n < size && values[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
  return n;
}

std::string ByDayText(const icalrecurrencetype& rule) {
  std::string text = "BYDAY=";
  for (int i = 0; i < Count(rule.by_day, ICAL_BY_DAY_SIZE); ++i) {
    if (i > 0) text += ',';
    const int position = icalrecurrencetype_day_position(rule.by_day[i]);
    if (position != 0) text += std::to_string(position);
    text += ical::WeekdayName(icalrecurrencetype_day_day_of_week(rule.by_day[i]));
  }
  return text;
}

// True for BYDAY=MO,TU,WE,TH,FR without positions.
bool IsMondayToFriday(const icalrecurrencetype& rule) {
  const int n = Count(rule.by_day, ICAL_BY_DAY_SIZE);
  if (n != 5) return false;
  bool seen[8] = {};
  for (int i = 0; i < n; ++i) {
    if (icalrecurrencetype_day_position(rule.by_day[i]) != 0) return false;
    seen[icalrecurrencetype_day_day_of_week(rule.by_day[i])] = true;
  }
  return seen[ICAL_MONDAY_WEEKDAY] && seen[ICAL_TUESDAY_WEEKDAY] && seen[ICAL_WEDNESDAY_WEEKDAY] &&
         seen[ICAL_THURSDAY_WEEKDAY] && seen[ICAL_FRIDAY_WEEKDAY];
}

std::string NotSupported(std::string_view what) {
  return std::string(what) + " is not supported";
}

// The repetition code of a rule, or why the calendar cannot hold it. The code is only a first
// choice: the dates it makes are compared with the rule's own afterwards.
RepetitionCode CodeOfRule(const icalrecurrencetype& rule, std::string& why) {
  why.clear();
  const auto refuse = [&](std::string reason) {
    why = std::move(reason);
    return RepetitionCode::kNone;
  };
  if (rule.freq == ICAL_NO_RECURRENCE) return refuse("its RRULE is not understood");
  if (rule.rscale != nullptr && std::strcmp(rule.rscale, "GREGORIAN") != 0) {
    return refuse(NotSupported("RSCALE"));
  }
  if (rule.count > 0) return refuse(NotSupported("COUNT"));
  // A series that ends with the calendar's last year or later loses nothing.
  if (!icaltime_is_null_time(rule.until) &&
      JoinDate(static_cast<std::uint16_t>(rule.until.year),
               static_cast<std::uint16_t>(rule.until.month),
               static_cast<std::uint16_t>(rule.until.day)) < kLastDate) {
    return refuse(NotSupported("UNTIL"));
  }
  if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
      rule.freq == ICAL_HOURLY_RECURRENCE) {
    return refuse(NotSupported(std::string("FREQ=") + icalrecur_freq_to_string(rule.freq)));
  }
  if (Count(rule.by_second, ICAL_BY_SECOND_SIZE) > 0) return refuse(NotSupported("BYSECOND"));
  if (Count(rule.by_minute, ICAL_BY_MINUTE_SIZE) > 0) return refuse(NotSupported("BYMINUTE"));
  if (Count(rule.by_hour, ICAL_BY_HOUR_SIZE) > 0) return refuse(NotSupported("BYHOUR"));
  if (Count(rule.by_year_day, ICAL_BY_YEARDAY_SIZE) > 0) return refuse(NotSupported("BYYEARDAY"));
  if (Count(rule.by_week_no, ICAL_BY_WEEKNO_SIZE) > 0) return refuse(NotSupported("BYWEEKNO"));
  if (Count(rule.by_set_pos, ICAL_BY_SETPOS_SIZE) > 0) return refuse(NotSupported("BYSETPOS"));
  const int days = Count(rule.by_day, ICAL_BY_DAY_SIZE);
  const int month_days = Count(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
  const int months = Count(rule.by_month, ICAL_BY_MONTH_SIZE);
  const std::string interval = "INTERVAL=" + std::to_string(rule.interval);
  if (rule.freq != ICAL_YEARLY_RECURRENCE) {
    if (months > 0) return refuse(NotSupported("BYMONTH"));
    if (month_days > 0) return refuse(NotSupported("BYMONTHDAY"));
  }
  switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
      if (rule.interval != 1) return refuse(NotSupported(interval));
      if (days == 0) return RepetitionCode::kDaily;
      if (IsMondayToFriday(rule)) return RepetitionCode::kFiveDay;
      return refuse(NotSupported(ByDayText(rule)));
    case ICAL_WEEKLY_RECURRENCE:
      if (rule.interval != 1 && rule.interval != 2) return refuse(NotSupported(interval));
      if (rule.interval == 1 && IsMondayToFriday(rule)) return RepetitionCode::kFiveDay;
      if (days > 1 || (days == 1 && icalrecurrencetype_day_position(rule.by_day[0]) != 0)) {
        return refuse(NotSupported(ByDayText(rule)));
      }
      return rule.interval == 1 ? RepetitionCode::kWeekly : RepetitionCode::kBiweekly;
    case ICAL_MONTHLY_RECURRENCE: {
      if (rule.interval != 1) return refuse(NotSupported(interval));
      if (days == 0) return refuse(NotSupported("FREQ=MONTHLY on a day of the month"));
      const int position = icalrecurrencetype_day_position(rule.by_day[0]);
      if (days > 1 || position < 1 || position > 4) return refuse(NotSupported(ByDayText(rule)));
      return RepetitionCode::kMonthly;
    }
    case ICAL_YEARLY_RECURRENCE:
      if (rule.interval != 1) return refuse(NotSupported(interval));
      if (days > 0) return refuse(NotSupported(ByDayText(rule)));
      if (months > 1) return refuse(NotSupported("BYMONTH with more than one month"));
      if (month_days > 1) return refuse(NotSupported("BYMONTHDAY with more than one day"));
      return RepetitionCode::kAnnual;
    default:
      return refuse("its RRULE is not understood");
  }
}

// The first dates of a rule from its start, as libical expands it, in the host's local time; up
// to the calendar's last date.
std::vector<PackedDate> RuleDates(const icalrecurrencetype& rule, const icaltimetype& start,
                                  int count) {
  std::vector<PackedDate> dates;
  ical::RecurIterator it(icalrecur_iterator_new(rule, start));
  if (!it) return dates;
  while (static_cast<int>(dates.size()) < count) {
    icaltimetype next = icalrecur_iterator_next(it.get());
    if (icaltime_is_null_time(next)) break;
    next.zone = start.zone;
    const std::optional<LocalMoment> moment = LocalOf(next);
    if (!moment || moment->Date > kLastDate) break;
    dates.push_back(moment->Date);
  }
  return dates;
}

// Maps one VEVENT as far as it goes without today's date: the record on its start date, or the
// reason it cannot be one.
void MapEvent(icalcomponent* event, const ReadingContext& context, IncomingEvent& in) {
  const YearTypeTable& year_types = context.YearTypes;
  const auto refuse = [&](std::string reason) { in.Refusal = std::move(reason); };
  if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) return refuse("it is cancelled");
  icalproperty* start_property = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
  if (start_property == nullptr) return refuse("it has no start (DTSTART)");
  const icaltimetype start_time = icalcomponent_get_dtstart(event);
  const std::optional<LocalMoment> start = LocalOf(start_time);
  if (!start) return refuse("its start (DTSTART) is no date");
  if (icalparameter* tzid = icalproperty_get_first_parameter(start_property, ICAL_TZID_PARAMETER);
      tzid != nullptr && start_time.zone == nullptr && !start_time.is_date) {
    in.Changes.push_back(std::string("time zone \"") + icalparameter_get_tzid(tzid) +
                         "\" is not known, its time taken as local time");
  }

  RepetitionCode code = RepetitionCode::kNone;
  PackedDate first = start->Date;
  const std::vector<icalproperty*> rules = ical::Properties(event, ICAL_RRULE_PROPERTY);
  if (rules.size() > 1) return refuse(NotSupported("more than one RRULE"));
  if (rules.size() == 1) {
    const icalrecurrencetype rule = icalproperty_get_rrule(rules[0]);
    std::string why;
    code = CodeOfRule(rule, why);
    if (!why.empty()) return refuse(why);
    const std::vector<PackedDate> dates = RuleDates(rule, start_time, kComparedDates);
    if (dates.empty()) return refuse("its rule gives no date up to 2050");
    first = dates.front();
    // libical, like most calendars, leaves out a first date that does not fit the rule.
    if (first != start->Date && start->Date >= context.Today) {
      in.Changes.push_back("its start " + DateText(start->Date) +
                           " does not fit its rule and is left out");
    }
    EventRecord annual;
    annual.Repetition = code;
    annual.Date = first;
    if (IsAnnualOnFebruary29(annual)) return refuse(std::string(kNoAnnualFebruary29));
    PackedDate stepped = first;
    for (std::size_t i = 1; i < dates.size(); ++i) {
      stepped = StepOccurrence(year_types, code, stepped);
      if (stepped != dates[i]) return refuse("its rule gives dates the calendar cannot repeat");
    }
  }
  if (first < kFirstAnchorDate) return refuse("it starts before 1901");

  for (icalproperty* p : ical::Properties(event, ICAL_EXDATE_PROPERTY)) {
    const std::optional<PackedDate> date = LocalDateOf(p, event);
    if (date && *date >= context.Today && ReachesDate(year_types, code, first, *date)) {
      return refuse(NotSupported("EXDATE (on " + DateText(*date) + ")"));
    }
  }
  for (icalproperty* p : ical::Properties(event, ICAL_RDATE_PROPERTY)) {
    const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
    const icaltimetype t = icaltime_is_null_time(value.time) ? value.period.start : value.time;
    const std::optional<LocalMoment> date = LocalOf(t);
    if (!date || date->Date >= context.Today) return refuse(NotSupported("RDATE"));
  }

  std::optional<LocalMoment> end;
  if (icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY) != nullptr ||
      icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY) != nullptr) {
    end = LocalOf(icalcomponent_get_dtend(event));
  }
  if (end && end->Date > start->Date) {
    // The day it ends on: an all-day end is the day after; a time of 00:00 ends the day before.
    const bool ends_at_midnight = start->Time == kNoTime || end->Second == 0;
    const PackedDate last = ends_at_midnight ? AddDays(end->Date, -1) : end->Date;
    if (last > start->Date) {
      in.Changes.push_back("it lasts until " + DateText(last) + ", only its first day is kept");
    }
  }

  const Description description = DescriptionOf(in.Summary, start->Time);
  if (description.Text.empty()) return refuse("it has no summary");
  if (description.Missing) {
    in.Changes.push_back("characters outside code page 437 became \"?\"");
  }
  if (description.Cut) in.Changes.push_back("cut to 50 characters");
  EventRecord& record = in.Record;
  record.Description.Assign(description.Text);
  record.CategoryCode.Assign(CategoryOf(event, context, in.Changes));
  record.Repetition = code;
  record.Date = first;
  bool notice_cut = false;
  record.NotifyDays = static_cast<std::uint8_t>(NoticeDaysOf(event, *start, end, notice_cut));
  if (notice_cut) in.Changes.push_back("its notice cut to 28 days");
  record.Time = start->Time;
  in.Start = first;
}

// Joins the one-time event on an off-rule first date to the series that follows it: the two make
// exactly the dates of one event that starts on the first date.
void JoinFirstDates(const YearTypeTable& year_types, std::vector<IncomingEvent>& events,
                    std::vector<bool>& absorbed) {
  constexpr RepetitionCode kOffRuleCodes[] = {RepetitionCode::kFiveDay, RepetitionCode::kMonthly};
  // The one-time events on a date off one of the two rules, by their details as such a series.
  std::unordered_map<std::string, std::vector<std::size_t>> first_dates;
  for (std::size_t o = 0; o < events.size(); ++o) {
    const IncomingEvent& once = events[o];
    if (!once.Refusal.empty() || once.Record.Repetition != RepetitionCode::kNone) continue;
    for (const RepetitionCode code : kOffRuleCodes) {
      if (!StartsOffRule(year_types, code, once.Start)) continue;
      EventRecord as_series = once.Record;
      as_series.Repetition = code;
      first_dates[DetailsKey(as_series)].push_back(o);
    }
  }
  if (first_dates.empty()) return;
  for (IncomingEvent& series : events) {
    const RepetitionCode code = series.Record.Repetition;
    if (!series.Refusal.empty() || std::find(std::begin(kOffRuleCodes), std::end(kOffRuleCodes),
                                             code) == std::end(kOffRuleCodes)) {
      continue;
    }
    const auto candidates = first_dates.find(DetailsKey(series.Record));
    if (candidates == first_dates.end()) continue;
    for (const std::size_t o : candidates->second) {
      const IncomingEvent& once = events[o];
      if (absorbed[o] || StepOccurrence(year_types, code, once.Start) != series.Start) continue;
      series.Start = once.Start;
      series.Record.Date = once.Start;
      for (const std::string& change : once.Changes) {
        if (std::find(series.Changes.begin(), series.Changes.end(), change) ==
            series.Changes.end()) {
          series.Changes.push_back(change);
        }
      }
      absorbed[o] = true;
      break;
    }
  }
}

// Moves a series on to its first date on or after today, and refuses what has no date left.
void PlaceOnCalendar(const ReadingContext& context, IncomingEvent& in) {
  if (!in.Refusal.empty()) return;
  EventRecord& record = in.Record;
  if (Repeats(record.Repetition)) {
    if (record.Date < context.Today) {
      record.Date =
          FirstOccurrenceAfter(context.YearTypes, record.Repetition, record.Date, context.Today - 1)
              .Date;
    }
    if (record.Date > kLastDate) in.Refusal = "it has no date left up to 2050";
    return;
  }
  if (record.Date < kFirstDate || record.Date > kLastDate) {
    in.Refusal = "its date " + DateText(record.Date) + " lies outside 1989-2050";
  } else if (record.Date < context.Today) {
    in.Refusal = "it is past (" + DateText(record.Date) + ")";
  }
}

}  // namespace

CalendarRead ReadCalendar(std::string_view text, const ReadingContext& context) {
  CalendarRead out;
  PreparedText prepared = Prepare(text);
  if (!prepared.HasCalendar) return out;
  ical::Component root(icalparser_parse_string(prepared.Frame.c_str()));
  if (!root) return out;
  std::vector<icalcomponent*> calendars;
  if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
    calendars.push_back(root.get());
  } else if (icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
    calendars = ical::Children(root.get(), ICAL_VCALENDAR_COMPONENT);
  }
  if (calendars.empty()) return out;
  out.IsCalendar = true;

  // The changed dates of series (RECURRENCE-ID), by UID: nothing when a date cannot be read.
  struct ChangedDate {
    std::size_t Entry;  // its place in out.Events, to be dropped or refused
    std::optional<PackedDate> Date;
  };
  std::unordered_map<std::string, std::vector<ChangedDate>> changed;
  std::unordered_map<std::string, std::size_t> masters;  // the first event of each UID
  std::vector<bool> drop;
  out.Events.reserve(prepared.Events.size());
  std::string chunk;
  for (const Item& item : prepared.Events) {
    IncomingEvent in;
    in.Line = item.Line;
    chunk.assign(prepared.Items, item.At, item.Size);
    ical::Component component(icalparser_parse_string(chunk.c_str()));
    const icalcomponent_kind kind =
        component ? icalcomponent_isa(component.get()) : ICAL_NO_COMPONENT;
    if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT &&
        kind != ICAL_VJOURNAL_COMPONENT) {
      in.Refusal = "it cannot be read";
      out.Events.push_back(std::move(in));
      drop.push_back(false);
      continue;
    }
    // In its calendar, where the time zones it names are.
    icalcomponent* calendar = calendars[std::min<std::size_t>(
        static_cast<std::size_t>(item.Calendar), calendars.size() - 1)];
    icalcomponent* event = component.release();
    icalcomponent_add_component(calendar, event);
    const char* uid = icalcomponent_get_uid(event);
    in.Uid = uid != nullptr ? uid : "";
    const char* summary = icalcomponent_get_summary(event);
    in.Summary = summary != nullptr ? summary : "";
    if (kind != ICAL_VEVENT_COMPONENT) {
      in.Refusal = NotSupported(icalcomponent_kind_to_string(kind));
    } else if (icalproperty* id =
                   icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
      changed[in.Uid].push_back({out.Events.size(), LocalDateOf(id, event)});
    } else if (!in.Uid.empty() && masters.count(in.Uid) > 0) {
      in.Refusal = "an earlier event of the file has the same UID";
    } else {
      if (!in.Uid.empty()) masters[in.Uid] = out.Events.size();
      MapEvent(event, context, in);
    }
    icalcomponent_remove_component(calendar, event);
    icalcomponent_free(event);
    out.Events.push_back(std::move(in));
    drop.push_back(false);
  }

  // A series with a coming date changed is refused; the changes of a series the file holds are no
  // events of their own.
  for (const auto& [uid, dates] : changed) {
    const auto master = uid.empty() ? masters.end() : masters.find(uid);
    for (const ChangedDate& date : dates) {
      if (master == masters.end()) {
        out.Events[date.Entry].Refusal = "it changes one date of a series the file does not hold";
        continue;
      }
      drop[date.Entry] = true;
      IncomingEvent& series = out.Events[master->second];
      if (series.Refusal.empty() && (!date.Date || *date.Date >= context.Today)) {
        series.Refusal =
            NotSupported("a changed date (RECURRENCE-ID" +
                         (date.Date ? " on " + DateText(*date.Date) : std::string()) + ")");
      }
    }
  }

  JoinFirstDates(context.YearTypes, out.Events, drop);
  std::vector<IncomingEvent> kept;
  kept.reserve(out.Events.size());
  for (std::size_t i = 0; i < out.Events.size(); ++i) {
    if (drop[i]) continue;
    PlaceOnCalendar(context, out.Events[i]);
    kept.push_back(std::move(out.Events[i]));
  }
  out.Events = std::move(kept);
  return out;
}

}  // namespace vrn
