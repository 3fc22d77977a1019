// The bid context of a deal (which conventions that change openings and
// overcalls each pair plays) and the tests whether a hand would have made an
// opening or an overcall.
#include "bidding/bid_context.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "bidding/conventions.h"
#include "bidding/hand_eval.h"
#include "bidding/know_blocks.h"
#include "bidding/rule_files.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"

namespace {

// Fifteen convention flags start off and five style values start at 5, the normal setting that
// shifts no threshold; 3 is written for strict and 7 for loose or light.
const bid_context kDefaultContext = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5};
bid_context contexts[2] = {kDefaultContext, kDefaultContext};

// Index of a rank in held[] and card_prob[], where the deuce is 0 and the ace 12.
enum { ACE = 12, KING = 11, QUEEN = 10, JACK = 9, TEN = 8, NINE = 7 };

// The test context of one is_opn or is_ovc call.
struct test_context {
  int seat, pair, pe;
  int level, strain, position;
  int rho_call, lho_call;
  bool opening;
  const hand_suit* hand;
  const hand_eval* eval;
  int o[4], d[4];
  int o_sum, d_sum;
};
// Shared by the helpers below and overwritten by each is_opn or is_ovc call, so two tests cannot
// run at the same time.
test_context t;

// The hand and evaluation of evaluate_known_cards.
hand_suit known_hand[4];
hand_eval known_eval;

bool held(int suit, int rank) { return t.hand[suit].held[rank] != 0; }
int length(int suit) { return t.hand[suit].length; }
bool vulnerable() { return is_seat_vulnerable(t.seat); }
bool lho_vulnerable() { return is_seat_vulnerable((t.seat + 1) & 3); }
// Looks at the second entry of suit_order. The len of the evaluation is on a different scale from
// length(), which counts cards.
bool second_suit_long() { return t.eval->suits[t.eval->suit_order[1]].len >= 40; }
const bid_context& ctx() { return contexts[t.pair]; }

// Strict +2, normal 0, loose -2.
int style_adjusted(int threshold, int style) { return (style < 6 ? threshold : threshold - 2) + (style < 5 ? 2 : 0); }

// The suit a one- to three-level suit bid names, else 255.
int call_suit(int call) {
  // 255 stands for no call and is caught before the call is taken apart. Notrump and bids above
  // the three level also give 255, which matches no suit.
  if (call == 255 || call_level(call) < 1 || call_level(call) > 3 || call_strain(call) > SPADES) return 255;
  return call_strain(call);
}

// Gives 1 when only the right-hand opponent bid the suit, -1 when only the left-hand one did,
// otherwise 0. Honours sitting over the bidder gain a point, those in front of him lose one.
int rho_lho_mark(int suit) { return (call_suit(t.rho_call) == suit ? 1 : 0) - (call_suit(t.lho_call) == suit ? 1 : 0); }

// Starts from about ten points a card and deducts for missing honours, fewer of them as the suit
// grows longer. KQxxx without ten or nine starts at 50, loses 10 for the ace, 2 for the jack, 1
// for the ten as well, then 2 for lacking both ten and nine, which leaves 35. Expects at least
// four cards; shorter suits are valued by suit_defence_value.
int offence_value(int s, int L) {
  bool A = held(s, ACE), K = held(s, KING), Q = held(s, QUEEN), J = held(s, JACK);
  bool T = held(s, TEN), N = held(s, NINE);
  int g;
  if (L == 5) {
    g = A ? (K ? 50 : 49) : !K ? 45 : !Q ? 48 : 50;
    if (Q && !A && !K) g = J ? 52 : 48;
    if (J && !Q && !K && !A) g = 47;
  } else if (L == 4) {
    g = A ? (K ? 38 : 35) : !K ? 32 : !Q ? 35 : 37;
    if (Q && !A && !K) g = 34;
  } else {
    g = 10 * L + (Q && J && !A && !K ? 2 : 0);
  }
  // From here each missing honour costs points only while the suit is short enough for it to
  // matter: the king up to 11 cards, the queen up to 9, the jack up to 7 and the ten and nine up
  // to 6.
  if (!A) g -= 10;
  if (L > 11) return g < 0 ? 0 : g;
  if (!K) g -= (A && Q) ? 7 : 10;
  int o;
  if (L > 9) {
    o = g;
  } else {
    if (!Q) g -= (A && J) ? 3 : 5;
    if (L > 7) {
      o = g;
    } else {
      int o1 = J ? g : g - 2;
      if (L == 7) {
        o = o1;
      } else {
        int g2 = J ? g : o1 - (T ? 0 : 1);
        o = T ? g2 : g2 - 1 - (N ? 0 : 1);
      }
    }
  }
  return o < 0 ? 0 : o;
}

