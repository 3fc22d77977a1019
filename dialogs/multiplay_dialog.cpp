/*
 * Asks for the number of deals and whether they come from the match table, and hands both back
 * through the caller's pointers. Those are written only on OK, so they must outlive the dialog and
 * keep their values on cancel.
 */
#include "dialogs/multiplay_dialog.h"

#include <cstdio>

#include "game/deal_source.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"
#include "core/game_state.h"
#include "core/match_table.h"
#include "core/score.h"
#include "platform/system.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

TMultiPlayDlg::TMultiPlayDlg(TWindow* parent, int* count, uint8_t* match_boards)
    : TDialog(parent, IDD_MULTIPLAY, get_language_module()), count_(count), match_boards_(match_boards) {
  wrap_radio_buttons(this, {IDC_MULTI_NEW, IDC_MULTI_MATCH});
  wrap_edits(this, {IDC_MULTI_COUNT});
  ResponseTable();
}

TMultiPlayDlg::~TMultiPlayDlg() = default;

void TMultiPlayDlg::ResponseTable() {
  OnCommand(IDHELP, [this] { show_dialog_help(this, "multiplay"); });
}

void TMultiPlayDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  int boards = get_match_board_count();
  // The match choice needs both a scoring kind and at least one board; the count then starts at
  // the number of boards. Otherwise the choice is disabled and the count field is left unfilled.
  if (get_scoring_kind() != 0 && boards > 0) {
    set_checked(this, IDC_MULTI_MATCH, true);
    char text[16];
    snprintf(text, sizeof text, "%d", boards);
    set_item_text(this, IDC_MULTI_COUNT, text);
  } else {
    set_checked(this, IDC_MULTI_NEW, true);
    enable_item(this, IDC_MULTI_MATCH, false);
  }
}

void TMultiPlayDlg::CmOk() {
  int count = (int)leading_number(item_text(this, IDC_MULTI_COUNT, 15).c_str());
  bool match = is_checked(this, IDC_MULTI_MATCH);
  TDialog::CmOk();
  *count_ = count;
  // The flag is set to 1 here but not cleared for new deals, so the caller has to initialise it.
  if (match) {
    set_deal_score("###", 1);
    set_comparison(2, 'P');
    *match_boards_ = 1;
  }
  message_beep(MB_ICONQUESTION);
}

bool open_multiplay_dialog(TWindow* parent, int* count, uint8_t* match_boards) {
  TMultiPlayDlg dlg(parent, count, match_boards);
  return dlg.Execute() == IDOK;
}
