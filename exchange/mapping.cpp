#include "exchange/mapping.h"

#include <cstdio>
#include <unordered_map>

#include "core/conflicts.h"
#include "core/occurrence.h"
#include "exchange/ical.h"
#include "exchange/time_mapping.h"
#include "platform/cp437.h"

namespace vrn {

namespace {

constexpr int kSaturday = 0;
constexpr int kSunday = 1;

constexpr const char* kProductId = "-//Varnel//vrn-ics//EN";

// The weekday of a date, 1 = Sunday .. 7 = Saturday, as iCalendar counts them.
int IcalWeekday(const YearTypeTable& year_types, PackedDate date) {
  const DateParts d = SplitDate(date);
  const int w = Weekday(year_types, d.Month, d.Day, d.Year);
  return w == kSaturday ? 7 : w;
}

std::string TrimmedRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

std::string RuleText(const YearTypeTable& year_types, RepetitionCode code, PackedDate start) {
  switch (code) {
    case RepetitionCode::kDaily:
      return "FREQ=DAILY";
    case RepetitionCode::kFiveDay:
      return "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR";
    case RepetitionCode::kWeekly:
      return "FREQ=WEEKLY";
    case RepetitionCode::kBiweekly:
      return "FREQ=WEEKLY;INTERVAL=2";
    case RepetitionCode::kMonthly: {
      const int week = (SplitDate(start).Day - 1) / 7 + 1;
      return "FREQ=MONTHLY;BYDAY=" + std::to_string(week) +
             std::string(ical::WeekdayName(IcalWeekday(year_types, start)));
    }
    case RepetitionCode::kAnnual:
      return "FREQ=YEARLY";
    default:
      return {};
  }
}

bool StartsOffRule(const YearTypeTable& year_types, RepetitionCode code, PackedDate start) {
  if (code == RepetitionCode::kFiveDay) {
    const DateParts d = SplitDate(start);
    const int w = Weekday(year_types, d.Month, d.Day, d.Year);
    return w == kSaturday || w == kSunday;
  }
  if (code == RepetitionCode::kMonthly) return SplitDate(start).Day >= 29;
  return false;
}

std::string FirstDateUid(std::string_view uid) {
  return std::string(uid) + "-first";
}

std::string SummaryOfEvent(const EventRecord& event) {
  // The blanks that fill a description to 50 are no part of its text; those of a shorter one are
  // kept, so that it reads back as it was.
  std::string text(event.Description.View());
  if (text.size() == static_cast<std::size_t>(kMaxDescription)) text = TrimmedRight(text);
  if (event.Time != kNoTime && text.size() > 5 && text[4] == ' ') {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%04d", static_cast<int>(event.Time));
    const std::string rest = text.substr(5);
    if (text.compare(0, 4, prefix) == 0 && rest.find_first_not_of(' ') != std::string::npos &&
        TimeOfDescription(rest) != event.Time) {
      text = rest;
    }
  }
  if (text.empty()) text = event.Description.Text();  // blanks only: kept as they are
  return platform::Cp437ToUtf8(text);
}

struct CalendarWriter::Impl {
  const YearTypeTable& year_types;
  // The VCALENDAR with its properties and time zone; the text of the VEVENTs, written one by one.
  ical::Component calendar{icalcomponent_new_vcalendar()};
  std::string events;
  std::string zone_name;
  bool ok = true;
  // The text libical gives the properties that many events share (the DTSTAMP of events that got
  // their UIDs together, a category, the alarm's action and trigger), by kind and value: each is
  // made and written once.
  std::unordered_map<std::string, std::string> shared;

  explicit Impl(const YearTypeTable& types) : year_types(types) {}

  icalproperty* Start(PackedDate date, std::int16_t time) const {
    const DateParts d = SplitDate(date);
    icaltimetype t = time == kNoTime ? icaltime_null_date() : icaltime_null_time();
    t.year = d.Year;
    t.month = d.Month;
    t.day = d.Day;
    if (time != kNoTime) {
      t.hour = time / 100;
      t.minute = time % 100;
    }
    icalproperty* start = icalproperty_new_dtstart(t);
    if (time != kNoTime && !zone_name.empty()) {
      icalproperty_add_parameter(start, icalparameter_new_tzid(zone_name.c_str()));
    }
    return start;
  }

  // A property as libical writes it; the property is freed.
  static std::string PropertyText(icalproperty* property) {
    char* text = icalproperty_as_ical_string_r(property);
    std::string out = text != nullptr ? std::string(text) : std::string();
    icalmemory_free_buffer(text);
    icalproperty_free(property);
    return out;
  }

  // Writes a property as libical writes it, and frees it.
  void Put(icalproperty* property) { events += PropertyText(property); }

  // Writes the property of this key (its kind and value), made by make the first time.
  template <typename Make>
  void PutShared(const std::string& key, Make make) {
    auto found = shared.find(key);
    if (found == shared.end()) found = shared.emplace(key, PropertyText(make())).first;
    events += found->second;
  }