// Defence value of a suit of four or more cards: k is the ace, c the king or an ace-queen holding,
// i the queen and jack. Long suits leave fewer tricks to cash, so the lower parts fade first.
int long_defence_value(int s, int L) {
  bool A = held(s, ACE), K = held(s, KING), Q = held(s, QUEEN), J = held(s, JACK), T = held(s, TEN);
  int r = rho_lho_mark(s);
  int c = K ? (A ? 10 : Q ? r + 10 : r + 5) : (A && Q ? r + 5 : 0);
  int i = Q && !(A && K) ? r + 5 : 0;
  if (J) i += (A || K || Q ? 5 : 2) + (T ? 1 : 0);
  int k = A ? 10 : 0;
  // KQxx with no opposing bid in the suit has c = 10 and i = 5, so it counts 15 with four cards,
  // 13 with five, 10 with six, 5 with seven, 4 with eight and 0 beyond that.
  int d = L == 4 ? k + c + i : L == 5 ? k + c + (i + 1) / 2 : L == 6 ? k + c : L == 7 ? k + (c + 1) / 2
        : L == 8 ? k + (c + 2) / 3 : k;
  return d > 30 ? 30 : d;
}

// Must run after set_test_context and before any suit test, because those tests read t.o and
// t.o_sum instead of computing them.
void compute_suit_values(bool log) {
  t.o_sum = t.d_sum = 0;
  for (int i = 0; i < 4; i++) {
    int s = t.eval->suit_order[i];
    int L = length(s);
    if (L <= 3) {
      // Up to three cards a suit has no length value, so its honours count the same in attack and
      // defence.
      t.o[s] = t.d[s] = suit_defence_value(s, i);
    } else {
      t.o[s] = offence_value(s, L);
      t.d[s] = long_defence_value(s, L);
    }
    t.o_sum += t.o[s];
    t.d_sum += t.d[s];
    if (log) log_message(LOG_BID_EXPL, " %c: o%d d%d ", strain_letter(s), t.o[s], t.d[s]);
  }
  if (log) log_message(LOG_BID_EXPL, " = %d %d\n", t.o_sum, t.d_sum);
}

int preempt_style() { return t.position == 3 ? ctx().preempt_pos3 : ctx().preempt; }

// The result is zero or negative and is added to a threshold. It gives back part of what
// offence_value took for missing top honours and rewards touching ones: with 3 and 5 as arguments,
// QJ10 without ace, king or nine gives -3 -5 -2 -2 = -12.
int honour_reduction(int s, int no_ace, int no_top_two) {
  bool A = held(s, ACE), K = held(s, KING), Q = held(s, QUEEN), J = held(s, JACK);
  bool T = held(s, TEN), N = held(s, NINE);
  int e = 0;
  if (!A) e -= no_ace;
  if (!A && !K) e -= no_top_two;
  if (K && Q) e -= 1;
  if (Q && J) e -= 2;
  if (J && T) e -= 2;
  if (T && N) e -= 1;
  return e;
}

// Compares the offence of the bid suit alone with a threshold. An opening in first position with
// nobody vulnerable and normal style needs 44 before the reductions; six small cards reach only 30
// against 44 - 8 = 36 and fail, while QJxxxx has 40 against 34 and passes.
int is_preempt_3(int s) {
  int e = 45 + 3 * (vulnerable() ? 1 : 0) - (!vulnerable() && lho_vulnerable() ? 2 : 0);
  if (t.opening) e += t.position == 2 ? 1 : t.position == 1 ? -1 : t.position == 3 ? -4 : 0;
  e = style_adjusted(e, t.opening ? preempt_style() : ctx().preempt);
  if (second_suit_long()) e -= 4;
  if (length(s) < 6) return 0;
  e += honour_reduction(s, 3, 5);
  return t.o[s] >= e ? 100 : 0;
}

