// Candidate cards of a following player: one named situation decides the
// ordered list; a void player gets ruffs and the cheapest discards.
#include <algorithm>
#include <cstring>
#include "core/log.h"
#include "search/base/discard_eval.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/pq/search_control.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct follow_choices_part {
  scen_context scen = {0, 4, 5, {1, 1}, {0, 0, 0, 0}, {0, 0}, 0, 255, 255};
  char reason[64];
  const char* extra = "";
};
follow_choices_part& part() { return session_part<follow_choices_part>(PART_FOLLOW_CHOICES); }


struct follow_view {
  const suit_state* s;
  const simtr* t;
  int seat, pa, lho, rho;
  int place;        // 1 second hand, 2 third, 3 fourth
  int win_pos;      // position of the winning card, 15 when ruffed
};


int lowest(const follow_view& v) { return v.s->hold[v.seat].bottom; }
int highest(const follow_view& v) { return v.s->hold[v.seat].top; }

// The lowest card of the seat that beats position w (15 when none).
int lowest_above(const follow_view& v, int w) { return cheapest_above(v.s, v.seat, w); }

// The lowest card of the seat's run of equal cards that starts at p.
int low_of_run(const follow_view& v, int p) {
  while (p + 1 < v.s->total && v.s->holder_at[p + 1] == v.seat) p++;
  return p;
}

bool played_in_trick(const follow_view& v, int seat) {
  for (int k = 0, s = v.t->leader; k < v.t->played; k++, s = next_seat(s))
    if (s == seat) return true;
  return false;
}

int one(const char* why, int pos) {
  snprintf(part().reason, sizeof(part().reason), "%s", why);
  return pos;
}

bool holds(const follow_view& v, int seat, int p) { return p >= 0 && p < 13 && v.s->holder_at[p] == seat; }
bool is_opponent(const follow_view& v, int q) { return q < 4 && side_of(q) != side_of(v.seat); }
int top_of(const follow_view& v, int q) { return seat_top(v.s, q); }
// The highest card a seat keeps once this trick is over (15 = none): the
// card it played stays in its holding while the trick is under way.
int top_after_trick(const follow_view& v, int q) {
  const seat_holding& h = v.s->hold[q];
  for (int k = 0; k < h.count; k++) {
    int p = v.s->lists[h.first + k];
    if (card_at_pos(v.s, p) != v.t->card[q]) return p;
  }
  return 15;
}
// The side of the seat holds the two top rows of the cards left once this
// trick is over: the cards played to it are gone by then.
bool side_keeps_two_top_rows(const follow_view& v) {
  int found = 0;
  for (int p = 0; p < v.s->total && found < 2; p++) {
    int q = v.s->holder_at[p];
    if (q > 3 || card_at_pos(v.s, p) == v.t->card[q]) continue;
    if (q != v.seat && q != v.pa) return false;
    found++;
  }
  return found == 2;
}
// The prefer-win flag names the seat.
bool prefer_win_names(int seat) { return (part().scen.prefer_win[side_of(seat)] & prefer_win_bit(seat)) != 0; }

// Both ways: the player and the partner hold a run worth a second try.
bool try_both(const follow_view& v) {
  const suit_state* s = v.s;
  const seat_holding& h = s->hold[v.seat];
  const seat_holding& ph = s->hold[v.pa];
  if (h.count != 2 || h.top > 2 || ph.count == 0) return false;
  int e = ph.top;   // the partner's played card is part of his holding
  if (!(e + 1 == h.top || e == h.top + 1) || e >= h.bottom || h.top >= ph.bottom) return false;
  int m = e < h.top ? e : h.top;
  int seq = 0;
  while (m + seq < s->total && (holds(v, v.seat, m + seq) || holds(v, v.pa, m + seq))) seq++;
  int n2 = ph.count > 2 ? ph.count : 2;
  bool ok = seq > n2;
  if (seq == n2) {
    int pc = v.t->card[v.pa];
    int pp = pc != 255 && card_suit(pc) == s->suit ? s->pos_of_rank[card_rank(pc)] : 15;
    bool inside = pp >= m && pp < m + seq;
    const seat_holding& lh = s->hold[v.lho];
    ok = !inside && (v.win_pos == 15 || v.win_pos < h.top ||
                     (v.place == 2 && lh.count > 0 && lh.bottom < h.top));
  }
  if (get_log_amount(LOG_PLAY_IDEA) >= 3)
    log_message(LOG_PLAY_IDEA, "%s/try-both p:%c seq:%d =%d\n", get_trace_indent(), seat_letter(v.seat), seq,
                ok ? 1 : 0);
  return ok;
}

