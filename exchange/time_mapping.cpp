/*
 * Turns libical times into the packed date, clock number and second of the day that the calendar
 * keeps, and builds libical values from seconds and zone names. An incoming time is split into
 * plain fields, moved to host time when it has a zone, checked, and only then packed. The day
 * arithmetic goes through platform day numbers. No function here keeps state between calls.
 */
#include "exchange/time_mapping.h"

#include <ctime>
#include <string>

#include "platform/clock.h"

namespace vrn {

std::optional<LocalMoment> LocalOf(const icaltimetype& time) {
  if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) return std::nullopt;
  LocalMoment moment;
  if (time.is_date) {
    moment.Date =
        JoinDate(static_cast<std::uint16_t>(time.year), static_cast<std::uint16_t>(time.month),
                 static_cast<std::uint16_t>(time.day));
    return IsRealDate(moment.Date) ? std::optional(moment) : std::nullopt;
  }
  int year = time.year, month = time.month, day = time.day;
  int hour = time.hour, minute = time.minute, second = time.second;
  // A UTC time has libical's UTC zone. (Asking icaltime_is_utc would load libical's list of
  // zones, which a file without UTC times does not need.)
  if (time.zone != nullptr) {
    // The shift can cross midnight, so the date is replaced along with the clock: 23:30 UTC on 15
    // June is 01:30 on 16 June for a host two hours ahead. A floating time has no zone and keeps
    // its fields.
    const platform::LocalDateTime local = platform::LocalOfUtcSeconds(
        static_cast<std::int64_t>(icaltime_as_timet_with_zone(time, time.zone)));
    year = local.year;
    month = local.month;
    day = local.day;
    hour = local.hour;
    minute = local.minute;
    second = local.second;
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  moment.Date = JoinDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                         static_cast<std::uint16_t>(day));
  if (!IsRealDate(moment.Date)) return std::nullopt;
  moment.Time = static_cast<std::int16_t>(hour * 100 + minute);
  // A leap second counts as the second before it, so 23:59:60 gives 86399 and stays inside the
  // day. For 14:05:30 Time is 1405 and Second is 50730.
  moment.Second = hour * 3600 + minute * 60 + (second > 59 ? 59 : second);
  return moment;
}

icaltimetype UtcTime(std::int64_t seconds) {
  return icaltime_from_timet_with_zone(static_cast<std::time_t>(seconds), 0,
                                       icaltimezone_get_utc_timezone());
}

std::optional<ical::Component> ZoneComponent(std::string_view name) {
  const std::string zone_name(name);
  icaltimezone* zone = icaltimezone_get_builtin_timezone(zone_name.c_str());
  if (zone == nullptr) return std::nullopt;
  icalcomponent* builtin = icaltimezone_get_component(zone);
  if (builtin == nullptr) return std::nullopt;
  // The built-in component belongs to libical and is shared, so the TZID is changed on a clone.
  ical::Component component(icalcomponent_new_clone(builtin));
  // libical names its own zones with a prefix of its own; other calendars know them by name.
  icalproperty* tzid = icalcomponent_get_first_property(component.get(), ICAL_TZID_PROPERTY);
  if (tzid != nullptr) {
    icalproperty_set_tzid(tzid, zone_name.c_str());
  } else {
    icalcomponent_add_property(component.get(), icalproperty_new_tzid(zone_name.c_str()));
  }
  return component;
}

int DaysBetween(PackedDate a, PackedDate b) {
  const DateParts x = SplitDate(a);
  const DateParts y = SplitDate(b);
  // Packed dates cannot be subtracted directly: 19950701 less 19950615 is 86, but the days between
  // are 16. The result is negative when b is earlier.
  return static_cast<int>(platform::DaysFromCivil(y.Year, y.Month, y.Day) -
                          platform::DaysFromCivil(x.Year, x.Month, x.Day));
}

PackedDate AddDays(PackedDate date, int days) {
  const DateParts d = SplitDate(date);
  int year = 0, month = 0, day = 0;
  // Day numbers carry over month and year ends: 19950630 and 1 give 19950701. Negative days move
  // back.
  platform::CivilFromDays(platform::DaysFromCivil(d.Year, d.Month, d.Day) + days, &year, &month,
                          &day);
  return JoinDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                  static_cast<std::uint16_t>(day));
}

}  // namespace vrn