// Unlike the three-level test, the whole hand must reach b and the suit must come close to it. In
// first position, not vulnerable and with normal style, the total must be 59 and the suit 54, or
// 50 beside a long second suit.
int is_preempt_4(int s) {
  int b = 60 + 4 * (vulnerable() ? 1 : 0);
  if (t.opening) {
    b += t.position == 1 ? -1 : t.position == 2 ? 1 : t.position == 3 ? -2 : 0;
    b = style_adjusted(b, preempt_style());
  }
  if (length(s) < 7) return 0;
  int need = second_suit_long() ? b - 9 : b - 5;
  return t.o_sum >= b && t.o[s] >= need ? 100 : 0;
}

// Not vulnerable in first position with normal style, the hand needs a total of 38 and a suit
// worth 23, or 18 when the second suit is long. Third position lowers both by 5, vulnerability
// raises both by 3.
int weak_two(int s) {
  int A = 3 * (vulnerable() ? 1 : 0) + (t.position == 3 ? 33 : 38);
  if (ctx().style > 5) A -= 2;
  int e = ctx().style < 5 ? 2 : 0;
  if (length(s) < 5 || t.o_sum < A + e) return 0;
  return t.o[s] < A + e + (second_suit_long() ? 0 : 5) - 20 ? 0 : 100;
}

// In third position the style moves the limit by 2, elsewhere only by 1. First position, not
// vulnerable and normal style asks for a total of 59 and a suit worth 54, or 52 with a long second
// suit.
int four_major(int s) {
  int A = 60 + 4 * (vulnerable() ? 1 : 0);
  A += t.position == 1 ? -1 : t.position == 2 ? 1 : t.position == 3 ? -2 : 0;
  if (t.position == 3) {
    A = style_adjusted(A, ctx().preempt_pos3);
  } else {
    if (ctx().preempt < 5) A += 1;
    if (ctx().preempt > 5) A -= 1;
  }
  if (length(s) < 7 || t.o_sum < A) return 0;
  return t.o[s] < A + (second_suit_long() ? 0 : 2) - 7 ? 0 : 100;
}

int max_of(int a, int b) { return a > b ? a : b; }

// Keeps the pointers to hand and evaluation without copying, so both must outlive the test. The
// seat's lowest bit selects the pair, 0 for NS and 1 for EW.
void set_test_context(int seat, int pe, int call, int position, int rho, int lho, bool opening,
                      const hand_suit* hand, const hand_eval* eval) {
  t = test_context{};
  t.seat = seat & 3;
  t.pair = seat & 1;
  t.pe = pe;
  t.level = call_level(call);
  t.strain = call_strain(call);
  t.position = position;
  t.rho_call = rho;
  t.lho_call = lho;
  t.opening = opening;
  t.hand = hand;
  t.eval = eval;
}

// One field of the context and the convention paths that set it.
struct context_path {
  const char* names[4];
};

// Answers 1 or 0 for the path of the pair; false when a name is missing.
bool path_on(int pair, const context_path& p, int* answer) {
  // Unused steps stay at -1, so convention_state gets a path of one to four identifiers in a fixed
  // array. On a missing name the answer is not written.
  int16_t path[4] = {-1, -1, -1, -1};
  for (int i = 0; i < 4 && p.names[i]; i++) {
    int id = find_id_by_name(nullptr, nullptr, p.names[i]);
    if (id < 0) {
      log_message(LOG_SYSERR, "- id for %s not found\n", p.names[i]);
      return false;
    }
    path[i] = (int16_t)id;
  }
  *answer = convention_state(pair, path);
  return true;
}