// Second or third hand whose partner's card lies next to his own: who plays high.
// Answers the position, 15 when the later steps decide.
int partner_run(const follow_view& v) {
  const suit_state* s = v.s;
  const seat_holding& h = s->hold[v.seat];
  const seat_holding& ph = s->hold[v.pa];
  if (ph.count == 0) return 15;
  int c = ph.top;
  if (v.place == 2) {
    int pc = v.t->card[v.pa];
    c = s->pos_of_rank[card_rank(pc)];
  }
  int hi = c < h.top ? c : h.top, lo = c < h.top ? h.top : c;
  for (int p = hi + 1; p < lo; p++)
    if (!holds(v, v.seat, p) && !holds(v, v.pa, p)) return 15;
  int run = 0;
  while (hi + run < s->total && (holds(v, v.seat, hi + run) || holds(v, v.pa, hi + run))) run++;
  int longer = side_of(v.seat) ? s->ew_long_len : s->ns_long_len;
  int k = (run < longer ? run : longer) - (v.place == 2 ? 1 : 0);
  if (k >= s->hold[v.lho].count && k >= s->hold[v.rho].count && h.count < ph.count && !ph.solid &&
      !(part().scen.no_entry[v.pa] == 0 && part().scen.no_entry[v.seat] != 0))
    return one("pref short", h.top);
  if (v.place == 2) return one("partner should", lowest(v));
  if (s->holder_at[0] != v.seat && s->holder_at[0] != v.pa) return one("partner should", lowest(v));
  bool opp_between = false;
  for (int p = h.top + 1; p < ph.bottom; p++)
    if (is_opponent(v, s->holder_at[p])) opp_between = true;
  int w = v.win_pos;
  bool exception = ((w == 2 || w == 3) && holds(v, v.rho, 2) && holds(v, v.rho, 3) &&
                    (holds(v, v.seat, 4) || (holds(v, v.pa, 4) && holds(v, v.seat, 5)))) ||
                   (w == 4 && holds(v, v.pa, 3) && holds(v, v.rho, 2));
  if (opp_between && !ph.solid && part().scen.no_entry[v.pa] && !part().scen.no_entry[v.seat] && !exception) {
    if (h.top + 2 <= w) {
      int pick = 15;
      for (int p = h.top; p < w && !holds(v, v.lho, p); p++)
        if (holds(v, v.seat, p)) pick = p;
      if (pick != 15) return one("save entry (equiv)", pick);
    }
    return one("save entry", h.top);
  }
  if (s->holder_at[1] == s->holder_at[0] || is_opponent(v, s->holder_at[1]))
    return one("partner should", lowest(v));
  if (h.count == 2 && ph.count == 2)
    return prefer_win_names(v.seat) ? one("prefer win a", h.top) : one("partner should", lowest(v));
  if (h.count == 2 && h.bottom == 3 && w == 2 && ph.count >= 3) return one("lower becomes good", h.top);
  return one("partner should", lowest(v));
}

// The holdings a second or third hand's rules compare: positions (0 = the
// highest card in play, 15 = none) and counts of the player (m), the partner
// (p) and the left-hand opponent (l); w is the card winning so far.
struct hand_facts {
  const follow_view* v;
  int m, mb, cm;     // my highest, lowest, count
  int pt, cp;        // the partner's highest and count
  int lt, cl;        // the left-hand opponent's highest and count
  int w;             // the card winning so far
  int win;           // my cheapest card above w (15 when none)
};

bool mine(const hand_facts& f, int p) { return holds(*f.v, f.v->seat, p); }
bool partners(const hand_facts& f, int p) { return holds(*f.v, f.v->pa, p); }
bool lhos(const hand_facts& f, int p) { return holds(*f.v, f.v->lho, p); }
// My card at p, when it beats a high card led (cover an honour, else wait).
int play_at(const hand_facts& f, int p) { return mine(f, p) && p < f.w && f.w <= 6 ? p : 15; }
// The partner's card at p beats the card winning so far: my lowest card is enough.
int partner_at(const hand_facts& f, int p) { return partners(f, p) && p < f.w ? f.mb : 15; }
// A fork: my highest and the card two below it, the left-hand opponent's card between.
bool fork(const hand_facts& f) { return f.cm >= 2 && mine(f, f.m + 2) && lhos(f, f.m + 1); }
int count_above(const hand_facts& f, int seat, int p) {
  const seat_holding& h = f.v->s->hold[seat];
  int n = 0;
  for (int k = 0; k < h.count; k++)
    if (f.v->s->lists[h.first + k] < p) n++;
  return n;
}

struct follow_rule {
  const char* name;
  int (*pick)(const hand_facts& f, int* second);   // position, 15 = the rule does not apply
};

