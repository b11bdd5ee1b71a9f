// The parts of libical the exchange uses, with owners for what it allocates: components and
// recurrence iterators behind std::unique_ptr, strings copied out at once.
#pragma once

#include <libical/ical.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vrn::ical {

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

struct IteratorFree {
  void operator()(icalrecur_iterator* i) const { icalrecur_iterator_free(i); }
};
using RecurIterator = std::unique_ptr<icalrecur_iterator, IteratorFree>;

// The component as iCalendar text (CR LF line ends, long lines folded).
std::string Text(icalcomponent* component);

// The children of a component of one kind (ICAL_ANY_COMPONENT: all), in order.
std::vector<icalcomponent*> Children(icalcomponent* parent, icalcomponent_kind kind);
// The properties of a component of one kind, in order.
std::vector<icalproperty*> Properties(icalcomponent* component, icalproperty_kind kind);

// A property's value as its text (empty when it has none).
std::string ValueText(icalproperty* property);

// The 2-letter name of a weekday as iCalendar writes it, for 1 = Sunday .. 7 = Saturday.
std::string_view WeekdayName(int weekday);

}  // namespace vrn::ical
