/*
 * Decides before the next deal whether the match is over and, if so, asks the user how to go on.
 * match_end_stops_deal drives it: match_has_ended tests the board counts, the dialog stores the
 * choice in a match_end_data record, and apply_match_end carries it out and tells whether dealing
 * may continue.
 */
#include "scores/match_end.h"

#include <cstdio>
#include <string>

#include "core/fileutil.h"
#include "game/deal_source.h"
#include "core/game_state.h"
#include "core/match_table.h"
#include "core/score.h"
#include "platform/controls.h"
#include "scores/score_child.h"
#include "scores/score_layout.h"
#include "winkit/command_ids.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

TMatchEndDlg::TMatchEndDlg(owl::TWindow* parent, match_end_data& end)
    : owl::TDialog(parent, end.offer_count ? 111 : 112, get_program_module()), data(end) {
  new owl::TStatic(this, IDC_END_TEXT);
  if (data.offer_count) boards = new owl::TComboBox(this, IDC_END_BOARDS);
  // The command ids follow each other, so the answer is the distance plus one: 191 gives 1 and 194
  // gives 4.
  for (int id = CM_END_NEW; id <= CM_END_CONTROL; id++) OnCommand(id, [this, id] { Answer(id - CM_END_NEW + 1); });
}

void TMatchEndDlg::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  if (boards) {
    for (int n : match_end_offers(get_comparison_param())) {
      char text[16];
      snprintf(text, sizeof text, "%d", n);
      boards->AddString(text);
    }
    boards->SetSelIndex(0);
  }
  // The control's own text is the format, so it must be read before the finished text replaces it.
  std::string format = GetDlgItemText(IDC_END_TEXT).substr(0, 79);
  char text[160];
  MsgArg target(get_comparison_param2());
  format_checked(text, sizeof text, format.c_str(), &target, 1);
  SetDlgItemText(IDC_END_TEXT, text);
}

void TMatchEndDlg::Answer(int answer) {
  data.answer = answer;
  if (answer == 2 && boards) data.count = read_typed_number(boards->GetText().substr(0, 9).c_str());
  EndDialog(IDOK);
}

bool open_match_end_dialog(owl::TWindow* parent, match_end_data& data) {
  TMatchEndDlg dialog(parent, data);
  return dialog.Execute() == IDOK;
}

bool match_has_ended(bool* offer) {
  *offer = false;
  int target = get_comparison_param2();
  if (target <= 0) return false;
  char reference[256];
  int source = get_deal_source(reference, sizeof reference);
  // A score sheet ends when both results have equally many boards; the target's size plays no
  // part.
  if (source == 2)
    return get_score_load_mode() == 1 && count_boards_second_result() == count_boards_first_result();
  if (get_comparison() == 2)
    return source == 0 && get_scoring_kind() == SCORING_IMP && count_boards_first_result() >= target;
  int kind = get_deal_file_kind();
  if (source == 1 && (kind == 3 || kind == 4)) return false;
  *offer = true;
  // offer is true here even while the match goes on, so a caller must look at the return value
  // first.
  return count_boards_first_result() >= target;
}

bool apply_match_end(const match_end_data& data, owl::TWindow* main) {
  switch (data.answer) {
    case 1:
      clear_score_tables();
      invalidate_score_window();
      close_closed_room_if_open();
      if (get_comparison() == 0) sleep_ms(100);
      return true;
    case 2:
      // With a target of 16 and a count of 4 the match now runs to 20.
      set_comparison_param2(get_comparison_param2() + data.count);
      notify_closed_room_window(data.count);
      return true;
    case 3: open_score_window(); return false;
    case 4:
      // Posted, not sent, so this call returns before the command is handled.
      if (main) main->PostMessage(WM_COMMAND, CM_MATCH_CONTROL, 0);
      return false;
    default: return false;
  }
}

bool match_end_stops_deal(owl::TWindow* main) {
  if (is_net_client_session() || get_game_mode() == 1 || get_net_kind() == 2) return false;
  bool offer = false;
  if (!match_has_ended(&offer)) return false;
  match_end_data data;
  data.offer_count = offer ? 1 : 0;
  open_match_end_dialog(main, data);
  // If the dialog closes without a choice, answer is still 0, apply_match_end returns false and
  // the deal is held back.
  return !apply_match_end(data, main);
}
