/*
 * Lists the stored local score tables and either reads the chosen one into the current table or
 * reports it as the source of a match's deals. Both entry functions run the same dialog, which
 * hands its results back through the references and pointers given to its constructor. These are
 * meaningful to the caller only after Execute returned IDOK. List lines carry names in capitals
 * without extension, so a chosen name goes through find_score_sheet to reach the real file.
 */
#include "scores/restore_score.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/fileutil.h"
#include "game/deal_source.h"
#include "game/score_sheet.h"
#include "core/help.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/texts.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "scores/save_score.h"
#include "scores/score_child.h"
#include "scores/score_layout.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

std::string score_table_list_item(int folder, const char* file) {
  std::string shown = file;
  // Only the part after the last dot is cut: "cup.may.x" is shown as "CUP.MAY".
  size_t dot = shown.rfind('.');
  if (dot != std::string::npos) shown.resize(dot);
  // The cast keeps letters above 127 from reaching toupper as negative values, for which it is
  // undefined.
  for (char& c : shown) c = (char)toupper((unsigned char)c);
  char path[PATH_MAX_LEN];
  make_score_sheet_path(path, folder, file);
  ScoreFileInfo info;
  char summary[256] = "---";
  if (scorefile_info(path, &info)) format_scorefile_info(summary, sizeof summary, &info);
  char item[400];
  join_list_columns_padded(item, shown.c_str(), summary);
  return item;
}

// name_out is held as a reference and the pointers are kept as given, so the caller's variables
// must outlive the dialog.
TRestoreScoreDlg::TRestoreScoreDlg(owl::TWindow* parent, std::string& name_out, int dialog_mode, int* board_number,
                                   bool* current)
    : owl::TDialog(parent, dialog_mode == 1 ? 80 : 79, get_program_module()),
      name(name_out), mode(dialog_mode), board(board_number), use_current(current) {
  list = new owl::TListBox(this, IDC_RESTORE_LIST);
  if (mode == 1) {
    new owl::TCheckBox(this, IDC_RESTORE_CURRENT);
    new owl::TEdit(this, IDC_RESTORE_BOARD, 15);
  }
  // While the current table is chosen, the list is disabled, as no stored table is needed then.
  OnCommand(IDC_RESTORE_CURRENT, [this] {
    list->EnableWindow(SendDlgItemMessage(IDC_RESTORE_CURRENT, owl::BM_GETCHECK) != BF_CHECKED);
  });
  OnCommand(IDC_RESTORE_DELETE, [this] {
    std::string chosen;
    if (!SelectedName(&chosen)) return;
    name = chosen;
    if (show_message_box(this, 2, MB_YESNO, 80, nullptr, nullptr, chosen.c_str()) != IDYES) return;
    // The file is looked up again because the list shows its name in capitals. The list is then
    // read anew from the folder.
    delete_file(find_score_sheet(0, chosen.c_str()).c_str());
    FillList();
  });
  // The checks come before the results are written: with neither the current table nor a list line
  // chosen, the handler returns and the dialog stays open.
  OnCommand(IDOK, [this] {
    bool current = mode == 1 && use_current &&
                   SendDlgItemMessage(IDC_RESTORE_CURRENT, owl::BM_GETCHECK) == BF_CHECKED;
    std::string chosen;
    if (!current && !SelectedName(&chosen)) return;
    if (use_current) *use_current = current;
    if (!current) name = chosen;
    if (mode == 1 && board) *board = read_typed_number(GetDlgItemText(IDC_RESTORE_BOARD).substr(0, 15).c_str());
    EndDialog(IDOK);
  });
  OnCommand(9, [this] {
    set_help_dialog(this);
    show_help_topic(mode == 1 ? "scoretab-select" : "scoretab-retrieve", "");
  });
}

// Takes the first column of the selected line, the part before the TAB. Cutting the line to 119
// characters shortens the summary first, since the name stands in front.
bool TRestoreScoreDlg::SelectedName(std::string* out) const {
  int index = list->GetSelIndex();
  if (index < 0) return false;
  char item[120], shown[120];
  snprintf(item, sizeof item, "%s", list->GetString(index).c_str());
  *out = copy_list_column_to_tab(item, shown);
  return !out->empty();
}

void TRestoreScoreDlg::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  FillList();
  if (mode != 1) return;
  auto* current = dynamic_cast<owl::TCheckBox*>(ChildWithId(IDC_RESTORE_CURRENT));
  // A null use_current means that the current table cannot be offered; the box is then visible but
  // disabled.
  if (!use_current) {
    current->EnableWindow(false);
  } else if (*use_current) {
    current->Check();
    // Brings the list into the state the box's own handler would give it.
    list->EnableWindow(false);
  }
  char number[16];
  snprintf(number, sizeof number, "%d", board ? *board : 0);
  SetDlgItemText(IDC_RESTORE_BOARD, number);
}

void TRestoreScoreDlg::FillList() {
  list->ClearList();
  char pattern[PATH_MAX_LEN];
  make_score_sheet_path(pattern, 0, "*");
  // The first call passes the pattern, the following ones a null pointer; state carries the search
  // from call to call and must not be shared with another search.
  int state = 1;
  for (const char* file = find_file_next(pattern, &state); file; file = find_file_next(nullptr, &state))
    list->AddString(score_table_list_item(0, file).c_str());
}

bool restore_score_table() {
  std::string name;
  owl::TApplication* app = owl::TApplication::Current();
  TRestoreScoreDlg dialog(app ? app->GetMainWindow() : nullptr, name, 0, nullptr, nullptr);
  if (dialog.Execute() != IDOK) return false;
  set_current_match_name(name);
  std::string path = find_score_sheet(0, name.c_str());
  FILE* file;
  if (!open_file(&file, path.c_str(), "r", true)) return false;
  retrieve_scoretab(file, path.c_str(), true, 0);
  fclose(file);
  invalidate_score_window();
  return true;
}

bool select_score_table(owl::TWindow* parent, std::string* path, int* kind, int* played, int* board) {
  char reference[256];
  // The current table is offered only when the match has boards; otherwise the dialog gets a null
  // pointer and the choice must come from the list.
  bool offer = get_match_board_count() > 0;
  bool current = offer && get_deal_source(reference, sizeof reference) != 2;
  std::string name;
  TRestoreScoreDlg dialog(parent, name, 1, board, offer ? &current : nullptr);
  if (dialog.Execute() != IDOK) return false;
  // There is no file behind the current table, so path receives a marker text instead, and kind
  // and played come from the table in memory.
  if (offer && current) {
    *path = std::string("### ") + get_fixed_text(50);
    *kind = get_scoring_kind();
    *played = count_boards_first_result();
    return true;
  }
  set_current_match_name(name);
  *path = find_score_sheet(0, name.c_str());
  ScoreFileInfo info;
  // kind and played are left untouched when the sheet cannot be read; path has already been set by
  // then. For a rubber, played is reported as 0.
  if (!scorefile_info(path->c_str(), &info)) return false;
  *kind = info.kind;
  *played = info.kind == SCORING_RUBBER ? 0 : info.boards_first;
  return true;
}
