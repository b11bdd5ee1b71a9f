// VRNDAT90: adds the 20 movable holidays of 1990 to the event file of the current directory.
// Arguments are ignored.

#include "holidays/holiday_adder.h"
#include "platform/host.h"

int main(int /*argc*/, char** argv) {
  std::unique_ptr<vrn::platform::Machine> pc = vrn::platform::MakeHostMachine(argv[0]);
  int code = 0;
  const int halt =
      pc->runtime().Run(pc->con(), [&] { code = vrn::RunHolidayAdder(*pc, vrn::Holidays1990()); });
  pc->Shutdown();
  return halt != 0 ? halt : code;
}
