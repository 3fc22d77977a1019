/*
 * Saves the current configuration either as the automatic one or as a named user file, and can
 * delete the automatic configuration and the preferences. The target boxes also switch the name
 * and description edits on and off. CmOk does the reset first, then the save, and closes the
 * dialog only if something was done and no named save failed.
 */
#include "dialogs/config_save_dialog.h"

#include <cstdio>
#include <string>

#include "core/fileutil.h"
#include "dialogs/dialog_kit.h"
#include "files/config_reader.h"
#include "files/config_writer.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int TEXT_CANNOT_OPEN = 77;
const int TEXT_NOTHING_CHOSEN = 92;
}  // namespace

TSaveConfigDlg::TSaveConfigDlg(owl::TWindow* parent) : TDialog(parent, IDD_SAVE_CONFIG, get_language_module()) {
  const int boxes[] = {IDC_CS_AUTO, IDC_CS_RESET, IDC_CS_USER};
  add_check_boxes(this, boxes);
  Name = new owl::TEdit(this, IDC_CS_NAME);
  Description = new owl::TEdit(this, IDC_CS_DESCRIPTION);
  // The handlers capture this lambda by value, because the local variable is gone once the
  // constructor returns.
  auto enable_names = [this](bool on) {
    Name->EnableWindow(on);
    Description->EnableWindow(on);
  };
  OnCommand(IDC_CS_USER, [enable_names] { enable_names(true); });
  OnCommand(IDC_CS_AUTO, [enable_names] { enable_names(false); });
  OnCommand(IDC_CS_HELP, [this] { show_dialog_help(this, "config-save"); });
}

void TSaveConfigDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  set_checked(this, IDC_CS_AUTO, true);
  // Sets the edits to match the preselected automatic target without relying on its command
  // handler to run.
  Name->EnableWindow(false);
  Description->EnableWindow(false);
}

void TSaveConfigDlg::CmOk() {
  bool done = false;
  // The reset is independent of the save target, and done lets OK succeed when it is the only box
  // ticked.
  if (is_checked(this, IDC_CS_RESET)) {
    char path[PATH_MAX_LEN];
    make_auto_config_path(path);
    delete_file(path);
    make_prefer_config_path(path);
    delete_file(path);
    done = true;
  }
  if (is_checked(this, IDC_CS_USER)) {
    std::string name = Name->GetText().substr(0, 255);
    std::string description = Description->GetText().substr(0, 159);
    char path[PATH_MAX_LEN];
    // The first folder_length characters of path are its folder, which must exist before the file
    // is written.
    int folder_length = make_user_config_path(path, name.c_str());
    make_dirs(std::string(path, folder_length).c_str());
    // The name is one plain file name of the user configuration folder.
    if (!accept_outside_path(nullptr, 0, "", name.c_str(), OUTSIDE_NAME) ||
        !save_user_config_file(name.c_str(), description.c_str())) {
      show_message_box(this, 4, MB_OK, TEXT_CANNOT_OPEN, nullptr, nullptr, path);
      // The dialog stays open for another name; a ticked reset has already been carried out by
      // now.
      return;
    }
  } else if (is_checked(this, IDC_CS_AUTO)) {
    save_config_file(nullptr, "", 0);
  } else if (!done) {
    show_message_box(this, 3, MB_OK, TEXT_NOTHING_CHOSEN);
    return;
  }
  TDialog::CmOk();
}

void open_save_config_dialog(owl::TWindow* parent) {
  TSaveConfigDlg dialog(parent);
  dialog.Execute();
}
