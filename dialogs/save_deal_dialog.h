// The save deals dialog: copies the last boards of the game log into a deal
// file of the user's own deals.
#pragma once
#include <string>

#include "platform/dialog.h"

namespace owl {
class TEdit;
}

enum SaveDealIds {
  IDD_SAVE_DEAL = 62,
  IDC_SD_NOTES = 105,
  IDC_SD_PLAY = 106,
  IDC_SD_AUCTION = 107,
  IDC_SD_DESCRIPTION = 111,
  IDC_SD_COUNT = 112,
  IDC_SD_NAME = 114,
  IDC_SD_FOLDER = 115,
  IDC_SD_BROWSE = 116,
  IDC_SD_HELP = 9,
};
extern const char* const OWN_DEALS_FOLDER;
const int MAX_SAVED_DEALS = 64;

// "pbn" with PBN logging, else the default deal-file extension.
const char* saved_deals_extension();
// The proposed name: "D" + stamp, or the first of "D" + stamp + 1..9 whose
// file does not exist in the folder (the one with 9 when all exist), with
// '.' and the extension.
std::string propose_saved_deals_name(const char* folder, const char* stamp, const char* extension);
// The number of deals to save from the typed text: 1..64.
int saved_deals_count(const std::string& text);

class TSaveDealDlg : public owl::TDialog {
 public:
  explicit TSaveDealDlg(owl::TWindow* parent);
  void SetupWindow() override;
  // Response table: 1 OK (save), 9 help, 116 browse.
  void CmOk() override;
  void CmBrowse();

  owl::TEdit* Count;
  owl::TEdit* Description;
  owl::TEdit* Name;
  owl::TEdit* Folder;

 private:
  void ResponseTable();
};

void open_save_deal_dialog(owl::TWindow* parent);
