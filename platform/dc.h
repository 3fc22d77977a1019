// Device contexts and drawing objects. A window DC draws into the window's
// back buffer and shows the result; a memory DC draws into a bitmap.
#pragma once
#include <memory>
#include <string>
#include "platform/geometry.h"

class wxDC;
class wxMemoryDC;
class wxBitmap;
class wxPen;
class wxBrush;
class wxFont;
class wxString;

namespace owl {

class TWindow;

enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5 };
enum : int { HS_NONE = -1, HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3,
             HS_CROSS = 4, HS_DIAGCROSS = 5, HS_CHECKER = 6 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { FW_NORMAL = 400, FW_BOLD = 700 };
// Mapping modes and device capabilities.
enum : int { MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
enum : int { HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };
// Raster operations of BitBlt: copy, AND and OR of source and destination.
// AND and OR go to the toolkit as its logical functions, which the GTK 3
// memory DCs (back buffers, bitmaps) carry out as a copy.
enum : DWORD { SRCCOPY = 0x00CC0020, SRCAND = 0x008800C6, SRCPAINT = 0x00EE0086 };
// DrawText flags.
enum : unsigned { DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
                  DT_SINGLELINE = 0x20, DT_NOPREFIX = 0x800 };

class TPen {
 public:
  TPen(TColor c, int width = 1, int style = PS_SOLID);
  ~TPen();
  const wxPen& Wx() const { return *pen_; }
 private:
  std::unique_ptr<wxPen> pen_;
};

class TBrush {
 public:
  explicit TBrush(TColor c);
  // Two-colour hatch (HS_CHECKER: a 50 % checkerboard of fore and back).
  TBrush(TColor fore, int hatch, TColor back);
  ~TBrush();
  const wxBrush& Wx() const { return *brush_; }
  static TBrush Null();
 private:
  TBrush();
  std::unique_ptr<wxBrush> brush_;
};

class TFont {
 public:
  // height in pixels (character height); face empty for the default face.
  TFont(const char* face, int height, int weight = FW_NORMAL, bool italic = false,
        bool underline = false);
  TFont(const TFont& o);
  ~TFont();
  const wxFont& Wx() const { return *font_; }
  int GetHeight() const { return height_; }
  static TFont Default();
  // A symbol font: 256 Unicode characters that its 8-bit codes draw (0:
  // the code page's character). The table is static data.
  void SetCharMap(const wchar_t* map) { char_map_ = map; }
  const wchar_t* GetCharMap() const { return char_map_; }
 private:
  std::unique_ptr<wxFont> font_;
  int height_;
  const wchar_t* char_map_ = nullptr;
};

class TBitmap {
 public:
  TBitmap(int w, int h);
  // PNG, BMP or GIF; IsOk is false when the file cannot be read.
  explicit TBitmap(const char* path);
  TBitmap(const TBitmap& o);
  ~TBitmap();
  bool IsOk() const;
  int Width() const;
  int Height() const;
  wxBitmap& Wx() const { return *bitmap_; }
  bool SavePng(const char* path) const;
 private:
  std::unique_ptr<wxBitmap> bitmap_;
};
// Device-independent pictures are plain bitmaps here.
typedef TBitmap TDib;

class TDC {
 public:
  virtual ~TDC();
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;

  void SelectObject(const TPen& pen);
  void SelectObject(const TBrush& brush);
  void SelectObject(const TFont& font);
  void RestorePen();
  void RestoreBrush();
  void RestoreFont();
  void RestoreObjects();
  TColor SetTextColor(TColor c);
  TColor SetBkColor(TColor c);
  int SetBkMode(int mode);