// Second hand whose highest card beats the lead but not the left-hand
// opponent's highest (the earlier reasons took the other holdings).
const follow_rule kSecondHand[] = {
    // The partner's king over my queen, the ace behind me: the queen drives it out.
    {"pos2", [](const hand_facts& f, int*) { return f.m == 2 && partners(f, 1) && lhos(f, 0) ? f.m : 15; }},
    // The partner's card lies right under the opponent's top: he forces it.
    {"pa forces", [](const hand_facts& f, int*) { return f.cp >= 2 && f.pt == f.lt + 1 ? f.mb : 15; }},
    // My top right under a doubleton top: it may fall on a low card.
    {"hope2less", [](const hand_facts& f, int*) { return f.cl <= 2 && f.m == f.lt + 1 ? f.mb : 15; }},
    {"lho no trans(3)", [](const hand_facts& f, int*) { return part().scen.no_entry[f.v->lho] && f.cl >= 3 ? f.mb : 15; }},
    {"weak3", [](const hand_facts& f, int*) { return f.cm >= 3 && f.m > 2 ? f.mb : 15; }},
    // The king under the ace still to come waits, unless a card of mine or
    // the card led lies right under it: then covering costs them an honour.
    {"wait with #2", [](const hand_facts& f, int*) {
       return f.m == 1 && lhos(f, 0) && !mine(f, 2) && f.w != 2 ? f.mb : 15;
     }},
    {"pa enough", [](const hand_facts& f, int*) { return f.cp > 0 && f.pt < f.m ? f.mb : 15; }},
    // My top under the opponent's, more of mine behind it: spend one of the
    // run first; with the card led right under my top, cover it.
    {"force lho first", [](const hand_facts& f, int*) {
       if (f.m != f.lt + 1 || f.cl < 3) return 15;
       return mine(f, f.m + 1) ? low_of_run(*f.v, f.m) : f.w == f.m + 1 ? f.m : 15;
     }},
    {"try second", [](const hand_facts& f, int*) { return f.cm == 2 && f.mb < f.w ? f.mb : 15; }},
    {"pa equiv", [](const hand_facts& f, int*) { return f.cp > 0 && f.pt == f.m + 1 ? f.mb : 15; }},
    // My two highest cards are equal: the second of them.
    {"equiv second", [](const hand_facts& f, int*) { return mine(f, f.m + 1) ? f.m + 1 : 15; }},
    {"pa better as second", [](const hand_facts& f, int*) { return f.cp > f.cm && f.pt < f.w ? f.mb : 15; }},
    {"prefer eq pa", [](const hand_facts& f, int*) {
       return f.cp > 0 && (f.pt == f.mb + 1 || f.pt + 1 == f.mb) ? f.mb : 15;
     }},
    {"cover 2", [](const hand_facts& f, int*) { return f.cm == 2 ? play_at(f, 2) : 15; }},
    {"fork dry", [](const hand_facts& f, int*) { return fork(f) && f.cm == 2 ? f.mb : 15; }},
    {"fork dbl", [](const hand_facts& f, int*) { return fork(f) && f.cm >= 3 && !part().scen.no_entry[f.v->rho] ? f.mb : 15; }},
    {"pa 3 or 4", [](const hand_facts& f, int*) { return f.cp > 0 && (partners(f, 3) || partners(f, 4)) ? f.mb : 15; }},
    {"fork no trans", [](const hand_facts& f, int*) { return fork(f) ? f.m + 2 : 15; }},
    {"cover 3", [](const hand_facts& f, int*) { return f.cm <= 2 ? play_at(f, 3) : 15; }},
    {"pa 4 or 5", [](const hand_facts& f, int*) { return f.cp > 0 && (partners(f, 4) || partners(f, 5)) ? f.mb : 15; }},
    {"pa 6 suff", [](const hand_facts& f, int*) { return partner_at(f, 6); }},
    {"play 6", [](const hand_facts& f, int*) { return play_at(f, 6); }},
    {"play 4", [](const hand_facts& f, int*) { return f.cm <= 3 ? play_at(f, 4) : 15; }},
    {"wait for 3", [](const hand_facts& f, int*) { return lhos(f, 3) && f.m > 3 ? f.mb : 15; }},
    {"play 5", [](const hand_facts& f, int*) { return play_at(f, 5); }},
    {"pa has 3", [](const hand_facts& f, int*) { return partners(f, 3) ? f.mb : 15; }},
    {"pa has 4", [](const hand_facts& f, int*) { return partners(f, 4) ? f.mb : 15; }},
    {"play 3", [](const hand_facts& f, int*) { return play_at(f, 3); }},
    {"pa 5 suff", [](const hand_facts& f, int*) { return partner_at(f, 5); }},
    {"partner ruffs", [](const hand_facts& f, int*) {
       int trump = part().scen.trump;
       return f.cp == 0 && trump <= 3 && trump != part().scen.suit &&
                      get_psuit_suit_state(peek_psuit(trump))->hold[f.v->pa].count > 0
                  ? f.mb : 15;
     }},
    {"wait with #3", [](const hand_facts& f, int*) { return f.m == 2 && (lhos(f, 0) || lhos(f, 1)) ? f.mb : 15; }},
    {"short lho", [](const hand_facts& f, int*) { return f.cl == 1 ? f.mb : 15; }},
    {"poss lower", [](const hand_facts& f, int*) { return f.mb < f.w ? f.mb : 15; }},
    {"cover 4", [](const hand_facts& f, int*) { return play_at(f, 4); }},
    {"force", [](const hand_facts& f, int*) { return f.w <= 6 ? f.win : f.mb; }},
};

