// Lead choices of algorithm r: per suit a few leads for a stated reason,
// then every other distinct card of the suit; spades first.
#include <cstring>
#include <initializer_list>
#include "core/letters.h"
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_choice_ctx.h"
#include "search/r/decision_store.h"

namespace {

// The state of one suit while its leads are chosen. suit_lead_choices fills it, the rule methods
// add choices in order of preference and leave reason and completion_hint behind, and those two
// are read once lead_rules returns.
struct lead_ctx : r_suit_ctx {
  const lohi_block* lohi;
  // Hint for the suit's cards that no rule named. It is read just when lead_rules returns true, so
  // a rule that changes it must run on a path that gets the list completed.
  int completion_hint;
  int trace;
};

void add_lowest_lead_r(lead_ctx& c) {
  int seat = c.seat, pa = c.pa;
  // With two cards facing a longer partner both cards are named, the top first, so that the short
  // hand does not block the long one. If an opponent's card lies between and the touching cards do
  // not cover both opponents' lengths, the lead falls through to a low card.
  if (c.cnt(seat) == 2 && c.cnt(pa) > 2) {
    int touch = partner_touch(c);
    if (!opp_card_between(c) || (touch >= c.cnt(c.nx) && touch >= c.cnt(c.pv))) {
      add_r_choice(c, c.top(seat), 0, 0, true);
      add_r_choice(c, c.bottom(seat), 1, 0, true);
      return;
    }
  }
  add_low_card_r(c, c.lohi->lowest_high, 0, nullptr);
}

// Positions count down from the suit's highest card at 0, so the smaller number is the better
// card. With tops at 2 and 5 the answer is 2.
int opp_top(const lead_ctx& c) { return c.top(c.nx) < c.top(c.pv) ? c.top(c.nx) : c.top(c.pv); }

int cash_state(const lead_ctx& c) { return c.rec[RS_CASH_NS + side_of(c.seat)]; }

// The side's top tricks less the opponents' in the view of side v.
int net_tricks(const lead_ctx& c, int v) {
  // The sign belongs to the seat's side whichever v is given. Two calls with different v can
  // therefore be compared directly, as own_high_rules and partner_high_rules do.
  const lohi_side& V = c.lohi->side[v];
  return V.tricks[c.seat] + V.tricks[c.pa] - V.tricks[c.nx] - V.tricks[c.pv];
}


// An opponent holding the suit whose lowest card is above the seat's top.
bool opp_must_high(const lead_ctx& c) {
  // An opponent at 3 with nothing lower beats a seat whose top is 5, as 3 < 5. The count is tested
  // first so that a void hand's bottom is not used.
  int top = c.top(c.seat);
  return (c.cnt(c.nx) > 0 && c.bottom(c.nx) < top) || (c.cnt(c.pv) > 0 && c.bottom(c.pv) < top);
}

void two_leads(lead_ctx& c, int a, int hint_a, int b, int hint_b) {
  add_r_choice(c, a, hint_a, 0, true);
  add_r_choice(c, b, hint_b, 0, true);
}

// Card at position 2 as a second try for a ruff by the partner.
void try_ruff_also(lead_ctx& c) {
  c.reason = "try ruff also";
  // Callers must have checked that the seat holds position 2. The new choice is the last in the
  // list, hence count - 1, and it may be touched only when add_r_choice reports that it was added.
  if (add_r_choice(c, 2, 1, 0, false)) algo_r().choice[c.count - 1].low_card = (byte)(c.s->total < 6);
}

void partner_void_rules(lead_ctx& c) {
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  int top = c.top(seat), bot = c.bottom(seat);
  const suit_state* s = c.s;
  bool pa_trumps = c.trump && c.trump->hold[pa].count > 0;
  if (opp_must_high(c)) {
    c.reason = "one opp must high";
    add_r_choice(c, bot, 0, 0, true);
  } else if (top == 0) {
    const lohi_side& V = c.lohi->side[side_of(seat)];
    // Both outcomes lead the highest card; the test changes the reason text and not the choice.
    c.reason = V.tricks[nx] == 0 && V.tricks[pv] == 0 ? "opp no high" : "default high";
    add_r_choice(c, 0, 0, 0, true);
    bool opp_trumps = c.trump && (c.trump->hold[nx].count > 0 || c.trump->hold[pv].count > 0);
    if (pa_trumps && opp_trumps) {
      if (c.rec[RS_SEAT + seat]) {
        c.reason = "default high";
      } else {
        // Looks for a holding where giving the partner a ruff makes the seat's later cards good.
        // It is tried for each opponent in turn, and one hit is enough.
        bool establish = false;
        for (int o : {nx, pv}) {
          int other = partner_of(o);
          // Example for the first test: the seat holds 0, 2 and a lower card, o holds 1 and one
          // other. A low lead takes one card from o, the 0 then drops the other, and 2 is high.
          if (c.cnt(seat) > 2 && ((c.holder(1) == o && c.cnt(o) == 2 && c.holder(2) == seat) ||
                                  (c.holder(3) == seat && (c.holder(2) == o || c.cnt(other) < 3))))
            establish = true;
          // The same idea one card longer: o has three cards, the ruffed lead takes one, and the
          // seat's 0 and 1 draw the other two.
          if (c.cnt(seat) > 3 && c.holder(1) == seat && c.cnt(o) == 3 &&
              (c.holder(3) == seat || (c.holder(4) == seat && (c.holder(3) == o || c.cnt(other) < 4))))
            establish = true;
        }
        if (establish) {
          c.reason = "may establish by ruff";
          add_r_choice(c, bot, 1, 0, true);
        }
      }
    }
  } else {
    int short_opp = c.cnt(nx) <= c.cnt(pv) ? nx : pv;
    // 15 stands for no singleton. It also stays 15 when the shorter opponent is void, which turns
    // off the three fishing rules below.
    int single = c.cnt(short_opp) == 1 ? c.top(short_opp) : 15;
    int second = c.nth(seat, 1);
    // Holding 1 and 3 against a lone 2, the seat leads 1 and the 2 falls under it. The limit on
    // second keeps the top from being spent when nothing close stands behind it.
    if (single != 15 && single > top && single <= top + 2 && second <= top + 3) {
      c.reason = "fish high";
      // completion_hint stays at the 4 set in lead_rules; the weaker cases further down lower it
      // to 3.
      add_r_choice(c, top, 0, 0, true);
    } else if (single != 15 && second != 15 && single == second + 1) {
      // Here the second card lies just above the singleton: with 1 and 5 against a lone 6, the 5
      // is enough and the top is kept.
      c.reason = "fish middle";
      add_r_choice(c, second, 0, 0, true);
    } else {
      int seq = -1;
      // Finds the highest pair of neighbouring cards in the seat's hand. The limit of 12 keeps p +
      // 1 within the thirteen positions, and 255 marks the end of the suit.
      for (int p = top; p < 12 && c.holder(p) != 255; p++)
        if (c.holder(p) == seat && c.holder(p + 1) == seat) { seq = p; break; }
      if (seq >= 0) {
        c.reason = "seq";
        add_r_choice(c, seq, 0, 0, true);
        c.completion_hint = seq == top ? 4 : 3;
      } else if (single != 15 && single > 0 && c.holder(single - 1) == seat) {
        c.reason = "fish low";
        add_r_choice(c, single - 1, 0, 0, true);
        c.completion_hint = 3;
      } else {
        c.reason = "no good";
        add_r_choice(c, bot, 0, 0, true);
        c.completion_hint = 3;
      }
    }
    if (c.trump && !s->shown_out && pa_trumps) {
      int longer_opp = c.cnt(nx) > c.cnt(pv) ? c.cnt(nx) : c.cnt(pv);
      // The low card is added as a ruff for the partner when the seat is longer than both
      // opponents, so that it still has cards of the suit when theirs are gone.
      if (!c.marks[bot] && longer_opp < c.cnt(seat)) add_r_choice(c, bot, 1, 0, true);
      else if (top == 1 && c.marks[1] && c.holder(2) == seat) try_ruff_also(c);
    }
  }
}

void play_tops(lead_ctx& c) {
  int seat = c.seat, pa = c.pa;
  int flags = c.rec[RS_FLAGS_NS + side_of(seat)];
  // The longer hand leads low first and the shorter hand leads high first, so that the short
  // hand's tops do not block the suit. At equal length the flags decide; with neither of the bits
  // in 6 set, the seat counts as the longer hand.
  if (c.cnt(seat) > c.cnt(pa) || (c.cnt(seat) == c.cnt(pa) && ((flags & 6) == 0 || (flags & prefer_win_bit(seat))))) {
    c.reason = "play tops - longer (or prefer me)";
    two_leads(c, c.bottom(seat), 0, c.top(seat), 0);
  } else {
    c.reason = "play tops - shorter (or prefer pa)";
    two_leads(c, c.top(seat), 0, c.bottom(seat), 0);
  }
}

// The side holds the top cards in both hands.
void both_high_rules(lead_ctx& c) {
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  int top = c.top(seat), bot = c.bottom(seat);
  auto is = [&](int p, int x) { return c.holder(p) == x; };
  auto sp = [&](int p) { return is(p, seat) || is(p, pa); };
  if (c.cnt(pa) < c.cnt(seat) && c.cnt(pa) == 2) {
    // The seat leads 3 with 4 behind it. If nx puts the 2 on it, the partner's high card takes
    // that and 4 becomes high; if not, 3 can hold the trick.
    if (c.cnt(nx) > 2 && is(2, nx) && is(3, seat) && is(4, seat) && !is(5, pa)) {
      c.reason = "start revers finess";
      two_leads(c, 3, 0, bot, 0);
    } else {
      c.reason = "to high shorter pa";
      add_r_choice(c, bot, 0, 0, true);
    }
    return;
  }
  if (c.cnt(pa) < c.cnt(seat) && c.cnt(pa) == 1) {
    // R counts the seat's cards in the unbroken run of the side's tops, passing over the partner's
    // single card. With 0 and 2 here and 1 with the partner R is 2, enough to draw opponents of at
    // most two cards each.
    int R = 0;
    for (int p = 0; p < 13 && c.ours(p); p++)
      if (is(p, seat)) R++;
    int opp_long = c.cnt(nx) > c.cnt(pv) ? c.cnt(nx) : c.cnt(pv);
    if (R >= opp_long) {
      c.reason = "can cash";
      two_leads(c, top, 0, bot, 1);
      return;
    }
    if (R >= 2 && c.rec[RS_SEAT + seat] && c.suit != c.trump_suit) {
      c.reason = "high singleton with pa";
      two_leads(c, bot, 0, top, 1);
      return;
    }
  }
  if (c.cnt(seat) == 2 && c.cnt(pa) > 2) {
    if (c.cnt(pv) >= 3 && c.top(pv) == 2 && (is(3, seat) || (is(3, pa) && sp(4)))) {
      c.reason = "short give up finess";
      add_r_choice(c, top, 5, 0, true);
      c.completion_hint = 7;
    } else {
      c.reason = "short top";
      add_r_choice(c, top, 0, 0, true);
    }
    return;
  }
  // Both hands have a card above the opponents' best, so that best is at 2 or lower. Past this
  // test it is exactly 2, and positions 0 and 1 are split one to each hand; the finesse rules
  // below rely on this.
  if (opp_top(c) != 2) {
    play_tops(c);
    return;
  }
  auto to_pa_for_finess = [&]() {
    c.reason = "to pa for finess";
    add_r_choice(c, bot, 0, 0, true);
    c.completion_hint = 7;
  };
  bool nx_single3 = c.cnt(nx) == 1 && c.top(nx) == 3;
  // The card to catch is pv's 2, and the side needs 3 to do it, or 3 and 4 when the partner has
  // the 3. The last case lets 4 take the part of 3, because nx's lone 3 falls on the first round.
  if (c.cnt(seat) >= 3 && c.cnt(pv) >= 3 && c.top(pv) == 2 &&
      (is(3, seat) || (is(3, pa) && (sp(4) || (c.cnt(nx) == 1 && is(4, nx) && is(5, seat)))) ||
       (nx_single3 && (is(4, seat) || (is(4, pa) && sp(5)))))) {
    to_pa_for_finess();
    return;
  }
  // nx's lone 2 falls under the first high card, which leaves pv's 3 as the card to catch. So 4
  // and 5 are asked for where the rule above asked for 3 and 4.
  if (c.cnt(seat) >= 3 && c.cnt(pv) >= 3 && c.top(pv) == 3 && c.cnt(nx) == 1 && c.top(nx) == 2) {
    if (is(4, seat) || (is(4, pa) && sp(5))) to_pa_for_finess();
    else play_tops(c);
    return;
  }
  int tpv = c.top(pv), tnx = c.top(nx);
  // tnx == 5 - tpv says that the opponents hold 2 and 3 one each: if pv's single is 2, nx must
  // have 3, and the other way round. The top drops the single first.
  if (c.cnt(pa) > 2 && c.cnt(pv) == 1 && (tpv == 2 || tpv == 3) && c.cnt(nx) > 2 && tnx == 5 - tpv &&
      (is(4, pa) || (is(4, seat) && sp(5)))) {
    c.reason = "drop rho single";
    add_r_choice(c, top, 0, 0, true);
    return;
  }
  bool pa_longer = c.cnt(pa) > c.cnt(seat);
  if (c.cnt(pa) > 2 && c.cnt(nx) > 2 && tnx == 2 &&
      ((is(3, seat) && (is(4, seat) || (is(4, pa) && pa_longer))) || (is(4, seat) && is(3, pa) && pa_longer))) {
    c.reason = "finess lho 2";
    // When 3 is not the seat's, the condition above has already placed 4 in the seat's hand, so
    // both positions named here can be led.
    two_leads(c, top, 0, is(3, seat) ? 3 : 4, 1);
    return;
  }
  if (c.cnt(pa) > 2 && c.cnt(nx) > 3 && tnx == 3 && !is(2, pv) && is(4, seat) && is(5, seat)) {
    c.reason = "finess lho 3";
    two_leads(c, top, 0, 4, 1);
    return;
  }
  play_tops(c);
}

// Only the seat's top is above the opponents' cards.
void own_high_rules(lead_ctx& c) {
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  int top = c.top(seat), bot = c.bottom(seat), ptop = c.top(pa);
  auto is = [&](int p, int x) { return c.holder(p) == x; };
  auto sp = [&](int p) { return is(p, seat) || is(p, pa); };
  int R = 0;
  // R is at least 1, because the seat's top is above every other hand's. The partner's best lies
  // below the opponents', so the card at R, if there is one, belongs to an opponent.
  for (int p = 0; p < 13 && is(p, seat); p++) R++;
  if (R >= 4) {
    c.reason = "cash long tops";
    add_r_choice(c, top, 0, 0, true);
    return;
  }
  int cash = cash_state(c);
  if (R >= 2) {
    int h = c.holder(R);
    // The opponent's best card falls when its holder has no more cards than the seat has tops.
    // With R = 2, a holder of position 2 and one small card must play the 2 by the second round.
    if ((h == nx || h == pv) && c.cnt(h) <= (R == 2 ? 2 : 3)) {
      c.reason = "drop opp honor";
      add_r_choice(c, top, 0, 0, true);
    } else if (c.cnt(pa) == 1) {
      c.reason = "from top (pa 1)";
      bool finesse = c.top(pv) == R && (is(R + 1, seat) || (is(R + 1, pa) && is(R + 2, seat)));
      add_r_choice(c, top, finesse ? 5 : 0, 0, true);
    } else if (c.top(pv) == R && (is(R + 1, seat) || (is(R + 1, pa) && sp(R + 2)))) {
      c.reason = "from top (pa l)";
      add_r_choice(c, top, 5, 0, true);
    } else if (c.top(nx) == R && ptop == R + 1 && c.cnt(seat) >= R + 2 && cash == 1 && !is(R + 2, seat)) {
      c.reason = "have expass";
      two_leads(c, bot, 0, top, 1);
    } else {
      c.reason = "cash tops";
      add_r_choice(c, top, 0, 0, true);
    }
    return;
  }
  // R = 1: the seat's top card stands alone.
  bool pos2_ours = is(2, seat) || (c.cnt(pa) >= 2 && is(2, pa));
  for (int o : {nx, pv}) {
    if (is(1, o) && c.cnt(o) == 1) {
      // Leaving the loop here loses nothing: position 1 has one holder, so the other opponent
      // could not match.
      if (c.cnt(partner_of(o)) > 2 && !pos2_ours) break;   // on to "have expass"
      c.reason = "drop opp h2";
      add_r_choice(c, top, 0, 0, true);
      return;
    }
  }
  bool single_h2 = (is(1, nx) && c.cnt(nx) == 1) || (is(1, pv) && c.cnt(pv) == 1);
  if (!single_h2 && is(1, pv) && c.cnt(pv) > 1 && (is(2, seat) || (is(2, pa) && sp(3)))) {
    c.reason = "have impass";
    add_r_choice(c, top, 5, 0, true);
    return;
  }
  if (ptop == 2 && c.cnt(seat) >= 3 && c.cnt(pa) >= 2 && is(1, nx) && !is(3, seat) && cash == 1) {
    c.reason = "have expass";
    // If the partner has just two cards, cashing the top first leaves its 2 alone, and the top
    // gets hint 7 instead of 1.
    two_leads(c, bot, 0, top, c.cnt(pa) < 3 ? 7 : 1);
    return;
  }
  bool pos3_long = (is(3, seat) && c.cnt(seat) >= 3) || (is(3, pa) && c.cnt(pa) >= 3);
  // Both calls measure the seat's side, once in each side's view, so the test asks that the suit
  // be worth no less in the own view. It also asks that neither 2 nor a guarded 3 stands behind
  // the top.
  if (net_tricks(c, side_of(seat)) >= net_tricks(c, 1 - side_of(seat)) && !pos2_ours &&
      (!c.theirs(2) || !pos3_long)) {
    c.reason = "nothing but highest";
    add_r_choice(c, top, 0, 0, true);
    if (cash == 1) add_r_choice(c, bot, 1, 0, true);
    return;
  }
  c.reason = "no touch suit";
  add_r_choice(c, top, 6, 0, true);
}

// Neither the seat's top nor the partner's is above the opponents' best card.
void none_high_rules(lead_ctx& c) {
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  int top = c.top(seat), bot = c.bottom(seat), ptop = c.top(pa);
  if (opp_must_high(c)) {
    c.reason = "one opp must high";
    add_lowest_lead_r(c);
    return;
  }
  int a = 0, b = 0;
  // Counts the unbroken run that starts at the side's best card: a in the seat's hand, b in the
  // partner's. With 1 here, 2 with the partner and 3 with an opponent, both are 1.
  for (int p = top < ptop ? top : ptop; p < 13 && c.ours(p); p++) (c.holder(p) == seat ? a : b)++;
  if (a + b == 1 && ptop < top) {
    // With 1 at the partner, 2 at nx and 3 and 4 here, the seat leads 3. Should 2, 1 and 0 all go
    // on it, 4 is the highest card left.
    if (c.cnt(nx) >= 2 && c.holder(ptop + 1) == nx && c.holder(ptop + 2) == seat && c.holder(ptop + 3) == seat) {
      c.reason = "start finess";
      two_leads(c, ptop + 2, 0, bot, 1);
    } else {
      c.reason = "to higher pa";
      add_lowest_lead_r(c);
    }
    return;
  }
  if (a + b == 1) {
    // The opponent's only card lies directly below the top, so leading the top makes it fall.
    if ((c.cnt(nx) == 1 && c.top(nx) == top + 1) || (c.cnt(pv) == 1 && c.top(pv) == top + 1)) {
      c.reason = "fish single";
      add_r_choice(c, top, 0, 0, true);
      return;
    }
    int hint = 6;
    c.reason = "bad suit";
    if (top == 1 && c.holder(0) == pv) {
      c.reason = "partner should";
      hint = 7;
    }
    // Runs of the side's cards below the top, split by the opponents' cards.
    int run_hi = 15, run_own = 0, run_pa = 0, run_len = 0;
    // Stops at the first run of two or more of the side's cards; a shorter run is forgotten at the
    // next opponent's card. With top 2, an opponent's 3, 4 and 5 here and an opponent's 6, run_hi
    // is 4 and run_own is 2, so 4 is led. A run shared with the partner gives the lowest card
    // instead.
    for (int p = top + 1; p < 13 && c.holder(p) != 255; p++) {
      if (c.ours(p)) {
        if (run_len == 0) run_hi = p;
        run_len++;
        (c.holder(p) == seat ? run_own : run_pa)++;
      } else if (run_len >= 2) {
        break;
      } else {
        run_len = run_own = run_pa = 0;
        run_hi = 15;
      }
    }
    add_r_choice(c, run_own >= 2 && run_pa == 0 ? run_hi : bot, hint, 0, true);
    return;
  }
  if (b == 0) {
    c.reason = "my sequence - pa low";
    add_r_choice(c, top, 0, 0, true);
  } else if (c.cnt(pa) == 1) {
    // The partner's single card is part of the run and would fall on the seat's own high lead. The
    // seat leads low to it unless its own a cards match the length of both opponents.
    if (a < c.cnt(nx) || a < c.cnt(pv)) {
      c.reason = "to high pa single";
      add_r_choice(c, bot, 0, 0, true);
    } else {
      c.reason = "my long sequence";
      two_leads(c, top, 0, bot, 1);
    }
  } else {
    c.reason = "seq - to pa";
    add_lowest_lead_r(c);
  }
}

// Only the partner's top is above the opponents' best card.
void partner_high_rules(lead_ctx& c) {
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  int top = c.top(seat), bot = c.bottom(seat);
  auto is = [&](int p, int x) { return c.holder(p) == x; };
  int P = 0;
  // The seat's top is below the opponents' best, so this run is all the partner's, and P is also
  // the position of the best opposing card.
  for (int p = 0; p < 13 && c.ours(p); p++)
    if (is(p, pa)) P++;
  // A seat shorter than the partner gives its highest card below lowest_high, and otherwise its
  // lowest. With lowest_high 4 and cards 3, 6 and 9 facing four cards, B is 6.
  int B = bot;
  if (c.cnt(seat) < c.cnt(pa))
    for (int k = 0; k < c.cnt(seat); k++)
      if (c.nth(seat, k) > c.lohi->lowest_high) { B = c.nth(seat, k); break; }
  if (P >= c.cnt(nx) && P >= c.cnt(pv)) {
    if (c.cnt(seat) < c.cnt(pa)) {
      c.reason = "longer pa can cash";
      add_r_choice(c, top, 0, 0, true);
    } else {
      c.reason = "pa can cash";
      add_r_choice(c, bot, 0, 0, true);
    }
    return;
  }
  // nx has more cards than the partner has tops, so its card at P need not fall and is worth a
  // finesse. With P = 1 and 2 and 3 here, the 2 is led; if the 1 covers, the partner's 0 takes it
  // and 3 is high.
  if (c.top(nx) == P && c.cnt(nx) > P) {
    if (is(P + 1, seat) && is(P + 2, seat)) {
      c.reason = "start high finess 1";
      add_r_choice(c, top, 0, 0, true);
      return;
    }
    if ((is(P + 1, seat) && is(P + 2, pa)) || (is(P + 1, pa) && is(P + 2, seat)) ||
        (is(P + 1, pa) && is(P + 2, pa) && is(P + 3, seat))) {
      c.reason = "start high finess 2";
      two_leads(c, top, 0, bot, 1);
      return;
    }
  }
  if (P >= 2) {
    c.reason = "pa should win";
    add_r_choice(c, B, 0, 0, true);
    return;
  }
  auto opp_with = [&](int p, int more) { return c.theirs(p) && c.cnt(c.holder(p)) > more; };
  // P is 1 from here on, so position 1 is an opponent's. Opening the suit counts as losing when
  // the own view is the worse one, or when the next honours are split so that a card such as the
  // seat's 2 faces an opponent's guarded 3.
  bool touch_lose = net_tricks(c, side_of(seat)) < net_tricks(c, 1 - side_of(seat)) ||
                    (is(2, seat) && opp_with(3, 1)) || (is(2, pa) && opp_with(3, 2)) ||
                    (opp_with(2, 1) && ((is(3, seat) && c.cnt(seat) > 2) || (is(3, pa) && c.cnt(pa) > 2)));
  if (touch_lose) {
    c.reason = "no touch suit";
    add_r_choice(c, B, 6, 0, true);
  } else {
    c.reason = "to high pa";
    add_r_choice(c, B, 0, 0, true);
  }
}


// Returns false when the suit's list is not completed.
bool lead_rules(lead_ctx& c) {
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  int top = c.top(seat), bot = c.bottom(seat);
  const suit_state* s = c.s;
  bool pa_trumps = c.trump && c.trump->hold[pa].count > 0;
  // The order of the tests matters: forced cases come first, then the stored list, then the
  // scheme, and the general rules run when none of these has answered.
  if (s->hold[seat].solid) {
    c.reason = "no choice";
    add_r_choice(c, top, 0, 0, true);
    if (top == 1 && c.cnt(seat) >= 2 && c.cnt(pa) == 0 && pa_trumps && !s->shown_out && c.holder(2) == seat)
      try_ruff_also(c);
    return false;
  }
  // Whatever the seat leads, the partner's lowest card is above it, so one card stands for all.
  // The list is noted as incomplete if other cards were left out.
  if (c.cnt(pa) > 0 && s->hold[pa].solid && c.bottom(pa) < top) {
    c.reason = "partner must high";
    add_r_choice(c, bot, 0, 0, true);
    if (c.cnt(seat) > 1) note_r_incomplete_list();
    return false;
  }
  if (add_store_list_r(c, c.trace)) return false;
  {
    int cards[13], tags[13];
    int k = scheme_choices_r(c, cards, tags);
    // A changed count means that the list was widened, and it is then taken as it stands, without
    // the replacement and the promise below.
    int w = widen_scheme_choice_r(c, cards, tags, k, c.trace);
    if (w != k) {
      add_listed_cards_r(c, cards, tags, w);
      note_r_incomplete_list();
      return false;
    }
    if (k > 0) {
      c.reason = "p-scheme";
      int from = c.count;
      for (int i = 0; i < k; i++)
        add_r_choice(c, s->pos_of_rank[card_rank(cards[i])], tags[i] == 7 ? 7 : 0, 0, true);
      // The count is checked before r_work()[from] is read, since that entry belongs to this suit
      // only if the scheme's card was really added.
      if (k == 1 && c.cnt(seat) < c.cnt(pa) && c.count == from + 1 && r_work()[from].winner == pa) {
        // The partner should win the scheme's card: lead low to it instead.
        drop_r_choices(c, from);
        add_lowest_lead_r(c);
      }
      bool top_named = false;
      for (int i = from; i < c.count; i++)
        if (s->pos_of_rank[card_rank(algo_r().choice[i].card)] == top) top_named = true;
      bool no_ruff = true;
      for (int x : {nx, pv})
        if (c.cnt(x) == 0 && c.trump && c.trump->hold[x].count > 0) no_ruff = false;
      // The seat keeps the suit's highest card and no opponent can ruff, so each choice promises
      // its side one trick. next_move raises a result below the promise and takes the difference
      // from the other side. A promise given while an opponent could ruff would credit a trick
      // that may be lost.
      if (!top_named && top == 0 && no_ruff)
        for (int i = from; i < c.count; i++) algo_r().choice[i].promised = 1;
      note_r_incomplete_list();
      return false;
    }
  }
  c.completion_hint = 4;
  if (c.cnt(pa) == 0) {
    partner_void_rules(c);
    return true;
  }
  int otop = opp_top(c), ptop = c.top(pa);
  // Four cases, by whose top beats the opponents' best. With otop 2, top 0 and ptop 4 the seat
  // alone is high, and own_high_rules runs.
  if (top < otop && ptop < otop) both_high_rules(c);
  else if (top < otop) own_high_rules(c);
  else if (ptop < otop) partner_high_rules(c);
  else none_high_rules(c);
  return true;
}

int suit_lead_choices(int suit, int trace) {
  lead_ctx c;
  fill_r_suit_ctx(c, suit, r_header().trick, 0, r_header().seat);
  c.lohi = r_suit_lohi(c.entry);
  c.completion_hint = 4;
  c.trace = trace;
  // c.count indexes the choice list shared by the suits, so first marks where this suit's part
  // begins; the answer and the trace cover that part alone.
  int first = c.count;
  if (lead_rules(c)) complete_r_choices(c, 0, c.completion_hint, 0);
  set_last_r_reason(c.reason, c.reason2);
  if (trace && get_log_amount(LOG_PLAY_IDEA) >= 1) {
    char line[200];
    int k = snprintf(line, sizeof(line), "%s lead %c: #%d %s", get_trace_indent(), seat_letter(c.seat),
                     c.count - first, c.reason);
    for (int i = first; i < c.count; i++)
      k += snprintf(line + k, sizeof(line) - (size_t)k, " %s", card_text(algo_r().choice[i].card));
    log_message(LOG_PLAY_IDEA, "%s\n", line);
  }
  return c.count - first;
}

}  // namespace

// Reads the trick and the seat from r_header(), which choose_moves sets before it asks for
// choices. Suits in which the seat is void are skipped, so the rules may count on at least one
// card. Order matters, as recurs drops choices from the end of its list when the budget runs out.
int make_r_lead_choices(int trace) {
  int total = 0;
  for (int suit = 3; suit >= 0; suit--)
    if (r_state_at(suit, r_header().trick, 0)->hold[r_header().seat].count > 0)
      total += suit_lead_choices(suit, trace);
  return total;
}
