// A test program for the terminal side of the platform layer: draws box characters, shades,
// colours and a blinking cell, shows the code of every key it reads, counts timer ticks in the
// top row, and ends on 'q' with exit code 3 (or on Ctrl-C with 255). What it writes last stays
// on the terminal after it ends.
#include <cstdio>
#include <string>

#include "platform/host.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace {

using vrn::platform::Machine;

void Put(Machine& m, int col, int row, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    m.video().PutCell(col + static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]), attr);
  }
}

std::string Hex(std::uint8_t b) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", b);
  return buf;
}

void Body(Machine& m) {
  vrn::platform::Console& con = m.con();
  con.TextMode(m.VideoMode());
  Put(m, 1, 1, "vrn-termcheck", 0x0F);
  Put(m, 60, 1, "ticks:", 0x07);
  Put(m, 3, 3, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB", 0x1F);
  Put(m, 3, 4, "\xBA colour\xBA", 0x1F);
  Put(m, 3, 5, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC", 0x1F);
  Put(m, 3, 7, "\xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB", 0x4E);
  Put(m, 3, 8, "BLINK", 0x8E);
  Put(m, 3, 10, "last key:", 0x07);

  // The tick handler counts in the top row, as the on-screen clock does.
  auto ticks = std::make_shared<long>(0);
  m.SetTickHandler([&m, ticks] {
    const std::string text = std::to_string(++*ticks);
    for (std::size_t i = 0; i < text.size(); ++i) {
      m.video().PutChar(67 + static_cast<int>(i), 1, static_cast<std::uint8_t>(text[i]));
    }
  });
  m.runtime().PushExitProc([&m] {
    m.SetTickHandler(nullptr);
    m.con().GotoXY(1, 13);
    m.con().SetTextAttr(0x0E);
    m.con().WriteLn("exit procedure ran");
  });

  std::string history;
  con.GotoXY(1, 12);
  for (;;) {
    std::string code;
    const std::uint8_t k = con.ReadKey();
    if (k == vrn::platform::key::kExtended) {
      code = "00 " + Hex(con.ReadKey());
    } else {
      code = Hex(k);
    }
    Put(m, 13, 10, code + "      ", 0x07);
    history += code + ",";
    if (history.size() > 70) history.erase(0, history.size() - 70);
    Put(m, 1, 11, history, 0x07);
    if (k == 'q') {
      con.GotoXY(1, 12);
      con.SetTextAttr(0x0A);
      con.WriteLn("goodbye from termcheck");
      vrn::platform::Halt(3);
    }
  }
}

}  // namespace

int main(int, char** argv) {
  std::unique_ptr<Machine> machine = vrn::platform::MakeHostMachine(argv[0]);
  const int code = machine->runtime().Run(machine->con(), [&] { Body(*machine); });
  machine->Shutdown();
  return code;
}
