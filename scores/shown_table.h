// Selects the table a score window shows for the length of a scope: the
// second score table for the second window; the main table is selected
// again when the scope ends, so that the game always finds it selected.
#pragma once
#include "core/score.h"

class ShownTable {
 public:
  explicit ShownTable(bool second) {
    if (second) select_second_score_table();
  }
  ~ShownTable() { select_main_score_table(); }
  ShownTable(const ShownTable&) = delete;
  ShownTable& operator=(const ShownTable&) = delete;
};

// The layout units of the sheets: the average character width across and
// the line height down.
int score_char_unit();
int score_line_unit();
