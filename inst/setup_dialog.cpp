/*
 * Shows the shared setup settings in a dialog and writes the user's choices back. SetupWindow
 * copies the record into the controls, and CmOk copies the controls into the record; between the
 * two nothing is written, so ending the dialog in another way leaves the settings untouched.
 */
#include "inst/setup_dialog.h"

#include <string>

#include "core/fileutil.h"
#include "inst/setup.h"
#include "inst/texts.h"
#include "platform/dialog_program.h"

using namespace owl;

TSetupDialog::TSetupDialog(TModule* module) : TDialog(nullptr, SETUP_DIALOG, module) {
  desktop_icon_ = new TCheckBox(this, IDC_DESKTOP_ICON);
  desktop_folder_ = new TCheckBox(this, IDC_DESKTOP_FOLDER);
  start_menu_ = new TCheckBox(this, IDC_START_MENU);
  run_program_ = new TCheckBox(this, IDC_RUN_PROGRAM);
  group_name_ = new TEdit(this, IDC_GROUP_NAME);
}

void TSetupDialog::SetupWindow() {
  TDialog::SetupWindow();
  const setup_settings& setup = get_setup_settings();
  route_escape_key(this, IDCANCEL);
  std::string caption;
  // The text holds a %s for the program title: "%s update" with the title "Demo" gives "Demo
  // update".
  append_format(&caption, GetLangText(setup.is_update ? T_TITLE_UPD : T_TITLE_INST), setup.IcontitleStr.c_str());
  SetCaption(caption.c_str());
  SetDlgItemText(IDOK, GetLangText(B_OK));
  // The two ids come from different enums; the cast makes the choice between them a plain int.
  SetDlgItemText(IDC_GROUP_BOX, GetLangText(setup.is_update ? T_ICON_UPDATE_LABEL : (int)T_ICON_CREATE_LABEL));
  desktop_icon_->SetText(GetLangText(T_CREATE_DESKTOP_ICON));
  desktop_folder_->SetText(GetLangText(T_CREATE_DESKTOP_FOLDER));
  start_menu_->SetText(GetLangText(T_CREATE_START_MENU));
  group_name_->SetText(setup.GroupnameStr.c_str());
  run_program_->SetText((std::string(GetLangText(T_START_PROGRAM)) + " " + setup.IcontitleStr).c_str());
  desktop_icon_->SetCheck(setup.create_icon ? BF_CHECKED : BF_UNCHECKED);
  start_menu_->SetCheck(setup.create_start_menu ? BF_CHECKED : BF_UNCHECKED);
  desktop_folder_->SetCheck(setup.create_desktop_folder ? BF_CHECKED : BF_UNCHECKED);
  run_program_->SetCheck(setup.run_program ? BF_CHECKED : BF_UNCHECKED);
}

void TSetupDialog::CmOk() {
  setup_settings& setup = edit_setup_settings();
  setup.create_icon = desktop_icon_->GetCheck() == BF_CHECKED;
  setup.create_start_menu = start_menu_->GetCheck() == BF_CHECKED;
  setup.create_desktop_folder = desktop_folder_->GetCheck() == BF_CHECKED;
  setup.run_program = run_program_->GetCheck() == BF_CHECKED;
  // Keeps at most 79 characters; a shorter name is taken whole. CreateDesktopIcon later uses it as
  // the folder name.
  setup.GroupnameStr = group_name_->GetText().substr(0, 79);
  EndDialog(IDOK);
}
