/*
 * Lets the user start a new match, open an own one or take up a received one. Each of these three
 * buttons stores its command id in the caller's record, and the caller acts on it once
 * open_match_start_dialog has returned true.
 */
#include "scores/match_start.h"

#include <cstdio>

#include "core/help.h"
#include "platform/controls.h"
#include "scores/score_layout.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

TMatchStartDlg::TMatchStartDlg(owl::TWindow* parent, match_start_data& start)
    : owl::TDialog(parent, 114, get_program_module()), data(start) {
  boards = new owl::TComboBox(this, IDC_START_BOARDS);
  OnCommand(CM_START_NEW, [this] {
    data.command = CM_START_NEW;
    int count = 0;
    // A nonzero result is the id of the message to show; the dialog then stays open, though
    // command and boards have already been written.
    int refused = check_match_board_count(boards->GetText().substr(0, 11).c_str(), &count);
    data.boards = count;
    if (refused)
      show_message_box(this, 1, MB_OK, refused);
    else
      EndDialog(IDOK);
  });
  for (int id : {CM_START_OWN, CM_START_RECEIVED})
    OnCommand(id, [this, id] {
      data.command = id;
      EndDialog(IDOK);
    });
  OnCommand(9, [this] {
    set_help_dialog(this);
    show_help_topic("match-start", "");
  });
}

void TMatchStartDlg::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  for (int n : {8, 12, 16, 20, 24}) {
    char text[8];
    snprintf(text, sizeof text, "%d", n);
    boards->AddString(text);
  }
  // Index 2 is 16 as long as the list keeps the order of adding.
  boards->SetSelIndex(2);
}

bool open_match_start_dialog(owl::TWindow* parent, match_start_data& data) {
  TMatchStartDlg dialog(parent, data);
  return dialog.Execute() == IDOK;
}
