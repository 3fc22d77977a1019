// The own data dialog: the user's web-exchange account (full name, password,
// short name), fetched from the server or registered there, kept in the
// exchange identity (the password only in its sealed form on disk).
#pragma once
#include <memory>
#include <string>

#include "net/web_exchange.h"
#include "platform/dialog.h"

class WebTask;
namespace owl {
class TEdit;
}

enum OwnDataIds {
  IDD_OWN_DATA = 63,
  IDC_OD_FULLNAME = 201,
  IDC_OD_PASSWORD = 202,
  IDC_OD_SHORTNAME = 203,
  IDC_OD_REGISTER = 211,
  IDC_OD_FETCH = 213,
  IDC_OD_HELP = 9,
};

struct OwnDataEntries {
  std::string fullname, password, shortname;
};
// Cleans the entries (blanks trimmed; the full name's inner blanks single and
// '_' as '-'; blanks in password and short name as '-') and checks them: 0
// when valid, else the number of the text that tells why; *kind the box kind.
int check_own_data(OwnDataEntries* entries, int* kind);

class TOwnDataDlg : public owl::TDialog {
 public:
  explicit TOwnDataDlg(owl::TWindow* parent);
  ~TOwnDataDlg() override;
  void SetupWindow() override;

  // Response table: 213 fetch, 211 register, 1 OK, 9 help.
  void CmFetch();
  void CmRegister();
  void CmOk() override;
  bool Busy() const;

  owl::TEdit* Fullname;
  owl::TEdit* Password;
  owl::TEdit* Shortname;

 private:
  void ResponseTable();
  // Reads, cleans and checks the edits; the cleaned texts go back into them
  // when they are refused.
  bool ReadEntries(OwnDataEntries* entries);
  std::unique_ptr<WebTask> task_;
};

void open_own_data_dialog(owl::TWindow* parent);
void report_missing_own_data(owl::TWindow* parent);
// The account from the exchange identity (an empty password as "-").
ExchangeAccount exchange_account_from_identity();
// True when the identity has a full name, after asking for it when it has none.
bool ensure_own_data(owl::TWindow* parent);