  // The VEVENT, property by property in libical's own text (the text libical gives the VEVENT as
  // a component): a calendar of many events is written without a component held around each.
  void AddVevent(const ExportedEvent& e, std::string_view uid, PackedDate date, RepetitionCode code,
                 std::string_view related_to) {
    const std::string summary = SummaryOfEvent(e.Event);
    events += "BEGIN:VEVENT\r\n";
    Put(icalproperty_new_uid(std::string(uid).c_str()));
    PutShared("DTSTAMP:" + std::to_string(e.Stamp),
              [&] { return icalproperty_new_dtstamp(UtcTime(e.Stamp)); });
    Put(Start(date, e.Event.Time));
    if (const std::string rule = RuleText(year_types, code, date); !rule.empty()) {
      Put(icalproperty_new_rrule(icalrecurrencetype_from_string(rule.c_str())));
    }
    Put(icalproperty_new_summary(summary.c_str()));
    const std::string category = TrimmedRight(e.Event.CategoryCode.View());
    const std::size_t first = category.find_first_not_of(' ');
    if (first != std::string::npos) {
      const std::string name = platform::Cp437ToUtf8(category.substr(first));
      PutShared("CATEGORIES:" + name, [&] { return icalproperty_new_categories(name.c_str()); });
    }
    if (!related_to.empty()) Put(icalproperty_new_relatedto(std::string(related_to).c_str()));
    const int notice = e.Event.NotifyDays % kNoticeGivenMark;
    if (notice > 0) {
      events += "BEGIN:VALARM\r\n";
      PutShared("ACTION:", [] { return icalproperty_new_action(ICAL_ACTION_DISPLAY); });
      Put(icalproperty_new_description(summary.c_str()));
      PutShared("TRIGGER:" + std::to_string(notice), [&] {
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(-notice * 86400);
        return icalproperty_new_trigger(trigger);
      });
      events += "END:VALARM\r\n";
    }
    events += "END:VEVENT\r\n";
  }
};

CalendarWriter::CalendarWriter(const YearTypeTable& year_types, std::string_view time_zone)
    : impl_(std::make_unique<Impl>(year_types)) {
  icalcomponent* calendar = impl_->calendar.get();
  icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar, icalproperty_new_prodid(kProductId));
  icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
  if (!time_zone.empty()) {
    std::optional<ical::Component> zone = ZoneComponent(time_zone);
    if (!zone) {
      impl_->ok = false;
      return;
    }
    impl_->zone_name = std::string(time_zone);
    icalcomponent_add_component(calendar, zone->release());
  }
}

CalendarWriter::~CalendarWriter() = default;

bool CalendarWriter::Ok() const {
  return impl_->ok;
}

bool CalendarWriter::Add(const ExportedEvent& e) {
  if (!impl_->ok || !IsRealDate(e.Start)) return false;
  const RepetitionCode code =
      Repeats(e.Event.Repetition) ? e.Event.Repetition : RepetitionCode::kNone;
  if (StartsOffRule(impl_->year_types, code, e.Start)) {
    impl_->AddVevent(e, FirstDateUid(e.Uid), e.Start, RepetitionCode::kNone, e.Uid);
    const PackedDate next = StepOccurrence(impl_->year_types, code, e.Start);
    if (next <= kLastDate) impl_->AddVevent(e, e.Uid, next, code, {});
  } else {
    impl_->AddVevent(e, e.Uid, e.Start, code, {});
  }
  return true;
}

std::string CalendarWriter::Text() const {
  // The events go where libical would put the calendar's last components: before its end.
  std::string text = ical::Text(impl_->calendar.get());
  constexpr std::string_view kEnd = "END:VCALENDAR\r\n";
  text.insert(text.size() - kEnd.size(), impl_->events);
  return text;
}

std::optional<std::string> EventCalendarText(const YearTypeTable& year_types,
                                             const ExportedEvent& event,
                                             std::string_view time_zone) {
  CalendarWriter writer(year_types, time_zone);
  if (!writer.Add(event)) return std::nullopt;
  return writer.Text();
}

std::vector<EventFile> EventFileTexts(const YearTypeTable& year_types, const ExportedEvent& event,
                                      std::string_view time_zone) {
  const std::optional<std::string> text = EventCalendarText(year_types, event, time_zone);
  if (!text) return {};
  constexpr std::string_view kBegin = "BEGIN:VEVENT\r\n";
  constexpr std::string_view kEnd = "END:VCALENDAR\r\n";
  const std::size_t first = text->find(kBegin);
  const std::size_t second = text->find(kBegin, first + kBegin.size());
  if (second == std::string::npos) return {{event.Uid, *text}};
  const std::string head = text->substr(0, first);
  return {{FirstDateUid(event.Uid), head + text->substr(first, second - first) + std::string(kEnd)},
          {event.Uid, head + text->substr(second)}};
}

}  // namespace vrn
