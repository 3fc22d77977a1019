/*
 * Builds the settings report as text and shows it in a read-out window of which one is registered
 * at a time. open_check_window creates the window or refreshes the present one, and each refresh
 * formats the whole report anew from the core's current settings. The window sits either in an MDI
 * child, which check_child then holds, or directly in a given parent, where check_child stays
 * null. In the closed room's instance the report is shorter and the window has no button line.
 */
#include "app/check_window.h"

#include <cstdio>
#include <cstring>

#include "bidding/config_services.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/texts.h"
#include "files/bidding_systems.h"
#include "platform/dc.h"
#include "platform/frame.h"
#include "platform/system.h"
#include "play/config_services.h"
#include "play/play_services.h"
#include "scores/score_child.h"
#include "table/control_line.h"
#include "winkit/bounded_text.h"
#include "winkit/colors.h"
#include "winkit/layout.h"
#include "winkit/window_utils.h"

namespace {

TCheckWindow* check_window = nullptr;
owl::TMDIChild* check_child = nullptr;

using Report = BoundedText;

const int SCRATCH = 1024;

// Lists the seats whose type is not 2, at most two to a line. The break comes before seat 2 or 3
// once two entries stand on the line: with seats 1, 2 and 3 listed, 1 and 2 share the first line
// and 3 starts the second.
void players_line(Report& r) {
  char list[CHECK_PLAYERS_SIZE];
  Report players(list, sizeof list);
  int on_line = 0;
  for (int seat = 0; seat < 4; seat++) {
    if (get_player_type(seat) == 2) continue;
    if ((seat == 2 || seat == 3) && on_line == 2) {
      players.add("\r\n\t\t\t");
      on_line = 0;
    }
    players.add("%s = %s", get_seat_name(seat), get_player_type_name_padded(get_player_type(seat)));
    on_line++;
  }
  if (get_language() == 2)
    r.add("%s %s-%s:\t", get_fixed_text(30), get_fixed_text(122), get_player_type_name(2));
  else
    r.add("%s-%s %s:\t", get_fixed_text(122), get_player_type_name(2), get_fixed_text(30));
  // With all four seats of type 2 the list is empty and text 121 takes its place.
  r.add("%s\r\n", list[0] ? list : get_fixed_text(121));
}

}  // namespace

void format_check_report(char* out, int size) {
  if (size <= 0) return;
  out[0] = 0;
  Report r(out, size);
  char scratch[SCRATCH], second[SCRATCH];
  bool closed = is_closed_room_instance();
  r.add("%s", get_text_by_id(104));
  if (closed)
    r.add(" :  ");
  else if (get_deal_title()[0])
    r.add("%s %s:\r\n", get_text_by_id(106), get_deal_title());
  else
    r.add("%s:\r\n", get_text_by_id(105));
  r.add("%s: %s\r\n", get_fixed_text(13), get_scoring_name(get_scoring_kind(), false));
  if (!closed) players_line(r);
  if (get_game_mode() != 2) {
    // A system's description comes from its file: it is cut to what fits.
    r.add("%s:\r\n    ", strip_ampersands(get_text_by_id(13)));
    // The two pairs need a buffer each, because both texts go into the same add below.
    format_pair_bidsys_text(0, scratch, true);
    format_pair_bidsys_text(1, second, true);
    r.add("%.*s\r\n    %.*s\r\n", SCRATCH - 1, scratch, SCRATCH - 1, second);
  }
  r.add("%s:\r\n", strip_ampersands(get_text_by_id(107)));
  for (int side = 0; side < 2; side++) {
    r.add("    %s:", get_side_name(side));
    // Both conventions are formatted in the same scratch buffer, so each text is added before the
    // next call can overwrite it.
    r.add("%s", format_lead_conv(side, 0, scratch, 1));
    r.add("    (%s) ", get_strain_text(4));
    r.add("%s\r\n", format_lead_conv(side, 1, scratch, 1));
  }
  r.add("%s:\r\n    ", get_text_by_id(109));
  r.add("%s\r\n    ", format_signal_conv(0, scratch, 1));
  r.add("%s\r\n", format_signal_conv(1, scratch, 1));
  r.add("%s:  %s  %d MB  Bs %s ", strip_ampersands(get_text_by_id(111)),
        format_play_strength(scratch, get_play_strength(0, 'U'), 1, 44),
        memory_model_megabytes(get_memory_model()), get_bidsimul_mode_name(get_bidsimul_mode(0)));
  r.add("-   %s: %s\r\n", get_fixed_text(43), get_cheating_name(get_cheating_mode()));
}