// Third hand (the partner led) whose card cannot be left to the fourth hand.
const follow_rule kThirdHand[] = {
    {"third can cash", [](const hand_facts& f, int*) {
       return f.m == 0 && part().scen.transfer[side_of(f.v->seat)] == 2 ? low_of_run(*f.v, 0) : 15;
     }},
    // The partner wins and the fourth hand holds only one card over it.
    {"pa card good enough", [](const hand_facts& f, int*) {
       return f.v->t->winner == f.v->pa && f.cl >= 2 && count_above(f, f.v->lho, f.w) == 1 && f.m > f.lt ? f.mb : 15;
     }},
    {"third high", [](const hand_facts& f, int*) { return f.m < f.lt ? lowest_above(*f.v, f.lt) : 15; }},
    {"equiv my highest", [](const hand_facts& f, int*) {
       return f.v->t->winner == f.v->pa && f.m + 1 == f.w ? f.mb : 15;
     }},
    {"weak holding", [](const hand_facts& f, int*) { return f.cm >= 3 && f.m > 3 ? f.mb : 15; }},
    // My two highest are equal and right under the fourth hand's top: the lower drives it out.
    {"equiv my second", [](const hand_facts& f, int*) {
       return f.v->t->winner != f.v->pa && f.m == f.lt + 1 && mine(f, f.m + 1) && f.m + 1 < f.w ? low_of_run(*f.v, f.m)
                                                                                              : 15;
     }},
    {"try second", [](const hand_facts& f, int*) {
       return f.v->t->winner != f.v->pa && f.cm == 2 && f.mb < f.w && f.m == f.lt + 1 ? f.mb : 15;
     }},
    // The fourth hand's single card is over my cheapest winner: it must spend it now.
    {"third win", [](const hand_facts& f, int*) {
       return f.v->t->winner != f.v->pa && f.win != 15 && f.cl == 1 ? f.win : 15;
     }},
    // The partner's card wins so far and the fourth hand can beat it: the
    // lowest is enough only when I cannot beat the partner's card myself;
    // else my card goes on to force the fourth hand.
    {"partner already won", [](const hand_facts& f, int*) {
       return f.v->t->winner == f.v->pa && f.m > f.w ? f.mb : 15;
     }},
    // The side must keep the lead and the partner keeps a card over the fourth hand's.
    {"cash cheaply", [](const hand_facts& f, int*) {
       return f.win != 15 && part().scen.transfer[side_of(f.v->seat)] == 2 && count_above(f, f.v->pa, f.lt) > 0 ? f.win
                                                                                                        : 15;
     }},
    // A winner goes on first, from a doubleton too: ducking lets the fourth
    // hand win cheaply.
    {"high + duck", [](const hand_facts& f, int* second) {
       if (f.win == 15 || f.cm < 2 || f.win == f.mb) return 15;
       *second = f.mb;
       return f.win;
     }},
    {"duck", [](const hand_facts& f, int* second) {
       if (f.cp <= f.cm && f.win != 15) return 15;
       if (f.win != 15 && f.win != f.mb) {
         part().extra = "+ try low";
         *second = f.win;
       }
       return f.mb;
     }},
    {"unblock", [](const hand_facts& f, int*) { return f.m; }},
};

hand_facts facts_of(const follow_view& v) {
  hand_facts f;
  f.v = &v;
  const seat_holding& h = v.s->hold[v.seat];
  f.m = h.top;
  f.mb = h.bottom;
  f.cm = h.count;
  f.pt = top_of(v, v.pa);
  f.cp = v.s->hold[v.pa].count;
  f.lt = top_of(v, v.lho);
  f.cl = v.s->hold[v.lho].count;
  f.w = v.win_pos;
  f.win = lowest_above(v, v.win_pos);
  return f;
}

int first_rule(const follow_rule* rules, int n, const hand_facts& f, int* second) {
  for (int i = 0; i < n; i++) {
    int p = rules[i].pick(f, second);
    if (p != 15) return one(rules[i].name, p);
    *second = 15;
  }
  return one("default", f.mb);
}

