// VRNDAT90: adds the 20 movable holidays of 1990 to the event file of the data directory.
// Other arguments are ignored.

#include "holidays/holiday_adder.h"

int main(int argc, char** argv) {
  return vrn::HolidayAdderMain(
      argc, argv, "vrndat90", VRN_VERSION,
      "Adds the 20 movable holidays of 1990 (Easter, Thanksgiving, ...)\n"
      "to VRN.DAT in the data directory, leaving out those already there.\n",
      vrn::Holidays1990());
}
