// Saving the configuration: as the automatic configuration that the next
// start reads, or under a name of the user's with a description; the reset
// deletes the automatic configuration and the stored preferences.
#pragma once
#include "platform/dialog.h"

namespace owl {
class TEdit;
}

enum ConfigSaveIds { IDD_SAVE_CONFIG = 7, IDC_CS_AUTO = 108, IDC_CS_NAME = 110, IDC_CS_DESCRIPTION = 111,
                     IDC_CS_RESET = 112, IDC_CS_USER = 113, IDC_CS_HELP = 9 };

class TSaveConfigDlg : public owl::TDialog {
 public:
  explicit TSaveConfigDlg(owl::TWindow* parent);
  void SetupWindow() override;
  // Response table: 108 and 113 choose the target, 1 OK (save), 9 help.
  void CmOk() override;
  owl::TEdit* Name;
  owl::TEdit* Description;
};

void open_save_config_dialog(owl::TWindow* parent);
