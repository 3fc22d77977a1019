/*
 * Lets the user choose where deals come from, how they are scored and what they are compared with,
 * then applies the choice to the running game. run_match_control fills one record from the game,
 * lets the dialog change a copy, and passes both to apply_match_control, which acts on the
 * differences. Inside the dialog each source has a Show method that enables the shared controls
 * and then disables those the source cannot use. Buttons and fields are read back in CmOk, whereas
 * choosers change the record at once.
 */
#include "scores/match_control_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/fileutil.h"
#include "game/deal_run.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/window_hooks.h"
#include "dialogs/deal_file_dialog.h"
#include "dialogs/deal_folders.h"
#include "files/deal_generator.h"
#include "files/deal_reader.h"
#include "platform/controls.h"
#include "scores/deal_filter_dialog.h"
#include "scores/restore_score.h"
#include "scores/score_child.h"
#include "table/play_window.h"
#include "winkit/command_ids.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int FIXED_FILTER_NONE = 123, FIXED_FILTER_ACTIVE = 124;
const int kBoardOffers[] = {0, 4, 8, 16, 24, 32};
// Indexed by the source number used throughout: 0 generator, 1 deal file, 2 score sheet, 3 entered
// by the user.
const int kSourceIds[4] = {IDC_SOURCE_GENERATOR, IDC_SOURCE_FILE, IDC_SOURCE_SHEET, IDC_SOURCE_USER};
const char* const LAST_FILTER_DESCRIPTION = "last set filter";

// Pads to two places, so 0 gives " 0" and 16 gives "16". SelectBoards compares whole texts, which
// is why the literals passed to it carry the blank.
std::string two_digits(int n) {
  char text[16];
  snprintf(text, sizeof text, "%2d", n);
  return text;
}

// Callers pass a max of 9 characters, which keeps the number within an int.
int number_of(const TWindow* w, int id, int max) { return (int)leading_number(item_text(w, id, max).c_str()); }

// The button of three checked last (later ones override); keep without any.
int checked_of_three(const TWindow* w, const int ids[3], int keep) {
  for (int i = 0; i < 3; i++)
    if (is_checked(w, ids[i])) keep = i;
  return keep;
}
}  // namespace

void fill_match_control(match_control_data* d) {
  char reference[256];
  d->source = get_deal_source(reference, sizeof reference);
  d->file_kind = get_deal_file_kind();
  d->series = get_deal_series() & 0xffff;
  d->deal_number = get_deal_number_in_series() & 0xffff;
  // Series and number both 0 mean no current generated deal, so the start deal is shown instead.
  if (d->series == 0 && d->deal_number == 0) {
    d->series = get_start_deal_series() & 0xffff;
    d->deal_number = get_start_deal_number() & 0xffff;
  }
  snprintf(d->path, sizeof d->path, "%s", get_deal_file_path());
  // The index has a meaning only within a file or a score sheet; other sources get 0.
  d->deal_index = d->source == 1 ? get_current_fdn() : d->source == 2 ? get_score_deal_entry() : 0;
  d->read_mode = get_file_read_mode();
  get_deal_filter(&d->filter);
  d->scoring = get_scoring_kind();
  d->keep_tables = 0;
  d->comparison = get_comparison();
  d->match_boards = get_comparison_param();
}

