/*
 * Sends text to the DOS device PRN without testing it first; a separate check writes an empty line
 * there and repeats for as long as the user answers Retry.
 */
#include "program/printer.h"

#include <cstdint>
#include <memory>
#include <span>

#include "core/store.h"
#include "platform/dos.h"
#include "ui/files.h"
#include "ui/input_field.h"
#include "ui/primitives.h"

namespace vrn {

namespace {

// Opens PRN and writes an empty line to it.
bool PrinterTakesLine(Ui& ui) {
  platform::Dos::OpenResult opened = ui.pc.dos().Open("PRN", platform::FileMode::kCreate);
  if (opened.error != 0 || !opened.file) return false;
  static constexpr std::uint8_t kNewLine[] = {'\r', '\n'};
  std::size_t put = 0;
  const int written = opened.file->Write(kNewLine, &put);
  const int closed = opened.file->Close();
  // A write may report no error yet take fewer than the two bytes, and a failure may show only on
  // closing.
  return written == 0 && put == sizeof kNewLine && closed == 0;
}

}  // namespace

bool SendToPrinter(Ui& ui, std::string_view text) {
  std::unique_ptr<platform::DosFile> printer = OpenTextFile(ui, "PRN", TextFileUse::kWrite);
  if (!printer) return false;
  StoreResult sent = WriteAll(
      *printer, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  const StoreResult closed = CloseStoreFile(*printer);
  // The file is closed even after a failed write, whose error is kept over that of the close.
  if (sent.Ok()) sent = closed;
  if (sent.Ok()) return true;
  DosErrorMessage(ui, sent.DosError);
  return false;
}

bool PrinterReady(Ui& ui, AskedFrom asked_from) {
  if (PrinterTakesLine(ui)) return true;
  platform::Console& con = ui.con();
  con.Write(" Printer is not ready, ");
  WriteHint(ui, "Abort or ", 1);
  WriteHint(ui, "Retry ", 1);
  // Each retry asks again at this same place.
  const int column = con.WhereX();
  const int row = con.WhereY();
  bool ready = false;
  for (;;) {
    const FieldAnswer answer =
        InputField(ui, column, row, 1, {HelpTopic::kPrinterNotReady, asked_from}, Chars("ARar"));
    if (answer.Escaped()) break;
    con.Write(answer.Text);
    // Setting bit 0x20 turns 'R' (0x52) into 'r' (0x72); an empty answer counts as Abort.
    if (answer.Text.empty() || (answer.Text[0] | 0x20) != 'r') break;
    if (PrinterTakesLine(ui)) {
      ready = true;
      break;
    }
  }
  if (asked_from == AskedFrom::kFullScreen) con.WriteLn();
  return ready;
}

}  // namespace vrn
