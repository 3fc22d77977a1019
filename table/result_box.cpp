// The result box: tricks of both sides (replayed from a stored deal's cards
// in a deal view), over- or undertricks and the score.
#include "table/result_box.h"
#include <cstdio>
#include <cstring>
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/preferences.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/types.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

// Replays the stored cards trick by trick, since the leader of each trick is the winner of the one
// before. Both counts are set to 0 first and stay so for an invalid declarer.
void count_stored_tricks(const full_deal& deal, int n, int* declaring, int* defending) {
  *declaring = *defending = 0;
  if (!valid_seat(deal.declarer)) return;
  // The low four bits hold the trump suit and the bits above them the level. Contract 52 gives 52
  // & 15 = 4, which is no trump, at level 52 >> 4 = 3.
  int trump = deal.contract & 15;
  if (trump > 3) trump = 255;
  int leader = next_seat(deal.declarer), opening = leader;
  int limit = n == 255 ? 13 : n;
  // Counts complete tricks only: with 10 cards played, t = 0 and 1 pass and t = 2 would need 12.
  for (int t = 0; t < limit && (t + 1) * 4 <= deal.played_count; t++) {
    const int16_t* cards = deal.played + 4 * t;
    auto card_of = [&](int seat) {
      // With play_order set, a trick's cards start at its own leader, otherwise at the opening
      // leader throughout. For opening leader 1, trick leader 3 and seat 0, the index is 1 in the
      // first case and 3 in the second.
      int first = deal.play_order ? leader : opening;
      return (int)cards[(seat - first + 4) & 3];
    };
    int best = card_of(leader), winner = leader;
    if (!is_card_code(best)) return;
    bool missing = false;
    for (int k = 1; k < 4; k++) {
      int s = (leader + k) & 3, c = card_of(s);
      if (!is_card_code(c)) {
        missing = true;
        break;
      }
      // A card wins by a higher rank in the suit of the best card, or as a trump on another suit.
      // Once a trump is best, only a higher trump can beat it.
      bool same = card_suit(c) == card_suit(best);
      if ((same && card_rank(c) > card_rank(best)) ||
          (!same && trump != 255 && card_suit(c) == trump)) {
        best = c;
        winner = s;
      }
    }
    if (missing) return;
    if (side_of(winner) == side_of(deal.declarer))
      ++*declaring;
    else
      ++*defending;
    leader = winner;
  }
}

TResultBox::TResultBox(TPlayWindow* parent, full_deal* view) : TBox(parent, BOX_RESULT, view) {
  // The preferences are read at construction, not at each paint.
  show_team_tricks = is_pref_flag(1, PF2_SHOW_TEAM_TRICKS) ? 1 : 0;
  show_ns_score = is_pref_flag(1, PF2_SHOW_NS_SCORE) ? 1 : 0;
}

void TResultBox::SetTricks(int n) {
  int declarer;
  if (view) {
    declarer = view->declarer;
    count_stored_tricks(*view, n, &declaring_tricks, &defending_tricks);
  } else {
    declarer = get_declarer();
    // Without a declarer the earlier counts and text stay on display.
    if (!valid_seat(declarer)) return;
    declaring_tricks = count_declarer_tricks_in(n);
    defending_tricks = count_defender_tricks_in(n);
  }
  bool team = show_team_tricks && get_scoring_kind() != SCORING_RUBBER && valid_seat(declarer);
  int ns = declaring_tricks, ew = defending_tricks;
  // Side 1 declaring with 9 tricks against 4 gives ns = 4 and ew = 9.
  if (valid_seat(declarer) && side_of(declarer) == 1) std::swap(ns, ew);
  result_tricks_text(tricks_text, sizeof tricks_text, team, ns, ew, declaring_tricks, defending_tricks);
  Invalidate(true);
}

