// A small RGB canvas with anti-aliased shapes and FreeType text, written out
// as PNG or BMP. Used only by the card-picture generator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r, g, b;
};

class Font;

class Canvas {
 public:
  Canvas(int w, int h, Rgb fill);
  int Width() const { return w_; }
  int Height() const { return h_; }
  Rgb Get(int x, int y) const { return px_[y * w_ + x]; }
  void Set(int x, int y, Rgb c) { px_[y * w_ + x] = c; }
  void Blend(int x, int y, Rgb c, double a);
  // Filled shapes; edges are anti-aliased by 4x4 sampling.
  void FillRoundRect(double l, double t, double r, double b, double radius, Rgb c);
  void FillEllipse(double cx, double cy, double rx, double ry, Rgb c);
  void FillPolygon(const std::vector<std::pair<double, double>>& pts, Rgb c);
  void StrokeRoundRect(double l, double t, double r, double b, double radius, double width, Rgb c);
  // Text of UTF-32 code points with its ink box's top-left or centre at (x, y).
  void Text(Font& f, const std::u32string& s, int px, double x, double y, Rgb c, bool centre);
  // Ink size of a text.
  void Measure(Font& f, const std::u32string& s, int px, int* w, int* h);
  // Copies a region turned by 180 degrees to another place.
  void CopyRotated(int sx, int sy, int w, int h, int dx, int dy);
  bool WritePng(const std::string& path) const;
  bool WriteBmp(const std::string& path) const;

 private:
  template <class Inside>
  void FillShape(double l, double t, double r, double b, Rgb c, Inside inside);
  int w_, h_;
  std::vector<Rgb> px_;
};

class Font {
 public:
  explicit Font(const char* path);
  ~Font();
  bool Ok() const { return face_ != nullptr; }
  void* face_ = nullptr;
};

bool init_fonts();