// Compares the record from before the dialog with the chosen one. A new scoring or comparison sets
// changed before the switch, so a generator, file or sheet source is set again even when it is the
// same. The number of boards, the read mode and the filter are passed on without starting anew.
// The answer is true only for source 3, whether or not something changed.
bool apply_match_control(const match_control_data& kept, const match_control_data& d,
                         const std::function<void()>& restart) {
  bool changed = false;
  if (d.scoring != kept.scoring) {
    set_scoring_kind(d.scoring, 'P');
    changed = true;
  }
  if (d.comparison != kept.comparison) {
    set_comparison(d.comparison, 'P');
    changed = true;
  }
  if (d.match_boards != kept.match_boards) set_comparison_params(d.match_boards, d.match_boards);
  // The index counts as well: another deal in the same file is a new start.
  bool same_file = kept.source == d.source && strcmp(kept.path, d.path) == 0 && kept.deal_index == d.deal_index;
  switch (d.source) {
    case 0:
      if (changed || kept.source != 0 || kept.series != d.series || kept.deal_number != d.deal_number) {
        set_generated_deal_start(d.series & 0xffff, d.deal_number & 0xffff);
        changed = true;
      }
      break;
    case 1:
      if (changed || !same_file) {
        set_deal_bdl(d.path, d.deal_index & 0xffff, d.file_kind);
        changed = true;
      }
      set_file_read_mode(d.read_mode);
      break;
    case 2:
      if (changed || !same_file) {
        set_deal_score(d.path, d.deal_index & 0xffff);
        changed = true;
      }
      break;
    case 3:
      if (kept.source != 3) {
        set_deal_source_user();
        changed = true;
      }
      break;
  }
  // Compares bytes, so differing padding could report a change; that only sets an equal filter
  // again.
  if (memcmp(&kept.filter, &d.filter, sizeof d.filter) != 0) set_deal_filter(&d.filter);
  if (changed) {
    close_closed_room_if_open();
    // The tables survive when the deals come from a score sheet or the user ticked to keep them.
    if (d.source != 2 && !d.keep_tables) clear_score_tables();
    invalidate_score_window();
    // Deals entered by the user skip this reset; run_match_control goes on with the next-deal
    // command instead.
    if (d.source != 3) {
      set_gstat(GSTAT_NO_DEAL);
      reset_deal(true, false, true);
    }
    // An empty function is allowed, but calling it would throw.
    if (restart) restart();
  }
  refresh_play_window();
  update_status_bar();
  invalidate_main_play_window(false);
  return d.source == 3;
}

// ---------------------------------------------------------------- TMatchControlDlg

TMatchControlDlg::TMatchControlDlg(TWindow* parent, match_control_data& data)
    : TDialog(parent, IDD_MATCH_CONTROL, get_language_module()), data_(data) {
  wrap_edits(this, {IDC_SERIES, IDC_DEAL_NUMBER, IDC_PATH, IDC_DEAL_INDEX, IDC_READ_MODE, IDC_FILTER_STATE});
  new TStatic(this, IDC_PATH_LABEL);
  boards_ = new TComboBox(this, IDC_MATCH_BOARDS);
  wrap_radio_buttons(this, {IDC_SOURCE_GENERATOR, IDC_SOURCE_FILE, IDC_SOURCE_USER, IDC_SOURCE_SHEET,
                            IDC_SCORING_RUBBER, IDC_SCORING_IMP, IDC_SCORING_MP, IDC_COMPARE_CLOSED,
                            IDC_COMPARE_FILE, IDC_COMPARE_NONE});
  wrap_check_boxes(this, {IDC_KEEP_TABLES});
  wrap_push_buttons(this, {IDOK, CM_CHOOSE_PAIR_FILE, CM_CHOOSE_TEAM_FILE, CM_CHOOSE_DEAL_FILE, CM_CHOOSE_SHEET});
  ResponseTable();
}

