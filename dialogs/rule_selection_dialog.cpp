/*
 * Shows which bidding-rule suffix is in use and stores another one. SetupWindow derives the suffix
 * from the rule folder and remembers its button, and CmOk compares the new choice with that. Only
 * a real change is written, and only a successful write sets the caller's flag, on which the
 * question about closing the program depends.
 */
#include "dialogs/rule_selection_dialog.h"

#include <cstring>

#include "bidding/rule_files.h"
#include "files/config_writer.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"

using namespace owl;

namespace {
const int TEXT_QUIT_NOW = 138, TEXT_NOT_STORED = 139;
const char RULE_FOLDER_START[] = "BIDRULE/CMP";
}

// A suffix other than the two known ones counts as a test set. The default flag is checked first,
// so the suffix text does not matter then.
int rule_button_for_suffix(bool default_suffix, const std::string& suffix) {
  if (default_suffix) return IDC_RULES_SYSTEM;
  if (suffix == "adp") return IDC_RULES_ADAPTED;
  if (suffix == "usr") return IDC_RULES_USER;
  return IDC_RULES_TEST;
}

bool rule_suffix_to_store(int chosen, int at_setup, const std::string& test_text, const std::string& setup_suffix,
                          std::string* suffix) {
  switch (chosen) {
    case IDC_RULES_ADAPTED: *suffix = "adp"; break;
    case IDC_RULES_USER: *suffix = "usr"; break;
    case IDC_RULES_TEST: *suffix = test_text; break;
    default: *suffix = ""; break;
  }
  // Another button is always a change. With the same button, only a test suffix can differ: "x1"
  // edited to "x2" is stored, while the user's set chosen again is not. The suffix is filled in
  // either way.
  if (chosen != at_setup) return true;
  return chosen == IDC_RULES_TEST && test_text != setup_suffix;
}

TBidRuleSelDlg::TBidRuleSelDlg(TWindow* parent, uint8_t* stored)
    : TDialog(parent, IDD_RULE_SELECTION, get_program_module()), stored_(stored) {
  wrap_radio_buttons(this, {IDC_RULES_SYSTEM, IDC_RULES_ADAPTED, IDC_RULES_USER, IDC_RULES_TEST});
  wrap_edits(this, {IDC_RULES_SUFFIX});
  ResponseTable();
}

TBidRuleSelDlg::~TBidRuleSelDlg() = default;

void TBidRuleSelDlg::ResponseTable() {
  OnCommand(IDHELP, [this] { show_dialog_help(this, "bidrule-sel"); });
}

void TBidRuleSelDlg::SetupWindow() {
  TDialog::SetupWindow();
  char folder[256];
  bool default_suffix = get_rule_dir(folder);
  // Removes the fixed start of the folder name, so "BIDRULE/CMPadp" leaves "adp". A folder with
  // another start is kept whole and therefore shows up as a test suffix.
  size_t start = strncmp(folder, RULE_FOLDER_START, strlen(RULE_FOLDER_START)) == 0 ? strlen(RULE_FOLDER_START) : 0;
  suffix_ = folder + start;
  selected_ = rule_button_for_suffix(default_suffix, suffix_);
  if (selected_ == IDC_RULES_TEST) set_item_text(this, IDC_RULES_SUFFIX, suffix_.c_str());
  set_checked(this, selected_, true);
}

void TBidRuleSelDlg::CmOk() {
  // The button from set-up stands if none is found checked.
  int chosen = selected_;
  for (int id : {IDC_RULES_SYSTEM, IDC_RULES_ADAPTED, IDC_RULES_USER, IDC_RULES_TEST})
    if (is_checked(this, id)) chosen = id;
  // The text is read before TDialog::CmOk closes the dialog, and at most 15 characters are asked
  // for.
  std::string test_text = item_text(this, IDC_RULES_SUFFIX, 15), suffix;
  TDialog::CmOk();
  if (!rule_suffix_to_store(chosen, selected_, test_text, selected_ == IDC_RULES_TEST ? suffix_ : "", &suffix))
    return;
  // On failure the flag stays 0, so the user gets the message but is not asked to quit.
  if (store_init_bidrule_suffix(suffix.c_str()))
    *stored_ = 1;
  else
    show_message_box(this, 4, MB_OK, TEXT_NOT_STORED);
}

void open_bidding_rule_dialog(TWindow* parent) {
  uint8_t stored = 0;
  TBidRuleSelDlg dlg(parent, &stored);
  if (dlg.Execute() == IDOK && stored &&
      show_message_box(parent, 2, MB_YESNO, TEXT_QUIT_NOW) == IDYES)
    request_program_close();
}
