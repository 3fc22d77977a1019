// Follow choices of algorithm r: what a seat tries when it can follow to the
// led suit, best first, completed by every other distinct card.
#include <cstring>
#include "core/letters.h"
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_choice_ctx.h"
#include "search/r/decision_store.h"
#include "search/request_view.h"

namespace {

// Builds the list of cards to try for a seat that follows suit. make_r_follow_choices sets up the
// context and calls follow_rules, which leaves at the first case that applies and passes what
// remains to second_seat_rules or third_seat_rules. The context carries the list, the reason texts
// and W through these calls. Cards are named by their position among the suit's cards in play, 0
// being the highest, so a position below W beats the winning card. A true answer from follow_rules
// has the list completed; a false one leaves it as given.
struct follow_ctx : r_suit_ctx {
  int m;        // cards in the trick
  int W;        // cards in play above the winning card (winning card of the led suit)
  int left;     // tricks left
  int lowest_high;
  bool touching_mark;
  int trace;
};

// Cards in play of the suit that rank above the card.
int cards_above(const suit_state* s, int card) {
  // The count goes by rank, so it also works for a card that has no position in the list itself,
  // such as one played to this trick. A result of 3 for the winning card means that positions 0 to
  // 2 beat it.
  int n = 0;
  for (int p = 0; p < 13 && s->holder_at[p] != 255; p++)
    if (s->rank_at[p] > card_rank(card)) n++;
  return n;
}

// Adds the low card, but first looks for a block: a doubleton opposite a longer partner may have
// to give up its high card so that the partner can run the suit. Callers that have already named a
// better card pass hint 1, which skips this step.
void add_lowest_card_r(follow_ctx& c, int hint) {
  int seat = c.seat, pa = c.pa;
  int top = c.top(seat), bot = c.bottom(seat);
  if (hint == 0 && c.left > r_header().depth_limit && c.cnt(seat) == 2 && c.cnt(pa) > 2) {
    if (!opp_card_between(c)) {
      c.reason2 = "/equiv";
      add_r_choice(c, top, 0, 0, true);
      add_r_choice(c, bot, 1, 0, true);
      return;
    }
    int touch = partner_touch(c);
    // The partner's touching cards must last against both opponents, allowing for the card that
    // falls now. A touch of 3 against lengths 3 and 2 puts the top card first; a touch of 2
    // against the same lengths passes this test but puts the low card first.
    if (touch >= c.cnt(c.nx) - 1 && touch >= c.cnt(c.pv) - 1) {
      c.reason2 = "/unblock";
      bool all = touch >= c.cnt(c.nx) && touch >= c.cnt(c.pv);
      add_r_choice(c, all ? top : bot, 0, 0, true);
      add_r_choice(c, all ? bot : top, 1, 0, true);
      return;
    }
  }
  add_low_card_r(c, c.lowest_high, hint, "/trans");
}

// pos is W when the partner is already winning, but the seat's own top when third_seat_rules
// calls. In that second case pos > top fails, so the rules for a partner with a single card are
// skipped.
void add_sequence_choice_r(follow_ctx& c, int pos) {
  int seat = c.seat, pa = c.pa;
  int top = c.top(seat), bot = c.bottom(seat);
  int first = -1;   // the card before the lowest one, when a rule names it
  if (c.suit != c.trump_suit && c.cnt(pa) == 1 && pos > top && pos < bot && top == 0 &&
      (c.rec[RS_SEAT + pa] == 0 || c.rec[RS_SEAT + seat])) {
    int opp_top = c.top(c.nx) < c.top(c.pv) ? c.top(c.nx) : c.top(c.pv);
    if (bot < opp_top) {
      c.reason2 = "/all high";
      first = 0;
    } else if (c.rec[RS_SEAT + seat] && c.ours(1) && c.ours(2)) {
      c.reason2 = "/to winners";
      first = top;
    } else if (c.rec[RS_SEAT + seat] && c.holder(1) == c.pv && c.cnt(c.pv) == 2 && c.holder(2) == seat) {
      // Position 1 is one of the previous seat's two cards. Playing position 2 now keeps position
      // 0 back to stand over it.
      c.reason2 = "/cash finesse";
      first = 2;
    }
  }
  if (first >= 0) {
    add_r_choice(c, first, 0, 0, true);
    add_lowest_card_r(c, 1);
  } else if (c.ours(top + 1) && c.ours(top + 2)) {
    c.reason2 = "/have sequence";
    add_r_choice(c, top, 1, 0, true);
  }
  add_lowest_card_r(c, 0);
}

// Plays pos or offers a holdup. A holdup is considered in second or last seat, in a plain suit and
// while neither side is marked for cashing; otherwise pos is the card added.
void add_holdup_choice_r(follow_ctx& c, int pos) {
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  bool may = (c.m == 1 || c.m == 3) && c.suit != c.trump_suit && c.rec[RS_CASH_NS] == 1 &&
             c.rec[RS_CASH_EW] == 1;
  if (!may) {
    add_r_choice(c, pos, 0, 0, true);
    return;
  }
  auto trumps = [&](int x) { return c.trump && c.trump->hold[x].count > 0; };
  int our_long = c.cnt(seat) > c.cnt(pa) ? c.cnt(seat) : c.cnt(pa);
  int their_long = c.cnt(nx) > c.cnt(pv) ? c.cnt(nx) : c.cnt(pv);
  auto one_top = [&]() {
    const lohi_side& V = r_suit_lohi(c.entry)->side[side_of(seat)];
    return V.tricks[seat] + V.tricks[pa] == 1;
  };
  if (pos == 0 && c.cnt(seat) >= 2 && c.cnt(nx) != c.cnt(pv)) {
    int short_opp = c.cnt(nx) < c.cnt(pv) ? nx : pv;
    int long_opp = partner_of(short_opp);
    auto enough = [&](int x) { return c.cnt(x) >= 2 || (c.cnt(x) == 1 && !trumps(x)); };
    // Ducking aims to use up the short opponent's cards before the side gives up its one trick.
    // With 3 and 2 cards against 2 and 5, the seat outlasts the short hand but not the long one.
    // The duck comes first when the long hand has no entry outside the suit and the short one has
    // a card to spare; otherwise the winner does.
    if (c.cnt(seat) >= c.cnt(short_opp) && our_long < c.cnt(long_opp) && enough(nx) && enough(pv) && one_top() &&
        !trumps(seat) && !trumps(pa)) {
      c.reason2 = "/holdup A";
      if (c.rec[RS_SEAT + long_opp] && c.cnt(short_opp) > 1) {
        add_r_choice(c, c.bottom(seat), 0, 0, true);
        add_r_choice(c, 0, 1, 0, true);
      } else {
        add_r_choice(c, 0, 0, 0, true);
        add_r_choice(c, c.bottom(seat), 1, 0, true);
      }
      return;
    }
  }
  if (pos == 1 && c.m == 3 && c.holder(0) == pv && c.cnt(pv) > 2 && c.cnt(seat) > 2 && c.cnt(nx) < c.cnt(pv) &&
      c.cnt(nx) > 1 && our_long < their_long && one_top()) {
    // A partner with trumps can deal with later rounds of the suit, so the trick is taken at once.
    if (trumps(pa)) {
      add_r_choice(c, 1, 0, 0, true);
      return;
    }
    if (!trumps(nx) && !trumps(seat)) {
      c.reason2 = "/holdup K";
      if (c.rec[RS_SEAT + pv]) {
        add_r_choice(c, c.bottom(seat), 0, 0, true);
        add_r_choice(c, 1, 1, 0, true);
      } else {
        add_r_choice(c, 1, 0, 0, true);
        add_r_choice(c, c.bottom(seat), 1, 0, true);
      }
      return;
    }
  }
  add_r_choice(c, pos, 0, 0, true);
}

// The seat's lowest card above the limit (cards above limit: positions < limit).
int cheapest_below(const follow_ctx& c, int limit) { return cheapest_above(c.s, c.seat, limit); }

// The seat's cards and the partner's met from position `from` down to (not
// including) W, stopping after the first card of the next seat.
struct scan_result {
  int seat_card;   // lowest of the seat's cards met, 15 none
  bool partner;    // a partner's card met
  int stop;        // last position looked at
};

scan_result scan_to_w(const follow_ctx& c, int from) {
  // stop begins one before from, so that after an empty scan a caller can resume at stop + 1
  // without skipping a position. Holders seat, seat, next from position 2 with W 6 give seat_card
  // 3 and stop 4.
  scan_result r = {15, false, from - 1};
  for (int p = from; p < c.W && p < 13 && c.holder(p) != 255; p++) {
    r.stop = p;
    if (c.holder(p) == c.seat) r.seat_card = p;
    if (c.holder(p) == c.pa) r.partner = true;
    if (c.holder(p) == c.nx) break;
  }
  return r;
}

// Two cards: a first (hint 0), b second (hint 1).
void two_cards(follow_ctx& c, int a, int b) {
  add_r_choice(c, a, 0, 0, true);
  add_r_choice(c, b, 1, 0, true);
}

// The partner holds no card of the suit but can ruff in the seat's side's
// trump view.
bool partner_ruffs(const follow_ctx& c) {
  if (!c.trump || c.cnt(c.pa) > 0) return false;
  return r_suit_trump(c.trump_entry, trump_view_side(c.trump, side_of(c.seat)))->ruffs[c.pa] > 0;
}

// Second seat that can win the trick itself with C, its cheapest winner.
void second_seat_wins(follow_ctx& c, int C) {
  // C beats both the winning card and the next seat's top, so what is left to decide is whether to
  // spend it now. The patterns are tried in order and end in a plain win, which may still become a
  // holdup.
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  int bot = c.bottom(seat), W = c.W;
  bool own0 = c.holder(0) == seat;
  if (c.rec[RS_CASH_NS + side_of(seat)] == 2) {
    c.reason = "must cash";
    add_r_choice(c, C, 0, 0, true);
    return;
  }
  bool c_first_4th = c.cnt(nx) < 3 || c.cnt(pv) < 3;
  // The seat's highest card stands over the next seat's position 1. Keeping it to capture that
  // card later can make the partner's card good. When the previous seat has fewer than two cards,
  // winning goes first.
  if (own0 && c.holder(1) == nx && c.cnt(nx) >= 2) {
    if (c.holder(2) == pa && bot >= 4) {
      c.reason = "protect pa 3rd";
      if (c.cnt(pv) < 2) two_cards(c, C, bot);
      else two_cards(c, bot, C);
      return;
    }
    if (c.holder(3) == pa && bot >= 4 && W >= 4) {
      c.reason = "protect pa 4th";
      if (c_first_4th) two_cards(c, C, bot);
      else two_cards(c, bot, C);
      return;
    }
  }
  if (own0 && c.holder(2) == nx && c.cnt(nx) >= 2 && c.holder(1) == pv && c.holder(3) == pa && bot >= 4 &&
      W >= 4) {
    c.reason = "protect pa 4th a3";
    if (c_first_4th) two_cards(c, C, bot);
    else two_cards(c, bot, C);
    return;
  }
  bool pa_short_ruffs = c.trump && c.cnt(pa) < c.cnt(seat) && c.trump->hold[pa].count > 0 &&
                        r_suit_trump(c.trump_entry, side_of(seat))->ruffs[pa] > 0;
  if (own0 && W >= 5 && c.cnt(nx) >= 2 && c.cnt(pv) >= 2 && (c.cnt(nx) >= 3 || c.cnt(pv) >= 3) &&
      !pa_short_ruffs && c.theirs(1) && c.theirs(2) && c.ours(3) && c.ours(4)) {
    c.reason = "hold finess";
    // If neither 3 nor 4 is with the partner, the seat holds both, and position 4 beats the
    // winning card because W is at least 5. With one of them in the partner's hand, the low card
    // is enough to start.
    two_cards(c, c.holder(3) == pa || c.holder(4) == pa ? bot : 4, C);
    return;
  }
  if (C == 1 && c.cnt(seat) > 2 && c.cnt(nx) > 2 && c.cnt(pv) > 1 && c.holder(0) == pv && c.holder(2) == nx &&
      c.holder(3) == pa) {
    if (r_declaring_seat(seat)) {
      c.reason = "can wait";
      two_cards(c, C, bot);
    } else {
      c.reason = "let guess";
      two_cards(c, bot, C);
    }
    return;
  }
  c.reason = "can take";
  int before = c.count;
  add_holdup_choice_r(c, C);
  // The next seat is void and has trumps, so a high card may be ruffed. If the win is the sole
  // choice so far, the low card is added as a second try.
  if (c.count == before + 1 && before == c.first && (C == 0 || C == 1) && c.cnt(nx) == 0 && c.trump &&
      c.trump->hold[nx].count > 0 && c.cnt(pa) > 0)
    add_r_choice(c, bot, 1, 0, true);
}

// Second seat whose partner can win the trick: cover or play low.
void partner_can_win(follow_ctx& c) {
  int seat = c.seat, pa = c.pa, pv = c.pv;
  int top = c.top(seat), ptop = c.top(pa), ntop = c.top(c.nx), W = c.W;
  c.reason = "pa can win";
  // q finds the previous seat's lowest card between the partner's top and W, and S the seat's
  // first card after it, unless a partner's card comes before. With the partner at 0, the previous
  // seat at 2, the seat at 3 and W 5, q is 2 and S is 3.
  int q = 15;   // the previous seat's lowest card between the partner's top and W
  for (int p = ptop + 1; p < W; p++)
    if (c.holder(p) == pv) q = p;
  int S = 15;
  if (q != 15)
    for (int p = q + 1; p < W; p++) {
      if (c.holder(p) == pa) break;
      if (c.holder(p) == seat) { S = p; break; }
    }
  int own_in_range = 0, low_in_range = 15, hi_in_range = 15;
  for (int p = ptop + 1; p < W; p++)
    if (c.holder(p) == seat) {
      if (hi_in_range == 15) hi_in_range = p;
      low_in_range = p;
      own_in_range++;
    }
  bool broken = false;
  // A partner's card inside the seat's run means the two hands share the sequence, so the seat
  // does not cover from it.
  for (int p = hi_in_range + 1; p < low_in_range; p++)
    if (c.holder(p) == pa) broken = true;
  if (S != 15) {
    c.reason = "sufficient";
    add_r_choice(c, S, 0, 0, true);
  } else if (W == 3 && top == 2 && ntop == 1) {
    c.reason = "cover 3";
    add_r_choice(c, top, 0, 0, true);
  } else if (W == 4 && (top == 2 || top == 3)) {
    c.reason = "cover 4";
    add_r_choice(c, top, 0, 0, true);
  } else if (own_in_range >= 2 && !broken) {
    c.reason = "cover by seq";
    add_r_choice(c, low_in_range, 0, 0, true);
  }
  add_lowest_card_r(c, 0);
}

// Second seat that cannot win the trick by itself: the next seat holds a
// card above the seat's top.
void second_seat_below(follow_ctx& c) {
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  int top = c.top(seat), bot = c.bottom(seat), W = c.W;
  int N = c.top(nx);
  if (c.cnt(nx) == 0) {
    c.reason = "??? lho";
    add_lowest_card_r(c, 0);
    return;
  }
  // The aim here is to draw out the next seat's high card. start is the side's first card below
  // that one which still beats the winning card; without such a card nothing can be forced and the
  // low card goes.
  int start = 15;
  for (int p = N + 1; p < W && p < 13; p++)
    if (c.ours(p)) { start = p; break; }
  if (start == 15) {
    c.reason = "??? own";
    add_lowest_card_r(c, 0);
    return;
  }
  scan_result s = scan_to_w(c, start);
  if (s.partner) {
    c.reason = "pa forces";
    add_lowest_card_r(c, 0);
    return;
  }
  int F = s.seat_card;
  if ((N == 0 || N == 1) && c.theirs(0) && c.theirs(1) && c.holder(2) == seat && c.theirs(3)) {
    if (W < 5) {
      c.reason = "try force";
      add_r_choice(c, F, 0, 0, true);
      add_lowest_card_r(c, 1);
      return;
    }
    scan_result s2 = scan_to_w(c, c.holder(4) == nx ? 5 : 4);
    if (s2.partner) {
      c.reason = "pa protects";
      add_lowest_card_r(c, 0);
    } else if (s2.seat_card != 15) {
      c.reason = "force low";
      add_r_choice(c, s2.seat_card, 0, 0, true);
    } else {
      c.reason = "hopeless";
      add_lowest_card_r(c, 0);
    }
    return;
  }
  // In a fork the seat's position 1 lies between the next seat's 0 and an opponent's card at 2.
  // Covering gives it up to 0 and may make 2 good for the opponents, so the cases below weigh it.
  // Outside a fork the seat forces with F.
  bool fork = c.holder(0) == nx && c.holder(1) == seat && c.theirs(2) &&
              (c.holder(2) != pv || c.holder(3) == nx ||
               (c.holder(2) == pv && c.holder(3) == pv && !c.ours(4)));
  if (!fork) {
    c.reason = "force";
    add_r_choice(c, F, 0, 0, true);
    if (partner_ruffs(c) && F == top) add_r_choice(c, bot, 1, 0, true);
    return;
  }
  if (c.cnt(nx) == 3 && c.holder(2) == nx && c.holder(3) == nx) {
    c.reason = "fork 3 dry";
    add_lowest_card_r(c, 0);
  } else if (c.cnt(nx) == 2) {
    add_lowest_card_r(c, 0);
    if (c.holder(2) == nx) c.reason = "fork dry";
    else add_r_choice(c, top, 1, 0, true);
  } else if (c.cnt(seat) == 2) {
    c.reason = "fork dbl";
    // Giving up position 1 can pay when the partner is long enough to win later with position 3 or
    // 4, once the cards above are gone.
    if ((c.cnt(pa) > 2 && c.holder(3) == pa) ||
        (c.holder(4) == pa && (c.cnt(pa) > 3 || c.holder(3) == seat))) {
      add_r_choice(c, top, 0, 0, true);
      add_lowest_card_r(c, 1);
    } else {
      add_lowest_card_r(c, 0);
    }
  } else if (W < 4 && c.cnt(pv) == 1) {
    if (c.rec[RS_SEAT + nx] == 0) {
      c.reason = "fork rho 1";
      add_r_choice(c, top, 0, 0, true);
      add_lowest_card_r(c, 1);
    } else {
      c.reason = "fork no trans";
      add_lowest_card_r(c, 0);
      add_r_choice(c, top, 1, 0, true);
    }
  } else if (W < 4) {
    c.reason = W == 2 ? "cover l2" : "cover l3";
    add_r_choice(c, top, 0, 0, true);
    if (c.cnt(nx) < c.cnt(seat)) add_lowest_card_r(c, 1);
  } else if (c.theirs(3) && W == 4) {
    c.reason = "against many";
    add_r_choice(c, top, 0, 0, true);
    add_lowest_card_r(c, 1);
  } else {
    scan_result s3 = scan_to_w(c, c.theirs(3) ? 4 : 3);
    if (s3.partner) {
      c.reason = "pa protects";
      add_lowest_card_r(c, 0);
      return;
    }
    if (s3.seat_card != 15) {
      c.reason = "force low";
      add_r_choice(c, s3.seat_card, 0, 0, true);
      return;
    }
    // This scan resumes below the card that ended the last one, to find what the side holds under
    // it.
    scan_result s4 = scan_to_w(c, s3.stop + 1);
    if (s4.partner) {
      c.reason = "prefer pa";
      add_lowest_card_r(c, 0);
    } else if (s4.seat_card != 15 && s4.seat_card < c.bottom(nx)) {
      c.reason = "force little";
      add_r_choice(c, s4.seat_card, 0, 0, true);
    } else if (s4.seat_card != 15) {
      c.reason = "lho must 2";
      // The next seat's lowest card ranks above the card found, so it would beat it with whatever
      // it plays. Spending that card forces nothing.
      add_lowest_card_r(c, 0);
    } else {
      c.reason = "too weak";
      add_lowest_card_r(c, 0);
    }
  }
}

bool second_seat_rules(follow_ctx& c) {
  int seat = c.seat, pa = c.pa, nx = c.nx;
  int top = c.top(seat), W = c.W;
  int ptop = c.top(pa), ntop = c.top(nx);
  c.reason = "pos2";
  if (c.cnt(pa) > 0 && c.s->hold[pa].solid && (ptop == top + 1 || c.bottom(pa) + 1 == top)) {
    c.reason = "pa no choice";
    add_lowest_card_r(c, 0);
    return true;
  }
  if (c.touching_mark) {
    c.reason = "equal_highest";
    int gap = 0;
    while (gap < 13 && c.ours(gap)) gap++;
    bool pa_solid = c.cnt(pa) == 0 || c.s->hold[pa].solid;
    // A cover of W first when the side holds position 1.
    if (c.ours(1) && (W == 3 || (W == 4 && c.cnt(pa) > c.cnt(seat))))
      add_r_choice(c, cheapest_below(c, W), 0, 0, true);
    // The side's run of highest cards reaches past the seat's top, so a cheaper card may win and
    // leave the higher one as an entry. cheapest_below gives 15 when no card beats the next seat's
    // top, and then top is played.
    if (c.ours(0) && !pa_solid && gap > top + 1) {
      c.reason = "save entry";
      int p = cheapest_below(c, ntop);
      add_r_choice(c, p != 15 ? p : top, 0, 0, true);
    } else {
      add_r_choice(c, top, 0, 0, true);
    }
    add_lowest_card_r(c, 0);
    if (c.cnt(seat) == 2 && top <= c.lowest_high) add_r_choice(c, top, 0, 0, true);
    return true;
  }
  if (ptop < W && ptop < ntop) {
    partner_can_win(c);
    return true;
  }
  if (top < W && top < ntop) {
    // The card has to beat the winning card and the next seat's top as well. With W 5 and that top
    // at 3, a seat holding 0, 2 and 4 plays 2.
    second_seat_wins(c, cheapest_below(c, W < ntop ? W : ntop));
    return true;
  }
  second_seat_below(c);
  return true;
}

bool third_seat_rules(follow_ctx& c) {
  const r_trick& P = algo_r().position;
  int seat = c.seat, pa = c.pa, nx = c.nx;
  int top = c.top(seat), bot = c.bottom(seat), W = c.W;
  int ntop = c.top(nx);
  bool nx_between = false;
  for (int p = top + 1; p < W && p < 13; p++)
    if (c.holder(p) == nx) nx_between = true;
  // With no card of the next seat between the seat's top and the partner's winning card, that
  // opponent beats either both or neither. Playing high would not change who wins, so the seat
  // plays for sequence or low.
  if (P.winner == pa && !nx_between) {
    c.reason = "no real higher";
    add_sequence_choice_r(c, top);
    return true;
  }
  int lim = ntop < W ? ntop : W;   // position of H
  int card;
  if (top > lim) {
    c.reason = "third high";
    card = top;
    // A lower card of the seat with only the side's cards above it does the same.
    for (int p = top + 1; p < 13 && c.ours(p); p++)
      if (c.holder(p) == seat) {
        c.reason = "equiv my highest";
        card = p;
      }
  } else {
    c.reason = "third win";
    card = cheapest_below(c, lim);
  }
  add_r_choice(c, card, 0, 0, true);
  int opp_total = c.cnt(nx) + c.cnt(c.pv);
  // The seat has just been offered position 0. While the opponents hold 1 and 2 and the side holds
  // 3 and 4, a second choice keeps that highest card back for a later round.
  if (card == 0 && c.rec[RS_CASH_NS + side_of(seat)] != 2 && c.cnt(seat) >= 2 && c.cnt(nx) >= 2 &&
      c.cnt(c.pv) >= 2 && opp_total > 4 && W >= 3 && c.theirs(1) && c.theirs(2) && c.ours(3) && c.ours(4)) {
    if (W <= 5 && P.winner == pa) {
      c.reason = "wait next";
      add_r_choice(c, bot, 1, 0, true);
    } else {
      for (int p = 3; p <= 5; p++)
        if (c.holder(p) == seat) {
          c.reason = "cash next";
          add_r_choice(c, p, 1, 0, true);
          break;
        }
    }
  }
  return true;
}

// Returns false when the list is not to be completed.
bool follow_rules(follow_ctx& c) {
  const r_trick& P = algo_r().position;
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  int top = c.top(seat), bot = c.bottom(seat);
  int win_card = P.card[P.winner];
  int W = c.W;
  if (!card_in_suit(win_card, c.suit)) {
    c.reason = "suit trumped";
    add_lowest_card_r(c, 0);
    return true;
  }
  if (top >= W) {
    c.reason = "cannot cover";
    add_lowest_card_r(c, 0);
    return true;
  }
  // A stored list is taken as it stands: the false answer keeps the other cards from being
  // appended. The scheme list below ends the same way.
  if (c.m < 3 && add_store_list_r(c, c.trace)) return false;
  if (c.m == 2) {
    int cards[13], tags[13];
    int k = scheme_choices_r(c, cards, tags);
    if (k > 0) {
      c.reason = "p-scheme";
      int w = widen_scheme_choice_r(c, cards, tags, k, c.trace);
      if (w == k)
        for (int i = 0; i < k; i++) tags[i] = 0;   // the scheme's own cards go without hints
      add_listed_cards_r(c, cards, tags, w);
      note_r_incomplete_list();
      return false;
    }
  }
  for (int k = c.m + 1; k < 4; k++) {
    int x = (P.leader + k) & 3;
    // A hand still to play whose lowest card beats the seat's highest will beat it with whatever
    // it plays, be it partner or opponent, so a high card would be wasted.
    if (c.cnt(x) > 0 && c.bottom(x) < top) {
      c.reason = "one must high";
      add_lowest_card_r(c, 0);
      return true;
    }
  }
  if (c.left <= r_header().depth_limit) {
    c.reason = "last tricks";
    add_r_choice(c, top, 0, 0, true);
    return true;
  }
  // Top tricks of the side.
  if (top == 0 || (c.m == 1 && c.top(pa) == 0)) {
    int a = 0, b = 0;
    for (int p = 0; p < 13 && c.ours(p); p++) (c.holder(p) == seat ? a : b)++;
    // The seat's run from the highest card lasts at least as long as either opponent's suit: 3
    // such cards against lengths 3 and 2 exhaust them. A partner with at most one card cannot
    // block the run for long.
    if (a >= c.cnt(nx) && a >= c.cnt(pv) && top == 0 && c.cnt(pa) <= 1) {
      if (b == 0) {
        c.reason = "can cash out";
        add_r_choice(c, top, 0, 0, true);
      } else if (c.rec[RS_SEAT + seat] == 0) {
        c.reason = "can cash - pa wins also";
        // The seat has an entry outside the suit, so the partner may win this trick and the lead
        // can still come back for the rest.
        add_r_choice(c, bot, 0, 0, true);
        add_r_choice(c, top, 1, 0, true);
      } else {
        c.reason = "should cash in hand";
        add_r_choice(c, top, 0, 0, true);
        add_r_choice(c, bot, 1, 0, true);
      }
      return true;
    }
  }
  int side_flags = c.rec[RS_FLAGS_NS + side_of(seat)];
  auto both_ways = [&]() {
    // The bit comes from the estimate record, where it marks the hand that should win. If it names
    // another seat, the low card goes first and leaves the trick to the partner.
    if (side_flags & prefer_win_bit(seat)) {
      add_r_choice(c, top, 0, 0, true);
      add_r_choice(c, bot, 1, 0, true);
    } else {
      add_r_choice(c, bot, 0, 0, true);
      add_r_choice(c, top, 1, 0, true);
    }
  };
  int pa_card = P.card[pa];
  // The distance from the leader confirms that the partner has played to this trick. With the
  // leader at 3 and the partner at 1, the distance is 2, which is below 3 cards played but not
  // below 2.
  bool pa_played_suit = P.played > 0 && pa_card != 255 && card_in_suit(pa_card, c.suit) &&
                        ((pa - P.leader) & 3) < P.played;
  if (c.cnt(seat) == 2 && c.cnt(pa) == 2 && c.ours(0) && c.ours(1)) {
    if (c.m == 1) {
      c.reason = "both can win";
      both_ways();
    } else if (pa_played_suit && cards_above(c.s, pa_card) <= 1) {
      c.reason = "pa wins";
      add_r_choice(c, bot, 0, 0, true);
    } else if ((c.m == 3 && bot < W) || (c.m == 2 && bot < W && bot < c.top(nx))) {
      c.reason = "can win both ways";
      both_ways();
    } else {
      c.reason = "must win - pa next";
      add_r_choice(c, top, 0, 0, true);
    }
    return true;
  }
  if (c.m == 3 || (c.m == 2 && c.top(nx) >= W)) {
    if (P.winner != pa) {
      c.reason = "cash cheaply";
      add_holdup_choice_r(c, cheapest_below(c, W));
    } else {
      c.reason = "partner already won";
      add_sequence_choice_r(c, W);
    }
    return true;
  }
  // Second or third seat: a block of touching cards with the partner.
  int Ppos = 15;
  bool p_played = false;
  if (c.m == 1 && c.cnt(pa) > 0) Ppos = c.top(pa);
  if (c.m == 2 && pa_played_suit) { Ppos = cards_above(c.s, pa_card); p_played = true; }
  if (Ppos != 15) {
    int lo = top, hi = top;
    while (lo > 0 && c.ours(lo - 1)) lo--;
    while (hi < 12 && c.ours(hi + 1)) hi++;
    // A played card is outside the position list, so its number is that of the first card below
    // it, and hi + 1 still touches. Seat cards at 1 and 2, opponents at 0 and 3 and a partner's
    // card with three above it give Ppos 3, hi 2 and a row of 3.
    bool joined = p_played ? (Ppos >= lo && Ppos <= hi + 1) : (Ppos >= lo && Ppos <= hi);
    if (joined) {
      int R = hi - lo + 1 + (p_played ? 1 : 0);
      int longer = c.cnt(seat) > c.cnt(pa) ? c.cnt(seat) : c.cnt(pa);
      // Touching cards in the two hands fall on the same rounds, so the row is held down to the
      // length of the longer hand.
      if (R > longer) R = longer;
      bool pa_solid = c.cnt(pa) == 0 || c.s->hold[pa].solid;
      if (R < c.cnt(nx) || R < c.cnt(pv)) {
        if (c.m == 2) {
          c.reason = "no higher than pa";
          add_lowest_card_r(c, 0);
          return true;
        }
        // An opponent outlasts the row, which does not settle the card in second seat. The mark
        // lets second_seat_rules choose among the touching cards.
        c.touching_mark = true;
      } else if (!pa_solid && ((c.m == 1 && c.cnt(seat) < c.cnt(pa)) || (c.m == 2 && hi < Ppos))) {
        c.reason = "row - pref short (or pos 3)";
        add_r_choice(c, top, 0, 0, true);
        return true;
      } else {
        c.reason = "have row";
        add_lowest_card_r(c, 0);
        return true;
      }
    }
  }
  if (c.m == 1) return second_seat_rules(c);
  if (c.m == 2) return third_seat_rules(c);
  c.reason = "default";
  add_lowest_card_r(c, 0);
  return true;
}

}  // namespace