// Fills the pair's record in the order of its fields; stops at a name the
// identifier table lacks and leaves the later fields as they were.
void fill_pair(int pair, bid_context* c) {
  int v;
  struct flag_path {
    byte* field;
    context_path path;
  } flags[] = {
      {&c->classic, {{"S-Blackwood", "classic"}}},
      {&c->roman, {{"S-Blackwood", "roman"}}},
      {&c->five_aces, {{"S-Blackwood", "keycard", "five-aces"}}},
      {&c->rkcb_0314, {{"S-Blackwood", "keycard", "RKCB0314"}}},
      {&c->rkcb_1403, {{"S-Blackwood", "keycard", "RKCB1403"}}},
      {&c->majors, {{"S-Blackwood", "keycard", "RKCB1403-majors-only"}}},
      {&c->multi_2D, {{"B-2D", "Multi"}}},
  };
  for (auto& f : flags) {
    if (!path_on(pair, f.path, &v)) return;
    *f.field = (byte)v;
  }
  // Assumes the weak meaning whenever Multi is played, then clears it if either strong variant is
  // on.
  c->multi_2D_weak_only = c->multi_2D;
  for (const char* strong : {"plus-strong-balanced", "plus-strong-three-suiter"}) {
    if (!path_on(pair, {{"B-2D", "Multi", strong}}, &v)) return;
    if (v) c->multi_2D_weak_only = 0;
  }
  if (!path_on(pair, {{"B-2D", "weak"}}, &v)) return;
  c->weak_2D = (byte)v;
  if (!path_on(pair, {{"B-2MA", "weak"}}, &v)) return;
  c->weak_2MA = (byte)v;
  // One flag serves both Ogust variants; either of them sets it.
  c->q_for_5 = 0;
  for (const char* ogust : {"Ogust-5-A", "Ogust-5-B"}) {
    if (!path_on(pair, {{"A-2MA-2NT", ogust}}, &v)) return;
    if (v) c->q_for_5 = 1;
  }
  flag_path later[] = {
      {&c->nt3_gambling, {{"B-3NT", "gambling"}}},
      {&c->nt3_minor_preempt, {{"B-3NT", "minor-preempt"}}},
      {&c->mi4_sa_texas, {{"B-4MI-SA-Texas"}}},
      {&c->ma4_6_cards, {{"B-4MA-6-cards-possible"}}},
  };
  for (auto& f : later) {
    if (!path_on(pair, f.path, &v)) return;
    *f.field = (byte)v;
  }
  struct style_path {
    int16_t* field;
    const char* root;
    const char* strict;
    const char* loose;
  } styles[] = {
      {&c->style, "B-2MA-weak-style", "strict", "loose"},
      {&c->preempt, "G-preempt-style", "strict", "loose"},
      {&c->preempt_pos3, "G-preempt-pos3-style", "strict", "loose"},
      {&c->style_3mi, "B-3MI-style", "strict", nullptr},
      {&c->overcall, "O-Overcall", "style", nullptr},
  };
  // The order of the table matters: the three-level minor style takes the pair's preempt value as
  // its default, so preempt has to be settled first. The default is written before the lookup, so
  // a missing name leaves this field at its default, not at its earlier value.
  for (auto& s : styles) {
    *s.field = s.field == &c->style_3mi ? c->preempt : 5;
    // The overcall style lies one step deeper in the convention tree and calls its loose form
    // "light", so it has its own lookup.
    if (s.field == &c->overcall) {
      for (const char* name : {"strict", "light"}) {
        if (!path_on(pair, {{s.root, "style", name}}, &v)) return;
        if (v) *s.field = name[0] == 's' ? 3 : 7;
      }
      continue;
    }
    if (!path_on(pair, {{s.root, s.strict}}, &v)) return;
    if (v) *s.field = 3;
    if (!s.loose) continue;
    if (!path_on(pair, {{s.root, s.loose}}, &v)) return;
    // Comes after the strict lookup, so loose wins if both are switched on.
    if (v) *s.field = 7;
  }
}

}  // namespace

// Hands out the live record, not a copy: a change through the pointer affects the next opening or
// overcall test.
bid_context* get_bid_context(int pair) { return &contexts[pair & 1]; }

