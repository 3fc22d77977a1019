// Writes the card-picture libraries and the role pictures of the installation:
//   LIB/32/<set><variant>-<language letter>/1.png .. 52.png and SUITS.TXT
//   LIB/BITMAPS/ROLE-20|24|28/<role>.BMP and the logo LIB/BITMAPS/ZBLOGO.BMP
// Pictures 1..52 are four blocks of 13 (ace, two .. king); SUITS.TXT names the
// suit of each block with the language's strain letters, e.g. "S-H-D-C".
//
// usage: cardgen <root> <font dir> [<sheet dir>]
// With a sheet dir it also writes one overview picture per set there.
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "core/language_tables.h"
#include "tools/cardgen/canvas.h"

namespace {

// Sizes are in pixels. Index, pips, court panel and centre symbols are scaled from w and h, so
// another size needs no drawing code of its own.
struct CardSet {
  const char* name;  // library name without the language
  int w, h;
  bool pips;         // classic pip faces (A) or large index faces (B)
};

const CardSet SETS[] = {
  {"C-54A", 52, 70, true},   {"C-60A", 64, 84, true},   {"C-60B", 64, 84, false},
  {"C-72A", 78, 98, true},   {"C-72B", 78, 98, false},  {"C-84B", 94, 124, false},
  {"C-119B", 122, 158, false}, {"C-141B", 142, 188, false},
};

// Block order of the pictures: spades, hearts, diamonds, clubs.
const int BLOCK_SUIT[4] = {3, 2, 1, 0};
// Indexed by suit number: 0 clubs, 1 diamonds, 2 hearts, 3 spades, the numbering shared by
// BLOCK_SUIT, suit_colour and the strain letters.
const char32_t SUIT_CHAR[4] = {U'\u2663', U'\u2666', U'\u2665', U'\u2660'};
const char LANGUAGE_LETTERS[] = "EDFIAP";  // by language number
// Must match the length of LANGUAGE_LETTERS, since main counts lang up to it and write_set indexes
// both the letters and LANGUAGE_TABLES with lang.
const int LANGUAGE_COUNT = 6;
const Rgb WHITE{255, 255, 255}, BLACK{0, 0, 0}, RED{204, 0, 0}, EDGE{90, 90, 90};

// Both fonts are locals of main, which sets the pointers before the first picture is drawn; the
// drawing functions do not check them for null.
Font* regular;
Font* bold;

Rgb suit_colour(int suit) { return suit == 1 || suit == 2 ? RED : BLACK; }

// 8-bit letter of the language tables to a code point (both code pages agree
// on the letters used for ranks).
std::u32string rank_text(int lang, int rank) {
  // Ranks run from 0 for the two to 12 for the ace, so 8 is the ten, the one rank with two
  // characters; 9 to 11 are jack, queen and king.
  if (rank == 8) return U"10";
  // Going through unsigned char keeps a letter above 0x7F at 128 to 255; a direct cast from a
  // signed char would turn it into a huge code point.
  return std::u32string(1, (char32_t)(unsigned char)LANGUAGE_TABLES[lang].rank_letters[rank]);
}

// Makes each leading part in turn: for "a/b" it calls mkdir on "a" at i = 1 and on "a/b" at i = 3.
// Starting at 1 skips the empty part before a leading slash. Results are ignored because existing
// folders are normal; a real failure shows when the caller opens its file.
void make_dirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++)
    if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

