/*
 * Shows one player's assumptions about another's hand as plain numbers. open_hand_eval_dialog
 * activates the viewer's view and hands a pointer to it to a modal dialog. SetupWindow fills in
 * the points and calls FillSuit for each suit; the view is only read.
 */
#include "biddingui/hand_eval_dialog.h"

#include <cstdio>

#include "biddingui/suit_icon.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/types.h"
#include "play/views.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

const int TEXT_CAPTION = 10;

// For formats with a single %d the second number is passed too, and snprintf ignores it.
void set_number(TDialog& d, int id, const char* format, int a, int b = 0) {
  char text[16];
  snprintf(text, sizeof text, format, a, b);
  d.SetDlgItemText(id, text);
}

}  // namespace

void open_hand_eval_dialog(TWindow* parent, int viewer, int seat) {
  if (!valid_seat(viewer) || !valid_seat(seat)) return;
  // Must come before get_active_view below, which supplies the view the dialog shows.
  set_active_player(viewer, 13);
  char caption[256];
  // The trick number counts from 0, so the first trick appears as 1.
  MsgArg args[3] = {get_trick_number() + 1, get_seat_name(viewer), get_seat_name(seat)};
  format_checked(caption, sizeof caption, get_text_by_id(TEXT_CAPTION), args, 3);
  THandEvalDlg dialog(parent, caption, get_active_view(), viewer, seat);
  dialog.Execute();
}

THandEvalDlg::THandEvalDlg(TWindow* parent, const char* caption, const pb_view* view, int viewer, int seat)
    : TDialog(parent, HANDEVAL_TEMPLATE, get_language_module()), View(view), Viewer(viewer), Seat(seat), Caption(caption) {
  // Icons run from spades to clubs: k = 0 is suit 3 with id 200, k = 3 is suit 0 with id 500.
  for (int k = 0; k < 4; k++) Icons[k] = new TSuitIcon(this, IDC_EVAL_SUIT + 100 * k, 3 - k);
  ResponseTable();
}

void THandEvalDlg::ResponseTable() {
  OnCommand(IDC_EVAL_HELP, [this] {
    set_help_dialog(this);
    show_help_topic("hand-eval", "");
  });
}

void THandEvalDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  SetCaption(Caption.c_str());
  int slot = get_hidden_slot(Viewer, Seat);
  // Without a view, or for a seat outside the two hidden slots, the fields keep their template
  // texts.
  if (!View || slot < 0 || slot > 1) return;
  const pb_player& p = View->summary[slot];
  // Points are stored in tenths. Minimum and maximum are rounded, so 114 gives 11 and 115 gives
  // 12, while the expected value keeps its decimal: 114 gives 11.4.
  set_number(*this, IDC_EVAL_POINTS_MIN, "%d", (p.hcp_min + 5) / 10);
  set_number(*this, IDC_EVAL_POINTS_MIN + 1, "%d.%d", p.hcp_exp / 10, p.hcp_exp % 10);
  set_number(*this, IDC_EVAL_POINTS_MIN + 2, "%d", (p.hcp_max + 5) / 10);
  for (int suit = 3; suit >= 0; suit--) FillSuit(slot, suit);
}

void THandEvalDlg::FillSuit(int slot, int suit) {
  // Offset of the suit's block of ids: 0 for spades, 300 for clubs, whose minimum length thus has
  // id 501.
  int r = 100 * (3 - suit);
  const pb_suit& s = View->hidden[slot][suit];
  set_number(*this, IDC_EVAL_SUIT + 1 + r, "%d", s.min_len);
  set_number(*this, IDC_EVAL_SUIT + 2 + r, "%d.%d", s.exp_len / 10, s.exp_len % 10);
  set_number(*this, IDC_EVAL_SUIT + 3 + r, "%d", s.max_len);
  int dummy = get_dummy();
  for (int i = 0; i < 13; i++) {
    int rank = 12 - i, card = card_code(rank, suit);
    int owner = get_card_owner(card);
    // Skipped cards leave their fields alone. i still counts from the ace, so the remaining cards
    // keep their columns.
    if (get_card_status(card) != 'H' || owner == dummy || owner == Viewer) continue;
    char label[4];
    // Rank 8 is the ten, counting from the two at 0, and needs two characters.
    if (rank == 8)
      snprintf(label, sizeof label, "10");
    else
      snprintf(label, sizeof label, "%c", lang_rank_letter(rank));
    SetDlgItemText(IDC_EVAL_RANK + r + i, label);
    set_number(*this, IDC_EVAL_PERCENT + r + i, "%d", s.prob[rank]);
  }
  int declarer = get_declarer();
  // Seats of equal parity are partners. With declarer 2 only seats 1 and 3 go on to the signals.
  if (!valid_seat(declarer) || (Seat & 1) != (next_seat(declarer) & 1)) return;
  const uint8_t(*signals)[2] = View->signals[player_to_defense(Seat)].slot[suit];
  // A zero first byte marks an unused signal, whose field is left as it is.
  for (int k = 0; k < 3; k++)
    if (signals[k][0] != 0) SetDlgItemText(IDC_EVAL_SIGNAL + 2 * k + r, get_signal_mark_text(signals[k][0], signals[k][1]));
}