// One card (or two, written to second) for a second hand.
int second_hand(const follow_view& v, int* second) {
  const suit_state* s = v.s;
  const seat_holding& h = s->hold[v.seat];
  const seat_holding& ph = s->hold[v.pa];
  int lead = v.win_pos;
  int my_top = highest(v);
  int pa_top = top_of(v, v.pa);
  int lho_top = top_of(v, v.lho);
  if (ph.count > 0 && ph.solid && (pa_top == my_top + 1 || ph.bottom + 1 == my_top))
    return one("pa no choice", lowest(v));
  if (ph.count > 0 && pa_top < lead && pa_top < lho_top) {
    int bar = lead < lho_top ? lead : lho_top;
    int pick = 15;
    for (int k = 0; k < h.count; k++) {
      int p = s->lists[h.first + k];
      if (p > pa_top && p < bar) pick = p;
    }
    if (pick != 15) return one("sufficient", pick);
    return one("pa can win", lowest(v));
  }
  if (my_top < lead && my_top < lho_top) {
    int bar = lead < lho_top ? lead : lho_top;
    int take = lowest_above(v, bar);
    if (part().scen.transfer[side_of(v.seat)] == 2) return one("must cash", take);
    auto ours = [&](int p) { return holds(v, v.seat, p) || holds(v, v.pa, p); };
    // The tenace over the third card holds it only while it is in the hand
    // of the player who led: held by the next player it wins a duck
    // cheaply, and led itself it is taken. The second card must not lie
    // behind me either, and a second card led is taken at once.
    if (holds(v, v.seat, 0) && holds(v, v.rho, 2) && lead > 2 && !holds(v, v.lho, 1) && ours(3) && ours(4))
      return one("hold finess", !holds(v, v.pa, 3) && !holds(v, v.pa, 4) && holds(v, v.seat, 4) ? 4 : lowest(v));
    if (holds(v, v.lho, 1) && holds(v, v.pa, 2) && ph.count >= 2 && s->hold[v.lho].count >= 2 &&
        s->hold[v.rho].count >= 2 && lowest(v) != take) {
      part().extra = "+ try win";
      *second = take;
      return one("protect pa", lowest(v));
    }
    return one("take", take);
  }
  return first_rule(kSecondHand, sizeof(kSecondHand) / sizeof(kSecondHand[0]), facts_of(v), second);
}

// One card (or two) for a third hand.
int third_hand(const follow_view& v, int* second) {
  int w = v.win_pos;
  int lho_top = top_of(v, v.lho);
  bool pa_wins = v.t->winner == v.pa;
  if (lho_top > w) {
    if (pa_wins) return one("lho cannot", lowest(v));
    int p = lowest_above(v, w);
    if (p != 15) return one("third win", p);
    return one("duck", lowest(v));
  }
  return first_rule(kThirdHand, sizeof(kThirdHand) / sizeof(kThirdHand[0]), facts_of(v), second);
}

// Third hand: the suit schemes of the declaring side first.
int scheme_choices(const follow_view& v, int* list) {
  scheme_request req;
  int32_t cards[13], tags[13];
  fill_scen_scheme_request(&req, v.s, v.t, cards, tags);
  req.seat = v.seat;
  int n = find_scheme_choices(&req);
  int k = 0;
  for (int i = 0; i < n && i < 13; i++)
    if (cards[i] >= 0 && cards[i] < 52 && card_suit(cards[i]) == v.s->suit) list[k++] = v.s->pos_of_rank[card_rank(cards[i])];
  if (k) snprintf(part().reason, sizeof(part().reason), "scheme %s", last_scheme_choice_reason());
  return k;
}

// True when the card at p takes the trick for the side: it beats the card
// winning so far and nobody still to play holds a higher one.
bool wins_trick(const follow_view& v, int p) {
  if (v.win_pos != 15 && p > v.win_pos) return false;
  if (v.win_pos == 15 && v.t->card[v.t->winner] != 255) return false;
  for (int q = v.lho; q != v.t->leader; q = next_seat(q))
    if (v.s->hold[q].count && v.s->hold[q].top < p) return false;
  return true;
}

// A covering card of a sequence: the lowest card of the run is played.
// "(0)": the run comes down from the highest card in play; "(1)": it runs
// on through the partner's cards, which are equal to the player's here.
void cover_in_seq(const follow_view& v, int* row) {
  int p = *row, low = p;
  bool through_partner = false;
  for (int q = p + 1; q < v.win_pos && q < v.s->total; q++) {
    if (holds(v, v.seat, q)) low = q;
    else if (holds(v, v.pa, q) && !played_in_trick(v, v.pa)) through_partner = true;
    else break;
  }
  if (low == p) return;
  int top = p;
  while (top > 0 && (holds(v, v.seat, top - 1) || (holds(v, v.pa, top - 1) && !played_in_trick(v, v.pa)))) top--;
  if (through_partner && low != low_of_run(v, p)) part().extra = "/cover (1) in seq";
  else if (top == 0) part().extra = "/cover (0) in seq";
  else part().extra = "/cover in seq";
  *row = low;
}

void sort_by_value(int n, byte* cards, int* values, byte* tags) {
  for (int a = 1; a < n; a++)
    for (int b = a; b > 0 && values[b - 1] > values[b]; b--) {
      std::swap(values[b], values[b - 1]);
      std::swap(cards[b], cards[b - 1]);
      std::swap(tags[b], tags[b - 1]);
    }
}

// The seat's discard from one side suit: its value, and the card through out
// (no_entry: the scenario's entry marks per seat, or none).
int side_suit_discard(int seat, int suit, const byte* no_entry, byte* card) {
  uint16_t i = peek_psuit(suit);
  disc_request r;
  memset(&r, 0, sizeof(r));
  r.seat = (byte)seat;
  r.w = (byte)seat;
  r.m = 3;
  if (no_entry)
    for (int q = 0; q < 4; q++) r.no[q] = no_entry[q];
  int value = eval_psuit_discard(i, &r);
  *card = (byte)card_code(get_psuit_suit_state(i)->rank_at[r.pos], suit);
  return value;
}

}  // namespace

