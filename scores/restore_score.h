// TRestoreScoreDlg: the list of the stored local score tables, to read one
// into the current table (retrieve mode) or to choose the table whose deals
// a match takes (select mode, where the current table may be chosen too).
#pragma once
#include <string>
#include "platform/dialog.h"

namespace owl {
class TListBox;
}

enum RestoreScoreId : int { IDC_RESTORE_LIST = 401, IDC_RESTORE_CURRENT = 402, IDC_RESTORE_BOARD = 403,
                            IDC_RESTORE_DELETE = 136 };

class TRestoreScoreDlg : public owl::TDialog {
 public:
  // mode 0 retrieve, 1 select; board and use_current only in select mode
  // (use_current may be null: the current table is not offered).
  TRestoreScoreDlg(owl::TWindow* parent, std::string& name, int mode, int* board, bool* use_current);
  void SetupWindow() override;
  void FillList();
  owl::TListBox* List() const { return list; }

 private:
  bool SelectedName(std::string* out) const;
  std::string& name;
  int mode;
  int* board;
  bool* use_current;
  owl::TListBox* list;
};

// One list line of a stored table: the name in capitals, TAB, three blanks
// and the sheet's summary ("---" when it cannot be read).
std::string score_table_list_item(int folder, const char* file);
// Reads a stored local table chosen by the user into the current table.
bool restore_score_table();
// Lets the user choose the source of a match's deals: a stored local table
// (its path) or the current table ("### " and the word for current).
bool select_score_table(owl::TWindow* parent, std::string* path, int* kind, int* played, int* board);
