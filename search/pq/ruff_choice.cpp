// Whether a player void in the led suit ruffs, and with which trump.
#include <cstring>
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/search_inputs.h"

int find_ruff_choice(int seat, int no_other, int flag, byte* out_card, byte* out_tag, int* out_value) {
  int trump = scen_state().trump;
  const char* why = "none";
  char mark = ' ';
  int result = 0;
  *out_value = 0;
  *out_tag = 0;
  *out_card = 255;
  if (trump > 3 || scen_state().suit == trump) return 0;
  uint16_t ti = peek_psuit(trump);
  const suit_state* T = get_psuit_suit_state(ti);
  const suit_state* S = get_psuit_suit_state(peek_psuit(scen_state().suit));
  const simtr* t = S->trick;
  if (!t || T->hold[seat].count == 0) return 0;
  int pos = (seat - t->leader) & 3;   // place of the player in the trick
  int pa = partner_of(seat), next = next_seat(seat);
  if (t->played == 4) {
    // The trick is complete: its card stands when nothing could change it.
    int wc = t->card[t->winner];
    if (pos == 1 || card_suit(wc) == scen_state().suit || t->winner == pa || (pos == 2 && t->winner == next)) {
      int c = t->card[seat];
      result = c != 255 && card_suit(c) == trump;
      if (result) *out_card = (byte)c;
      if (get_log_amount(LOG_PLAY_IDEA) >= 3)
        log_message(LOG_PLAY_IDEA, "%s ruff %c %d: %d (%s %c) \n", get_trace_indent(), seat_letter(seat), flag,
                    result, "already done", mark);
      return result;
    }
  }
  int lowest[4], role[4];
  bool ruffmark[4];
  for (int s = 0; s < 4; s++) {
    lowest[s] = 15;
    role[s] = 0;
    ruffmark[s] = false;
    const seat_holding& h = T->hold[s];
    if (h.count == 0) continue;
    lowest[s] = h.bottom;
    const trump_side* v = get_psuit_trump_roles(ti, trump_view_side(T, side_of(s)));
    role[s] = v->roles[lowest[s]];
    ruffmark[s] = v->ruffs[s] > 0;
  }
  int chosen = lowest[seat], chosen_role = role[seat];
  bool good = ruffmark[seat];
  int wc = t->card[t->winner];
  bool ruffed = card_suit(wc) != scen_state().suit;
  bool overruff = false;
  bool partner_wins = false;
  const seat_holding& paled = S->hold[pa];
  if (pos == 1) {
    if (paled.count > 0)
      partner_wins = S->holder_at[0] == pa && (S->hold[next].count > 0 || T->hold[next].count == 0 || !ruffmark[next]);
    else if (T->hold[pa].count > 0 && ruffmark[pa])
      partner_wins = true;
    else if (!ruffmark[pa] && !good && T->hold[pa].count > 0)
      partner_wins = role[pa] <= role[seat];
  } else if (pos == 2) {
    if (t->winner == pa && !ruffed) {
      const seat_holding& nh = S->hold[next];
      if (nh.count > 0) partner_wins = S->pos_of_rank[card_rank(wc)] < nh.top;
      else partner_wins = T->hold[next].count == 0 || !ruffmark[next];
      // Declarer's side, everybody following so far: the partner's card at the
      // second or third position tells whether he can be trusted to win.
      int prev_card = t->card[previous_seat(seat)];
      int wpos = S->pos_of_rank[card_rank(wc)];
      if (side_of(get_trick_view()->declarer) == side_of(seat) && !S->shown_out && prev_card != 255 &&
          card_suit(prev_card) == scen_state().suit) {
        if (wpos == 2 && S->holder_at[1] == pa) partner_wins = false;
        else if (wpos == 1 && S->holder_at[2] == pa) partner_wins = true;
      }
    } else {
      partner_wins = t->winner == pa;
    }
  } else {
    partner_wins = t->winner == pa;
  }
  if (partner_wins && !no_other && !flag) {
    why = "partner wins";
  } else if (!ruffed) {
    result = 1;
  } else if (partner_wins) {
    result = 1;
  } else {
    int wpos = T->pos_of_rank[card_rank(wc)];
    // Trumps in play are numbered from the top; the winning trump is gone from T.
    int above = 15;
    const seat_holding& h = T->hold[seat];
    for (int k = h.count - 1; k >= 0; k--) {
      int p = T->lists[h.first + k];
      if (T->rank_at[p] > card_rank(wc)) { above = p; break; }
    }
    (void)wpos;
    if (above == 15) {
      if (no_other) result = 1;
      else why = "cannot overruff";
    } else {
      chosen = above;
      const trump_side* v = get_psuit_trump_roles(ti, trump_view_side(T, side_of(seat)));
      chosen_role = v->roles[chosen];
      good = chosen_role == TR_RUFF;
      overruff = true;
      result = 1;
      if (chosen_role == TR_DRAW && !no_other) {
        int mine = T->hold[seat].count > T->hold[pa].count ? T->hold[seat].count : T->hold[pa].count;
        if (!(mine > T->hold[next].count && mine > T->hold[previous_seat(seat)].count)) {
          result = 0;
          why = "would lose draw";
        }
      }
    }
  }
  if (result && pos <= 2 && S->hold[next].count == 0 && T->hold[next].count > 0) {
    const trump_side* nv = get_psuit_trump_roles(ti, trump_view_side(T, side_of(next)));
    const seat_holding& nh = T->hold[next];
    int danger = 15;
    for (int k = 0; k < nh.count; k++) {
      int p = T->lists[nh.first + k];
      if (nv->roles[p] != TR_DRAW) { danger = p; break; }
    }
    if (danger != 15 && danger < chosen) {
      int better = 15;
      const seat_holding& h = T->hold[seat];
      for (int k = h.count - 1; k >= 0; k--) {
        int p = T->lists[h.first + k];
        if (p < danger) { better = p; break; }
      }
      const trump_side* v = get_psuit_trump_roles(ti, trump_view_side(T, side_of(seat)));
      if (better != 15 && v->roles[better] != TR_DRAW) {
        chosen = better;
        chosen_role = v->roles[better];
        good = chosen_role == TR_RUFF;
      } else if (!no_other && ((pos == 1 && S->holder_at[0] == pa) || (pos == 2 && t->winner == pa))) {
        result = 0;
        why = "would be overruffed";
      }
    }
  }
  if (result && !no_other && S->hold[next].count > 0 && S->hold[previous_seat(seat)].count > 0 &&
      (chosen_role == TR_DRAW || chosen_role == TR_DRST) &&
      (T->hold[seat].count < T->hold[next].count || T->hold[seat].count < T->hold[previous_seat(seat)].count)) {
    result = 0;
    why = "not use draw now";
  }
  if (result) {
    if (T->hold[seat].count < T->hold[pa].count && chosen != 0) {
      bool seen_partner = false;
      for (int p = chosen - 1; p >= 0; p--) {
        int hh = T->holder_at[p];
        if (side_of(hh) != side_of(seat)) break;
        if (hh == pa) seen_partner = true;
        else if (seen_partner) { chosen = p; mark = 'H'; seen_partner = false; }
      }
    }
    *out_card = (byte)card_code(T->rank_at[chosen], trump);
    if (good) {
      why = "good ruff";
      *out_value = 0;
      *out_tag = 0;
    } else {
      static const int values[] = {0, 1000, 600, 200, 200, 100, 10};
      static const char* names[] = {"", "draw trump", "draw-stop trump", "stop trump",
                                    "draw-ruff trump", "stop-ruff trump", "ruff trump"};
      if (chosen_role < 1 || chosen_role > 6) {
        search_fault("inv trump role %d, fatal", chosen_role);
        return 0;
      }
      *out_tag = 7;
      *out_value = values[chosen_role];
      why = names[chosen_role];
      if (overruff && *out_value > 100) *out_value = 100;
    }
  }
  if (get_log_amount(LOG_PLAY_IDEA) >= 3) {
    if (result)
      log_message(LOG_PLAY_IDEA, "%s ruff %c %d: %d (%s %c)  %s %d\n", get_trace_indent(), seat_letter(seat),
                  flag, result, why, mark, card_text(*out_card), *out_value);
    else
      log_message(LOG_PLAY_IDEA, "%s ruff %c %d: %d (%s %c) \n", get_trace_indent(), seat_letter(seat), flag,
                  result, why, mark);
  }
  return result;
}

int get_ruff_as_trump(int seat, int suit, int ruffs, int limit, int trace) {
  int trump = get_search_trump();
  if (trump > 3 || suit == trump || ruffs <= 0) return 0;
  const suit_state* T = get_psuit_suit_state(peek_psuit(trump));
  int mine = T->hold[seat].count, theirs = T->hold[partner_of(seat)].count;
  // Ruffs in the longer trump hand only spend trumps that take their tricks anyway.
  int r = mine == 0 || mine > theirs ? 0 : ruffs;
  if (r > limit) r = limit;
  if (r > mine) r = mine;
  if (r < 0) r = 0;
  if (trace && r > 0)
    log_message(LOG_PLAY_IDEA, "%sget_ruff_as_trump %c %s: %d\n", get_trace_indent(), seat_letter(seat),
                get_strain_text(suit), r);
  return r;
}
