/*
 * Sets up the state a test starts from without running start-up. PrepareState calls PrepareUi
 * first, then fills in the date, the year types and, by option, the categories.
 */
#include "testkit/harness.h"

#include "core/calendar.h"
#include "core/side_records.h"
#include "events/repetition_menu.h"
#include "testkit/vrn_data.h"
#include "ui/windows.h"

namespace vrn::testkit {

PcOptions On(int year, int month, int day, int hour, int minute) {
  PcOptions options;
  options.now = {year, month, day, hour, minute, 0, 0};
  return options;
}

void PrepareUi(Ui& ui, const StateOptions& options) {
  const bool monochrome = ui.pc.IsMonochrome();
  ColourSet& colours = ui.Colours;
  // Replaces the whole set, so the monochrome changes, the flag and the marker have to come after
  // it.
  colours = DefaultColourSet();
  if (monochrome) colours.UseMonochromeDefaults();
  colours.IsColour = monochrome ? 0 : 1;
  switch (options.painted) {
    case Painted::kNothing:
      colours.PaintedBackground = 0;
      break;
    case Painted::kRepaint:
      colours.PaintedBackground = kRepaintBackground;
      break;
    case Painted::kBackground:
      // Taken from the set after the monochrome defaults, so it is the background of this screen
      // kind.
      colours.PaintedBackground = colours.Background;
      break;
  }
  InitWindowStack(ui);
  if (options.repetition_menu) InstallRepetitionMenu(ui);
}

void PrepareState(ProgramState& state, const StateOptions& options) {
  PrepareUi(state.ui, options);
  state.StartDirectory = state.pc.dos().CurrentDir();
  // 0x1F is 15 (white) on 1 (blue).
  state.pc.con().SetTextAttr(0x1F);
  state.pc.con().TextColor(15);
  SetToday(state);
  FillYearTypeTable(state.YearTypes);
  if (options.categories) state.Categories = DefaultCategoryTable();
  state.EventTableLoaded = options.table_loaded;
}

}  // namespace vrn::testkit
