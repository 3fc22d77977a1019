/*
 * Computes two reference texts, the IMP scale and the suit-split chances, into a caller's buffer
 * and shows each in a text window.
 */
#include "app/reference_tables.h"

#include "app/deal_text.h"
#include "core/match_table.h"
#include "core/texts.h"
#include "winkit/bounded_text.h"

namespace {

// Point differences step by 10; the scale ends below this difference.
const int SCALE_END = 5000;

// Each step leaves a whole binomial number, so the division comes out even: choose(5, 2) goes 4,
// then 4 * 5 / 2 = 10.
double choose(int n, int k) {
  double r = 1;
  for (int i = 1; i <= k; i++) r = r * (n - k + i) / i;
  return r;
}

}  // namespace

// For k = 3, a = 2: 78 * 13 * 2 = 2028 ways out of 2600, or 78 percent.
double split_chance(int k, int a) {
  int b = k - a;
  if (a < 0 || b < 0 || a > 13 || b > 13) return 0;
  double ways = choose(13, a) * choose(13, b) * (a == b ? 1 : 2);
  return 100.0 * ways / choose(26, k);
}

// A row is written only when the count changes: a change at 20 closes the row 0 - 10.
void build_imp_table_text(char* text, int size) {
  BoundedText t(text, size);
  int first = 0;
  int imps = points_to_imps(0);
  for (int d = 10; d <= SCALE_END; d += 10) {
    int now = points_to_imps(d);
    if (now == imps) continue;
    t.add("%5d - %5d\\p20%3d\n", first, d - 10, imps);
    first = d;
    imps = now;
  }
  t.add("%5d +\\p20%3d\n", first, imps);
}

void build_probability_table_text(char* text, int size) {
  BoundedText t(text, size);
  for (int k = 2; k <= 8; k++) {
    // Starts at the larger half: 5 cards give 3 - 2, 4 - 1, 5 - 0.
    for (int a = (k + 1) / 2; a <= k; a++) t.add("%d - %d\\p20%5.1f %%\n", a, k - a, split_chance(k, a));
    t.add("\n");
  }
}

void open_imp_table_window() {
  char text[REFERENCE_TABLE_SIZE];
  build_imp_table_text(text, sizeof text);
  open_text_child_window(strip_first_ampersand(get_text_by_id(296)), text);
}

void open_probability_table_window() {
  char text[REFERENCE_TABLE_SIZE];
  build_probability_table_text(text, sizeof text);
  open_text_child_window(strip_first_ampersand(get_text_by_id(298)), text);
}
