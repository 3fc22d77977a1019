// TMatchEndDlg: the boards of a match have been played; the user chooses a
// new match, more boards, the score sheet or the match control dialog. The
// next-deal command asks match_end_stops_deal, which runs the dialog when
// the match has ended and carries out the choice.
#pragma once
#include "platform/dialog.h"

namespace owl {
class TComboBox;
}

enum MatchEndId : int { IDC_END_BOARDS = 185, IDC_END_TEXT = 190, CM_END_NEW = 191, CM_END_MORE = 192,
                        CM_END_SHEET = 193, CM_END_CONTROL = 194 };

struct match_end_data {
  unsigned char offer_count = 0;
  int answer = 0;  // 1 new match, 2 more boards, 3 score sheet, 4 match control
  int count = 0;   // boards to add with answer 2
};

class TMatchEndDlg : public owl::TDialog {
 public:
  TMatchEndDlg(owl::TWindow* parent, match_end_data& data);
  void SetupWindow() override;
  owl::TComboBox* Boards() const { return boards; }

 private:
  void Answer(int answer);
  match_end_data& data;
  owl::TComboBox* boards = nullptr;
};

bool open_match_end_dialog(owl::TWindow* parent, match_end_data& data);

// Whether the match has ended before the next deal; offer tells whether more
// boards can be offered.
bool match_has_ended(bool* offer);
// Carries out the answer; true when the next deal is to follow.
bool apply_match_end(const match_end_data& data, owl::TWindow* main);
// The next-deal command's test: false when the next deal may follow.
bool match_end_stops_deal(owl::TWindow* main);
