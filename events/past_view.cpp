#include "events/past_view.h"

#include <optional>

#include "events/key_bar.h"
#include "events/section_state.h"
#include "events/text_display.h"
#include "program/archive.h"
#include "program/event_file.h"
#include "program/park.h"
#include "program/program_state.h"
#include "ui/colour_names.h"
#include "ui/files.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

std::optional<MonthRequest> ShowPastView(ProgramState& state, EventSectionState& section) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  if (!FileExists(ui, kArchiveFileName)) {
    MessageWindow(ui, "There are no past events.", AfterClose::kWholeScreen);
    return std::nullopt;
  }
  // The live table goes to VRN.DAT and the archive takes its place, unless it is there already
  // (the view is shown again from its own menu). When that cannot be done the view is not shown.
  if (state.View != SectionView::kArchive && !LoadArchiveView(state)) return std::nullopt;
  con.SetTextAttr(ListAttr(state));
  con.Window(1, 1, platform::kColumns, platform::kRows);
  section.ListNeedsDrawing = true;
  con.ClrScr();
  section.DisplayedCategory = {};
  SetDepth(ui, 1);
  state.View = SectionView::kArchive;
  ShowDateLine(con, state.Today.Packed);
  KeyBarBox(ui);
  ListHeader(ui, 0, state.Categories);
  KeyBar(ui, KeyBarView::kPastList);
  DrawListTitle(state, section);
  con.TextColor(kWhite);
  section.Scrolled = ListScroll::kNone;
  return RunListDisplay(state, section, section.PastTop);
}

void LeavePastView(ProgramState& state) {
  StoreArchiveView(state);
  RestoreEventTable(state);
  if (FileExists(state.ui, kParkFileName)) MergeParkedEvents(state);
}

}  // namespace vrn
