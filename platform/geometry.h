// Points, sizes, rectangles and colours of the window code.
#pragma once
#include "platform/winapi.h"

namespace owl {

struct TPoint {
  int x = 0, y = 0;
  TPoint() = default;
  TPoint(int x_, int y_) : x(x_), y(y_) {}
  bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
};

struct TSize {
  int cx = 0, cy = 0;
  TSize() = default;
  TSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}
  bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

// {left, top, right, bottom}; right and bottom lie just outside.
struct TRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  TRect() = default;
  TRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  TSize Size() const { return TSize(Width(), Height()); }
  TPoint TopLeft() const { return TPoint(left, top); }
  // A zero or negative extent counts as empty, so {5, 5, 5, 9} is empty although its height is 4.
  // Contains is then false for every point.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Half-open test: {0, 0, 10, 10} holds (9, 9) but not (10, 9), so two rectangles that share an
  // edge do not both claim a point on it.
  bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  TRect& Offset(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; return *this; }
  bool operator==(const TRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

class TColor {
 public:
  TColor() = default;
  TColor(COLORREF c) : value_(c) {}
  TColor(int r, int g, int b) : value_(RGB(r, g, b)) {}
  int Red() const { return GetRValue(value_); }
  int Green() const { return GetGValue(value_); }
  int Blue() const { return GetBValue(value_); }
  // Drops the top byte. Equality compares this masked value, so 0x02000010 equals 0x00000010,
  // while the conversion to COLORREF returns the stored value with its top byte intact.
  COLORREF Rgb() const { return value_ & 0x00ffffff; }
  operator COLORREF() const { return value_; }
  bool operator==(const TColor& o) const { return Rgb() == o.Rgb(); }
  static const TColor Black, White, LtGray, Gray;
 private:
  COLORREF value_ = 0;
};

}  // namespace owl