// In the running game this works from declaring_tricks, so SetTricks must have run before it.
void TResultBox::SetScore() {
  int kind = get_scoring_kind();
  int state = get_gstat();
  label2[0] = value2[0] = label3[0] = value3[0] = 0;
  if (kind == SCORING_RUBBER) {
    snprintf(label2, sizeof label2, "%s:", get_side_name(0));
    snprintf(label3, sizeof label3, "%s:", get_side_name(1));
    if (!view && (state == 7 || state == 8)) {
      enter_to_match_table(0, declaring_tricks, false);
      snprintf(value2, sizeof value2, "%d", get_rubber_points(0));
      snprintf(value3, sizeof value3, "%d", get_rubber_points(1));
    } else {
      snprintf(value2, sizeof value2, "%d", get_partscore(0));
      snprintf(value3, sizeof value3, "%d", get_partscore(1));
    }
  } else if (!view) {
    int declarer = get_declarer();
    if ((state == 7 || state == 8) && get_trick_number() != -1 && valid_seat(declarer)) {
      // At level 4 the target is 10 tricks, so 11 taken give +1 and 8 give -2; exactly 10 shows "
      // =".
      int over = declaring_tricks - (get_contract_level() + 6);
      box_label(label2, sizeof label2, 11);
      if (over)
        snprintf(value2, sizeof value2, "%+d", over);
      else
        snprintf(value2, sizeof value2, " =");
      int score = enter_to_match_table(is_seat_vulnerable(declarer) ? 1 : 0, declaring_tricks, true);
      if (show_ns_score && side_of(declarer) == 1) score = -score;
      if (score != 99) {
        box_label(label3, sizeof label3, 12);
        snprintf(value3, sizeof value3, "%+d", score);
      }
    }
  } else {
    if (view->result_given) {
      int over = view->tricks - 6 - (view->contract >> 4);
      box_label(label2, sizeof label2, 11);
      if (over)
        snprintf(value2, sizeof value2, "%+d", over);
      else
        snprintf(value2, sizeof value2, " =");
    }
    // A stored score of 99 is treated as no score and leaves the line empty.
    if (view->score_given && view->score != 99) {
      box_label(label3, sizeof label3, 12);
      snprintf(value3, sizeof value3, "%+d", view->score);
    }
  }
  Invalidate(true);
}

void TResultBox::ClearResult() {
  // An empty tricks text counts as already cleared, which saves a repaint.
  if (!tricks_text[0]) return;
  tricks_text[0] = label2[0] = value2[0] = label3[0] = value3[0] = 0;
  Invalidate(true);
}

void TResultBox::DrawBox(owl::TDC& dc) {
  select_text_font(dc, 0, KIND_UNKNOWN);
  int F = char_width(), R = (60 * F + 5) / 10;
  char label[32];
  box_label(label, sizeof label, 10);
  dc.TextOut(anchor[0].x, anchor[0].y, label);
  // The team form gives the tricks a row of their own, so the over- or undertricks in label2 and
  // value2 are not drawn.
  if (show_team_tricks && get_scoring_kind() != SCORING_RUBBER) {
    dc.TextOut(anchor[1].x, anchor[1].y, tricks_text);
    dc.TextOut(anchor[2].x, anchor[2].y, label3);
    dc.TextOut(anchor[2].x + R, anchor[2].y, value3);
    return;
  }
  int len = (int)strlen(label);
  dc.TextOut(anchor[0].x + R + (len > 7 ? F : 0), anchor[0].y, tricks_text);
  int l2 = (int)strlen(label2);
  dc.TextOut(anchor[1].x, anchor[1].y, label2);
  // A label longer than 7 characters pushes its value to the right: with F = 8, 9 characters give
  // 48 + 16 = 64.
  dc.TextOut(anchor[1].x + R + (l2 >= 7 ? (l2 - 7) * F : 0), anchor[1].y, value2);
  dc.TextOut(anchor[2].x, anchor[2].y, label3);
  dc.TextOut(anchor[2].x + R, anchor[2].y, value3);
}
