// Device contexts over the toolkit's DCs, and the drawing objects.
#include "platform/dc.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include "platform/native.h"

namespace owl {

const TColor TColor::Black(0, 0, 0);
const TColor TColor::White(255, 255, 255);
const TColor TColor::LtGray(192, 192, 192);
const TColor TColor::Gray(128, 128, 128);

static wxColour wxc(TColor c) { return wxColour(c.Red(), c.Green(), c.Blue()); }

// A style other than PS_DASH, PS_DOT or PS_NULL ends up solid, and a width below 1 is raised to 1,
// so a pen of width 0 still draws a one-pixel line.
TPen::TPen(TColor c, int width, int style) {
  wxPenStyle s = wxPENSTYLE_SOLID;
  if (style == PS_DASH) s = wxPENSTYLE_SHORT_DASH;
  if (style == PS_DOT) s = wxPENSTYLE_DOT;
  if (style == PS_NULL) s = wxPENSTYLE_TRANSPARENT;
  pen_.reset(new wxPen(wxc(c), width < 1 ? 1 : width, s));
}
TPen::~TPen() = default;

// The transparent brush behind Null: a shape drawn with it keeps its outline and leaves the inside
// as it was.
TBrush::TBrush() : brush_(new wxBrush(*wxTRANSPARENT_BRUSH)) {}
TBrush::TBrush(TColor c) : brush_(new wxBrush(wxc(c))) {}
TBrush::TBrush(TColor fore, int hatch, TColor back) {
  // The pattern is drawn into an 8x8 stipple so both colours show.
  wxBitmap bmp(8, 8, 24);
  {
    // The inner block ends this DC before the brush is made, because a bitmap should not still be
    // selected into a memory DC when something else uses it.
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxc(back)));
    dc.Clear();
    dc.SetPen(wxPen(wxc(fore)));
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) {
        bool on = false;
        switch (hatch) {
          case HS_HORIZONTAL: on = y == 0; break;
          case HS_VERTICAL: on = x == 0; break;
          case HS_FDIAGONAL: on = x == y; break;
          // Row 0 sets x = 7 and row 7 sets x = 0, so neighbouring tiles join into unbroken
          // diagonals.
          case HS_BDIAGONAL: on = x == 7 - y; break;
          case HS_CROSS: on = x == 0 || y == 0; break;
          case HS_DIAGCROSS: on = x == y || x == 7 - y; break;
          // HS_CHECKER lands here, as does a value without a case. Pixels with an even x + y get
          // the fore colour: 32 of the 64.
          default: on = ((x + y) & 1) == 0; break;
        }
        if (on) dc.DrawPoint(x, y);
      }
  }
  brush_.reset(new wxBrush(bmp));
}
TBrush::~TBrush() = default;
TBrush TBrush::Null() { return TBrush(); }

TFont::TFont(const char* face, int height, int weight, bool italic, bool underline)
    : height_(height) {
  // A width of 0 lets the toolkit choose one that suits the height. A height of 0 or less gives a
  // 12 pixel font, while height_ keeps the number that was passed.
  wxFontInfo info(wxSize(0, height > 0 ? height : 12));
  if (face && *face) info.FaceName(wxs(face));
  // There are just two weights here: 700 and above is bold, and 600 still comes out normal.
  info.Bold(weight >= FW_BOLD).Italic(italic).Underlined(underline);
  font_.reset(new wxFont(info));
}
// The copy gets a wxFont of its own but shares the character table by pointer, so that table has
// to outlive both fonts.
TFont::TFont(const TFont& o)
    : font_(new wxFont(*o.font_)), height_(o.height_), char_map_(o.char_map_) {}
TFont::~TFont() = default;
TFont TFont::Default() {
  wxFont f = *wxNORMAL_FONT;
  // The temporary font is built to record the pixel height in height_; its wxFont is then
  // overwritten with the desktop's own.
  TFont t("", f.GetPixelSize().y);
  *t.font_ = f;
  return t;
}

// Pictures are read and written as PNG files (BMP is built in); GIF
// pictures are read too.
static void add_png_handler() {
  // Loading and saving both come through here, so the lookup keeps a handler from being registered
  // twice.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
}