scen_context& scen_state() { return part().scen; }

void fill_scen_scheme_request(scheme_request* req, const suit_state* s, const simtr* trick, int32_t* cards,
                              int32_t* tags) {
  memset(req, 0, sizeof(*req));
  int trump = part().scen.trump;
  req->suit = s;
  req->trump = trump <= 3 && trump != s->suit ? get_psuit_suit_state(peek_psuit(trump)) : nullptr;
  req->trick = trick;
  req->scenario = (byte)part().scen.kind;
  req->scenario_leader = (byte)part().scen.request_seat;
  for (int side = 0; side < 2; side++) {
    req->side_state[side] = part().scen.transfer[side];
    req->side_bits[side] = part().scen.prefer_win[side];
  }
  memcpy(req->seat_marks, part().scen.no_entry, 4);
  req->trick_no = get_trick_view()->trick;
  req->cards = cards;
  req->tags = tags;
}
const char* last_choice_reason() { return part().reason; }
const char* last_choice_extra() { return part().extra; }

int find_follow_choices(int seat, byte* cards, byte* tags) {
  follow_view v;
  uint16_t si = peek_psuit(part().scen.suit);
  v.s = get_psuit_suit_state(si);
  v.t = v.s->trick;
  v.seat = seat;
  v.pa = partner_of(seat);
  v.lho = next_seat(seat);
  v.rho = previous_seat(seat);
  v.place = v.t ? v.t->played : 0;
  int wc = v.t ? v.t->card[v.t->winner] : 255;
  v.win_pos = wc != 255 && card_suit(wc) == part().scen.suit ? v.s->pos_of_rank[card_rank(wc)] : 15;
  const suit_state* s = v.s;
  const seat_holding& h = s->hold[seat];
  part().extra = "";
  int limit = 1;
  if (part().scen.kind == 3 || part().scen.kind == 4) limit = 2;
  else if (part().scen.kind == 5) limit = search_state().one_suit && search_state().branch_mark ? 1 : search_state().follow_limit;
  bool several = part().scen.kind == 5 && limit >= 2 && !search_state().one_suit;
  int list[16];
  int n = 0;
  int second = 15;
  bool normal = false;
  if (part().scen.kind == 5 && limit >= 13) {
    normal = !search_state().one_suit;
    if (!normal) list[n++] = one("default", lowest(v));
  } else if (h.solid) {
    list[n++] = one("all same", lowest(v));
  } else if (several && first_trick().real_played > 0 && v.place > 0 && try_both(v)) {
    normal = true;
  } else {
    bool done = false;
    if (v.place == 1 || v.place == 2) {
      for (int q = v.lho; q != v.t->leader && !done; q = next_seat(q)) {
        if (played_in_trick(v, q) || s->hold[q].count == 0) continue;
        if (s->hold[q].bottom < h.top) { list[n++] = one("one must high", lowest(v)); done = true; }
      }
    }
    if (!done && v.win_pos == 15 && wc != 255) { list[n++] = one("suit trumped", lowest(v)); done = true; }
    if (!done && v.win_pos < h.top) { list[n++] = one("cannot cover", lowest(v)); done = true; }
    if (!done && h.top == 0 && s->hold[v.pa].count <= 1) {
      // The run of top cards of the side; the partner's card carries it on but is not counted.
      int run = 0;
      for (int p = 0; p < s->total && (holds(v, seat, p) || holds(v, v.pa, p)); p++)
        if (holds(v, seat, p)) run++;
      if (run >= s->hold[v.lho].count && run >= s->hold[v.rho].count) {
        list[n++] = one("can cash out", h.top);
        done = true;
      }
    }
    if (!done && v.place == 2) {
      n = scheme_choices(v, list);
      done = n > 0;
    }
    if (!done && v.place == 3 && v.t->winner != v.pa && h.top == 0 && holds(v, v.pa, 1) && h.count == 2 &&
        s->hold[v.pa].count == 2 && prefer_win_names(seat)) {
      list[n++] = one("prefer win l", h.top);
      done = true;
    }
    if (!done && (v.place == 1 || (v.place == 2 && s->hold[v.lho].count > 0))) {
      int p = partner_run(v);
      if (p != 15) { list[n++] = p; done = true; }
    }
    if (!done && (v.place == 3 || several)) {
      normal = limit >= 2;
      // A fourth hand takes a trick his side has not won yet with his cheapest winner.
      int take = v.place == 3 && v.t->winner != v.pa ? lowest_above(v, v.win_pos) : 15;
      if (!normal) list[n++] = one("default", take != 15 ? take : lowest(v));
      done = true;
    }
    if (!done) {
      int p = v.place == 1 ? second_hand(v, &second) : third_hand(v, &second);
      list[n++] = p == 15 ? lowest(v) : p;
      if (second != 15 && limit >= 2) list[n++] = second;
    }
  }
  if (normal) {
    snprintf(part().reason, sizeof(part().reason), "normal");
    int prev = -2;
    int lh = get_psuit_lowest_high(si);
    for (int k = 0; k < h.count && n < 3 + (limit >= 13 ? 10 : 0); k++) {
      int p = s->lists[h.first + k];
      if (p == prev + 1) { prev = p; continue; }
      prev = p;
      if (limit < 13 && p > lh) {
        list[n++] = v.place == 2 ? p : lowest(v);
        break;
      }
      list[n++] = p;
    }
    if (n >= 2 && !(v.win_pos != 15 && h.top < v.win_pos)) std::reverse(list, list + n);
  }
  if (n == 1 && !normal) {
    bool pa_wins = v.place >= 2 && v.t->winner == v.pa;
    bool safe = pa_wins && part().scen.suit != part().scen.trump && !h.solid;
    // Both opponents' holdings count, the one that has played to the trick
    // too: a high card is given up only when every card held is a winner.
    for (int q : {v.lho, v.rho})
      if (top_after_trick(v, q) < lowest(v)) safe = false;
    // Keeping the lead with the top cards, like "all high", is for a trick
    // the partner wins: under the opponents' ace the king of king-queen is
    // a trick lost. A card played to the trick is no row the side keeps:
    // under the partner's ace a queen is no transfer of winners either.
    bool winners = pa_wins && part().scen.transfer[side_of(seat)] == 2 && !h.solid && side_keeps_two_top_rows(v);
    if (list[0] == lowest(v) && safe) {
      list[0] = h.top;
      snprintf(part().reason, sizeof(part().reason), "all high");
    } else if (list[0] == lowest(v) && winners) {
      list[0] = h.top;
      snprintf(part().reason, sizeof(part().reason), "to winners");
    } else if (v.win_pos != 15 && list[0] < v.win_pos) {
      cover_in_seq(v, &list[0]);
    }
    if (wins_trick(v, list[0]) && part().scen.kind != 5 && !h.solid) {
      int row = list[0];
      search_trick st = make_search_trick(v.t->card, v.t->mark, v.t->leader, v.t->winner, v.t->played);
      if (check_for_lead(seat, &row, &st) && holds(v, seat, row) && low_of_run(v, row) != low_of_run(v, list[0])) {
        list[0] = row;
        part().extra = "/trans";
      }
    }
  }
  int count = n < limit ? n : limit;
  if (count < 1) count = 1;
  for (int i = 0; i < count; i++) {
    cards[i] = (byte)card_at_pos(s, list[i]);
    tags[i] = 0;
  }
  if (count > 1) search_state().branch_mark = 1;
  if (get_log_amount(LOG_PLAY_IDEA) >= 3) {
    char line[160];
    int k = snprintf(line, sizeof(line), "%s suit %c: %d (%s %s) ", get_trace_indent(), seat_letter(seat), count,
                     part().reason, part().extra);
    for (int i = 0; i < count; i++) k += snprintf(line + k, sizeof(line) - (size_t)k, " %s ", card_text(cards[i]));
    log_message(LOG_PLAY_IDEA, "%s\n", line);
  }
  return count;
}

