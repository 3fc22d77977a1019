// The deal selection: every deal of a deal file with its title, description
// and player names; OK gives the chosen deal's index.
#pragma once
#include <string>

#include "platform/dialog.h"

namespace owl {
class TListBox;
}

enum DealSelectIds { IDD_DEAL_SELECT = 103, IDC_DS_LIST = 109 };

class TDealSelDlg : public owl::TDialog {
 public:
  // index receives the 0-based index of the chosen deal on OK.
  TDealSelDlg(owl::TWindow* parent, const char* path, int* index);
  void SetupWindow() override;
  // Response table: 1 OK (only with a line selected).
  void CmOk() override;
  owl::TListBox* List;

 private:
  std::string path_;
  int* index_;
};

// The list being set up, and the three ways the deal-file listing fills it:
// a new line, TAB and a text appended to the last line, and " ", the seat
// letter, ":" and a name appended. A text that does not fit a line of 255
// characters is left out; the line stays as it was.
void add_deal_list_line(const char* text);
void append_deal_list_text(const char* text);
void append_deal_list_player(int seat, const char* name);