// Rank and suit in the top-left corner, turned copy in the bottom-right one.
void draw_index(Canvas& c, const CardSet& s, int lang, int rank, int suit) {
  Rgb col = suit_colour(suit);
  // Width of the index column and the starting text size: a 64 by 84 pip card gets 14 and 16
  // pixels, the index-face card of the same size 17 and 21.
  int colw = (int)std::lround(s.w * (s.pips ? 0.22 : 0.27));
  int px = (int)std::lround(s.h * (s.pips ? 0.19 : 0.25));
  std::u32string rt = rank_text(lang, rank);
  // The ten is set from its two digits with no space between them.
  auto measure = [&](int size, int* w, int* h) {
    if (rank != 8) return c.Measure(*bold, rt, size, w, h);
    // The height left in h is that of the zero. The width counts one pixel column between the
    // digits, the same offset at which the zero is drawn below.
    int w1, w0;
    c.Measure(*bold, U"1", size, &w1, h);
    c.Measure(*bold, U"0", size, &w0, h);
    *w = w1 + w0 + 1;
  };
  int tw, th;
  // Shrinks the text a pixel at a time until it fits the column with one pixel to spare. The size
  // check comes after measuring, so tw and th belong to the final px, and the loop ends at 7 even
  // if the text is still too wide.
  for (;; px--) {
    measure(px, &tw, &th);
    if (tw <= colw - 1 || px < 8) break;
  }
  double x = 2 + colw / 2.0, top = s.h * 0.045;
  if (rank == 8) {
    int w1, h1;
    c.Measure(*bold, U"1", px, &w1, &h1);
    c.Text(*bold, U"1", px, x - tw / 2.0, top, col, false);
    c.Text(*bold, U"0", px, x - tw / 2.0 + w1 + 1, top, col, false);
  } else {
    c.Text(*bold, rt, px, x, top + th / 2.0, col, true);
  }
  int spx = (int)std::lround(px * 0.95);
  int sw, sh;
  c.Measure(*regular, std::u32string(1, SUIT_CHAR[suit]), spx, &sw, &sh);
  double sy = top + th + s.h * 0.03 + sh / 2.0;
  c.Text(*regular, std::u32string(1, SUIT_CHAR[suit]), spx, x, sy, col, true);
  // The block to copy reaches one row below the symbol and is colw + 3 wide. Its target starts at
  // s.w - colw - 3 and s.h - bh, so it ends exactly at the opposite corner. It also holds the
  // card's border, which lands on the border there.
  int bh = (int)std::ceil(sy + sh / 2.0) + 1;
  c.CopyRotated(0, 0, colw + 3, bh, s.w - colw - 3, s.h - bh);
}

void draw_pips(Canvas& c, const CardSet& s, int rank, int suit) {
  static const double L = 0.0, M = 0.5, R = 1.0;
  struct P { double x, y; };
  // Indexed by rank, 0 for the two to 8 for the ten, so draw_card has to send higher ranks
  // elsewhere. Positions are fractions of the pip area, and each list holds rank + 2 entries.
  static const std::vector<P> layouts[9] = {
    {{M, 0}, {M, 1}},
    {{M, 0}, {M, .5}, {M, 1}},
    {{L, 0}, {R, 0}, {L, 1}, {R, 1}},
    {{L, 0}, {R, 0}, {M, .5}, {L, 1}, {R, 1}},
    {{L, 0}, {R, 0}, {L, .5}, {R, .5}, {L, 1}, {R, 1}},
    {{L, 0}, {R, 0}, {M, .25}, {L, .5}, {R, .5}, {L, 1}, {R, 1}},
    {{L, 0}, {R, 0}, {M, .25}, {L, .5}, {R, .5}, {M, .75}, {L, 1}, {R, 1}},
    {{L, 0}, {R, 0}, {L, 1 / 3.}, {R, 1 / 3.}, {M, .5}, {L, 2 / 3.}, {R, 2 / 3.}, {L, 1}, {R, 1}},
    {{L, 0}, {R, 0}, {M, 1 / 6.}, {L, 1 / 3.}, {R, 1 / 3.}, {L, 2 / 3.}, {R, 2 / 3.}, {M, 5 / 6.},
     {L, 1}, {R, 1}},
  };
  int px = (int)std::lround(s.h * 0.17);
  // Area spanned by the pip centres; on a 64 by 84 card the middle column is at x = 32 and the
  // rows run from 16.8 to 67.2.
  double x0 = s.w * 0.36, x1 = s.w * 0.64, y0 = s.h * 0.2, y1 = s.h * 0.8;
  for (const P& p : layouts[rank]) {
    c.Text(*regular, std::u32string(1, SUIT_CHAR[suit]), px, x0 + (x1 - x0) * p.x,
           y0 + (y1 - y0) * p.y, suit_colour(suit), true);
  }
}

