/*
 * Shows numbered program hints one at a time in an MDI child window and remembers the last number
 * shown, so each opening and each press of the next button moves on by one hint.
 * open_prog_hint_window() finds the language's hint file and creates the window; SetupWindow()
 * then calls ShowNextHint(), which reads the file anew through choose_hint(). The stored hint
 * number doubles as the on/off switch: -1 means that no window opens. The file-level pointers to
 * window and frame allow one window at a time and are cleared by the destructor.
 */
#include "app/prog_hint_window.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "core/fileutil.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "files/config_record.h"
#include "platform/frame.h"
#include "platform/system.h"
#include "scores/score_child.h"
#include "table/control_line.h"
#include "winkit/layout.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

namespace {

TProgHintWindow* hint_window = nullptr;
owl::TMDIChild* hint_child = nullptr;
// The hint number put aside when the check box is ticked, so that unticking can restore it; -1
// means that nothing is put aside.
int saved_hint_number = -1;
const int HINT_LINE = 256;
const int HINT_DIGITS = 30;

int hint_text_height() { return (screen_class() < 3 ? 12 : 13) * char_height(); }

}  // namespace

// Text around the digits is ignored: " Hint 12b7" gives 12, because reading stops at the first
// non-digit after the run.
int parse_hint_number(const char* header) {
  const char* p = header;
  while (*p && !isdigit((unsigned char)*p)) p++;
  if (!*p) return -1;
  long long value = 0;
  for (int n = 0; n < HINT_DIGITS && isdigit((unsigned char)*p); n++, p++) {
    value = value * 10 + (*p - '0');
    // Capping after every digit keeps value small enough that the next multiplication by ten
    // cannot overflow long long.
    if (value > INT_MAX) value = INT_MAX;
  }
  return (int)value;
}

// Goes by file order, not by size. With hints 1, 2, 3 and current 2, hint 1 is kept as the
// fallback, 2 is skipped and 3 is chosen; with current 3 nothing is higher and hint 1 is returned.
// A current of -1 accepts the first header with a number. On false, number and text are left
// untouched.
bool choose_hint(FILE* file, int current, int* number, std::string* text) {
  char line[HINT_LINE];
  bool any = false, found = false;
  int first = -1, chosen = -1;
  std::string first_text, chosen_text;
  std::string* target = nullptr;
  // The first hint numbered above current ends the reading at the header
  // after it; the file's first hint is kept for the wrap-around.
  while (fgets(line, sizeof line, file)) {
    if (line[0] == '*') continue;
    if (line[0] == '.') {
      int n = parse_hint_number(line + 1);
      // A dot line without digits is no header: it is dropped and the text after it still belongs
      // to the hint before.
      if (n < 0) continue;
      if (found) break;
      any = true;
      // With no target, the text of a hint that is neither first nor chosen is read past.
      target = nullptr;
      if (first < 0) {
        first = n;
        target = &first_text;
      }
      // If the file's first hint is itself above current, its text goes to chosen_text alone;
      // first_text stays empty but is not used then.
      if (n > current) {
        chosen = n;
        found = true;
        target = &chosen_text;
      }
      continue;
    }
    // A line that would pass the limit is left out whole, not cut.
    if (target && target->size() + strlen(line) <= HINT_TEXT_LIMIT) target->append(line);
  }
  if (!any) return false;
  *number = found ? chosen : first;
  *text = found ? chosen_text : first_text;
  return true;
}

TProgHintWindow::TProgHintWindow(const char* path) : owl::TWindow(nullptr), path_(path) {
  int w = char_width(), t = char_height(), s = screen_class(), px = layout_main().pad_x, py = layout_main().pad_y;
  int client_w = (s < 3 ? 43 : s == 3 ? 44 : 45) * w;
  // Attr.W and Attr.H are outer sizes, so the frame is added on both sides to keep the intended
  // client area.
  Attr.W = client_w + 2 * get_system_metrics(SM_CXFRAME);
  int h = hint_text_height();
  Attr.H = layout_main().button_height + h + 2 * py + 2 * get_system_metrics(SM_CYFRAME);
  view_ = new TMultiTextWindow(this, TW_PANEL, true, "");
  no_start_ = new owl::TCheckBox(this, IDC_HINT_NO_START, strip_first_ampersand(get_text_by_id(485)), 2 * px,
                                 h + 2 * py, 36 * w, t + 4);
  control_line_ = new TPCLine(this, 23 - w, 8 * w + 20, 0, 0, true);
  control_line_->AddButton(CM_HINT_CLOSE, strip_first_ampersand(get_text_by_id(47)), 0, false, 0);
  control_line_->AddButton(CM_HINT_NEXT, strip_first_ampersand(get_text_by_id(484)), 0, false, 2);
  control_line_->AddButton(CM_HINT_HELP, strip_first_ampersand(get_text_by_id(36)), 0, false, 2);
  ResponseTable();
}

