// Reading iCalendar text into events of the calendar (the reading half of exchange/mapping.h).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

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

// The text as libical is given it, and where its events begin.
struct PreparedText {
  std::string Text;
  std::vector<int> BeginLines;  // BEGIN:VEVENT, BEGIN:VTODO and BEGIN:VJOURNAL, in order
  bool HasCalendar = false;     // a BEGIN:VCALENDAR line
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

PreparedText Prepare(std::string_view input) {
  PreparedText out;
  out.Text.reserve(input.size() + 64);
  int line = 0;
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\n', at);
    const std::size_t next = end == std::string_view::npos ? input.size() : end + 1;
    if (end == std::string_view::npos) end = input.size();
    std::string_view text = input.substr(at, end - at);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const std::string_view ending = input.substr(at + text.size(), next - at - text.size());
    ++line;
    at = next;
    if (StartsWithNoCase(text, "BEGIN:")) {
      std::string name;
      for (char c : text.substr(6)) {
        if (c != ' ' && c != '\t') name += UpperChar(c);
      }
      if (name == "VCALENDAR") out.HasCalendar = true;
      if (name == "VEVENT" || name == "VTODO" || name == "VJOURNAL") out.BeginLines.push_back(line);
    } else if (StartsWithNoCase(text, "TRIGGER") && text.size() > 7 &&
               (text[7] == ':' || text[7] == ';')) {
      const std::size_t colon = text.find(':');
      if (colon != std::string_view::npos) {
        out.Text.append(text.substr(0, colon + 1));
        out.Text += WithTimeDesignator(text.substr(colon + 1));
        out.Text.append(ending);
        continue;
      }
    }
    out.Text.append(text);
    out.Text.append(ending);
  }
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
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = ' ';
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

// True when date is one of the dates a series from start reaches (start itself included).
bool IsDateOf(const YearTypeTable& year_types, RepetitionCode code, PackedDate start,
              PackedDate date) {
  if (date < start) return false;
  return date == start || LastOccurrenceAtOrBefore(year_types, code, start, date) == date;
}

// Maps one VEVENT (and the overrides of its occurrences) as far as it goes without today's date:
// the record on its start date, or the reason it cannot be one.
void MapEvent(icalcomponent* event, const std::vector<icalcomponent*>& overrides,
              const ReadingContext& context, IncomingEvent& in) {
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
    if (date && *date >= context.Today && IsDateOf(year_types, code, first, *date)) {
      return refuse(NotSupported("EXDATE (on " + DateText(*date) + ")"));
    }
  }
  for (icalproperty* p : ical::Properties(event, ICAL_RDATE_PROPERTY)) {
    const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
    const icaltimetype t = icaltime_is_null_time(value.time) ? value.period.start : value.time;
    const std::optional<LocalMoment> date = LocalOf(t);
    if (!date || date->Date >= context.Today) return refuse(NotSupported("RDATE"));
  }
  for (icalcomponent* changed : overrides) {
    icalproperty* id = icalcomponent_get_first_property(changed, ICAL_RECURRENCEID_PROPERTY);
    const std::optional<PackedDate> date = LocalDateOf(id, changed);
    if (!date || *date >= context.Today) {
      return refuse(NotSupported("a changed date (RECURRENCE-ID" +
                                 (date ? " on " + DateText(*date) : std::string()) + ")"));
    }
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
  for (std::size_t s = 0; s < events.size(); ++s) {
    IncomingEvent& series = events[s];
    const RepetitionCode code = series.Record.Repetition;
    if (!series.Refusal.empty() ||
        (code != RepetitionCode::kFiveDay && code != RepetitionCode::kMonthly)) {
      continue;
    }
    for (std::size_t o = 0; o < events.size(); ++o) {
      const IncomingEvent& once = events[o];
      if (o == s || absorbed[o] || !once.Refusal.empty() ||
          once.Record.Repetition != RepetitionCode::kNone) {
        continue;
      }
      EventRecord as_series = once.Record;
      as_series.Repetition = code;
      if (!SameEventDetails(as_series, series.Record) ||
          !StartsOffRule(year_types, code, once.Start) ||
          StepOccurrence(year_types, code, once.Start) != series.Start) {
        continue;
      }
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
  const PreparedText prepared = Prepare(text);
  if (!prepared.HasCalendar) return out;
  ical::Component root(icalparser_parse_string(prepared.Text.c_str()));
  if (!root) return out;
  std::vector<icalcomponent*> calendars;
  if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
    calendars.push_back(root.get());
  } else if (icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
    calendars = ical::Children(root.get(), ICAL_VCALENDAR_COMPONENT);
  }
  if (calendars.empty()) return out;
  out.IsCalendar = true;

  std::vector<icalcomponent*> items;
  for (icalcomponent* calendar : calendars) {
    for (icalcomponent* child : ical::Children(calendar, ICAL_ANY_COMPONENT)) {
      const icalcomponent_kind kind = icalcomponent_isa(child);
      if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT ||
          kind == ICAL_VJOURNAL_COMPONENT) {
        items.push_back(child);
      }
    }
  }
  const bool lines_known = items.size() == prepared.BeginLines.size();
  const auto uid_of = [](icalcomponent* c) {
    const char* uid = icalcomponent_get_uid(c);
    return uid != nullptr ? std::string(uid) : std::string();
  };
  const auto is_override = [](icalcomponent* c) {
    return icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT &&
           icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) != nullptr;
  };
  std::map<std::string, std::vector<icalcomponent*>> overrides;
  std::map<std::string, int> masters;
  for (icalcomponent* item : items) {
    if (is_override(item)) {
      overrides[uid_of(item)].push_back(item);
    } else if (icalcomponent_isa(item) == ICAL_VEVENT_COMPONENT) {
      ++masters[uid_of(item)];
    }
  }

  std::map<std::string, bool> seen_uids;
  for (std::size_t k = 0; k < items.size(); ++k) {
    icalcomponent* item = items[k];
    const std::string uid = uid_of(item);
    if (is_override(item) && masters.count(uid) > 0 && !uid.empty()) continue;
    IncomingEvent in;
    in.Line = lines_known ? prepared.BeginLines[k] : 0;
    const char* summary = icalcomponent_get_summary(item);
    in.Summary = summary != nullptr ? summary : "";
    in.Uid = uid;
    const icalcomponent_kind kind = icalcomponent_isa(item);
    if (kind != ICAL_VEVENT_COMPONENT) {
      in.Refusal = NotSupported(icalcomponent_kind_to_string(kind));
    } else if (is_override(item)) {
      in.Refusal = "it changes one date of a series the file does not hold";
    } else if (!uid.empty() && seen_uids[uid]) {
      in.Refusal = "an earlier event of the file has the same UID";
    } else {
      if (!uid.empty()) seen_uids[uid] = true;
      static const std::vector<icalcomponent*> kNone;
      const auto found = overrides.find(uid);
      MapEvent(item, uid.empty() || found == overrides.end() ? kNone : found->second, context, in);
    }
    out.Events.push_back(std::move(in));
  }

  std::vector<bool> absorbed(out.Events.size(), false);
  JoinFirstDates(context.YearTypes, out.Events, absorbed);
  std::vector<IncomingEvent> kept;
  for (std::size_t i = 0; i < out.Events.size(); ++i) {
    if (absorbed[i]) continue;
    PlaceOnCalendar(context, out.Events[i]);
    kept.push_back(std::move(out.Events[i]));
  }
  out.Events = std::move(kept);
  return out;
}

}  // namespace vrn