// A side of 0 or less becomes 1, so Width and Height then report 1 and not the size asked for.
TBitmap::TBitmap(int w, int h) : bitmap_(new wxBitmap(w > 0 ? w : 1, h > 0 ? h : 1, 24)) {}
TBitmap::TBitmap(const char* path) : bitmap_(new wxBitmap) {
  add_png_handler();
  wxImage img;
  // Keeps the toolkit from reporting a missing or unreadable file; the caller learns of it from
  // IsOk, since the bitmap then stays empty.
  wxLogNull quiet;
  if (img.LoadFile(wxs(path))) *bitmap_ = wxBitmap(img);
}
TBitmap::TBitmap(const TBitmap& o) : bitmap_(new wxBitmap(*o.bitmap_)) {}
TBitmap::~TBitmap() = default;
bool TBitmap::IsOk() const { return bitmap_->IsOk(); }
int TBitmap::Width() const { return bitmap_->IsOk() ? bitmap_->GetWidth() : 0; }
int TBitmap::Height() const { return bitmap_->IsOk() ? bitmap_->GetHeight() : 0; }
bool TBitmap::SavePng(const char* path) const {
  add_png_handler();
  return bitmap_->IsOk() && bitmap_->ConvertToImage().SaveFile(wxs(path), wxBITMAP_TYPE_PNG);
}

// --- TDC -------------------------------------------------------------------------

TDC::TDC(wxDC* dc) : dc_(dc) {}
TDC::~TDC() = default;