void draw_crown(Canvas& c, double cx, double top, double w, double h, int rank, Rgb col) {
  if (rank == 11) {  // king: five-pointed crown
    c.FillPolygon({{cx - w / 2, top + h}, {cx - w / 2, top}, {cx - w / 4, top + h * .55}, {cx, top},
                   {cx + w / 4, top + h * .55}, {cx + w / 2, top}, {cx + w / 2, top + h}}, col);
  } else if (rank == 10) {  // queen: tiara with pearls
    c.FillPolygon({{cx - w / 2, top + h}, {cx - w / 3, top + h * .35}, {cx, top + h * .15},
                   {cx + w / 3, top + h * .35}, {cx + w / 2, top + h}}, col);
    // Keeps the pearls visible on small cards: on the 70 pixel high card h is 6.86, h * .14 gives
    // 0.96 and the lower limit of 1.2 takes over.
    double r = std::max(1.2, h * .14);
    c.FillEllipse(cx, top + h * .1, r, r, col);
    c.FillEllipse(cx - w / 3, top + h * .28, r, r, col);
    c.FillEllipse(cx + w / 3, top + h * .28, r, r, col);
  } else {  // jack: cap with a feather
    c.FillRoundRect(cx - w / 2, top + h * .35, cx + w / 2, top + h * .8, h * .2, col);
    c.FillEllipse(cx + w * .3, top + h * .2, w * .18, h * .25, col);
  }
}

void draw_court(Canvas& c, const CardSet& s, int lang, int rank, int suit) {
  // Panel colours for jack, queen and king, indexed by rank - 9; other ranks must not reach this
  // function.
  static const Rgb PANEL[3] = {{205, 225, 255}, {255, 214, 226}, {255, 228, 150}};
  Rgb col = suit_colour(suit);
  double l = s.w * 0.27, r = s.w * 0.73, t = s.h * 0.15, b = s.h * 0.85;
  c.FillRoundRect(l, t, r, b, 3, PANEL[rank - 9]);
  c.StrokeRoundRect(l, t, r, b, 3, std::max(1.0, s.w / 60.0), col);
  double cx = (l + r) / 2, pw = r - l, ph = b - t;
  draw_crown(c, cx, t + ph * 0.05, pw * 0.6, ph * 0.14, rank, rank == 11 ? Rgb{190, 140, 0} : col);
  c.Text(*bold, rank_text(lang, rank), (int)std::lround(ph * 0.34), cx, t + ph * 0.48, col, true);
  c.Text(*regular, std::u32string(1, SUIT_CHAR[suit]), (int)std::lround(ph * 0.27), cx,
         t + ph * 0.8, col, true);
}

Canvas draw_card(const CardSet& s, int lang, int rank, int suit) {
  Canvas c(s.w, s.h, WHITE);
  c.StrokeRoundRect(0, 0, s.w, s.h, 4, 1, EDGE);
  // The index comes before the centre art because draw_index copies a whole block of the card to
  // the opposite corner; drawn later, it could carry pieces of the art along and cover what lies
  // there.
  draw_index(c, s, lang, rank, suit);
  Rgb col = suit_colour(suit);
  if (rank >= 9 && rank <= 11) {
    draw_court(c, s, lang, rank, suit);
  } else if (rank == 12) {  // ace: one large symbol
    c.Text(*regular, std::u32string(1, SUIT_CHAR[suit]), (int)std::lround(s.h * 0.5), s.w / 2.0,
           s.h / 2.0, col, true);
  } else if (s.pips) {
    draw_pips(c, s, rank, suit);
  } else {  // large rank over a large symbol, clear of both corner indexes
    c.Text(*bold, rank_text(lang, rank), (int)std::lround(s.h * 0.26), s.w * 0.5, s.h * 0.36, col, true);
    c.Text(*regular, std::u32string(1, SUIT_CHAR[suit]), (int)std::lround(s.h * 0.28), s.w * 0.5,
           s.h * 0.62, col, true);
  }
  return c;
}

