// THandEvalDlg: what one player (the viewer) assumes about another player's
// hand at the current trick: points, per suit the lengths, the chance of each
// outstanding card and, for a defender, the signals read from its cards.
#pragma once
#include <string>
#include "platform/dialog.h"

struct pb_view;
class TSuitIcon;

enum HandEvalId {
  HANDEVAL_TEMPLATE = 12,
  IDC_EVAL_POINTS_MIN = 112,  // 112..114 minimum, expected, maximum
  IDC_EVAL_SUIT = 200,        // + 100 per suit from spades: the icon; +1..3 lengths
  IDC_EVAL_SIGNAL = 212,      // + 2k for the k-th signal
  IDC_EVAL_RANK = 241,        // + i for the i-th card from the ace
  IDC_EVAL_PERCENT = 261,
  IDC_EVAL_HELP = 9,
};

// Makes the viewer's view of the current trick active and shows the seat's
// hand in it.
void open_hand_eval_dialog(owl::TWindow* parent, int viewer, int seat);

class THandEvalDlg : public owl::TDialog {
 public:
  THandEvalDlg(owl::TWindow* parent, const char* caption, const pb_view* view, int viewer, int seat);
  void SetupWindow() override;

 private:
  // Response table: IDOK (closes), 9 (help).
  void ResponseTable();
  void FillSuit(int slot, int suit);
  TSuitIcon* Icons[4];
  const pb_view* View;
  int Viewer, Seat;
  std::string Caption;
};
