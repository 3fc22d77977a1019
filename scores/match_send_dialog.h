// Sending a match: the partner, a message and (for an invitation) the weeks
// the server keeps it.
#pragma once
#include <string>

#include "net/match_exchange.h"
#include "platform/dialog.h"

namespace owl {
class TComboBox;
class TEdit;
}  // namespace owl

enum MatchSendIds {
  IDD_MATCH_INVITE = 109,
  IDD_MATCH_RETURN = 110,
  IDC_MS_WEEKS = 166,
  IDC_MS_NAME = 181,
  IDC_MS_PARTNER = 182,
  IDC_MS_MESSAGE = 183,
  IDC_MS_HELP = 9,
};

// Partner name as typed: blanks trimmed and single; 0 when it may be sent,
// else 473 (empty) or 472 (3 characters or fewer without a leading '*').
int check_match_partner(std::string* partner);
// The message as sent: blanks trimmed, a line feed at its end when not
// empty, at most 255 characters.
std::string match_message(const std::string& typed);

class TQueryMatchSendDlg : public owl::TDialog {
 public:
  TQueryMatchSendDlg(owl::TWindow* parent, int mode, MatchTransfer* match);
  void SetupWindow() override;
  // Response table: 1 OK, 9 help.
  void CmOk() override;

  owl::TEdit* Message;
  owl::TComboBox* Partner;  // invitation only
  owl::TComboBox* Weeks;    // invitation only

 private:
  int mode_;
  MatchTransfer* match_;
};