bool write_set(const std::string& root, const std::string& sheets, const CardSet& s, int lang) {
  std::string lib = std::string(s.name) + "-" + LANGUAGE_LETTERS[lang];
  std::string dir = root + "/LIB/32/" + lib;
  make_dirs(dir);
  const char* strains = LANGUAGE_TABLES[lang].strain_letters;
  // Seven characters such as S-H-D-C and the terminating zero fill the buffer exactly.
  char order[8];
  snprintf(order, sizeof order, "%c-%c-%c-%c", strains[BLOCK_SUIT[0]], strains[BLOCK_SUIT[1]],
           strains[BLOCK_SUIT[2]], strains[BLOCK_SUIT[3]]);
  FILE* f = fopen((dir + "/SUITS.TXT").c_str(), "wb");
  if (!f) return false;
  fprintf(f, "%s\n", order);
  fclose(f);
  // Thirteen columns and four rows with a gutter of 4 pixels around each card: the 52 by 70 set
  // gives a sheet of 732 by 300.
  Canvas sheet(13 * (s.w + 4) + 4, 4 * (s.h + 4) + 4, Rgb{0, 128, 112});
  for (int block = 0; block < 4; block++)
    for (int k = 0; k < 13; k++) {
      int rank = k == 0 ? 12 : k - 1;  // ace, two .. king
      Canvas card = draw_card(s, lang, rank, BLOCK_SUIT[block]);
      // Numbers run on through the blocks: block 1 with k 0 is the ace of hearts, 14.png, and
      // block 3 with k 12 the king of clubs, 52.png.
      if (!card.WritePng(dir + "/" + std::to_string(block * 13 + k + 1) + ".png")) return false;
      for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) sheet.Set(4 + k * (s.w + 4) + x, 4 + block * (s.h + 4) + y, card.Get(x, y));
    }
  if (!sheets.empty()) {
    make_dirs(sheets);
    sheet.WritePng(sheets + "/" + lib + ".png");
  }
  return true;
}

// --- role pictures: small signs on black, drawn with OR beside player names ---

void draw_person(Canvas& c, double s, Rgb col) {
  c.FillEllipse(s * .5, s * .3, s * .17, s * .17, col);
  c.FillRoundRect(s * .25, s * .52, s * .75, s * .95, s * .15, col);
}

void draw_computer(Canvas& c, double s, Rgb col) {
  c.FillRoundRect(s * .12, s * .15, s * .88, s * .68, s * .06, col);
  // Black cuts the screen out of the case; under OR, black pixels leave the background as it is.
  c.FillRoundRect(s * .2, s * .23, s * .8, s * .6, 0, Rgb{0, 0, 0});
  c.FillRoundRect(s * .42, s * .68, s * .58, s * .8, 0, col);
  c.FillRoundRect(s * .25, s * .8, s * .75, s * .9, s * .04, col);
}

// role / 2 selects the sign and an odd role gives its dimmed form: 6 is the starred person, 7 the
// same at half brightness. Role 12 takes the default branch, which does not use shade.
void draw_role(Canvas& c, int role, double s) {
  bool dim = role % 2 == 1 && role != 12;
  auto shade = [&](Rgb col) { return dim ? Rgb{uint8_t(col.r / 2), uint8_t(col.g / 2), uint8_t(col.b / 2)} : col; };
  switch (role / 2) {
    case 0: draw_person(c, s, shade({0, 255, 255})); break;
    case 1: draw_computer(c, s, shade({128, 255, 128})); break;
    case 2:  // another program: two arrows
      c.FillPolygon({{s * .1, s * .35}, {s * .6, s * .35}, {s * .6, s * .2}, {s * .9, s * .45},
                     {s * .6, s * .7}, {s * .6, s * .55}, {s * .1, s * .55}}, shade({255, 192, 128}));
      break;
    case 3:
    case 4: {  // with a star: the player of the own side
      if (role / 2 == 3) draw_person(c, s, shade({0, 255, 255}));
      else draw_computer(c, s, shade({128, 255, 128}));
      double r = s * .2, cx = s * .82, cy = s * .18;
      std::vector<std::pair<double, double>> star;
      // Ten corners in steps of 36 degrees, alternating between r and 0.45 r; the start at -90
      // degrees puts a tip at the top because y grows downwards.
      for (int i = 0; i < 10; i++) {
        double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * .45 : r;
        star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
      }
      c.FillPolygon(star, shade({255, 255, 0}));
      break;
    }
    case 5:  // book
      c.FillRoundRect(s * .15, s * .15, s * .85, s * .85, s * .05, shade({230, 180, 110}));
      c.FillRoundRect(s * .28, s * .22, s * .78, s * .78, 0, shade({255, 255, 235}));
      c.FillRoundRect(s * .15, s * .15, s * .26, s * .85, 0, shade({150, 90, 40}));
      break;
    default:  // information
      c.FillEllipse(s * .5, s * .5, s * .45, s * .45, Rgb{40, 90, 255});
      c.Text(*bold, U"i", (int)std::lround(s * .7), s * .5, s * .5, Rgb{255, 255, 255}, true);
      break;
  }
}

