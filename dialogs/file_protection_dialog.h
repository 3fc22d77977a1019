// Before a deal file goes to the exchange server: who may use it (public,
// the owner only, with a password) and for how many weeks the server keeps it.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace owl {
class TComboBox;
class TEdit;
}  // namespace owl

enum FileProtectionIds {
  IDD_FILE_PROTECTION = 105,
  IDC_FP_NAME = 161,
  IDC_FP_PUBLIC = 162,
  IDC_FP_OWN = 163,
  IDC_FP_PASSWORD_KIND = 164,
  IDC_FP_PASSWORD = 165,
  IDC_FP_WEEKS = 166,
  IDC_FP_HELP = 9,
};

// The weeks offered: 1, 2, 4, 13, 26, 52 with the last value n (above 0) in
// its place; *selected the entry to select (n, or 4 when n is 0).
std::vector<int> expiry_choices(int n, int* selected);
// A password as typed: blanks trimmed, inner blanks and tabs as '-' (*dashed
// tells). 0 when it has min_length..max_length characters and no blanks had
// to be replaced, else the text that refuses it (*kind the box kind).
int check_file_password(std::string* password, size_t min_length, size_t max_length, bool* dashed, int* kind);

// The settings the caller keeps for the next upload of the same dialog.
struct FileProtection {
  std::string protection, password, expiry_class, expiry_value;
};

class TQueryFileProtectionDlg : public owl::TDialog {
 public:
  TQueryFileProtectionDlg(owl::TWindow* parent, const std::string& name, FileProtection* settings);
  void SetupWindow() override;
  // Response table: 1 OK, 9 help, 162 and 163 disable the password, 164 enables it.
  void CmOk() override;

  owl::TEdit* Password;
  owl::TComboBox* Weeks;

 private:
  void ResponseTable();
  std::string name_;
  FileProtection* settings_;
};