// The pointers are cleared only if they still refer to this window.
TProgHintWindow::~TProgHintWindow() {
  if (hint_window == this) {
    hint_window = nullptr;
    hint_child = nullptr;
  }
}

void TProgHintWindow::ResponseTable() {
  OnCommand(IDC_HINT_NO_START, [this] { CmNoHintAtStart(); });
  OnCommand(CM_HINT_NEXT, [this] { ShowNextHint(); });
  OnCommand(CM_HINT_HELP, [this] { CmHelp(); });
  OnCommand(CM_HINT_CLOSE, [this] { CmClose(); });
}

void TProgHintWindow::SetupWindow() {
  owl::TWindow::SetupWindow();
  control_line_->CreateButtons();
  ShowNextHint();
}

// Stores the number it shows, so the next call continues from there: with 4 stored and a hint 5
// next in the file, 5 is shown and stored. If the file cannot be opened, both the view and the
// number stay as they are; if it has no numbered header, -1 is stored and the hints are switched
// off.
void TProgHintWindow::ShowNextHint() {
  FILE* f;
  if (!open_file(&f, path_.c_str(), "r", true)) return;
  int number = -1;
  std::string text;
  bool any = choose_hint(f, get_prog_hint_nr(), &number, &text);
  fclose(f);
  if (!any) {
    set_prog_hint_nr(-1);
    view_->SetText("No Texts?", false);
    return;
  }
  set_prog_hint_nr(number);
  view_->SetText(text.c_str(), false);
}

// Ticking the box at hint 5 saves 5 and stores -1; unticking puts 5 back. With nothing saved, 0 is
// stored instead, since -1 would keep the hints off.
void TProgHintWindow::CmNoHintAtStart() {
  if (no_start_->GetCheck() == BF_CHECKED) {
    saved_hint_number = get_prog_hint_nr();
    set_prog_hint_nr(-1);
  } else {
    set_prog_hint_nr(saved_hint_number == -1 ? 0 : saved_hint_number);
  }
}

void TProgHintWindow::CmHelp() { show_help_topic("prog-hint", nullptr); }

void TProgHintWindow::CmClose() {
  // The frame is destroyed rather than this window, so that no empty frame stays behind.
  if (hint_child)
    hint_child->Destroy(0);
  else
    Destroy(0);
}

// Places the parts from the bottom up: the control line first, whose height is then taken off the
// space for the check box and the hint view.
void TProgHintWindow::EvSize(UINT sizeType, const owl::TSize& size) {
  owl::TWindow::EvSize(sizeType, size);
  int line = place_control_line(control_line_, size.cx, size.cy);
  int px = layout_main().pad_x, py = layout_main().pad_y, t = char_height();
  view_->SetWindowPos(px, py, size.cx - 2 - px, size.cy - line - 2 * py - 2 * t, owl::SWP_NOZORDER | owl::SWP_NOACTIVATE);
  no_start_->SetWindowPos(2 * px, size.cy - line - 2 * py - t - t / 2, 36 * char_width(), t + t / 2,
                          owl::SWP_NOZORDER | owl::SWP_NOACTIVATE);
}

void TProgHintWindow::Paint(owl::TDC& dc, bool erase, owl::TRect& rect) {
  owl::TWindow::Paint(dc, erase, rect);
  paint_control_band(dc, Attr.W, Attr.H, layout_main().control_line_height);
}

TProgHintWindow* get_prog_hint_window() { return hint_window; }

void open_prog_hint_window() {
  if (get_prog_hint_nr() == -1) return;
  char path[PATH_MAX_LEN];
  snprintf(path, sizeof path, "MANUAL/%s/PROGHINT.HLZ", get_language_folder(get_language()));
  if (!file_exists(path)) {
    log_message(LOG_DEBUG, "- no file %s\n", path);
    // A missing file switches the hints off, so later calls return at the first test without
    // looking for the file.
    set_prog_hint_nr(-1);
    return;
  }
  if (hint_window && hint_child) {
    hint_child->Show(SW_RESTORE);
    hint_child->SetFocus();
    return;
  }
  owl::TMDIClient* client = find_mdi_client();
  if (!client) return;
  hint_window = new TProgHintWindow(path);
  hint_child = new owl::TMDIChild(*client, get_text_by_id(483), hint_window, true);
  // The style must be changed before Create(), which makes the native window from it.
  hint_child->Attr.Style &= ~WS_MAXIMIZEBOX;
  hint_child->SetIconFile("LIB/ICON-2.png");
  hint_child->Create();
}
