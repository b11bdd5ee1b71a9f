/*
 * Turns libical's C results into strings and vectors the caller owns; the component and property
 * pointers in those vectors still belong to libical's tree.
 */
#include "exchange/ical.h"

#include <cstdlib>

namespace vrn::ical {

std::string Text(icalcomponent* component) {
  // The _r call hands over a buffer the caller must free, so the text is copied before the buffer
  // goes back.
  char* text = icalcomponent_as_ical_string_r(component);
  if (text == nullptr) return {};
  std::string out(text);
  icalmemory_free_buffer(text);
  return out;
}

namespace {

// What libical's iteration over a component's children or properties gives, in order.
template <typename Item, typename Kind>
std::vector<Item*> Collect(icalcomponent* component, Kind kind,
                           Item* (*first)(icalcomponent*, Kind),
                           Item* (*next)(icalcomponent*, Kind)) {
  // libical keeps the position of a walk inside the component, so the walk is run to its end here;
  // a caller may then start another one while going through the vector.
  std::vector<Item*> out;
  for (Item* item = first(component, kind); item != nullptr; item = next(component, kind)) {
    out.push_back(item);
  }
  return out;
}

}  // namespace

std::vector<icalcomponent*> Children(icalcomponent* parent, icalcomponent_kind kind) {
  return Collect(parent, kind, icalcomponent_get_first_component, icalcomponent_get_next_component);
}

std::vector<icalproperty*> Properties(icalcomponent* component, icalproperty_kind kind) {
  return Collect(component, kind, icalcomponent_get_first_property,
                 icalcomponent_get_next_property);
}

std::string ValueText(icalproperty* property) {
  const char* text = icalproperty_get_value_as_string(property);
  return text != nullptr ? std::string(text) : std::string();
}

std::string_view WeekdayName(int weekday) {
  static constexpr std::string_view kNames[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  // Checked before the index is formed: 1 gives SU, 7 gives SA, 0 and 8 give an empty view.
  if (weekday < 1 || weekday > 7) return {};
  return kNames[weekday - 1];
}

}  // namespace vrn::ical