void reset_bid_context() { contexts[0] = contexts[1] = kDefaultContext; }

void log_bid_context(const char* name, const bid_context* c) {
  log_message(LOG_DEBUG, "- bid context for %s\n", name);
  log_message(LOG_DEBUG, "- Blackwood: classic %d, roman %d, 5-aces %d, 0314 %d 1403 %d majors %d\n", c->classic,
              c->roman, c->five_aces, c->rkcb_0314, c->rkcb_1403, c->majors);
  log_message(LOG_DEBUG, "- multi_2D %d, multi_2D_weak_only %d, weak_2D %d\n", c->multi_2D, c->multi_2D_weak_only,
              c->weak_2D);
  log_message(LOG_DEBUG, "- weak_2MA %d, style %d, q-for-5 %d\n", c->weak_2MA, c->style, c->q_for_5);
  log_message(LOG_DEBUG, "- style 3mi %d, preempt %d, preempt_pos3 %d, overcall %d\n", c->style_3mi, c->preempt,
              c->preempt_pos3, c->overcall);
  log_message(LOG_DEBUG, "- 3NT_gambling %d, 3NT_minor_preempt %d, 4MI_SA_Texas %d, 4MA_6_cards %d\n",
              c->nt3_gambling, c->nt3_minor_preempt, c->mi4_sa_texas, c->ma4_6_cards);
}

// Does not reset the records first. After a missing name a pair keeps earlier values in the fields
// not reached, unless reset_bid_context ran before.
void fill_bid_context() {
  log_message(LOG_DEBUG, "--> fill_bid_context\n");
  fill_pair(0, &contexts[0]);
  fill_pair(1, &contexts[1]);
  log_bid_context("NS", &contexts[0]);
  log_bid_context("EW", &contexts[1]);
  log_message(LOG_DEBUG, "<-- fill_bid_context\n");
}

// Reads the hand through the shared test context, so one must be set before the call. The second
// argument has no influence on the value.
int suit_defence_value(int s, int) {
  bool A = held(s, ACE), K = held(s, KING), Q = held(s, QUEEN), J = held(s, JACK), T = held(s, TEN);
  int L = length(s);
  int r = rho_lho_mark(s);
  int v = A ? 10 : 0;
  // The mark counts only for a king without the ace: a lone king is worth 5, or 6 behind a
  // right-hand bidder of the suit, and ace-king is 20 regardless.
  if (K) v = A ? 20 : 5 + r;
  if (Q) {
    v = K ? v + 10 : v + r + 5;
    // A queen without ace or king depends on its guards: with no opposing bid it is worth 4 in
    // three cards, 3 in two and 2 when singleton.
    if (!A && !K) v = v - 2 + (L > 2 ? 1 : 0) - (L == 1 ? 1 : 0);
  }
  if (J) {
    if (A || K || Q)
      v += L >= 3 ? 4 : L == 2 ? 2 : 0;
    else
      v += L >= 3 ? 2 : L == 2 ? 1 : 0;
  }
  if (T && L >= 3 && (A || K || Q || J)) v += 1;
  return v;
}

