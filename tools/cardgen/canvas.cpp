/*
 * Draws smooth-edged shapes and FreeType text into an array of RGB pixels and writes the result as
 * a PNG or a 24-bit BMP file. Shapes go through FillShape(), which samples an inside test for each
 * pixel; shapes and glyphs alike end in Blend(), which clips to the canvas and mixes the colour
 * in. Text is placed by its visible ink, measured in a first walk over the glyphs and drawn in a
 * second. init_fonts() must succeed before a Font is made, because the fonts share one library
 * handle.
 */
#include "tools/cardgen/canvas.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

static FT_Library library = nullptr;

bool init_fonts() { return FT_Init_FreeType(&library) == 0; }

Font::Font(const char* path) {
  FT_Face face;
  // A font that cannot be opened leaves face_ unset. The destructor and walk_glyphs() test for
  // that.
  if (library && FT_New_Face(library, path, 0, &face) == 0) face_ = face;
}

Font::~Font() {
  if (face_) FT_Done_Face((FT_Face)face_);
}

Canvas::Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(w * h, fill) {}

// a is the share of the new colour: 200 mixed with 100 at 0.25 gives 175. Points outside the
// canvas are dropped here, so callers may draw over the edge.
void Canvas::Blend(int x, int y, Rgb c, double a) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
  if (a > 1) a = 1;
  Rgb& p = px_[y * w_ + x];
  p.r = (uint8_t)std::lround(p.r + (c.r - p.r) * a);
  p.g = (uint8_t)std::lround(p.g + (c.g - p.g) * a);
  p.b = (uint8_t)std::lround(p.b + (c.b - p.b) * a);
}

// l, t, r and b just limit which pixels are visited; inside() decides the shape. Each pixel is
// tested at 4 by 4 points and the hits give its coverage. With a left edge at 10.5, pixel 10 has
// its points at 10.625 and 10.875 inside, 8 of 16, and is blended at 0.5.
template <class Inside>
void Canvas::FillShape(double l, double t, double r, double b, Rgb c, Inside inside) {
  // For a shape wholly beside the canvas the first index ends up greater than the last, and the
  // loops do nothing.
  int x0 = std::max(0, (int)std::floor(l)), x1 = std::min(w_ - 1, (int)std::ceil(r));
  int y0 = std::max(0, (int)std::floor(t)), y1 = std::min(h_ - 1, (int)std::ceil(b));
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      int n = 0;
      for (int sy = 0; sy < 4; sy++)
        for (int sx = 0; sx < 4; sx++)
          if (inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) n++;
      Blend(x, y, c, n / 16.0);
    }
}

void Canvas::FillRoundRect(double l, double t, double r, double b, double rad, Rgb c) {
  FillShape(l, t, r, b, c, [&](double x, double y) {
    if (x < l || x > r || y < t || y > b) return false;
    // The nearest point of the rectangle shrunk by rad; the sample is inside when it lies within
    // rad of it. For a box from 0 to 10 with rad 3, point 1,1 is measured from 3,3: 8 <= 9,
    // inside. Twice rad must not exceed the width or height, as clamp needs its limits in order.
    double cx = std::clamp(x, l + rad, r - rad), cy = std::clamp(y, t + rad, b - rad);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad;
  });
}

void Canvas::StrokeRoundRect(double l, double t, double r, double b, double rad, double wd, Rgb c) {
  FillShape(l, t, r, b, c, [&](double x, double y) {
    auto in = [&](double L, double T, double R, double B, double rr) {
      if (x < L || x > R || y < T || y > B) return false;
      double cx = std::clamp(x, L + rr, R - rr), cy = std::clamp(y, T + rr, B - rr);
      return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rr * rr;
    };
    // The ring between the outer shape and one smaller by wd on each side. The radius shrinks too,
    // 5 with a width of 2 leaving 3, so the line keeps its width round the corners.
    return in(l, t, r, b, rad) && !in(l + wd, t + wd, r - wd, b - wd, std::max(0.0, rad - wd));
  });
}

// rx and ry are divisors and must not be zero.
void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgb c) {
  FillShape(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](double x, double y) {
    double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
  });
}

