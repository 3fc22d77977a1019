// TMatchStartDlg: before a web match the user starts a new match over a
// number of boards, opens an own stored match or takes up a received one.
#pragma once
#include "platform/dialog.h"

namespace owl {
class TComboBox;
}

enum MatchStartId : int { IDC_START_BOARDS = 185, CM_START_NEW = 191, CM_START_OWN = 198, CM_START_RECEIVED = 199 };

struct match_start_data {
  int command = 0;  // 191, 198 or 199
  int boards = 0;   // with 191
};

class TMatchStartDlg : public owl::TDialog {
 public:
  TMatchStartDlg(owl::TWindow* parent, match_start_data& data);
  void SetupWindow() override;
  owl::TComboBox* Boards() const { return boards; }

 private:
  match_start_data& data;
  owl::TComboBox* boards;
};

bool open_match_start_dialog(owl::TWindow* parent, match_start_data& data);
