// The review of a finished deal on a play window: the auction call by call,
// then the tricks card by card or trick by trick, forward and back. The
// state lives in the table (review_active, review_trick, review_step,
// review_last_trick, review_fresh); the main play window takes the deal
// from the game core, a deal view from its stored record.
#include <cstring>
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "table/control_line.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "table/result_box.h"
#include "table/table_window.h"

namespace {

const int TRICK_PAUSE_MS = 300;

int call_count(const TPlayWindow& w) { return w.ViewDeal ? w.ViewDeal->call_count : get_last_call_index() + 1; }

// The record of trick n (leader 255: not begun).
TrickRecord trick_of(const TPlayWindow& w, int n) {
  // Numbers outside 0 to 12 get this empty record, so callers can ask for the trick before or
  // after the current one without a range check.
  TrickRecord r = {{255, 255, 255, 255}, 255, 255, 0};
  if (n < 0 || n > 12) return r;
  if (!w.ViewDeal) {
    if (const TrickRecord* t = get_trick_record(n)) r = *t;
    return r;
  }
  dsp_deal d;
  full_deal_to_dsp_deal(w.ViewDeal, &d, n);
  memcpy(r.card, d.trick_cards, sizeof r.card);
  r.leader = d.trick_leader;
  r.winner = d.trick_winner;
  return r;
}

// A seat's suit row as it stood before trick n (n = 255: at the end of the
// play); mark: the card of trick n marked.
void redraw_row(TPlayWindow& w, int n, int seat, int suit, bool mark) {
  if (!w.ViewDeal) {
    redraw_hand_suit(n, seat, suit, mark);
    return;
  }
  dsp_deal d;
  full_deal_to_dsp_deal(w.ViewDeal, &d, n);
  // The rows belong to a temporary conversion, so removing the marks (state 2) leaves the stored
  // deal unchanged.
  DspCard* row = d.rows[seat][suit];
  if (!mark)
    for (int i = 0; i < 13; i++)
      if (row[i].state == 2) row[i].state = 0;
  // The cast below reads DspCard entries as card_entry, so the two types must be changed together.
  static_assert(sizeof(DspCard) == sizeof(card_entry), "one entry layout");
  if (w.Hand[seat]) w.Hand[seat]->UpdateSuit(suit, reinterpret_cast<const card_entry*>(row), true);
}

void redraw_all_rows(TPlayWindow& w, int n, bool mark) {
  if (!w.ViewDeal) {
    redraw_all_hands(n, mark);
    return;
  }
  for (int seat = 0; seat < 4; seat++)
    for (int suit = SPADES; suit >= CLUBS; suit--) redraw_row(w, n, seat, suit, mark);
}

}  // namespace

void TPlayWindow::ReviewStart(int active) {
  Table->review_active = active;
  if (IsMain() && ControlLine) ControlLine->MakeControlLine(false, "RVS");
  ReviewRestart();
}

// Starts at the end of the auction: ReviewPrevTrick steps from trick 0 back to -1 and sets the
// step to the number of calls. review_fresh is set last because ReviewPrevTrick clears it.
void TPlayWindow::ReviewRestart() {
  Table->review_trick = 0;
  Table->review_step = 0;
  Table->review_last_trick = 12;
  ReviewPrevTrick();
  Table->review_fresh = 1;
}

void TPlayWindow::ReviewNextTrick() {
  TTable& t = *Table;
  t.review_fresh = 0;
  const int trick = t.review_trick, calls = call_count(*this);
  // Inside the auction this skips to its end, by the same route as a restart.
  if (trick < 0 && t.review_step < calls) {
    t.review_trick = 0;
    ReviewPrevTrick();
    return;
  }
  if (trick >= t.review_last_trick) return;
  // An unfinished trick is completed first: step 1 of trick 4 stays on trick 4, while step 3 moves
  // on to trick 5.
  if (t.review_step >= 3) t.review_trick = trick + 1;
  // Steps 0 to 3 are the index of the last card shown; 4 means the whole trick, dealt with pauses
  // when animated.
  t.review_step = 4;
  ShowReviewPosition(true);
  RefreshReviewHands();
}

void TPlayWindow::ReviewPrevTrick() {
  TTable& t = *Table;
  t.review_fresh = 0;
  if (t.review_trick < 0) {
    // Already in the auction, so going back a trick means going to its first call.
    t.review_step = 1;
    ShowReviewPosition(false);
    return;
  }
  t.review_step = 4;
  if (--t.review_trick < 0) {
    t.review_step = call_count(*this);
    t.ClearTrickCards();
  }
  ShowReviewPosition(false);
  // Shows the hands as they stand after the trick on the table; for the auction this is row state
  // 0, before any card was played.
  redraw_all_rows(*this, t.review_trick + 1, true);
}

void TPlayWindow::ReviewNextCard() {
  TTable& t = *Table;
  t.review_fresh = 0;
  if (t.review_trick >= 0) {
    if (t.review_step < 3) {
      t.review_step++;
    } else {
      if (t.review_trick >= t.review_last_trick) return;
      t.review_trick++;
      t.review_step = 0;
    }
  } else if (t.review_step < call_count(*this)) {
    t.review_step++;
    ShowReviewPosition(false);
    return;
  } else {
    // After the last call the first card of trick 0 follows.
    t.review_trick = 0;
    t.review_step = 0;
  }
  ShowReviewPosition(true);
  RefreshReviewHands();
}

