// The setup program's dialog (MainDlg): which links to make, the group
// name, and whether to start the bridge program. OK takes the choices; the
// Escape key ends it with 2 and the settings stay as they were read.
#pragma once
#include "platform/controls.h"
#include "platform/dialog.h"

enum : int { SETUP_DIALOG = 100, IDC_GROUP_BOX = 101, IDC_DESKTOP_ICON = 102, IDC_DESKTOP_FOLDER = 103,
             IDC_START_MENU = 104, IDC_GROUP_NAME = 105, IDC_RUN_PROGRAM = 106 };

class TSetupDialog : public owl::TDialog {
 public:
  explicit TSetupDialog(owl::TModule* module);
  void SetupWindow() override;
  void CmOk() override;

 private:
  owl::TCheckBox* desktop_icon_;
  owl::TCheckBox* desktop_folder_;
  owl::TCheckBox* start_menu_;
  owl::TCheckBox* run_program_;
  owl::TEdit* group_name_;
};