// The window, memory and screen DCs hand the base a null pointer, so their constructors must set
// dc_ before calling this. The colours and the solid background match the initial text_color_,
// bk_color_ and bk_mode_, which makes the first Set call return the true old value.
void TDC::Start() {
  // Pixel-exact shapes as the window code expects them (no smoothing).
  if (wxGraphicsContext* gc = dc_->GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
  dc_->SetPen(*wxBLACK_PEN);
  dc_->SetBrush(*wxWHITE_BRUSH);
  dc_->SetFont(*wxNORMAL_FONT);
  dc_->SetTextForeground(*wxBLACK);
  dc_->SetTextBackground(*wxWHITE);
  dc_->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
}

// The first selection of each kind keeps the object it replaced, which the
// Restore calls put back.
void TDC::SelectObject(const TPen& pen) {
  // With a black pen in place, selecting red and then blue saves just the black one, and
  // RestorePen goes back to black.
  if (!saved_pen_) saved_pen_.reset(new wxPen(dc_->GetPen()));
  dc_->SetPen(pen.Wx());
}
void TDC::SelectObject(const TBrush& brush) {
  if (!saved_brush_) saved_brush_.reset(new wxBrush(dc_->GetBrush()));
  dc_->SetBrush(brush.Wx());
}
void TDC::SelectObject(const TFont& font) {
  if (!saved_font_) saved_font_.reset(new wxFont(dc_->GetFont()));
  // DeviceFont is virtual, so a kind of DC can put another toolkit font in place of the selected
  // one. The character map still comes from the TFont itself.
  dc_->SetFont(DeviceFont(font));
  char_map_ = font.GetCharMap();
}
const wxFont& TDC::DeviceFont(const TFont& font) const { return font.Wx(); }
void TDC::RestorePen() {
  if (saved_pen_) dc_->SetPen(*saved_pen_);
  // Emptying the saved pen lets the next selection save afresh, and makes a second restore do
  // nothing.
  saved_pen_.reset();
}
void TDC::RestoreBrush() {
  if (saved_brush_) dc_->SetBrush(*saved_brush_);
  saved_brush_.reset();
}
void TDC::RestoreFont() {
  if (saved_font_) dc_->SetFont(*saved_font_);
  saved_font_.reset();
  // The map is cleared and not saved, because the font being put back was in use before a TFont
  // was selected and so had no map.
  char_map_ = nullptr;
}
void TDC::RestoreObjects() {
  RestorePen();
  RestoreBrush();
  RestoreFont();
}

TColor TDC::SetTextColor(TColor c) {
  TColor old = text_color_;
  text_color_ = c;
  dc_->SetTextForeground(wxc(c));
  return old;
}
TColor TDC::SetBkColor(TColor c) {
  TColor old = bk_color_;
  bk_color_ = c;
  dc_->SetTextBackground(wxc(c));
  return old;
}
int TDC::SetBkMode(int mode) {
  int old = bk_mode_;
  bk_mode_ = mode;
  // A mode other than TRANSPARENT draws solid, though bk_mode_ keeps the value as given and
  // returns it on the next call.
  dc_->SetBackgroundMode(mode == TRANSPARENT ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID);
  return old;
}

// Converts 8-bit text for drawing and measuring alike, so that extents fit what is drawn. A
// negative len means up to the terminating zero; with a map, a null text then counts as empty.
wxString TDC::Text(const char* text, int len) const {
  if (!char_map_) return wxs(text, len);
  if (len < 0) len = text ? (int)strlen(text) : 0;
  wxString s;
  for (int i = 0; i < len; i++) {
    // The cast matters where char is signed: byte 0xE4 would otherwise index the table at -28
    // instead of 228.
    wchar_t u = char_map_[(unsigned char)text[i]];
    s += u ? wxString(u) : wxs(text + i, 1);
  }
  return s;
}

void TDC::TextOut(int x, int y, const char* text, int len) { dc_->DrawText(Text(text, len), x, y); }

TSize TDC::GetTextExtent(const char* text, int len) {
  wxCoord w = 0, h = 0;
  dc_->GetTextExtent(Text(text, len), &w, &h);
  return TSize(w, h);
}

void TDC::TextOutW(int x, int y, const wchar_t* text, int len) {
  dc_->DrawText(len < 0 ? wxString(text) : wxString(text, len), x, y);
}

TSize TDC::GetTextExtentW(const wchar_t* text, int len) {
  wxCoord w = 0, h = 0;
  dc_->GetTextExtent(len < 0 ? wxString(text) : wxString(text, len), &w, &h);
  return TSize(w, h);
}

TSize TDC::GetCharSize() { return TSize(dc_->GetCharWidth(), dc_->GetCharHeight()); }

int TDC::DrawText(const char* text, int len, const TRect& r, unsigned format) {
  wxString s = Text(text, len);
  // The doubled ampersand is parked as \x01 while the single ones are removed: "Save && &Exit"
  // becomes "Save \x01 Exit" and then "Save & Exit". Without this step the literal ampersand would
  // vanish too.
  if (!(format & DT_NOPREFIX)) s.Replace("&&", "\x01"), s.Replace("&", ""), s.Replace("\x01", "&");
  int align = wxALIGN_LEFT;
  // When flags are combined, DT_RIGHT wins over DT_CENTER, and DT_VCENTER over DT_BOTTOM.
  if (format & DT_CENTER) align = wxALIGN_CENTER_HORIZONTAL;
  if (format & DT_RIGHT) align = wxALIGN_RIGHT;
  if (format & DT_VCENTER) align |= wxALIGN_CENTER_VERTICAL;
  else if (format & DT_BOTTOM) align |= wxALIGN_BOTTOM;
  dc_->DrawLabel(s, wxRect(r.left, r.top, r.Width(), r.Height()), align);
  // This is the height of one line of the selected font, even for a text with line breaks.
  return dc_->GetCharHeight();
}

// The right and bottom edges lie outside the shape: (10, 10, 20, 30) is 10 wide and 20 high.
void TDC::Rectangle(int l, int t, int r, int b) { dc_->DrawRectangle(l, t, r - l, b - t); }

void TDC::FillRect(const TRect& r, const TBrush& brush) {
  // The old pen and brush are kept in locals, not in saved_pen_ and saved_brush_, so a fill does
  // not disturb what RestorePen and RestoreBrush will put back. The transparent pen avoids an
  // outline.
  wxPen oldPen = dc_->GetPen();
  wxBrush oldBrush = dc_->GetBrush();
  dc_->SetPen(*wxTRANSPARENT_PEN);
  dc_->SetBrush(brush.Wx());
  dc_->DrawRectangle(r.left, r.top, r.Width(), r.Height());
  dc_->SetPen(oldPen);
  dc_->SetBrush(oldBrush);
}

void TDC::FillSolidRect(const TRect& r, TColor c) { FillRect(r, TBrush(c)); }

void TDC::RoundRect(int l, int t, int r, int b, int w, int h) {
  // The toolkit takes one radius, while w and h are the full width and height of the corner
  // ellipse. The mean of the two half-axes is used: w = 8 and h = 12 give (4 + 6) / 2 = 5.
  dc_->DrawRoundedRectangle(l, t, r - l, b - t, (w + h) / 4.0);
}
void TDC::Ellipse(int l, int t, int r, int b) { dc_->DrawEllipse(l, t, r - l, b - t); }
void TDC::Polygon(const TPoint* points, int count) {
  std::vector<wxPoint> v;
  for (int i = 0; i < count; i++) v.emplace_back(points[i].x, points[i].y);
  dc_->DrawPolygon(count, v.data());
}
void TDC::SetClipRect(const TRect& r) {
  // Setting a clipping region intersects it with the current one, so the old one has to go first
  // for the new rectangle to replace it.
  dc_->DestroyClippingRegion();
  dc_->SetClippingRegion(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
void TDC::ClearClip() { dc_->DestroyClippingRegion(); }
void TDC::MoveTo(int x, int y) { pos_ = TPoint(x, y); }
void TDC::LineTo(int x, int y) {
  dc_->DrawLine(pos_.x, pos_.y, x, y);
  // The end becomes the new start, so a series of LineTo calls draws a connected line.
  pos_ = TPoint(x, y);
}
void TDC::SetPixel(int x, int y, TColor c) {
  wxPen old = dc_->GetPen();
  // The toolkit draws points in the pen's colour, so a pen is swapped in for this one point and
  // the old one put back.
  dc_->SetPen(wxPen(wxc(c)));
  dc_->DrawPoint(x, y);
  dc_->SetPen(old);
}
TColor TDC::GetPixel(int x, int y) {
  wxColour c;
  // A failed read gives black, which the caller cannot tell from a black pixel.
  if (!dc_->GetPixel(x, y, &c)) return TColor(0, 0, 0);
  return TColor(c.Red(), c.Green(), c.Blue());
}
static wxRasterOperationMode raster_mode(DWORD rop) {
  switch (rop) {
    case SRCAND: return wxAND;
    case SRCPAINT: return wxOR;
    default: return wxCOPY;
  }
}
void TDC::BitBlt(int x, int y, int w, int h, TDC& src, int sx, int sy, DWORD rop) {
  dc_->Blit(x, y, w, h, src.dc_, sx, sy, raster_mode(rop));
}
void TDC::BitBlt(int x, int y, int w, int h, const TBitmap& src, int sx, int sy, DWORD rop) {
  wxMemoryDC sdc;
  // Selecting as a source is meant for reading only, which lets a const bitmap be used without the
  // toolkit making a private copy of its data.
  sdc.SelectObjectAsSource(src.Wx());
  dc_->Blit(x, y, w, h, &sdc, sx, sy, raster_mode(rop));
}
void TDC::DrawBitmap(const TBitmap& bmp, int x, int y) {
  if (bmp.IsOk()) dc_->DrawBitmap(bmp.Wx(), x, y, true);
}
void TDC::StretchBitmap(const TBitmap& bmp, const TRect& dst) {
  // Scaling needs a positive size, so an empty target draws nothing. The picture is converted and
  // rescaled on each call, which is costly for large bitmaps drawn often.
  if (!bmp.IsOk() || dst.IsEmpty()) return;
  wxImage img = bmp.Wx().ConvertToImage().Scale(dst.Width(), dst.Height(), wxIMAGE_QUALITY_HIGH);
  dc_->DrawBitmap(wxBitmap(img), dst.left, dst.top, true);
}

int TDC::SetMapMode(int mode) {
  int old = map_mode_;
  map_mode_ = mode;
  ApplyMapping();
  return old;
}
void TDC::SetViewportExt(int cx, int cy) {
  viewport_ext_ = TSize(cx, cy);
  ApplyMapping();
}
void TDC::SetWindowExt(int cx, int cy) {
  window_ext_ = TSize(cx, cy);
  ApplyMapping();
}
void TDC::SetWindowOrg(int x, int y) {
  window_org_ = TPoint(x, y);
  ApplyMapping();
}

// Recomputes everything from the stored mode, extents and origin, so the setters may be called in
// whatever order. With MM_ISOTROPIC, a window extent of 1000x1000 and a viewport of 500x300 give
// 0.5 and 0.3, and both axes use 0.3. MM_TEXT ignores the extents but still applies the origin.
void TDC::ApplyMapping() {
  double sx = 1, sy = 1;
  if ((map_mode_ == MM_ISOTROPIC || map_mode_ == MM_ANISOTROPIC) && window_ext_.cx != 0 &&
      window_ext_.cy != 0) {
    // The absolute value drops the sign, so a negative extent scales without flipping the axis.
    sx = std::abs((double)viewport_ext_.cx / window_ext_.cx);
    sy = std::abs((double)viewport_ext_.cy / window_ext_.cy);
    if (map_mode_ == MM_ISOTROPIC) sx = sy = std::min(sx, sy);
  }
  if (sx <= 0 || sy <= 0) sx = sy = 1;  // an empty extent keeps the device's own units
  dc_->SetUserScale(sx, sy);
  dc_->SetLogicalOrigin(window_org_.x, window_org_.y);
}

int TDC::GetDeviceCaps(int index) {
  switch (index) {
    case HORZRES: return dc_->GetSize().x;
    case VERTRES: return dc_->GetSize().y;
    case LOGPIXELSX: return dc_->GetPPI().x;
    case LOGPIXELSY: return dc_->GetPPI().y;
    default: return 0;
  }
}

// A window without a native window yet draws into this.
static wxBitmap& scratch_bitmap() {
  // Made on first use and not at program start, when the toolkit may not be ready to create
  // bitmaps.
  static wxBitmap b(1, 1, 24);
  return b;
}

// --- kinds -----------------------------------------------------------------------

TWindowDC::TWindowDC(TWindow& w) : TDC(nullptr), window_(w), mdc_(new wxMemoryDC) {
  // The buffer must be made before it is asked for; if there is still none, the scratch bitmap
  // keeps the DC valid and the drawing is simply not seen.
  w.EnsureBuffer();
  mdc_->SelectObject(w.GetBackBuffer() ? *w.GetBackBuffer() : scratch_bitmap());
  dc_ = mdc_.get();
  Start();
}
TWindowDC::~TWindowDC() {
  // The buffer is released before the repaint is requested, so that it is no longer selected here
  // when it is shown. The native window may have gone while the DC lived, hence the check.
  mdc_->SelectObject(wxNullBitmap);
  if (window_.GetWx()) window_.GetDrawWx()->Refresh(false);
}

TPaintDC::TPaintDC(TWindow& w) : TDC(nullptr), mdc_(new wxMemoryDC) {
  w.EnsureBuffer();
  mdc_->SelectObject(w.GetBackBuffer() ? *w.GetBackBuffer() : scratch_bitmap());
  dc_ = mdc_.get();
  Start();
}
// No Refresh here, unlike TWindowDC: asking for one while painting would queue another paint.
TPaintDC::~TPaintDC() { mdc_->SelectObject(wxNullBitmap); }

TMemoryDC::TMemoryDC(TBitmap& bmp) : TDC(nullptr), mdc_(new wxMemoryDC(bmp.Wx())) {
  dc_ = mdc_.get();
  Start();
}
// Lets go of the bitmap, which belongs to the caller and must outlive this DC.
TMemoryDC::~TMemoryDC() { mdc_->SelectObject(wxNullBitmap); }

TDesktopDC::TDesktopDC() : TDC(nullptr), sdc_(new wxScreenDC) {
  dc_ = sdc_.get();
  Start();
}
TDesktopDC::~TDesktopDC() = default;

}  // namespace owl
