// The password of a protected deal file, asked before it is downloaded.
#pragma once
#include <string>

#include "platform/dialog.h"

namespace owl {
class TEdit;
}

enum FilePasswordIds { IDD_FILE_PASSWORD = 106, IDC_FPW_NAME = 160, IDC_FPW_PASSWORD = 165, IDC_FPW_HELP = 9 };

class TQueryFilePasswordDlg : public owl::TDialog {
 public:
  TQueryFilePasswordDlg(owl::TWindow* parent, const std::string& name, std::string* password);
  void SetupWindow() override;
  // Response table: 1 OK, 9 help.
  void CmOk() override;

  owl::TEdit* Password;

 private:
  std::string name_;
  std::string* password_;
};