// Answers 100 when the hand fits the opening or when no test applies to the call, and 0 when a
// test rejects it. So 100 is no proof that the hand was examined.
int is_opn(int call, int position, int seat, int pe, const hand_suit* hand, const hand_eval* eval) {
  // An opening has no earlier bids by the opponents, so both are passed as 255 and the honour
  // marks are 0.
  set_test_context(seat, pe, call, position, 255, 255, true, hand, eval);
  if (call == CALL_PASS || call_strain(call) > NOTRUMP) return 100;
  if (t.level < 2) return 100;
  bool log = get_log_amount_for_seat(LOG_BID_EXPL, seat) > 4;
  if (log)
    log_message(LOG_BID_EXPL, "is_opn: %c %s pos %d, pe %c ", seat_letter(seat), get_call_text(call, 'q'), position,
                seat_letter(pe & 3));
  // Runs before the position check because its output also finishes the log line begun above.
  compute_suit_values(log);
  if (position == 4) return 100;
  int s = t.strain;
  const bid_context& c = ctx();
  switch (t.level) {
    case 2:
      if (s == SPADES || s == HEARTS) return c.weak_2MA ? weak_two(s) : 100;
      if (s == DIAMONDS) {
        int answer = c.weak_2D ? weak_two(DIAMONDS) : 100;
        if (!c.multi_2D) return answer;
        // With Multi the bid shows an unknown major, so either major may satisfy the weak test.
        // Where strong variants are played, a tp above 179 is accepted without looking at the
        // suits.
        if (c.multi_2D_weak_only || eval->tp <= 179) return max_of(weak_two(SPADES), weak_two(HEARTS));
        return 100;
      }
      return 100;
    case 3:
      if (s == NOTRUMP) {
        int answer = 100;
        if (c.nt3_gambling) {
          answer = 0;
          // The offence limit demands a nearly solid minor: seven cards headed by AKQ count 68 and
          // AKJ 67, but AK alone gives 63 and fails.
          for (int m : {CLUBS, DIAMONDS})
            if (eval->suits[m].len > 69 && t.o[m] > 64 && eval->tp < 131) answer = 100;
        }
        if (c.nt3_minor_preempt) answer = max_of(is_preempt_4(CLUBS), is_preempt_4(DIAMONDS));
        return answer;
      }
      return is_preempt_3(s);
    case 4:
      // With the Texas convention the four-level minor does not show that minor, so its length and
      // strength are not tested.
      if (s == CLUBS || s == DIAMONDS) return c.mi4_sa_texas ? 100 : is_preempt_4(s);
      if (s == HEARTS || s == SPADES) return four_major(s);
      return 100;
    default:
      return 100;
  }
}

// Uses the same 100 and 0 answers as is_opn. Only suit bids over a one-level opening by the
// right-hand opponent are tested, and a zero test argument skips everything.
int is_ovc(int test, const ovc_entry* r, int seat, int pe, const hand_suit* hand, const hand_eval* eval) {
  if (!test) return 100;
  set_test_context(seat, pe, r->call, r->position, r->rho_call, r->lho_call, false, hand, eval);
  bool log = get_log_amount_for_seat(LOG_BID_EXPL, seat) >= 5;
  if (log)
    log_message(LOG_BID_EXPL, "is_ovc: %c %s (pos %d) pe %c ", seat_letter(seat), get_call_text(r->call, 'q'),
                r->position, seat_letter(pe & 3));
  compute_suit_values(log);
  if (r->call == CALL_PASS) return 100;
  int s = t.strain;
  int R = r->rho_call;
  // A notrump overcall reaches no suit test: the hand is judged by the rules.
  if (s > SPADES || R == 255 || call_level(R) != 1 || call_strain(R) > NOTRUMP) return 100;
  // At the two level a strain no lower than the opened suit is tested as a weak jump: 2S over 1H
  // is tested, 2C over 1H is not. With nobody vulnerable and normal style the threshold is 38;
  // KQxxx lowers it to 35 and has exactly 35, so it passes. Vulnerable, it would need 38 and fail.
  if (t.level == 2 && call_strain(R) <= SPADES && s >= call_strain(R)) {
    int w = 38 + 3 * (vulnerable() ? 1 : 0) - (!vulnerable() && lho_vulnerable() ? 2 : 0);
    w = style_adjusted(w, ctx().overcall);
    if (second_suit_long()) w -= 2;
    if (length(s) < 5) return 0;
    w += honour_reduction(s, 2, 4);
    return t.o[s] >= w ? 100 : 0;
  }
  if (t.level == 3) return is_preempt_3(s);
  return 100;
}

