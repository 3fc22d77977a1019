// TBidWarn: the modal warning about a human's call: a title and up to three
// body lines; make the call anyway (OK, hidden when not allowed), change it,
// or take the recommended call.
#pragma once
#include "platform/dialog.h"

class TMStatic;
namespace owl {
class TButton;
}

enum BidWarnId {
  BIDWARN_TEMPLATE = 66,
  IDC_BIDWARN_TITLE = 121,  // 121..124: title, body lines 1-3
  IDC_BIDWARN_CHANGE = 910,
  IDC_BIDWARN_RECOMMENDED = 911,
  IDC_BIDWARN_HELP = 9,
};

class TBidWarn : public owl::TDialog {
 public:
  // The texts stay the caller's; they must live until the dialog ends.
  TBidWarn(owl::TWindow* parent, bool okAllowed, const char* title, const char* body);
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;

 private:
  // Response table: 910 (change), 911 (recommended call), 9 (help); IDOK makes the call.
  void ResponseTable();
  const char* Title;
  const char* Body;
  TMStatic* Statics[4] = {};
  bool OkAllowed;
  owl::TButton* OkButton;
};