void Canvas::FillPolygon(const std::vector<std::pair<double, double>>& pts, Rgb c) {
  // Without points these limits stay reversed and no pixel is visited.
  double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
  for (auto& p : pts) {
    l = std::min(l, p.first); r = std::max(r, p.first);
    t = std::min(t, p.second); b = std::max(b, p.second);
  }
  FillShape(l, t, r, b, c, [&](double x, double y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      double xi = pts[i].first, yi = pts[i].second, xj = pts[j].first, yj = pts[j].second;
      // Counts the edges to the right of the point; an odd number means inside. The first
      // condition also rules out level edges, so yj - yi is not zero in the division.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  });
}

// Walks the glyphs of a text; calls f(bitmap, left, top) with pen positions.
template <class F>
static void walk_glyphs(Font& font, const std::u32string& s, int px, F f) {
  FT_Face face = (FT_Face)font.face_;
  if (!face) return;
  FT_Set_Pixel_Sizes(face, 0, px);
  long pen = 0;
  for (char32_t ch : s) {
    // A character that cannot be loaded is skipped and takes up no width.
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    // pen counts in 1/64 pixel and is cut to whole pixels just here, so fractions add up: two
    // advances of 672 give 1344 >> 6 = 21. bitmap_top points upwards from the baseline, hence the
    // minus. The bitmap holds until the next character is loaded, so f must use it at once.
    f(g->bitmap, (int)(pen >> 6) + g->bitmap_left, -g->bitmap_top);
    pen += g->advance.x;
  }
}

static void ink_box(Font& f, const std::u32string& s, int px, int* l, int* t, int* r, int* b) {
  *l = *t = 1 << 20;
  *r = *b = -(1 << 20);
  walk_glyphs(f, s, px, [&](const FT_Bitmap& bm, int x, int y) {
    for (unsigned row = 0; row < bm.rows; row++)
      for (unsigned col = 0; col < bm.width; col++)
        if (bm.buffer[row * bm.pitch + col] > 16) {
          *l = std::min(*l, x + (int)col); *r = std::max(*r, x + (int)col + 1);
          *t = std::min(*t, y + (int)row); *b = std::max(*b, y + (int)row + 1);
        }
  });
  // Nothing visible was found, as with an empty text or only blanks; the size becomes 0 by 0.
  if (*r < *l) *l = *t = *r = *b = 0;
}

void Canvas::Measure(Font& f, const std::u32string& s, int px, int* w, int* h) {
  int l, t, r, b;
  ink_box(f, s, px, &l, &t, &r, &b);
  *w = r - l;
  *h = b - t;
}

void Canvas::Text(Font& f, const std::u32string& s, int px, double x, double y, Rgb c, bool centre) {
  int l, t, r, b;
  ink_box(f, s, px, &l, &t, &r, &b);
  double ox = centre ? x - (r - l) / 2.0 : x, oy = centre ? y - (b - t) / 2.0 : y;
  // Moves the ink, not the pen, to the wanted place. Centred on 50 with ink from 2 to 22, ox is 40
  // and dx 38, so the first ink column lands on 40.
  int dx = (int)std::lround(ox) - l, dy = (int)std::lround(oy) - t;
  walk_glyphs(f, s, px, [&](const FT_Bitmap& bm, int gx, int gy) {
    for (unsigned row = 0; row < bm.rows; row++)
      for (unsigned col = 0; col < bm.width; col++)
        Blend(dx + gx + (int)col, dy + gy + (int)row, c, bm.buffer[row * bm.pitch + col] / 255.0);
  });
}

// Turns the area by 180 degrees: its top left pixel lands at the bottom right. The source is
// copied out first, so the two areas may overlap.
void Canvas::CopyRotated(int sx, int sy, int w, int h, int dx, int dy) {
  std::vector<Rgb> tmp;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) tmp.push_back(Get(sx + x, sy + y));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) Set(dx + w - 1 - x, dy + h - 1 - y, tmp[y * w + x]);
}

bool Canvas::WritePng(const std::string& path) const {
  FILE* fp = fopen(path.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so it has to be set before the writing
  // calls.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(fp);
    return false;
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, w_, h_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are handed over as raw bytes, which requires Rgb to be exactly three bytes in the order
  // r, g, b.
  for (int y = 0; y < h_; y++) png_write_row(png, (png_const_bytep)&px_[y * w_]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may fail to reach the disk as late as here, so closing counts towards success.
  return fclose(fp) == 0;
}

// BMP numbers are stored low byte first, whatever the machine's own order.
static void put16(std::vector<uint8_t>& v, unsigned x) { v.push_back(x & 255); v.push_back(x >> 8 & 255); }
static void put32(std::vector<uint8_t>& v, unsigned x) { put16(v, x & 0xffff); put16(v, x >> 16); }

bool Canvas::WriteBmp(const std::string& path) const {
  // BMP rows are filled up to a multiple of four bytes: 5 pixels take 15 bytes and one zero, 16 in
  // all.
  int row = (w_ * 3 + 3) & ~3;
  std::vector<uint8_t> v;
  v.push_back('B'); v.push_back('M');
  // The pixels start after the file header of 14 bytes and the info header of 40, together 54.
  put32(v, 54 + row * h_); put32(v, 0); put32(v, 54);
  put32(v, 40); put32(v, w_); put32(v, h_); put16(v, 1); put16(v, 24);
  put32(v, 0); put32(v, row * h_); put32(v, 2835); put32(v, 2835); put32(v, 0); put32(v, 0);
  // A positive height in the header means that the bottom row comes first.
  for (int y = h_ - 1; y >= 0; y--) {
    for (int x = 0; x < w_; x++) {
      Rgb p = Get(x, y);
      v.push_back(p.b); v.push_back(p.g); v.push_back(p.r);
    }
    for (int k = w_ * 3; k < row; k++) v.push_back(0);
  }
  FILE* fp = fopen(path.c_str(), "wb");
  if (!fp) return false;
  bool ok = fwrite(v.data(), 1, v.size(), fp) == v.size();
  // The file is closed even after a short write, because fclose() stands before ok.
  return fclose(fp) == 0 && ok;
}
