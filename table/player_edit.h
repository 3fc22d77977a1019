// The small dialog in which the user renames the player of a seat; it opens
// over the player box that was clicked.
#pragma once
#include <string>
#include "files/config_record.h"
#include "platform/dialog.h"

enum PlayerEditIds { IDD_PLAYER_EDIT = 36, IDC_PE_NAME = 104 };

class TPlayerEdit : public owl::TDialog {
 public:
  TPlayerEdit(owl::TWindow* box, std::string* name);
  void SetupWindow() override;
  void CmOk() override;

 private:
  owl::TWindow* box_;
  std::string* name_;
};

// Runs the dialog over box; true (and the edited name) on OK.
bool edit_player_name(owl::TWindow* box, std::string* name);