void build_check_report(TCheckWindow* window) {
  // The test for null lets refresh_check_window be called at any time, also when no check window
  // is open.
  if (!window || !window->report_) return;
  char report[CHECK_REPORT_SIZE];
  format_check_report(report, sizeof report);
  window->report_->SetText(report);
}

// The height follows from the font: 14 text lines, or 12 in the closed room, plus padding, frame
// and the button row where there is one. control_line_ stays null in the closed room, and
// SetupWindow, EvSize and Paint test it. The window does not register itself; open_check_window
// does that.
TCheckWindow::TCheckWindow(owl::TWindow* parent) : owl::TWindow(parent) {
  int w = char_width(), t = char_height(), py = layout_main().pad_y;
  bool closed = is_closed_room_instance();
  int field_h = (closed ? 12 : 14) * t;
  Attr.W = 60 * w + 2 * get_system_metrics(SM_CXFRAME);
  Attr.H = field_h + 2 * py + 2 * get_system_metrics(SM_CYFRAME) + (closed ? 0 : layout_main().button_height);
  if (!closed) {
    control_line_ = new TPCLine(this, layout_main().button_spacing, layout_main().button_width, 0, 0, true);
    control_line_->AddButton(CM_CHECK_REFRESH, strip_first_ampersand(get_text_by_id(46)), 0, false, 0);
    control_line_->AddButton(CM_CHECK_HELP, strip_first_ampersand(get_text_by_id(36)), 0, false, 2);
  }
  report_ = new owl::TEdit(this, IDC_CHECK_REPORT, "", layout_main().pad_x, py, 60 * w, field_h, 0, true);
  report_->Attr.Style |= WS_VSCROLL;
  ResponseTable();
}

TCheckWindow::~TCheckWindow() {
  // open_check_window may have dropped this window and registered a new one before this object is
  // deleted; the test keeps the new one's pointers.
  if (check_window == this) {
    check_window = nullptr;
    check_child = nullptr;
  }
}

void TCheckWindow::ResponseTable() {
  OnCommand(CM_CHECK_REFRESH, [this] { CmRefresh(); });
  OnCommand(CM_CHECK_HELP, [this] { CmHelp(); });
}

void TCheckWindow::SetupWindow() {
  owl::TWindow::SetupWindow();
  build_check_report(this);
  if (control_line_) control_line_->CreateButtons();
}

void TCheckWindow::CmRefresh() { build_check_report(this); }
void TCheckWindow::CmHelp() { show_help_topic("check-cfg", nullptr); }

void TCheckWindow::EvSize(UINT sizeType, const owl::TSize& size) {
  owl::TWindow::EvSize(sizeType, size);
  int line = 0;
  if (control_line_) {
    line = place_control_line(control_line_, size.cx, size.cy);
  }
  // The report takes what the button line leaves: a height of 300 with a line of 30 and a padding
  // of 4 gives 300 - 30 - 8 = 262. Without buttons line is 0.
  report_->SetWindowPos(layout_main().pad_x, layout_main().pad_y, size.cx - 2 - layout_main().pad_x,
                        size.cy - line - 2 * layout_main().pad_y, owl::SWP_NOZORDER | owl::SWP_NOACTIVATE);
}

void TCheckWindow::Paint(owl::TDC& dc, bool erase, owl::TRect& rect) {
  owl::TWindow::Paint(dc, erase, rect);
  if (!control_line_) return;
  paint_control_band(dc, Attr.W, Attr.H, layout_main().control_line_height);
}

TCheckWindow* get_check_window() { return check_window; }

void refresh_check_window() { build_check_report(check_window); }

void open_check_window(owl::TWindow* parent) {
  // A frame closed by the window manager keeps its objects but no longer has
  // a native window: the next opening makes new ones.
  if (check_child && !check_child->IsWindow()) check_window = nullptr, check_child = nullptr;
  if (check_window) {
    build_check_report(check_window);
    // There is no child to raise when the window was made inside a parent; new text is all it
    // needs.
    if (check_child) {
      check_child->Show(SW_RESTORE);
      check_child->SetFocus();
    }
    return;
  }
  if (parent) {
    check_window = new TCheckWindow(parent);
    check_window->Attr.Style |= WS_THICKFRAME;
    check_window->Attr.X = 0;
    check_window->Attr.Y = 0;
    check_window->Create();
    return;
  }
  owl::TMDIClient* client = find_mdi_client();
  // Nothing has been registered yet, so a later call can try again.
  if (!client) return;
  check_window = new TCheckWindow(nullptr);
  check_child = new owl::TMDIChild(*client, get_text_by_id(7), check_window, true);
  check_child->Attr.Style &= ~WS_MAXIMIZEBOX;
  check_child->SetIconFile("LIB/ICON-2.png");
  check_child->Create();
}
