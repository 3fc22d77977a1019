// TPlayWarn: the modal comment on a chosen card: a heading and one or three
// lines; play the card anyway (OK, hidden when not allowed), take it back,
// or take it back and ask for a hint.
#pragma once
#include "platform/dialog.h"

class TMStatic;
namespace owl {
class TButton;
}

enum PlayWarnId {
  PLAYWARN_ONE_LINE = 67,
  PLAYWARN_THREE_LINES = 68,
  IDC_WARN_HEADING = 121,  // 121..124: heading, lines 1-3
  IDC_WARN_BACK = 910,
  IDC_WARN_HINT = 911,
  IDC_WARN_HELP = 9,
};

class TPlayWarn : public owl::TDialog {
 public:
  // The texts stay the caller's; they must live until the dialog ends.
  TPlayWarn(owl::TWindow* parent, bool okAllowed, const char* heading, const char* line1, const char* line2,
            const char* line3);
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;

 private:
  // Response table: 910 (back), 911 (back and hint), 9 (help); IDOK plays.
  void ResponseTable();
  bool OkAllowed;
  const char* Heading;
  const char* Lines[3];
  TMStatic* Statics[4] = {};
  owl::TButton* OkButton;
};
