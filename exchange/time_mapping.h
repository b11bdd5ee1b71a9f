// Dates and times between iCalendar and the calendar: the calendar keeps a date and a time of day
// in the host's local time; iCalendar times may be dates, floating local times, UTC or the time of
// a zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/calendar.h"
#include "core/event_table.h"
#include "exchange/ical.h"

namespace vrn {

// A moment as the calendar keeps it.
struct LocalMoment {
  PackedDate Date = 0;
  std::int16_t Time = kNoTime;  // hours x 100 + minutes, or kNoTime for a date alone
  int Second = 0;               // seconds into the day (0 for a date alone)
};

// The moment of an iCalendar time: a date, or a floating time, as it stands; a UTC time or the time
// of a zone in the host's local time. Nothing for a null or impossible time.
std::optional<LocalMoment> LocalOf(const icaltimetype& time);

// Seconds since 1970 as a UTC time.
icaltimetype UtcTime(std::int64_t seconds);

// The VTIMEZONE of a zone of the time zone database, its TZID the zone's own name
// ("Europe/Berlin"); nothing for a zone libical does not know.
std::optional<ical::Component> ZoneComponent(std::string_view name);

// The days from a to b (real dates), and a date moved on by days.
int DaysBetween(PackedDate a, PackedDate b);
PackedDate AddDays(PackedDate date, int days);

}  // namespace vrn
