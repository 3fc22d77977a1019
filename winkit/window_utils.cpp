// Dialog texts, remembered window positions, two-column list items and
// table cells.
#include "winkit/window_utils.h"
#include <cstring>
#include "core/texts.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "winkit/layout.h"
#include "winkit/named_colors.h"

static window_pos_entry window_pos_table[WINDOW_POS_KINDS];

namespace {
const int TAB_HEADING = 59;
const int TAB_ELEM_1 = 60;
const int TAB_ELEM_2 = 61;
// The control line's band: its colour over the boxes' colour.
const int BAND_FORE = 4;
const int BAND_BACK = 3;

// Runs the reset at program start. Without it the zeroed table would have use_default 0, and a
// first restore would move the window to 0, 0.
struct PosTableInit {
  PosTableInit() { reset_window_pos_table(); }
} pos_table_init;

// Null parts count as empty, and the result is cut to size - 1 characters and terminated: "Nord",
// a TAB and "Ost" in 6 bytes give "Nord" and the TAB. With size 0 nothing is written.
char* copy_cut(char* out, size_t size, const char* a, const char* sep, const char* b) {
  if (size == 0) return out;
  snprintf(out, size, "%s%s%s", a ? a : "", sep, b ? b : "");
  return out;
}
}  // namespace

void set_dialog_texts(owl::TDialog* dialog) {
  if (dialog) set_dialog_texts_by_id(dialog->GetResId(), dialog);
}

// Item id 0 stands for the window's own caption. Entries without a text leave the control as it
// is, and in a window that is no dialog, ids without a child are skipped.
void set_dialog_texts_by_id(int dialog_id, owl::TWindow* window) {
  if (!window) return;
  auto* dlg = dynamic_cast<owl::TDialog*>(window);
  for (DialogTextItem* item = get_dialog_texts(dialog_id); item; item = item->next) {
    if (!item->text) continue;
    if (item->item_id == 0)
      window->SetCaption(item->text);
    else if (dlg)
      dlg->SendDlgItemMessage(item->item_id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(item->text));
    else if (owl::TWindow* c = window->ChildWithId(item->item_id))
      c->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(item->text));
  }
}

// The kind is not checked here: it must be from 0 to WINDOW_POS_KINDS - 1. Saving and restoring
// ignore other kinds.
const window_pos_entry& window_pos_of(int kind) { return window_pos_table[kind]; }

void reset_window_pos_table() {
  for (window_pos_entry& e : window_pos_table) e = {0, 0, 1};
}

void save_window_pos(owl::TWindow* window, int kind) {
  if (!window || kind < 0 || kind >= WINDOW_POS_KINDS) return;
  owl::TRect r = window->GetWindowRect();
  window_pos_entry& e = window_pos_table[kind];
  // A window closed where it was opened keeps use_default, so it goes on opening at its default
  // place. If restore noted 509, 12 and the window now stands at 300, 40, the flag is cleared and
  // the next restore moves it there.
  if (r.left != e.left || r.top != e.top) e.use_default = 0;
  e.left = r.left;
  e.top = r.top;
}

void restore_window_pos(owl::TWindow* window, int kind) {
  if (!window || kind < 0 || kind >= WINDOW_POS_KINDS) return;
  owl::TRect r = window->GetWindowRect();
  window_pos_entry& e = window_pos_table[kind];
  // Notes the default place, so that save_window_pos can tell later whether the window was moved.
  if (e.use_default) {
    e.left = r.left;
    e.top = r.top;
    return;
  }
  window->SetWindowPos(e.left, e.top, 0, 0,
                       owl::SWP_NOSIZE | owl::SWP_NOZORDER | owl::SWP_NOACTIVATE | owl::SWP_NOREDRAW);
}

char* join_list_columns(char* out, size_t out_size, const char* first, const char* second) {
  return copy_cut(out, out_size, first, "\t", second);
}

char* join_list_columns_padded(char* out, size_t out_size, const char* first, const char* second) {
  return copy_cut(out, out_size, first, "\t   ", second);
}

// Stops one short of out_size to leave room for the closing zero: "Nord", TAB, "Ost" gives "Nord",
// or "No" when out_size is 3.
char* copy_list_column(const char* item, char* out, size_t out_size) {
  if (out_size == 0) return out;
  size_t n = 0;
  if (item)
    while (item[n] && item[n] != '\t' && n + 1 < out_size) n++;
  if (item) memcpy(out, item, n);
  out[n] = 0;
  return out;
}

char* copy_list_column_to_tab(const char* item, char* out, size_t out_size) {
  return copy_list_column(item, out, out_size);
}

void fill_coloured_box(owl::TDC& dc, int x, int y, int width, int height, bool frame, char colour) {
  owl::TColor fill;
  switch (colour) {
    case '1': fill = owl::TColor(get_named_color(TAB_ELEM_1)); break;
    case '2': fill = owl::TColor(get_named_color(TAB_ELEM_2)); break;
    case 'h': fill = owl::TColor(get_named_color(TAB_HEADING)); break;
    case 'b': fill = owl::TColor(0, 0, 255); break;
    default: fill = owl::TColor(255, 255, 255); break;
  }
  // Rectangle always draws its edge with the pen, so without a frame the pen takes the fill colour
  // and the edge disappears.
  owl::TPen pen(frame ? owl::TColor(0, 0, 0) : fill);
  owl::TBrush brush(fill);
  dc.SelectObject(pen);
  dc.SelectObject(brush);
  // The right and bottom edges are exclusive: x 10 with width 20 covers 10 to 29, so neighbouring
  // cells do not overlap.
  dc.Rectangle(x, y, x + width, y + height);
  // The pen and brush are destroyed on return and must be out of the device context by then.
  dc.RestorePen();
  dc.RestoreBrush();
}

void paint_control_band(owl::TDC& dc, int width, int height, int band) {
  owl::TBrush hatch(owl::TColor(get_named_color(BAND_FORE)), owl::HS_CHECKER, owl::TColor(get_named_color(BAND_BACK)));
  // A null pen, so that the hatch gets no outline.
  owl::TPen none(owl::TColor(get_named_color(BAND_FORE)), 0, owl::PS_NULL);
  dc.SelectObject(none);
  dc.SelectObject(hatch);
  dc.Rectangle(2, height - band, width - 2, height - 1);
}

int place_control_line(owl::TWindow* line, int cx, int cy) {
  int band = layout_main().control_line_height;
  // Moved without a repaint. With cy 400 and a band of 30 the line starts at y 370.
  line->MoveWindow(0, cy - band, cx, band, false);
  return band;
}