bool write_roles(const std::string& root, const std::string& sheets) {
  // The order follows the role numbers of draw_role: a bright and a dimmed name (-d) per sign, and
  // the single r-info at 12.
  static const char* NAMES[13] = {"r-hum", "r-hum-d", "r-cmp", "r-cmp-d", "r-ext", "r-ext-d", "r-c-hum",
                                  "r-c-hum-d", "r-c-cmp", "r-c-cmp-d", "r-book", "r-book-d", "r-info"};
  Canvas sheet(13 * 32 + 4, 3 * 32 + 4, Rgb{32, 64, 128});
  for (int k = 0; k < 3; k++) {
    int size = 20 + 4 * k;
    std::string dir = root + "/LIB/BITMAPS/ROLE-" + std::to_string(size);
    make_dirs(dir);
    for (int role = 0; role < 13; role++) {
      Canvas c(size, size, Rgb{0, 0, 0});
      draw_role(c, role, size);
      if (!c.WriteBmp(dir + "/" + NAMES[role] + ".BMP")) return false;
      for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) sheet.Set(4 + role * 32 + x, 4 + k * 32 + y, c.Get(x, y));
    }
  }
  // Relies on the sheet folder made by write_set, so the card sets have to be written first, as
  // main does.
  if (!sheets.empty()) sheet.WritePng(sheets + "/roles.png");
  return true;
}

// The logo of the about box: the program's name on a green table with the suits.
bool write_logo(const std::string& root) {
  Canvas c(240, 96, Rgb{32, 64, 128});
  c.FillRoundRect(4, 4, 236, 92, 14, Rgb{0, 128, 112});
  c.StrokeRoundRect(4, 4, 236, 92, 14, 2, Rgb{255, 255, 224});
  c.Text(*bold, U"zbridge", 34, 120, 38, Rgb{255, 255, 224}, true);
  // Counting down from 3 gives spades, hearts, diamonds, clubs; the red test on s still holds
  // because 3 - s swaps 1 and 2. The centres 75, 105, 135 and 165 lie evenly around x = 120, the
  // middle of the logo.
  for (int s = 0; s < 4; s++)
    c.Text(*regular, std::u32string(1, SUIT_CHAR[3 - s]), 20, 75 + s * 30, 72,
           s == 1 || s == 2 ? Rgb{230, 40, 40} : Rgb{0, 0, 0}, true);
  std::string dir = root + "/LIB/BITMAPS";
  make_dirs(dir);
  return c.WriteBmp(dir + "/ZBLOGO.BMP");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: cardgen <root> <font dir> [<sheet dir>]\n");
    return 2;
  }
  std::string root = argv[1], fonts = argv[2], sheets = argc > 3 ? argv[3] : "";
  if (!init_fonts()) return 1;
  Font reg((fonts + "/DejaVuSans.ttf").c_str()), bld((fonts + "/DejaVuSans-Bold.ttf").c_str());
  if (!reg.Ok() || !bld.Ok()) {
    fprintf(stderr, "cardgen: DejaVu Sans not found in %s\n", fonts.c_str());
    return 1;
  }
  regular = &reg;
  bold = &bld;
  // Eight sets in six languages make 48 libraries. The first failure ends the run with status 1;
  // status 2 is kept for wrong usage.
  for (const CardSet& s : SETS)
    for (int lang = 0; lang < LANGUAGE_COUNT; lang++)
      if (!write_set(root, sheets, s, lang)) {
        fprintf(stderr, "cardgen: cannot write %s\n", s.name);
        return 1;
      }
  if (!write_roles(root, sheets) || !write_logo(root)) {
    fprintf(stderr, "cardgen: cannot write the role and logo pictures\n");
    return 1;
  }
  return 0;
}
