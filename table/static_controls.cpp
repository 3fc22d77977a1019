/*
 * Draws two read-only child windows, a line of formatted text and a centred bitmap, which can take
 * over the place of a control laid out in a dialog template. The constructors record the id, the
 * style and the text or bitmap path; the template's control is looked up later, in SetupWindow,
 * where its rectangle is copied and the control itself hidden. Painting then works from the stored
 * text or path, and the bitmap is read again from its file at each paint.
 */
#include "table/static_controls.h"
#include <cstring>
#include <wx/window.h>
#include "app/layout.h"
#include "core/fileutil.h"
#include "core/log.h"
#include "platform/dc.h"
#include "table/colors.h"
#include "table/draw_calls.h"
#include "table/fonts.h"

namespace {

// Takes the place and text of the template's control of that id and hides it.
bool adopt_template_control(owl::TWindow* self, int id, std::string* text) {
  owl::TWindow* parent = self->GetParent();
  wxWindow* host = parent ? parent->GetWxClientHost() : nullptr;
  wxWindow* ctl = host ? host->FindWindow(id) : nullptr;
  // This window carries the same id that is searched for, so the search can come back with the
  // window itself; going on would hide the label instead of the control it replaces.
  if (!ctl || ctl == self->GetWx()) return false;
  wxRect r = ctl->GetRect();
  self->Attr.X = r.x;
  self->Attr.Y = r.y;
  self->Attr.W = r.width;
  self->Attr.H = r.height;
  // A text set before the window is created wins over the template's label.
  if (text->empty()) *text = std::string(ctl->GetLabel().mb_str(wxConvISO8859_1));
  ctl->Hide();
  return true;
}

}  // namespace

TMStatic::TMStatic(owl::TWindow* parent, int resId, int textKind)
    : owl::TWindow(parent), TextKind(textKind), FromTemplate(true) {
  Attr.Id = resId;
  Attr.Style = WS_CHILD | WS_VISIBLE;
}

TMStatic::TMStatic(owl::TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textKind)
    : owl::TWindow(parent, text), TextKind(textKind), Text(text ? text : ""), FromTemplate(false) {
  Attr.Id = id;
  Attr.Style = WS_CHILD | WS_VISIBLE;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

void TMStatic::SetupWindow() {
  if (FromTemplate && adopt_template_control(this, Attr.Id, &Text))
    MoveWindow(Attr.X, Attr.Y, Attr.W, Attr.H, false);
  if (GetParent()) SetBkgndColor(GetParent()->GetBkgndColor());
  owl::TWindow::SetupWindow();
}

void TMStatic::SetText(const char* text) {
  Text = text ? text : "";
  if (IsWindow()) Invalidate(true);
}

// Centres a line in the item, less 2, and keeps the shift between 0 and 4: with a char_height of
// 16, an item 24 high gives 2, one 40 high gives 10 and so 4, one 16 high gives -2 and so 0.
int TMStatic::TextTop(int top, int bottom) {
  int e = (bottom - top - char_height) / 2 - 2;
  return top + (e < 0 ? 0 : e > 4 ? 4 : e);
}

void TMStatic::Paint(owl::TDC& dc, bool, owl::TRect&) {
  std::string text = Text.substr(0, FORMATTED_LINE_MAX);
  if (TextKind != KIND_UNKNOWN) select_text_font(dc, TextKind, KIND_UNKNOWN);
  dc.SetBkMode(owl::TRANSPARENT);
  dc.SetTextColor(owl::TColor::Black);
  owl::TRect r = GetClientRect();
  draw_formatted_line(dc, 1, text.c_str(), TextKind, 0, r.left, r.right, TextTop(r.top, r.bottom));
}

TLogo::TLogo(owl::TWindow* parent, int resId, const char* name) : owl::TWindow(parent) {
  Attr.Id = resId;
  Attr.Style = WS_CHILD | WS_VISIBLE;
  const char* n = name ? name : "";
  size_t len = strlen(n);
  // The ending is tested in either case, and names of up to four characters are used as they are:
  // LOGO1 becomes LOGO1.BMP, while a.bmp stays unchanged.
  bool has_ext = len > 4 && n[len - 4] == '.' && strchr("bB", n[len - 3]) && strchr("mM", n[len - 2]) &&
                 strchr("pP", n[len - 1]);
  snprintf(BitmapPath, sizeof BitmapPath, "LIB\\BITMAPS\\%s%s", n, len > 4 && !has_ext ? ".BMP" : "");
  if (file_exists(BitmapPath)) {
    Palette = create_dib_palette(BitmapPath, &ColorCount);
  } else {
    log_message(LOG_DEBUG, "- cannot open %s\n", BitmapPath);
    // -9 marks a bitmap that was not found; Paint tests for it and draws nothing.
    ColorCount = -9;
  }
}

void TLogo::SetupWindow() {
  std::string unused;
  if (adopt_template_control(this, Attr.Id, &unused)) MoveWindow(Attr.X, Attr.Y, Attr.W, Attr.H, false);
  if (GetParent()) SetBkgndColor(GetParent()->GetBkgndColor());
  owl::TWindow::SetupWindow();
}

void TLogo::Paint(owl::TDC& dc, bool, owl::TRect&) {
  if (ColorCount == -9) return;
  char full[PATH_MAX_LEN];
  owl::TDib dib(resolve_path(full, BitmapPath));
  if (!dib.IsOk()) return;
  owl::TRect r = GetClientRect();
  int x = (r.right - dib.Width()) / 2, y = (r.bottom - dib.Height()) / 2;
  // A bitmap larger than the window is drawn from the left or top edge: width 120 in a window of
  // 100 gives -10, which becomes 0.
  if (x < -1) x = 0;
  if (y < -1) y = 0;
  dc.DrawBitmap(dib, x, y);
}