// Writes at most size - 1 characters and a terminating zero; a size of zero or less leaves the
// buffer untouched.
char* format_convention_name(char* out, int size, const char* text, int seat, int strain) {
  if (size <= 0) return out;
  if (strcmp(text, "Blackwood") == 0) {
    const bid_context& c = contexts[seat & 1];
    bool suit = strain >= CLUBS && strain <= SPADES;
    // Keycard names need an agreed suit. For any strain outside clubs to spades only Roman or
    // plain Blackwood remains.
    const char* name = suit && (c.rkcb_0314 || c.rkcb_1403 || c.majors) ? "RKC-Blackwood"
                       : suit && c.five_aces                            ? "KC-Blackwood"
                       : c.roman                                        ? "Roman-Blackwood"
                                                                        : "Blackwood";
    snprintf(out, size, "%s", name);
    return out;
  }
  int n = 0;
  for (const char* p = text; *p && n < size - 1; p++) {
    if (p[0] == '%' && p[1] == '%') {
      out[n++] = ' ';
      p++;
    } else if (p[0] == '%' && p[1] && strchr("CDHS", p[1]) && n < size - 3) {
      // A suit mark becomes three characters, a backslash, an s and the first letter of the suit's
      // text. When these no longer fit with the closing zero, the percent sign is copied as it
      // stands.
      out[n++] = '\\';
      out[n++] = 's';
      out[n++] = get_strain_text(strain_letter_to_index(p[1]))[0];
      p++;
    } else {
      out[n++] = *p;
    }
  }
  out[n] = 0;
  return out;
}

void copy_know_to_eval(const player_know* record, hand_eval* eval) {
  for (int s = 0; s < 4; s++) {
    suit_eval& e = eval->suits[s];
    e.min_len = record->suits[s].min_len;
    e.max_len = record->suits[s].max_len;
    for (int i = 0; i < TOP_CARDS; i++) {
      // card_prob runs from the deuce up while top_prob starts with the ace, hence the reversed
      // index. Any probability strictly between 0 and 100 becomes 50.
      int p = record->suits[s].card_prob[12 - i];
      e.top_prob[i] = (uint16_t)(p == 0 ? 0 : p == 100 ? 100 : 50);
    }
  }
}

// Builds a hand from certain cards only, so its suit lengths count known cards, not the player's
// likely length. With four sure spades the tests that ask for five or more fail.
void evaluate_known_cards(const player_know* cards, const player_know* lengths) {
  memset(known_hand, 0, sizeof known_hand);
  for (int s = 0; s < 4; s++)
    for (int rank = 0; rank < 13; rank++)
      if (cards->suits[s].card_prob[rank] == 100) {
        known_hand[s].held[rank] = 1;
        known_hand[s].length++;
      }
  // The evaluation has to come first: the length limits and honour probabilities are then replaced
  // by those of the second record.
  evaluate_hand_suits(known_hand, nullptr, &known_eval);
  copy_know_to_eval(lengths, &known_eval);
}

// Points to static storage that the next evaluate_known_cards call overwrites.
const hand_suit* get_known_hand() { return known_hand; }
const hand_eval* get_known_hand_eval() { return &known_eval; }

namespace {

bool evaluate_player(int player) {
  int viewpoint = get_know_viewpoint();
  if (player < 0 || player > 3 || viewpoint < 0 || viewpoint > 3) return false;
  // Cards come from the best-knowledge record, length limits and honour probabilities from the
  // mirror record; without both there is nothing to judge.
  const player_know* best = get_best_know(viewpoint, player);
  const player_know* mirror = get_mirr_record(viewpoint, player);
  if (!best || !mirror) return false;
  evaluate_known_cards(best, mirror);
  return true;
}

}  // namespace

// False can mean that no knowledge is available as well as that the hand does not fit. A call that
// is_opn does not test yields true once the records exist.
bool check_know_open(int player, int call, int position) {
  if (!evaluate_player(player)) return false;
  return is_opn(call, position, player, get_know_viewpoint(), known_hand, &known_eval) == 100;
}

// Passes 1 as the test argument, since 0 would make is_ovc accept every hand.
bool check_know_overcall(int player, int call, int rho_call, int lho_call, int position) {
  if (!evaluate_player(player)) return false;
  ovc_entry record{(int16_t)call, (int16_t)rho_call, (int16_t)lho_call, (int16_t)position};
  return is_ovc(1, &record, player, get_know_viewpoint(), known_hand, &known_eval) == 100;
}