void TMatchControlDlg::ResponseTable() {
  OnCommand(IDC_SOURCE_GENERATOR, [this] {
    data_.source = 0;
    ShowGeneratorSource(false);
  });
  // A click on the file or sheet button does not change the source, as no file is chosen yet. The
  // marks are put back to the present source; only ChooseFile and ChooseScoreTable switch to 1 or
  // 2.
  OnCommand(IDC_SOURCE_FILE, [this] { CheckSourceButton(); });
  OnCommand(IDC_SOURCE_SHEET, [this] { CheckSourceButton(); });
  OnCommand(IDC_SOURCE_USER, [this] {
    data_.source = 3;
    ShowEnteredSource(false);
  });
  OnCommand(CM_CHOOSE_DEAL_FILE, [this] { ChooseFile(DEAL_FOLDER_ANY); });
  OnCommand(CM_CHOOSE_TEAM_FILE, [this] { ChooseFile(DEAL_FOLDER_TEAM); });
  OnCommand(CM_CHOOSE_PAIR_FILE, [this] { ChooseFile(DEAL_FOLDER_PAIR); });
  OnCommand(CM_CHOOSE_SHEET, [this] { ChooseScoreTable(); });
  OnCommand(CM_EDIT_FILTER, [this] { EditDealFilter(); });
  OnCommand(CM_TOGGLE_FILTER, [this] { ToggleDealFilter(); });
  // Rubber scoring goes without a comparison, so "none" is marked and the other choices are locked
  // until IMP or MP is clicked.
  OnCommand(IDC_SCORING_RUBBER, [this] {
    set_checked(this, IDC_COMPARE_CLOSED, false);
    set_checked(this, IDC_COMPARE_FILE, false);
    set_checked(this, IDC_COMPARE_NONE, true);
    for (int id : {IDC_COMPARE_CLOSED, IDC_COMPARE_FILE, IDC_MATCH_BOARDS}) enable_item(this, id, false);
  });
  // The comparison is unlocked first and the source shown afterwards, because the source then
  // locks again what it cannot offer, such as the file comparison for the generator.
  for (int id : {IDC_SCORING_IMP, IDC_SCORING_MP})
    OnCommand(id, [this] {
      for (int c : {IDC_COMPARE_CLOSED, IDC_COMPARE_FILE, IDC_MATCH_BOARDS}) enable_item(this, c, true);
      ShowSourceAgain();
    });
  OnCommand(IDC_COMPARE_CLOSED, [this] {
    log_message(LOG_DEBUG, "- CmCompareClosed\n");
    SelectBoards("16");
  });
  OnCommand(IDC_COMPARE_NONE, [this] {
    log_message(LOG_DEBUG, "- CmCompareNone\n");
    SelectBoards(" 0");
  });
  OnCommand(CM_MATCH_CONTROL_HELP, [this] { show_dialog_help(this, "match-control-w"); });
}

// Each Show method calls this first, so that controls locked by the previous source come back
// before its own locks are set.
void TMatchControlDlg::EnableSourceControls() {
  for (int id : {IDC_SERIES, IDC_DEAL_NUMBER, IDC_PATH, IDC_DEAL_INDEX, IDC_READ_MODE, IDC_SCORING_RUBBER,
                 IDC_SCORING_IMP, IDC_SCORING_MP, IDC_COMPARE_CLOSED, IDC_COMPARE_FILE, IDC_COMPARE_NONE,
                 IDC_MATCH_BOARDS})
    enable_item(this, id, true);
}

void TMatchControlDlg::CheckSourceButton() {
  for (int s = 0; s < 4; s++) set_checked(this, kSourceIds[s], s == data_.source);
}

// A kind outside 0 to 2 leaves the buttons as they are.
void TMatchControlDlg::ShowScoringKind() {
  if (data_.scoring < 0 || data_.scoring > 2) return;
  const int ids[3] = {IDC_SCORING_RUBBER, IDC_SCORING_IMP, IDC_SCORING_MP};
  for (int k = 0; k < 3; k++) set_checked(this, ids[k], k == data_.scoring);
}

void TMatchControlDlg::ShowFilterState() {
  set_item_text(this, IDC_FILTER_STATE, get_fixed_text(data_.filter.join ? FIXED_FILTER_ACTIVE : FIXED_FILTER_NONE));
}

// Without an equal entry the selection stays as it was, so a count not on offer must be added
// before the call.
void TMatchControlDlg::SelectBoards(const char* text) {
  for (int i = 0; i < boards_->GetCount(); i++)
    if (boards_->GetString(i) == text) {
      boards_->SetSelIndex(i);
      return;
    }
}

void TMatchControlDlg::ShowSourceAgain() {
  if (data_.source == 0) ShowGeneratorSource(false);
  if (data_.source == 1 || data_.source == 2) ShowFileSource(false);
  if (data_.source == 3) ShowEnteredSource(false);
}

void TMatchControlDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  // In a client session the settings can be looked at but not confirmed.
  if (is_net_client_session()) enable_item(this, IDOK, false);
  ShowScoringKind();
  set_checked(this, IDC_KEEP_TABLES, data_.keep_tables != 0);
  const int compare[3] = {IDC_COMPARE_CLOSED, IDC_COMPARE_FILE, IDC_COMPARE_NONE};
  for (int c = 0; c < 3; c++) set_checked(this, compare[c], c == data_.comparison);
  bool listed = false;
  for (int n : kBoardOffers) {
    boards_->AddString(two_digits(n).c_str());
    listed |= n == data_.match_boards;
  }
  // A count outside the offers gets its own entry: 20 is appended as "20", and SelectBoards then
  // finds it.
  if (!listed) boards_->AddString(two_digits(data_.match_boards).c_str());
  SelectBoards(two_digits(data_.match_boards).c_str());
  if (data_.source == 0) {
    set_checked(this, IDC_SOURCE_GENERATOR, true);
    ShowGeneratorSource(true);
  } else if (data_.source == 1 || data_.source == 2) {
    // The source button needs no mark here, as ShowFileSource sets all four itself.
    ShowFileSource(true);
  } else if (data_.source == 3) {
    set_checked(this, IDC_SOURCE_USER, true);
    ShowEnteredSource(true);
  }
  ShowFilterState();
  // In game mode 1 the other sources and their choosers are locked, which leaves only deals
  // entered by the user.
  if (get_game_mode() == 1)
    for (int id : {(int)IDC_SOURCE_GENERATOR, (int)IDC_SOURCE_FILE, (int)IDC_SOURCE_SHEET, (int)CM_CHOOSE_PAIR_FILE,
                   (int)CM_CHOOSE_TEAM_FILE, (int)CM_CHOOSE_SHEET, (int)CM_CHOOSE_DEAL_FILE})
      enable_item(this, id, false);
}

// With setup true the comparison from the record stays as SetupWindow has marked it; with false
// the user has just switched, and a choice that does not suit the generator is replaced.
void TMatchControlDlg::ShowGeneratorSource(bool setup) {
  EnableSourceControls();
  set_item_text(this, IDC_SERIES, std::to_string(data_.series).c_str());
  set_item_text(this, IDC_DEAL_NUMBER, std::to_string(data_.deal_number).c_str());
  // Dashes fill the fields that do not apply. CmOk reads only the fields of the current source, so
  // they are not parsed as numbers.
  set_item_text(this, IDC_PATH, " ------");
  set_item_text(this, IDC_DEAL_INDEX, " --");
  set_item_text(this, IDC_READ_MODE, " -");
  for (int id : {IDC_PATH, IDC_DEAL_INDEX, IDC_READ_MODE}) enable_item(this, id, false);
  if (!setup && is_checked(this, IDC_COMPARE_FILE)) {
    // The generator has no results to compare with: the closed room over 16 boards, IMPs.
    SelectBoards("16");
    set_checked(this, IDC_COMPARE_CLOSED, true);
    set_checked(this, IDC_COMPARE_FILE, false);
    set_checked(this, IDC_SCORING_RUBBER, false);
    set_checked(this, IDC_SCORING_IMP, true);
    set_checked(this, IDC_SCORING_MP, false);
  }
  enable_item(this, IDC_COMPARE_FILE, false);
}

