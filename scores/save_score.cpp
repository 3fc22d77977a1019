/*
 * Saves the score table in play as a sheet file and keeps the name of the table last used.
 * run_save_scoretab closes the log of the deal, lets decide_save_folder propose folder and
 * targets, has the dialog confirm them and then writes one or two sheets. The dialog works
 * directly on the caller's flags and name, so changes made there steer the writing that follows.
 * find_score_sheet maps a name to its file both for saving and for the code that restores tables.
 */
#include "scores/save_score.h"

#include <cstring>

#include "core/fileutil.h"
#include "game/deal_source.h"
#include "game/score_sheet.h"
#include "core/help.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/window_hooks.h"
#include "files/game_log.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "scores/score_layout.h"
#include "winkit/command_ids.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

namespace {
std::string current_match_name;
}  // namespace

const std::string& get_current_match_name() { return current_match_name; }
void set_current_match_name(const std::string& name) { current_match_name = name; }

// local_flag, server_flag and name_text are both proposal and result, and must outlive the dialog;
// summary_text is copied.
TSaveScoreDlg::TSaveScoreDlg(owl::TWindow* parent, bool& local_flag, bool& server_flag, std::string& name_text,
                             const char* summary_text)
    : owl::TDialog(parent, 78, get_program_module()),
      local(local_flag), server(server_flag), name(name_text), summary(summary_text) {
  name_edit = new owl::TEdit(this, IDC_SAVE_NAME, 32);
  summary_edit = new owl::TEdit(this, IDC_SAVE_SUMMARY);
  new owl::TCheckBox(this, IDC_SAVE_LOCAL);
  new owl::TCheckBox(this, IDC_SAVE_SERVER);
  OnCommand(IDOK, [this] {
    char text[40];
    // At most 31 characters are taken. Trimming comes before the dashes, so that blanks at the
    // ends do not turn into dashes: " my cup " becomes "my-cup".
    snprintf(text, sizeof text, "%.31s", name_edit->GetText().c_str());
    trim_blanks(text);
    blanks_to_dashes(text);
    name = text;
    // Flags are only raised here; one that came in true stays true.
    if (SendDlgItemMessage(IDC_SAVE_LOCAL, owl::BM_GETCHECK) == BF_CHECKED) local = true;
    if (SendDlgItemMessage(IDC_SAVE_SERVER, owl::BM_GETCHECK) == BF_CHECKED) server = true;
    EndDialog(IDOK);
  });
  OnCommand(9, [this] {
    set_help_dialog(this);
    show_help_topic("save-score", "");
  });
}

void TSaveScoreDlg::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  name_edit->SetText(name.c_str());
  // A sheet meant for the server keeps its proposed name.
  name_edit->SetReadOnly(server);
  summary_edit->SetText(summary.c_str());
  summary_edit->SetReadOnly(true);
  auto* local_box = dynamic_cast<owl::TCheckBox*>(ChildWithId(IDC_SAVE_LOCAL));
  auto* server_box = dynamic_cast<owl::TCheckBox*>(ChildWithId(IDC_SAVE_SERVER));
  // local wins if both flags are set, and the server box is then disabled. With neither set, local
  // is checked as the default.
  if (local) {
    local_box->Check();
    server_box->EnableWindow(false);
  } else if (server) {
    server_box->Check();
  } else {
    local_box->Check();
  }
}

std::string find_score_sheet(int folder, const char* name) {
  char path[PATH_MAX_LEN], pattern[PATH_MAX_LEN];
  make_score_sheet_path(path, folder, name);
  // An exact match is taken at once; the folder is searched only for a name in different case.
  if (file_exists(path)) return path;
  make_score_sheet_path(pattern, folder, "*");
  const char* slash = strrchr(path, '/');
  // The file name with whatever make_score_sheet_path added to it, so it compares with the
  // complete names from the folder.
  const char* wanted = slash ? slash + 1 : path;
  int state = 1;
  std::string found = path;
  for (const char* file = find_file_next(pattern, &state); file; file = find_file_next(nullptr, &state)) {
    if (compare_nocase(file, wanted) == 0) {
      // Joins the folder part of path to the name as it is on disk: for "tab/CUP.x" the first 4
      // characters, "tab/", are kept and "cup.x" is added.
      found = std::string(path, wanted - path) + file;
      break;
    }
  }
  return found;
}

namespace {

bool write_sheet(int folder, const std::string& name) {
  // Saving under a name that differs only in case reuses the existing file instead of making a
  // second one.
  std::string path = find_score_sheet(folder, name.c_str());
  if (save_score_sheet(path.c_str())) return true;
  report_cannot_open(path.c_str());
  return false;
}

}  // namespace

void run_save_scoretab(owl::TWindow* parent) {
  char reference[256];
  int source = get_deal_source(reference, sizeof reference);
  log_message(LOG_DEBUG, "- run_save_scoretab\n");
  finish_log_deal();
  char log_path[PATH_MAX_LEN];
  reopen_game_log(log_path, false, false);
  ScoreFileInfo info;
  fill_scorefile_info(&info);
  const MatchTable* t = get_match_table();
  SaveChoice choice = decide_save_folder(get_scoring_kind(), count_boards_second_result() > 0, source,
                                         t ? t->status : 0, get_score_sheet_name());
  log_message(LOG_DEBUG, "-- local %d server %d, type %d format %d\n", choice.local ? 1 : 0,
              choice.server ? 1 : 0, choice.folder, choice.folder == 2 ? 3 : choice.folder);
  std::string name;
  // A table that keeps its name is proposed under it; others get a default made from the folder
  // and a date stamp.
  if (choice.keep_name) {
    name = get_score_sheet_name();
  } else {
    char stamp[32];
    make_date_stamp(stamp);
    name = make_default_sheet_name(choice.folder, stamp);
  }
  char summary[256];
  format_scorefile_info(summary, sizeof summary, &info);
  TSaveScoreDlg dialog(parent, choice.local, choice.server, name, summary);
  // A name left empty after trimming ends the save like a cancel, with no sheet written.
  if (dialog.Execute() != IDOK || name.empty()) return;
  set_current_match_name(name);
  // A sheet for another folder may also go to the local one (0) first. With folder 1 and both
  // flags set, folders 0 and 1 are written; with local alone the function ends here. A failed
  // local write stops the second one too.
  if (choice.folder != 0 && choice.local) {
    if (!write_sheet(0, name) || !choice.server) return;
  }
  if (!write_sheet(choice.folder, name)) return;
  owl::TApplication* app = owl::TApplication::Current();
  owl::TWindow* main = app ? app->GetMainWindow() : nullptr;
  // Reached only after the sheet was written to that folder. The command is posted, not sent, so
  // it is handled after this function has returned to the message loop.
  if (main && choice.folder == 1) main->PostMessage(WM_COMMAND, CM_EXPORTED_MATCHES, 0);
  if (main && choice.folder == 2) main->PostMessage(WM_COMMAND, CM_IMPORTED_MATCHES, 0);
}
