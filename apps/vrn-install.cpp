// INSTALL: copies the system from the distribution (drive A:) into a directory of the user's
// choice, normally C:\VRN, and puts the boot-time reminder into C:\AUTOEXEC.BAT. Arguments are
// ignored.

#include "install/install.h"
#include "platform/host.h"

int main(int /*argc*/, char** argv) {
  std::unique_ptr<vrn::platform::Machine> pc = vrn::platform::MakeHostMachine(argv[0]);
  int code = 0;
  const int halt = pc->runtime().Run(pc->con(), [&] { code = vrn::RunInstall(*pc); });
  pc->Shutdown();
  return halt != 0 ? halt : code;
}