void TMatchControlDlg::ShowFileSource(bool setup) {
  EnableSourceControls();
  CheckSourceButton();
  std::string label = item_text(this, IDC_PATH_LABEL, 55);
  // Cuts the old five-character ending, or each call would add another one. For example "Path
  // (T):" has 9 characters, is cut to "Path" and becomes "Path (P):" when the letter is P. The
  // minimum of 6 leaves at least one character of the label.
  if (label.size() >= 6 && label.compare(label.size() - 2, 2, "):") == 0) label.resize(label.size() - 5);
  char letter[8];
  snprintf(letter, sizeof letter, " (%c):", get_match_dialog_letter(data_.file_kind));
  set_item_text(this, IDC_PATH_LABEL, (label + letter).c_str());
  set_item_text(this, IDC_PATH, data_.path);
  set_item_text(this, IDC_DEAL_INDEX, std::to_string(data_.deal_index).c_str());
  char mode[2] = {data_.source == 2 ? '-' : get_file_read_mode_letter(data_.read_mode), 0};
  set_item_text(this, IDC_READ_MODE, data_.source == 2 ? " -" : mode);
  set_item_text(this, IDC_SERIES, " ---");
  set_item_text(this, IDC_DEAL_NUMBER, " ---");
  enable_item(this, IDC_SERIES, false);
  enable_item(this, IDC_DEAL_NUMBER, false);
  // At setup the marks and the filter from the record must stay; what follows holds only for a
  // fresh choice.
  if (setup) return;
  set_checked(this, IDC_COMPARE_CLOSED, false);
  // File kind 0 starts without a comparison; other kinds, including the 6 set for a score sheet,
  // are compared with the results in the file.
  set_checked(this, IDC_COMPARE_FILE, data_.file_kind != 0);
  set_checked(this, IDC_COMPARE_NONE, data_.file_kind == 0);
  if (data_.source == 2) enable_item(this, IDC_COMPARE_CLOSED, false);
  // The filter is known to be on here, so the toggle can only switch it off, after keeping it in
  // the current-filter file.
  if (data_.filter.join != 0) ToggleDealFilter();
}

void TMatchControlDlg::ShowEnteredSource(bool setup) {
  EnableSourceControls();
  set_item_text(this, IDC_SERIES, " ---");
  set_item_text(this, IDC_DEAL_NUMBER, " ---");
  set_item_text(this, IDC_PATH, " ------");
  set_item_text(this, IDC_DEAL_INDEX, " --");
  set_item_text(this, IDC_READ_MODE, " -");
  for (int id : {IDC_SERIES, IDC_DEAL_NUMBER, IDC_PATH, IDC_DEAL_INDEX, IDC_READ_MODE}) enable_item(this, id, false);
  if (!setup) {
    set_checked(this, IDC_COMPARE_CLOSED, false);
    set_checked(this, IDC_COMPARE_FILE, false);
    set_checked(this, IDC_COMPARE_NONE, true);
  }
  for (int id : {IDC_COMPARE_CLOSED, IDC_COMPARE_FILE, IDC_MATCH_BOARDS}) enable_item(this, id, false);
}

void TMatchControlDlg::EditDealFilter() {
  // The editor works directly on the record's filter, so the shown state is refreshed however it
  // was closed.
  open_deal_filter_dialog(this, &data_.filter);
  ShowFilterState();
}

// Off: the filter is kept as the current-filter file and cleared. On: that
// file is read back, or the editor opens when there is none.
void TMatchControlDlg::ToggleDealFilter() {
  char path[300];
  make_filter_path(path, sizeof path, get_current_filter_name());
  FILE* file;
  if (data_.filter.join != 0) {
    make_dirs("/CONFIG");
    make_dirs("/CONFIG/FILTER");
    if (open_file(&file, path, "w", true)) {
      write_deal_filter_file(file, &data_.filter, LAST_FILTER_DESCRIPTION);
      fclose(file);
    }
    clear_deal_filter(&data_.filter);
  } else if (open_file(&file, path, "r", false)) {
    read_deal_filter_file(file, path, &data_.filter);
    fclose(file);
  } else {
    EditDealFilter();
  }
  ShowFilterState();
}

void TMatchControlDlg::ChooseFile(int folder_kind) {
  // The chooser works on copies, so cancelling it leaves the record as it was.
  int index = data_.deal_index, mode = data_.read_mode;
  char path[DEAL_PATH_SIZE];
  snprintf(path, sizeof path, "%s", data_.path);
  if (!open_deal_file_dialog(this, folder_kind, path, &index, &mode)) return;
  snprintf(data_.path, sizeof data_.path, "%s", path);
  data_.deal_index = index;
  data_.read_mode = mode;
  data_.source = 1;
  data_.file_kind = folder_kind;
  // Team files are scored by IMPs and pair files by matchpoints; other files leave the scoring
  // alone.
  if (folder_kind == DEAL_FOLDER_TEAM) data_.scoring = SCORING_IMP;
  if (folder_kind == DEAL_FOLDER_PAIR) data_.scoring = SCORING_MP;
  SelectBoards(folder_kind == DEAL_FOLDER_PAIR ? " 0" : "16");
  ShowFileSource(false);
  // For other files the marks are not refreshed: a click on a scoring button reaches the record
  // only in CmOk, and showing the record now would undo it.
  if (folder_kind != DEAL_FOLDER_ANY) ShowScoringKind();
}