int find_other_choices(int seat, byte* cards, byte* tags) {
  int trump = part().scen.trump;
  int n = 0;
  int values[16];
  snprintf(part().reason, sizeof(part().reason), "other");
  if (part().scen.kind == 5 && search_state().other_limit >= 13) {
    const simtr* t = get_psuit_suit_state(peek_psuit(part().scen.suit))->trick;
    int win = t ? t->card[t->winner] : 255;
    for (int suit = 0; suit < 4; suit++) {
      if (suit == part().scen.suit) continue;
      const suit_state* s = get_psuit_suit_state(peek_psuit(suit));
      const seat_holding& h = s->hold[seat];
      int prev = -2, prev_rank = -1;
      for (int k = h.count - 1; k >= 0; k--) {
        int p = s->lists[h.first + k];
        bool equal = prev == p + 1;
        if (equal && suit == trump && win != 255 && card_suit(win) == trump && card_rank(win) > prev_rank &&
            card_rank(win) < s->rank_at[p])
          equal = false;
        if (!equal) { cards[n] = (byte)card_code(s->rank_at[p], suit); tags[n] = 0; n++; }
        prev = p;
        prev_rank = s->rank_at[p];
      }
    }
  } else {
    bool has_trumps = trump <= 3 && get_psuit_suit_state(peek_psuit(trump))->hold[seat].count > 0;
    bool ruff = false;
    if (has_trumps) {
      byte c, tag;
      int value;
      if (find_ruff_choice(seat, 0, 0, &c, &tag, &value)) {
        cards[n] = c;
        tags[n] = tag;
        values[n] = value;
        n++;
        ruff = true;
      }
    }
    if (part().scen.kind != 5) {
      if (n == 0) { cards[0] = 255; tags[0] = 0; n = 1; }
      return n;
    }
    if (!(ruff && search_state().other_limit == 1 && part().scen.transfer[side_of(seat)] == 2)) {
      for (int suit = 0; suit < 4; suit++) {
        if (suit == part().scen.suit || suit == trump) continue;
        if (get_psuit_suit_state(peek_psuit(suit))->hold[seat].count == 0) continue;
        values[n] = side_suit_discard(seat, suit, part().scen.no_entry, &cards[n]);
        tags[n] = 0;
        n++;
      }
      if (n == 0 && has_trumps) {
        const suit_state* T = get_psuit_suit_state(peek_psuit(trump));
        cards[n] = (byte)card_code(T->rank_at[T->hold[seat].bottom], trump);
        tags[n] = 0;
        values[n] = 100;
        n++;
      }
      sort_by_value(n, cards, values, tags);
      if (n > 0) {
        int take = 1;
        if (values[0] > 100 || ruff) {
          take = 0;
          while (take < n && (values[0] > 899 || values[take] <= 899)) take++;
        } else {
          int bar = search_state().other_limit >= 3 ? 500 : 120;
          while (take < n && values[take] <= bar) take++;
        }
        // A ruff stays a choice even when it spends a trump the side wants for
        // drawing: the cut above only ranks it. Left out, the trick the ruff
        // takes would be handed to the other side as sure.
        int limit = search_state().other_limit;
        if (ruff && limit >= 2) {
          int at = 0;
          while (at < n && card_suit(cards[at]) != trump) at++;
          if (at < n && at >= (take < limit ? take : limit)) {
            int place = take < limit ? take : limit - 1;
            for (int i = at; i > place; i--) {
              std::swap(cards[i], cards[i - 1]);
              std::swap(values[i], values[i - 1]);
              std::swap(tags[i], tags[i - 1]);
            }
            if (take < limit) take++;
          }
        }
        if (take > limit) {
          if (get_log_amount(LOG_PLAY_IDEA) >= 3) {
            char line[160];
            int k = snprintf(line, sizeof(line), "%s will reduce %d choices to %d\n%s", get_trace_indent(), take,
                             limit, get_trace_indent());
            for (int i = 0; i < take; i++)
              k += snprintf(line + k, sizeof(line) - (size_t)k, " %s=%d ", card_text(cards[i]), values[i]);
            log_message(LOG_PLAY_IDEA, "%s\n", line);
          }
          take = limit;
        }
        n = take;
      }
    }
  }
  if (n == 0) {
    search_fault("find choice inconsistency, fatal\n");
    return 0;
  }
  if (get_log_amount(LOG_PLAY_IDEA) >= 3) {
    char line[160];
    int k = snprintf(line, sizeof(line), "%s find other %c: %d ", get_trace_indent(), seat_letter(seat), n);
    for (int i = 0; i < n; i++) k += snprintf(line + k, sizeof(line) - (size_t)k, " %s ", card_text(cards[i]));
    log_message(LOG_PLAY_IDEA, "%s\n", line);
  }
  return n;
}

