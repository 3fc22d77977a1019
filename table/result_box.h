// The result box (bottom right): tricks of both sides, over- or undertricks
// and the score.
#pragma once
#include "table/status_box.h"

class TResultBox : public TBox {
 public:
  TResultBox(TPlayWindow* parent, full_deal* view);
  void DrawBox(owl::TDC& dc) override;
  void SetTricks(int n);
  void SetScore();
  void ClearResult();

  int declaring_tricks = 0, defending_tricks = 0;
  uint8_t show_team_tricks, show_ns_score;
  char tricks_text[32] = {};
  char label2[32] = {}, value2[32] = {}, label3[32] = {}, value3[32] = {};
};

// Tricks of the declaring side and the defenders over the first n tricks of
// a stored deal (255 all); counting stops at a trick with a missing card.
void count_stored_tricks(const full_deal& deal, int n, int* declaring, int* defending);