  void TextOut(int x, int y, const char* text, int len = -1);
  TSize GetTextExtent(const char* text, int len = -1);
  // Unicode text, past the selected font's character map (suit symbols, arrows).
  void TextOutW(int x, int y, const wchar_t* text, int len = -1);
  TSize GetTextExtentW(const wchar_t* text, int len = -1);
  // Average character width and height of the selected font.
  TSize GetCharSize();
  int DrawText(const char* text, int len, const TRect& r, unsigned format);
  void Rectangle(int l, int t, int r, int b);
  void Rectangle(const TRect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
  void FillRect(const TRect& r, const TBrush& brush);
  void FillSolidRect(const TRect& r, TColor c);
  void RoundRect(int l, int t, int r, int b, int w, int h);
  void Ellipse(int l, int t, int r, int b);
  void Polygon(const TPoint* points, int count);
  // Drawing is limited to the rectangle until ClearClip.
  void SetClipRect(const TRect& r);
  void ClearClip();
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void SetPixel(int x, int y, TColor c);
  TColor GetPixel(int x, int y);
  void BitBlt(int x, int y, int w, int h, TDC& src, int sx, int sy, DWORD rop = SRCCOPY);
  // The same from a bitmap, which stays unchanged (no DC of its own needed).
  void BitBlt(int x, int y, int w, int h, const TBitmap& src, int sx, int sy, DWORD rop = SRCCOPY);
  void DrawBitmap(const TBitmap& bmp, int x, int y);
  void StretchBitmap(const TBitmap& bmp, const TRect& dst);

  // Mapping of logical units onto device units: MM_TEXT is one to one;
  // MM_ISOTROPIC keeps the aspect (the smaller of the two scales).
  int SetMapMode(int mode);
  void SetViewportExt(int cx, int cy);
  void SetWindowExt(int cx, int cy);
  // The logical point drawn at the device's top-left corner.
  void SetWindowOrg(int x, int y);
  // HORZRES, VERTRES (device units), LOGPIXELSX, LOGPIXELSY.
  virtual int GetDeviceCaps(int index);

  wxDC& Wx() { return *dc_; }

 protected:
  explicit TDC(wxDC* dc);
  // The toolkit font that stands for a font on this device.
  virtual const wxFont& DeviceFont(const TFont& font) const;
  // 8-bit text in the selected font's characters.
  wxString Text(const char* text, int len) const;
  void ApplyMapping();
  void Start();  // default objects
  wxDC* dc_;
  TPoint pos_;
  int bk_mode_ = OPAQUE;
  TColor text_color_ = TColor(0, 0, 0);
  TColor bk_color_ = TColor(255, 255, 255);
  std::unique_ptr<wxPen> saved_pen_;
  std::unique_ptr<wxBrush> saved_brush_;
  std::unique_ptr<wxFont> saved_font_;
  const wchar_t* char_map_ = nullptr;  // of the selected font
  int map_mode_ = MM_TEXT;
  TSize viewport_ext_ = TSize(1, 1), window_ext_ = TSize(1, 1);
  TPoint window_org_;
};

// Draws into a window's back buffer; the window shows it when the DC ends.
class TWindowDC : public TDC {
 public:
  explicit TWindowDC(TWindow& w);
  ~TWindowDC() override;
 private:
  TWindow& window_;
  std::unique_ptr<wxMemoryDC> mdc_;
};
typedef TWindowDC TClientDC;

// Given to Paint: the back buffer, shown after Paint returns.
class TPaintDC : public TDC {
 public:
  explicit TPaintDC(TWindow& w);
  ~TPaintDC() override;
 private:
  std::unique_ptr<wxMemoryDC> mdc_;
};

class TMemoryDC : public TDC {
 public:
  explicit TMemoryDC(TBitmap& bmp);
  ~TMemoryDC() override;
 private:
  std::unique_ptr<wxMemoryDC> mdc_;
};

// The screen, for measuring text with the desktop's default font.
class TDesktopDC : public TDC {
 public:
  TDesktopDC();
  ~TDesktopDC() override;
 private:
  std::unique_ptr<wxDC> sdc_;
};

}  // namespace owl