int make_r_follow_choices(int trace) {
  follow_ctx c;
  const r_trick& P = algo_r().position;
  fill_r_suit_ctx(c, algo_r().led_suit, r_header().trick, P.played, r_header().seat);
  c.m = P.played;
  c.left = 13 - r_header().trick;
  c.touching_mark = false;
  c.trace = trace;
  int win_card = P.card[P.winner];
  // The value 15 lies beyond the last position and goes with a winning card of another suit.
  // follow_rules settles that case before it compares positions with W.
  c.W = card_in_suit(win_card, c.suit) ? cards_above(c.s, win_card) : 15;
  c.lowest_high = r_suit_lowest_high(c.entry);
  int first = c.count;
  if (follow_rules(c)) complete_r_choices(c, 1, 0, 0);
  set_last_r_reason(c.reason, c.reason2);
  if (trace && get_log_amount(LOG_PLAY_IDEA) >= 1) {
    char line[200];
    int k = snprintf(line, sizeof(line), "%s follow %c to %s #%d (%s %s):", get_trace_indent(),
                     seat_letter(c.seat), card_text(algo_r().led_card), c.count - first, c.reason, c.reason2);
    for (int i = first; i < c.count; i++)
      k += snprintf(line + k, sizeof(line) - (size_t)k, " %s", card_text(algo_r().choice[i].card));
    log_message(LOG_PLAY_IDEA, "%s\n", line);
  }
  return c.count;
}