int find_best_discard(int seat, int limit, byte* cards, int* values) {
  int trump = part().scen.trump;
  int n = 0;
  byte tags[16];
  bool has_trumps = trump <= 3 && get_psuit_suit_state(peek_psuit(trump))->hold[seat].count > 0;
  if (has_trumps && part().scen.suit != trump) {
    byte c, tag;
    int value;
    if (find_ruff_choice(seat, 0, 0, &c, &tag, &value)) {
      cards[n] = c;
      values[n] = value;
      tags[n] = tag;
      n++;
    }
  }
  for (int suit = 0; suit < 4; suit++) {
    if (suit == part().scen.suit || suit == trump) continue;
    if (get_psuit_suit_state(peek_psuit(suit))->hold[seat].count == 0) continue;
    values[n] = side_suit_discard(seat, suit, nullptr, &cards[n]);
    tags[n] = 0;
    n++;
  }
  if (n == 0) {
    if (!has_trumps) {
      search_fault("find best discard inconsistency, fatal\n");
      return 0;
    }
    const suit_state* T = get_psuit_suit_state(peek_psuit(trump));
    cards[0] = (byte)card_code(T->rank_at[T->hold[seat].bottom], trump);
    values[0] = 0;
    n = 1;
  }
  sort_by_value(n, cards, values, tags);
  if (n > limit && limit > 0) n = limit;
  if (get_log_amount(LOG_PLAY_IDEA) >= 2)
    log_message(LOG_PLAY_IDEA, "%sfind_best_discard %c (%d): %s\n", get_trace_indent(), seat_letter(seat), n,
                card_text(cards[0]));
  return n;
}

int find_trick_choices(int seat, byte* cards, byte* tags) {
  if (get_psuit_suit_state(peek_psuit(part().scen.suit))->hold[seat].count > 0) return find_follow_choices(seat, cards, tags);
  int n = find_other_choices(seat, cards, tags);
  if (n >= 1 && cards[0] == 255) {
    int values[16];
    n = find_best_discard(seat, 1, cards, values);
    tags[0] = 0;
  }
  return n;
}
