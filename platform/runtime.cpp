/*
 * Ends a program by exception: the two throwing functions unwind out of the body, and Run turns
 * what reaches it into an exit code. Run drains the list of exit procedures before it returns,
 * reports or rethrows. A procedure pushed by a running exit procedure still runs in the same
 * drain.
 */
#include "platform/runtime.h"

#include <utility>

#include "platform/console.h"

namespace vrn::platform {

void Halt(int code) {
  throw HaltRequest{code};
}
void RunError(int code) {
  throw RunTimeError{code};
}

// A code without its own case, such as 1, gets the general text; Run adds the closing full stop.
std::string RunTimeErrorText(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Path not found";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 6:
      return "Invalid file handle";
    case 15:
      return "Invalid drive number";
    case 100:
      return "Disk read error";
    case 101:
      return "Disk write error";
    case 102:
      return "File not assigned";
    case 103:
      return "File not open";
    case 104:
      return "File not open for input";
    case 105:
      return "File not open for output";
    case 150:
      return "Disk is write-protected";
    case 151:
      return "Unknown unit";
    case 152:
      return "Drive not ready";
    case 153:
      return "Unknown command";
    case 154:
      return "CRC error in data";
    case 155:
      return "Bad drive request structure length";
    case 156:
      return "Disk seek error";
    case 157:
      return "Unknown media type";
    case 158:
      return "Sector not found";
    case 159:
      return "Printer out of paper";
    case 160:
      return "Device write fault";
    case 161:
      return "Device read fault";
    case 162:
      return "Hardware failure";
    default:
      return "Input/output error";
  }
}

void Runtime::PushExitProc(std::function<void()> proc) {
  exit_procs_.push_back(std::move(proc));
}

void Runtime::RunExitProcs() {
  // Newest first; each runs once even when a later one throws.
  while (!exit_procs_.empty()) {
    // Taken off the list before the call, so a procedure that throws is not run again and one that
    // pushes another cannot invalidate the running one.
    std::function<void()> proc = std::move(exit_procs_.back());
    exit_procs_.pop_back();
    try {
      proc();
    } catch (const HaltRequest&) {
      // A halt inside an exit procedure ends that procedure only.
    } catch (const RunTimeError&) {
    }
  }
}

int Runtime::Run(Console& con, const std::function<void()>& body) {
  try {
    body();
  } catch (const HaltRequest& halt) {
    RunExitProcs();
    return halt.code;
  } catch (const RunTimeError& error) {
    RunExitProcs();
    // A failure to write the report is swallowed, so the caller still gets the error code.
    try {
      con.WriteLn();
      con.WriteErrorLine("Runtime error " + std::to_string(error.code) + ": " +
                         RunTimeErrorText(error.code) + ".");
    } catch (...) {
    }
    // Code 0 would read as success, so it becomes 1; 101 stays 101.
    return error.code == 0 ? 1 : error.code;
  } catch (...) {
    RunExitProcs();
    throw;
  }
  // A halt inside an exit procedure is absorbed there, so its code does not replace the 0.
  RunExitProcs();
  return 0;
}

}  // namespace vrn::platform