void TPlayWindow::ReviewPrevCard() {
  TTable& t = *Table;
  t.review_fresh = 0;
  if (t.review_trick >= 0) {
    // Before the first card of a trick comes the whole previous trick, or the end of the auction.
    if (t.review_step <= 0) {
      ReviewPrevTrick();
      return;
    }
    // Steps 3 and 4 both show four cards, so 4 is lowered first; otherwise one step back would
    // change nothing on the table.
    if (t.review_step == 4) t.review_step = 3;
    t.review_step--;
    ShowReviewPosition(true);
    RefreshReviewHands();
  } else if (t.review_step >= 2) {
    t.review_step--;
    ShowReviewPosition(false);
  }
}

void TPlayWindow::ReviewEnd() {
  TTable& t = *Table;
  t.review_active = 0;
  // Must test review_trick before the next line resets it to -1.
  if (t.review_trick < 0) t.Invalidate(true);
  t.review_trick = -1;
  redraw_all_rows(*this, 255, true);
  t.ClearTrickCards();
  t.EndDealRefresh();
  ResultBox->SetTricks(255);
  if (IsMain() && ControlLine) ControlLine->MakeControlLine(false, "RVE");
}

void TPlayWindow::ShowReviewPosition(bool animate) {
  TTable& t = *Table;
  const int n = t.review_trick;
  if (n < 0) {
    t.HideResultButton();
    ResultBox->SetTricks(0);
    const int calls = call_count(*this);
    const int dealer = ViewDeal ? ViewDeal->dealer : get_dealer();
    const int declarer = ViewDeal ? ViewDeal->declarer : get_declarer();
    int seat = 255;
    if (t.review_step < calls)
      seat = valid_seat(dealer) ? (dealer + t.review_step - 1 + 4) % 4 : 255;
    else if (valid_seat(declarer))
      seat = next_seat(declarer);
    t.ShowTurnMark(seat, false);
    return;
  }
  if (n > 12) return;
  if (n == 0) invalidate_table_window(&t);
  const TrickRecord r = trick_of(*this, n);
  t.ClearTrickCards();
  if (!valid_seat(r.leader)) {
    // A trick that was not begun becomes the limit for going forward, and the mark goes to the
    // winner of the trick before it.
    t.review_last_trick = n;
    if (n > 0) {
      const TrickRecord before = trick_of(*this, n - 1);
      t.ShowTurnMark(valid_seat(before.leader) && valid_seat(before.winner) ? before.winner : 255, false);
    }
    return;
  }
  t.ShowTurnMark(r.leader, false);
  int shown = 0;
  for (int i = 0; i <= t.review_step && i <= 3; i++) {
    if (t.review_step == 4 && animate) table_sleep(TRICK_PAUSE_MS);
    const int seat = (r.leader + i) % 4, card = r.card[seat];
    if (!is_card_code(card)) {
      // The play stopped within this trick, so the step is lowered towards the last card that
      // exists.
      if (t.review_step > 0) t.review_step--;
      break;
    }
    t.SetTrickCard(seat, card, seat == r.winner);
    // The state before trick n + 1 is the hand with this card gone.
    if (animate) redraw_row(*this, n + 1, seat, card_suit(card), false);
    shown++;
  }
  // An incomplete trick leaves the displayed count unchanged.
  if (shown == 4) ResultBox->SetTricks(n + 1);
}

// Redraws only the suits that a seat plays in this trick or the next, as other rows look the same
// and the marks concern these cards alone.
void TPlayWindow::RefreshReviewHands() {
  TTable& t = *Table;
  const int n = t.review_trick;
  const TrickRecord p = trick_of(*this, n), q = trick_of(*this, n + 1);
  const int first = valid_seat(p.leader) ? p.leader : 0;
  for (int k = 0; k < 4; k++) {
    const int seat = (first + k) % 4;
    bool suits[4] = {};
    for (const TrickRecord* r : {&p, &q})
      if (is_card_code(r->card[seat])) suits[card_suit(r->card[seat])] = true;
    // The k-th seat from the leader has not played while the step is below k. With leader 3 and
    // step 1, seats 3 and 0 are drawn after their card, seats 1 and 2 before it with the card
    // marked.
    const bool before = t.review_step < k;
    for (int suit = SPADES; suit >= CLUBS; suit--)
      if (suits[suit]) redraw_row(*this, before ? n : n + 1, seat, suit, before);
  }
}

// --- the review on the main play window --------------------------------------

namespace {
template <typename F>
void on_main(F f) {
  // Without an open main play window the command has no effect.
  if (TPlayWindow* w = get_main_play_window()) f(*w);
}
}  // namespace

void review_start() { on_main([](TPlayWindow& w) { w.ReviewStart(1); }); }
void review_next_trick() { on_main([](TPlayWindow& w) { w.ReviewNextTrick(); }); }
void review_prev_trick() { on_main([](TPlayWindow& w) { w.ReviewPrevTrick(); }); }
void review_next_card() { on_main([](TPlayWindow& w) { w.ReviewNextCard(); }); }
void review_prev_card() { on_main([](TPlayWindow& w) { w.ReviewPrevCard(); }); }
void review_restart() { on_main([](TPlayWindow& w) { w.ReviewRestart(); }); }
void review_end() { on_main([](TPlayWindow& w) { w.ReviewEnd(); }); }
bool is_review_active() {
  TTable* t = get_main_table();
  return t && t->review_active;
}
