// TScoreEditNames: the eight player names of a match, four per side.
#pragma once
#include "platform/dialog.h"

// Edit ids by side (0, 1) and seat (N, E, S, W).
int names_edit_id(int side, int seat);

class TScoreEditNames : public owl::TDialog {
 public:
  explicit TScoreEditNames(owl::TWindow* parent);
  void SetupWindow() override;

 private:
  char names[2][4][25];
};

void run_edit_names(owl::TWindow* parent);
