/*
 * Saves the last boards of the game log to a deal file chosen by the user. SetupWindow proposes a
 * count, a folder and an unused name, and browsing only rewrites the folder and name fields. CmOk
 * reads all the fields afresh, checks the name, asks before replacing a file and then writes.
 * Name, folder and count are therefore limited again there, whatever the fields were filled with.
 */
#include "dialogs/save_deal_dialog.h"

#include <cstdio>

#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "dialogs/dialog_kit.h"
#include "files/game_log.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

const char* const OWN_DEALS_FOLDER = "data/own-deals";

namespace {
const int TEXT_REPLACE_FILE = 569;
const int TEXT_CANNOT_OPEN = 77;
const int FIXED_DEAL_FILES = 140;
}  // namespace

const char* saved_deals_extension() { return is_pref_flag(0, PF_PBN_LOGGING) ? "pbn" : get_default_deal_ext(); }

// Each pass tests the name made by the pass before. With stamp "0412" and "D0412.pbn" present, the
// next candidate is "D04121.pbn". The name ending in 9 is used without a test, so it may exist;
// CmOk then asks before replacing it.
std::string propose_saved_deals_name(const char* folder, const char* stamp, const char* extension) {
  std::string name = std::string("D") + stamp;
  for (int n = 1; n <= 9 && file_exists(join_folder(folder, name + "." + extension).c_str()); n++)
    name = std::string("D") + stamp + std::to_string(n);
  return name + "." + extension;
}

// Brings the typed number into range instead of refusing it: 0 becomes 1 and 100 becomes 64.
int saved_deals_count(const std::string& text) {
  int n = (int)leading_number(text.substr(0, 15).c_str());
  return n < 1 ? 1 : n > MAX_SAVED_DEALS ? MAX_SAVED_DEALS : n;
}

TSaveDealDlg::TSaveDealDlg(owl::TWindow* parent) : TDialog(parent, IDD_SAVE_DEAL, get_language_module()) {
  Count = new owl::TEdit(this, IDC_SD_COUNT);
  Description = new owl::TEdit(this, IDC_SD_DESCRIPTION);
  Name = new owl::TEdit(this, IDC_SD_NAME);
  Folder = new owl::TEdit(this, IDC_SD_FOLDER);
  const int boxes[] = {IDC_SD_NOTES, IDC_SD_PLAY, IDC_SD_AUCTION};
  add_check_boxes(this, boxes);
  const int buttons[] = {IDOK};
  add_buttons(this, buttons);
  ResponseTable();
}

void TSaveDealDlg::ResponseTable() {
  OnCommand(IDC_SD_BROWSE, [this] { CmBrowse(); });
  OnCommand(IDC_SD_HELP, [this] { show_dialog_help(this, "save-deal-w"); });
}

void TSaveDealDlg::SetupWindow() {
  int boards = get_log_board_count();
  TDialog::SetupWindow();
  set_dialog_texts(this);
  char stamp[32];
  make_date_stamp(stamp);
  std::string name = propose_saved_deals_name(OWN_DEALS_FOLDER, stamp, saved_deals_extension());
  // The same limit as in saved_deals_count, so the number shown is one that CmOk will use
  // unchanged.
  if (boards > MAX_SAVED_DEALS) boards = MAX_SAVED_DEALS;
  Count->SetText(std::to_string(boards).c_str());
  // With an empty log there is nothing to save: the notes box stays clear and OK is disabled.
  set_checked(this, IDC_SD_NOTES, boards != 0);
  enable_item(this, IDOK, boards != 0);
  Folder->SetText(OWN_DEALS_FOLDER);
  Name->SetText(name.c_str());
}

void TSaveDealDlg::CmBrowse() {
  std::string folder = Folder->GetText().substr(0, 127);
  std::string name = Name->GetText().substr(0, 259);
  size_t dot = name.find_last_of('.');
  // Drops the old extension, because the current one is added for the file dialog: "D0412.txt" is
  // offered as "D0412.pbn" under PBN logging. A dot in first place is kept as part of the name.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  const char* extension = saved_deals_extension();
  char filter[128];
  // The part before the bar is the text the user sees, the part after it the pattern that filters
  // the files.
  snprintf(filter, sizeof filter, "%s (*.%s)|*.%s", get_fixed_text(FIXED_DEAL_FILES), extension, extension);
  char start[PATH_MAX_LEN];
  // An empty folder field starts the browsing in the current folder.
  resolve_path(start, folder.empty() ? "." : folder.c_str());
  std::string chosen;
  // Cancelling leaves both fields as they were.
  if (!save_file_dialog(this, nullptr, filter, start, (name + "." + extension).c_str(), &chosen)) return;
  log_message(LOG_DEBUG, "- filename :%s:\n", chosen.c_str());
  // Both kinds of slash are searched for, so paths in either style are split into folder and name.
  size_t slash = chosen.find_last_of("/\\");
  if (slash == std::string::npos || slash == 0) {
    Name->SetText(chosen.c_str());
    return;
  }
  Folder->SetText(chosen.substr(0, slash).c_str());
  Name->SetText(chosen.substr(slash + 1).c_str());
}

// The file is written whole through a temporary file; an existing file is
// replaced only when the user says so, and a failed save keeps the dialog open.
void TSaveDealDlg::CmOk() {
  int parts = (is_checked(this, IDC_SD_AUCTION) ? SAVE_AUCTION : 0) |
              (is_checked(this, IDC_SD_PLAY) ? SAVE_PLAY : 0) |
              (is_checked(this, IDC_SD_NOTES) ? SAVE_NOTES : 0);
  int count = saved_deals_count(Count->GetText());
  std::string description = Description->GetText().substr(0, 159);
  std::string folder = Folder->GetText().substr(0, 127);
  char name[64];
  // Cuts the name to 63 characters. Trimming and replacing blanks come before the check below, so
  // that the check sees exactly the name that goes into the path.
  snprintf(name, sizeof name, "%s", Name->GetText().c_str());
  trim_blanks(name);
  blanks_to_dashes(name);
  char path[PATH_MAX_LEN];
  // A typed name is one plain name; the folder is the user's own choice.
  if (!accept_outside_path(nullptr, 0, "", name, OUTSIDE_NAME)) {
    show_message_box(this, 3, MB_OK, TEXT_CANNOT_OPEN, nullptr, nullptr, name);
    return;
  }
  snprintf(path, sizeof path, "%s", join_folder(folder, name).c_str());
  // The question comes only for an existing file, and before any folder is made, so answering no
  // changes nothing on disk.
  if (file_exists(path) && show_message_box(this, 2, MB_YESNO, TEXT_REPLACE_FILE, nullptr, nullptr, path) != IDYES)
    return;
  make_dirs(folder.c_str());
  // The path is used with the extension the user left in the name field; the choice of parts is
  // passed on as separate bits.
  if (!save_last_deals(path, count, description.c_str(), parts, true)) {
    log_message(LOG_SYSERR, "- save deals: cannot write %s\n", path);
    show_message_box(this, 4, MB_OK, TEXT_CANNOT_OPEN, nullptr, nullptr, path);
    return;
  }
  TDialog::CmOk();
}

void open_save_deal_dialog(owl::TWindow* parent) {
  TSaveDealDlg dialog(parent);
  dialog.Execute();
}