void TMatchControlDlg::ChooseScoreTable() {
  std::string path = data_.path;
  // A kind of 9 stands for no scoring found, and the record then keeps its own.
  int kind = 9, played = 0, number = 0;
  if (!select_score_table(this, &path, &kind, &played, &number)) return;
  snprintf(data_.path, sizeof data_.path, "%s", path.c_str());
  data_.deal_index = number;
  data_.source = 2;
  data_.file_kind = 6;
  if (kind != 9) data_.scoring = kind;
  // The number of boards played becomes the match length. With 7 played, " 7" is added to the list
  // if it is missing and then selected.
  if (played > 0) {
    std::string text = two_digits(played);
    bool listed = false;
    for (int i = 0; i < boards_->GetCount(); i++) listed |= boards_->GetString(i) == text;
    if (!listed) boards_->AddString(text.c_str());
    SelectBoards(text.c_str());
  }
  ShowFileSource(false);
  ShowScoringKind();
}

void TMatchControlDlg::CmOk() {
  if (data_.source == 0) {
    int series = number_of(this, IDC_SERIES, 9), number = number_of(this, IDC_DEAL_NUMBER, 9);
    data_.series = series < 0 ? 0 : series;
    // A number out of range becomes 0 and is not cut to the maximum. The series has only a lower
    // limit here; apply_match_control keeps its low 16 bits.
    data_.deal_number = number < 0 || number > MATCH_DEAL_NUMBER_MAX ? 0 : number;
  } else if (data_.source == 1 || data_.source == 2) {
    // The path and index are read from the edits, so what the user typed over a chosen file
    // counts.
    snprintf(data_.path, sizeof data_.path, "%s", item_text(this, IDC_PATH, 127).c_str());
    data_.deal_index = number_of(this, IDC_DEAL_INDEX, 9);
    if (data_.source == 1) data_.read_mode = parse_file_read_mode_letter(item_text(this, IDC_READ_MODE, 1)[0]);
  }
  const int scoring[3] = {IDC_SCORING_RUBBER, IDC_SCORING_IMP, IDC_SCORING_MP};
  const int compare[3] = {IDC_COMPARE_CLOSED, IDC_COMPARE_FILE, IDC_COMPARE_NONE};
  // With no button checked the value in the record stays.
  data_.scoring = checked_of_three(this, scoring, data_.scoring);
  data_.comparison = checked_of_three(this, compare, data_.comparison);
  data_.keep_tables = is_checked(this, IDC_KEEP_TABLES) ? 1 : 0;
  // At most nine characters are parsed, so the number fits an int.
  data_.match_boards = (int)leading_number(boards_->GetText().substr(0, 9).c_str());
  // Comes last, since the controls must be read before the dialog closes.
  TDialog::CmOk();
}

bool open_match_control_dialog(TWindow* parent, match_control_data& data) {
  TMatchControlDlg dialog(parent, data);
  return dialog.Execute() == IDOK;
}

void run_match_control(TWindow* parent, const std::function<void()>& restart) {
  match_control_data kept;
  fill_match_control(&kept);
  // kept must stay untouched as the basis for the comparison; on Cancel the changed copy is simply
  // dropped.
  match_control_data chosen = kept;
  if (!open_match_control_dialog(parent, chosen)) return;
  // Posted, not sent, so the next deal starts from the message loop after this function has
  // returned.
  if (apply_match_control(kept, chosen, restart) && parent) parent->PostMessage(WM_COMMAND, CM_NEXT_DEAL, 0);
}
