// Ending the program from any depth. A halt or a run-time error unwinds to the program's main as
// an exception; Runtime::Run catches it, runs the exit procedures (newest first, each once) and
// hands back the exit code, so that a whole program can also run inside a test.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vrn::platform {

class Console;

// Thrown by Halt(): ends the program with this exit code.
struct HaltRequest {
  int code;
};

// Thrown by RunError(): an input/output error after a file was opened. The program ends with the
// run-time error report and the error code as exit code.
struct RunTimeError {
  int code;
};

[[noreturn]] void Halt(int code);
[[noreturn]] void RunError(int code);

// The text of a run-time error code, e.g. 101 -> "Disk write error".
std::string RunTimeErrorText(int code);

class Runtime {
 public:
  // Adds an exit procedure; it runs at every end of Run(), after the newer ones.
  void PushExitProc(std::function<void()> proc);

  // Runs body. A normal return gives exit code 0, a HaltRequest its code, a RunTimeError its
  // code after the exit procedures, followed by the line "Runtime error N: text." written on
  // the console (and on standard error, Console::WriteErrorLine). Any other exception runs the
  // exit procedures and is thrown on.
  int Run(Console& con, const std::function<void()>& body);

 private:
  void RunExitProcs();
  std::vector<std::function<void()>> exit_procs_;
};

}  // namespace vrn::platform
