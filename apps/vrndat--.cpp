// VRNDAT--: adds 24 fixed-date holidays to the event file of the data directory as annual
// events. Other arguments are ignored.

#include "holidays/holiday_adder.h"

int main(int argc, char** argv) {
  return vrn::HolidayAdderMain(
      argc, argv, "vrndat--", VRN_VERSION,
      "Adds the 24 fixed-date holidays (New Year's Day, Christmas, ...) as annual\n"
      "events to VRN.DAT in the data directory, leaving out those already there.\n",
      vrn::FixedDateHolidays());
}
