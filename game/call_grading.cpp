// The grading of a user's call: the engine's own call and the user's are
// tried on the knowledge, and what the user's call showed is compared with
// the real hand; a simulation of the two calls, when one ran, has the last
// word.
#include "game/call_grading.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bidding/bid_services.h"
#include "bidding/contract_judgement.h"
#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/knowledge.h"
#include "bidding/relation_eval.h"
#include "bidding/selection.h"
#include "core/auction.h"
#include "core/driver_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/window_hooks.h"
#include "game/call_choice.h"
#include "game/engine_calls.h"

namespace {

// Holds only while the four suits run without a gap from clubs to spades; notrump and the empty
// value 255 both fail the test.
bool is_suit(int strain) { return strain >= CLUBS && strain <= SPADES; }
bool is_major(int suit) { return suit == HEARTS || suit == SPADES; }
// 255 stands for no call and is ruled out before its level is asked for; any other call counts
// only if its level lies from 1 to 7.
bool is_contract_call(int call) { return call != 255 && call_level(call) >= 1 && call_level(call) <= 7; }
// The low bit of the forcing field decides, and a missing record counts as not forcing. The
// helpers below treat null in the same way, so callers need no test of their own.
bool is_forcing(const player_mem* m) { return m && (m->forcing & 1); }
bool is_artificial(const player_mem* m) { return m && m->kind == 4; }
bool marked_p(const player_mem* m) { return m && (m->forcing & 8); }
bool marked_t(const player_mem* m) { return m && (m->forcing & 16); }

// Seats run from 0 to 3 and the mask wraps them round: the left of seat 3 is (3 + 1) & 3 = 0, and
// adding 3 steps one seat back.
int lhs(int seat) { return (seat + 1) & 3; }
int rhs(int seat) { return (seat + 3) & 3; }
int partner(int seat) { return (seat + 2) & 3; }

// The partner's points for a strain as the partner record holds them.
int partner_points(const bid_eval* r, int strain) {
  // Notrump has its own sum outside the suit array, so it must be told apart before the strain is
  // used as an index.
  return strain == NOTRUMP ? r->partner->nt_sum : r->partner->suits[strain].total_points;
}
int own_points(const bid_eval* r, int strain) {
  return strain == NOTRUMP ? r->own_best->nt_sum : r->own_best->suits[strain].total_points;
}
// The contract judgement on the grading's records, with the flags of the
// user's meaning.
bool poor_for_pair(const bid_eval* r, int call, bool first_use) {
  // Without a recorded meaning for the user's call the judgement gets 0 as its flags.
  return judge_poor_contract(r->own_best, r->partner, call, first_use, r->user_meaning ? r->user_meaning->flags : 0);
}
// Lengths are kept in tenths of a card, so the limit of 69 used on this sum elsewhere means less
// than a seven-card fit.
int fit_length(const bid_eval* r, int suit) {
  return r->own_best->suits[suit].exp_len + r->partner->suits[suit].exp_len;
}

// The attribute stands on a separate declaration because GCC does not accept it there on a
// definition; with it the compiler checks the arguments against the format.
void append_grading(char* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes from the present terminator onwards, so the buffer must already hold a string and be
// GRADE_TEXT_SIZE long. A null or full buffer is left as it is, and text that does not fit is cut
// off.
void append_grading(char* text, const char* format, ...) {
  if (!text) return;
  size_t n = strlen(text);
  if (n >= (size_t)GRADE_TEXT_SIZE - 1) return;
  va_list args;
  va_start(args, format);
  vsnprintf(text + n, GRADE_TEXT_SIZE - n, format, args);
  va_end(args);
}

// Turns the weight of a fault into a grade, where higher is worse: 2000 gives 5, 1500 gives 4, 500
// gives 3. Below 300 the grade passed in is kept.
int grade_for(int value, int grade) { return value >= 2000 ? 5 : value >= 1000 ? 4 : value >= 300 ? 3 : grade; }

// Rounds to the nearest whole card or point for values from zero up: 44 gives 4, 45 gives 5.
int tenths_rounded(int value) { return (value + 5) / 10; }

// The last call of a seat in the auction, 255 when it has not called.
int last_call_of(int seat) {
  // The search runs from the newest call back, so the first match is the seat's latest.
  for (int i = get_last_call_index(); i >= 0; i--)
    if (get_call_seat(i) == seat) return get_call(i);
  return 255;
}

// A working copy of one stage; the stage's text is written into its buffer.
struct stage {
  // A stage that finds nothing leaves value at 0, and take_if_worse then ignores it. 255 means
  // that no suit is named.
  int eclass = 0, value = 0, points = 0, suit = 255, suit2 = 255, len1 = 0, len2 = 0;
  char text[GRADE_TEXT_SIZE] = "";
};

// Carries a stage's finding over into the record if it weighs more than what is there.
void take_if_worse(bid_eval* r, const stage& s, int text_mode, char* best_text) {
  // Equal weight does not replace, so the earlier stage wins a tie: a suit shown too long at 500
  // is kept against an underbid at 500.
  if (s.value <= r->value) return;
  r->eclass = s.eclass;
  r->value = s.value;
  r->points = s.points;
  r->suit = s.suit;
  r->suit2 = s.suit2;
  r->len1 = s.len1;
  r->len2 = s.len2;
  if (text_mode) snprintf(best_text, GRADE_TEXT_SIZE, "%s", s.text);
}

// Stage 0: a pass after the right-hand opponent's pass.
void stage_pass(bid_eval* r, stage* s) {
  if (r->user_call != CALL_PASS) return;
  int seat = r->seat;
  // If the right-hand opponent did anything but pass, the user's pass does not leave the partner's
  // call in, so there is nothing to judge here.
  if (last_call_of(rhs(seat)) != CALL_PASS) return;
  int partner_call = last_call_of(partner(seat));
  int examined = partner_call;
  // The partner has done nothing to be left in, so what counts is the left-hand opponent's last
  // call.
  if (partner_call == CALL_PASS || partner_call == 255) {
    int lho_call = last_call_of(lhs(seat));
    int level = get_contract_level(), strain = get_contract_strain();
    // Only the doubled side can redouble, so the contract is the opponents' and the fit is the
    // pair's length in their trumps. The limit falls with the level: up to 50 (five cards) at the
    // one level, 30 at the three level.
    if (lho_call == CALL_REDOUBLE && is_suit(strain) && level >= 1 && level <= 3 &&
        fit_length(r, strain) <= (6 - level) * 10) {
      s->eclass = GRADE_POOR_CONTRACT;
      s->value = 2000;
      snprintf(s->text, sizeof s->text, "%s", get_fixed_text(181));
      return;
    }
    // A double by the opponent means that the pair's own contract would be played, so that
    // contract is examined.
    examined = lho_call == CALL_DOUBLE ? make_call(level, strain) : CALL_PASS;
  }
  const player_mem* pm = r->partner_call;
  // Passing a forcing call weighs 5000, more than the other stages can reach, so no later one
  // replaces it. A double or redouble carrying either mark is exempt here; the marked double has
  // its own test below.
  if (is_forcing(pm) && !((partner_call == CALL_DOUBLE || partner_call == CALL_REDOUBLE) && (marked_p(pm) || marked_t(pm)))) {
    s->eclass = GRADE_FORCING_PASS;
    s->value = 5000;
    snprintf(s->text, sizeof s->text, "%s", get_fixed_text(178));
    return;
  }
  int level = get_contract_level(), strain = get_contract_strain();
  // The pass is a fault when the trumps are too short for the level: at the two level the limit is
  // (5 - 2) * 10 = 30, so three trumps or fewer, and at the four level a single one.
  if (partner_call == CALL_DOUBLE && (marked_t(pm) || is_artificial(pm)) && is_suit(strain) && level >= 1 &&
      r->own_best->suits[strain].exp_len <= (5 - level) * 10) {
    s->eclass = GRADE_ARTIFICIAL_PASS;
    s->value = 4000;
    snprintf(s->text, sizeof s->text, "%s", get_fixed_text(is_artificial(pm) ? 179 : 180));
    return;
  }
  // Unlike the forcing case, leaving in an artificial call is a fault only if the contract
  // examined is judged poor.
  if (is_artificial(pm) && partner_call != CALL_DOUBLE && poor_for_pair(r, examined, true)) {
    s->eclass = GRADE_ARTIFICIAL_PASS;
    s->value = 4000;
    snprintf(s->text, sizeof s->text, "%s", get_fixed_text(179));
    return;
  }
  if (r->engine_call != 255) return;
  if (level >= 2 && level <= 6 && strain <= NOTRUMP) {
    int P = partner_points(r, strain) + own_points(r, strain);
    // Clubs merely keep the index within the suits for notrump; neither the points needed nor the
    // fit test uses the length in that case.
    int both = fit_length(r, strain == NOTRUMP ? CLUBS : strain);
    // Points are in tenths. Three notrump needs 3 * 30 + 155 = 245. Four of a suit with an
    // eight-card fit needs 120 - 80 + 220 = 260, and each further card lowers that by 10.
    int need = strain == NOTRUMP ? level * 30 + 155 : level * 30 - both + 220;
    // Less than seven cards together is forgiven if the user has at least one card and the partner
    // at least five.
    bool no_fit = strain != NOTRUMP && both <= 69 &&
                  (r->own_best->suits[strain].exp_len < 10 || r->partner->suits[strain].exp_len < 50);
    if ((no_fit || P < need) && poor_for_pair(r, examined, false)) {
      s->eclass = GRADE_POOR_CONTRACT;
      s->value = 2000;
      snprintf(s->text, sizeof s->text, "%s", get_fixed_text(181));
      return;
    }
  }
  bool partner_bid = is_contract_call(partner_call);
  // Looks for a contract below game left in with 27 points or more together: 270 to 289 weighs
  // 500, 290 and up 1000. The points kept are the surplus over 260.
  if (partner_bid && (level <= 2 || (level == 3 && is_suit(strain)))) {
    int P = partner_points(r, NOTRUMP) + r->own_best->nt_sum;
    if (P > 269) {
      s->eclass = GRADE_MISSED_GAME;
      s->value = P > 289 ? 1000 : 500;
      s->points = P - 260;
      snprintf(s->text, sizeof s->text, "miss game with together %d/10 points", P);
    }
  }
}

// Stage 1: a suit shown longer than it is.
void stage_too_long(bid_eval* r, stage* s, int text_mode) {
  int stamp = get_know_stamp();
  int best = 255, second = 255, best_excess = 0, second_excess = 0;
  static const int kOrder[4] = {SPADES, HEARTS, DIAMONDS, CLUBS};
  for (int suit : kOrder) {
    const suit_know& shown = r->user_shown->suits[suit];
    // A minimum length with an older stamp was not stated by this call and is not held against it.
    if (shown.min_len_stamp != stamp) continue;
    // If the engine's own call promises at least as much in the suit, the user is not blamed for
    // it.
    if (r->engine_shown && r->engine_shown->suits[suit].min_len >= shown.min_len) continue;
    int real = r->own_best->suits[suit].exp_len;
    int excess = shown.min_len - real;
    const suit_know& own = r->own_best->suits[suit];
    // Strength in the suit beyond 7 per full card can make up for a little missing length.
    int U = own.suit_dyn_points - 7 * (real / 10);
    if (excess < 20 && U >= 13) {
      // With 50 real, 53 suit points, a shown minimum of 60 and an expected length of 62, U is 53
      // - 35 = 18 and the cut is 2 - 1 = 1. The excess of 10 becomes 9, which falls into a milder
      // band below.
      int cut = (U - 8) / 5 - (shown.exp_len - shown.min_len) / 2;
      if (cut > 0) excess -= cut;
    }
    // Up to four tenths of a card are put down to rounding in the estimates.
    if (excess <= 4) continue;
    // Majors come first in the order, so a mixed pair is a minor challenging a major. The minor
    // must then lead by more than 3: against 10 in spades, 13 in clubs is not enough but 14 is.
    bool replaces = best == 255 || (is_major(best) == !is_major(suit) ? excess > best_excess + 3 : excess > best_excess);
    if (replaces) {
      second = best;
      second_excess = best_excess;
      best = suit;
      best_excess = excess;
    } else if (second == 255 || excess > second_excess) {
      second = suit;
      second_excess = excess;
    }
  }
  if (best == 255) return;
  const int shown_min = r->user_shown->suits[best].min_len;
  int e = best_excess, v;
  bool own_strain = is_contract_call(r->user_call) && call_strain(r->user_call) == best;
  // Length in the strain the user named, or five cards in a major, is judged hardest. Being one
  // card short (excess 10) weighs 1000 there, but only 500 for five cards in a minor not named.
  if (own_strain || (shown_min >= 50 && is_major(best)))
    v = e < 10 ? 500 : e < 15 ? 1000 : e < 20 ? 2000 : 3000;
  else if (shown_min >= 40 && shown_min < 50)
    v = e < 10 ? 500 : e < 20 ? 1000 : 2000;
  else if (shown_min >= 50)
    v = e < 10 ? 300 : e < 15 ? 500 : e < 20 ? 1000 : 2000;
  else
    v = e < 10 ? 300 : e < 15 ? 500 : 1000;
  s->eclass = GRADE_TOO_LONG;
  s->value = v;
  s->suit = best;
  s->suit2 = second;
  s->len1 = shown_min;
  s->len2 = second != 255 ? r->user_shown->suits[second].min_len : 0;
  if (!text_mode) return;
  char filled[80];
  // The fixed text itself serves as the format, so text 185 must hold exactly one integer
  // conversion; texts 186 to 188 are used in the same way.
  snprintf(filled, sizeof filled, get_fixed_text(185), tenths_rounded(s->len1));
  snprintf(s->text, sizeof s->text, "%s \\s%c %s", get_fixed_text(114), strain_letter(best), filled);
  if (second != 255) {
    snprintf(filled, sizeof filled, get_fixed_text(186), tenths_rounded(s->len2));
    append_grading(s->text, "\n%s \\s%c %s", get_fixed_text(125), strain_letter(second), filled);
  }
}

// Stage 2: a suit shown shorter than it is.
void stage_too_short(bid_eval* r, stage* s, const bid_eval* best_so_far, const char* best_text, int text_mode) {
  // The maximum is judged only against the engine's, so without an engine call there is no
  // finding.
  if (!r->engine_shown) return;
  int suit = 255, second = 255;
  for (int x = SPADES; x >= CLUBS; x--) {
    int shown_max = r->user_shown->suits[x].max_len;
    // A suit counts if the hand exceeds the shown maximum by more than four tenths and the
    // engine's call left more room. The first two from spades down are kept, not the two worst.
    if (shown_max < r->own_best->suits[x].exp_len - 4 && shown_max < r->engine_shown->suits[x].max_len) {
      if (suit == 255)
        suit = x;
      else if (second == 255)
        second = x;
    }
  }
  if (suit == 255) return;
  s->eclass = GRADE_TOO_SHORT;
  // The milder weight is for a single minor in which at least two cards were still allowed.
  s->value = !is_major(suit) && r->user_shown->suits[suit].max_len > 19 && second == 255 ? 1000 : 2000;
  s->suit = suit;
  s->suit2 = second;
  s->len1 = r->user_shown->suits[suit].max_len;
  s->len2 = second != 255 ? r->user_shown->suits[second].max_len : 0;
  char filled[80];
  if (text_mode) {
    snprintf(filled, sizeof filled, get_fixed_text(187), tenths_rounded(s->len1));
    snprintf(s->text, sizeof s->text, "%s \\s%c %s", get_fixed_text(114), strain_letter(suit), filled);
    if (second != 255) {
      snprintf(filled, sizeof filled, get_fixed_text(188), tenths_rounded(s->len2));
      append_grading(s->text, "\n%s \\s%c %s", get_fixed_text(125), strain_letter(second), filled);
    }
  }
  // One suit too long and another too short are a single graver fault: the larger weight plus 500,
  // so 1000 and 2000 give 2500. That always exceeds the earlier finding, which is why its text is
  // appended here before it is replaced.
  if (best_so_far->eclass == GRADE_TOO_LONG && best_so_far->suit2 == 255 && best_so_far->suit != suit) {
    s->value = (s->value > best_so_far->value ? s->value : best_so_far->value) + 500;
    if (text_mode) append_grading(s->text, "\n%s %s", get_fixed_text(125), best_text);
  }
}

// Stage 5: more points shown than held.
void stage_overbid(bid_eval* r, stage* s, int text_mode) {
  if (r->user_call == CALL_PASS) return;
  int m = overbid_points(r->own_best, r->partner, r->user_shown, r->user_meaning, 0);
  if (m <= 0) return;
  // When the engine's own call overstates the hand by as much or more, the user's call is not a
  // fault.
  if (r->engine_shown && overbid_points(r->own_best, r->partner, r->engine_shown, r->engine_meaning, 0) >= m) return;
  s->eclass = GRADE_OVERBID;
  s->value = 500;
  s->points = m + 5;
  if (text_mode) snprintf(s->text, sizeof s->text, get_fixed_text(183), tenths_rounded(s->points));
}

// The total points a record shows in a suit; for the strain its total points
// were stated in, the larger of the suit's and the player's value.
int shown_total(const player_know* k, int suit) {
  int v = k->suits[suit].total_points;
  return k->total_strain == suit && k->total_points > v ? k->total_points : v;
}

// Whether a contract call reaches game with the part score of the seat's side.
bool reaches_game(int call, int seat) {
  if (!is_contract_call(call) || call_strain(call) > NOTRUMP) return false;
  // The seat's low bit picks the side, as partners sit two apart. With a part score of 40, two
  // spades at 60 just reaches the 100 needed.
  return get_partscore(seat & 1) + get_trick_score(call_level(call), call_strain(call), 1) > 99;
}

// The threshold of an underbid: 30 with the weak-call flag, else 60; 10 more
// when even the partner's maximum reaches no game, 10 more for a call that
// reaches game with the part score, 10 less when the user passed where the
// engine's call reaches it.
int underbid_threshold(const bid_eval* r, bool weak_flag, int examined) {
  int W = weak_flag ? 30 : 60;
  const player_know* own = r->own_best;
  const player_know* pa = r->partner;
  // With 26 points together the partner's maximum no longer matters, and the first increase is
  // left out.
  if (own->dyn_points + pa->dyn_points < 260) {
    bool game_fit = false, reachable = false;
    for (int x = CLUBS; x <= SPADES; x++) {
      if (fit_length(r, x) <= 69) continue;
      int together = own->suits[x].total_points + pa->suits[x].total_points;
      int partner_max = pa->suits[x].range_max > pa->suits[x].total_points ? pa->suits[x].range_max
                                                                            : pa->suits[x].total_points;
      // In a fit of seven cards or more, game is near with 280 together in a major or 310 in a
      // minor. The next test asks less, 261 or 281, but uses the partner's maximum.
      if (together > (is_major(x) ? 279 : 309)) game_fit = true;
      if (own->suits[x].total_points + partner_max >= (is_major(x) ? 261 : 281)) reachable = true;
    }
    int partner_max_points = pa->max_points > pa->dyn_points ? pa->max_points : pa->dyn_points;
    if (!game_fit && !reachable && own->dyn_points + partner_max_points < 251) W += 10;
  }
  if (reaches_game(examined, r->seat)) W += 10;
  if (r->user_call == CALL_PASS && reaches_game(r->engine_call, r->seat)) W -= 10;
  return W;
}

// Stage 4: fewer points or suit values shown than held.
void stage_underbid(bid_eval* r, stage* s, bool weak_flag, int text_mode) {
  int u = r->user_call;
  if (u == CALL_DOUBLE || u == CALL_REDOUBLE || is_forcing(r->user_meaning) || is_artificial(r->user_meaning)) return;
  int seat = r->seat;
  int rho_call = last_call_of(rhs(seat));
  if (u == CALL_PASS) {
    if (rho_call == CALL_DOUBLE && marked_p(r->rho_call)) return;
    // A double by the left-hand opponent that was passed round to the user is left out too.
    if (last_call_of(lhs(seat)) == CALL_DOUBLE && last_call_of(partner(seat)) == CALL_PASS && rho_call == CALL_PASS)
      return;
  }
  const player_know* own = r->own_best;
  const player_know* shown = r->user_shown;
  // Overall points start with a lead of 10, so a suit takes over only if its gap is more than 10
  // larger. Index 4 means overall points, not a suit.
  int n = own->dyn_points - shown->dyn_points + 10, where = 4;
  for (int x = SPADES; x >= CLUBS; x--) {
    int d = own->suits[x].total_points - shown_total(shown, x);
    if (d > n) {
      n = d;
      where = x;
    }
  }
  bool after_rho = rho_call == CALL_PASS || rho_call == CALL_DOUBLE || rho_call == CALL_REDOUBLE;
  // When the user's pass leaves the partner's call in, that call is the one which may reach game,
  // not the pass.
  int examined = u == CALL_PASS && after_rho ? last_call_of(partner(seat)) : u;
  int W = underbid_threshold(r, weak_flag, examined);
  // Held 150 against shown 80 gives n = 80, and 70 meets a threshold of 60. A suit's gap also
  // loses the 10 here and so must reach 70.
  if (n - 10 < W) return;
  int points;
  if (r->engine_shown) {
    if (!is_forcing(r->engine_meaning)) {
      int more = where == 4 ? r->engine_shown->dyn_points - shown->dyn_points
                            : shown_total(r->engine_shown, where) - shown_total(shown, where);
      // The engine must have shown more by a quarter of the threshold against a pass, by half
      // against other calls: 15 or 30 for a threshold of 60. A forcing engine call skips this
      // test.
      if (r->distance + (n - 10) < W + 10 || more < (u == CALL_PASS ? W / 4 : W / 2)) return;
    }
    // Half the room up to the shown maximum is allowed for. With n = 80, a room of 40 gives w = 20
    // and 80 - 40 = 40 points; a room of 80 gives w = 40 and 35 - 10 = 25.
    int w = (shown->max_points - shown->dyn_points) / 2;
    points = (n - 10) / 2 < w ? (n - 10) / 2 - 10 : n - (w + 20);
  } else {
    points = n - 25;
  }
  s->eclass = GRADE_UNDERBID;
  s->value = 500;
  s->suit = where == 4 ? 255 : where;
  // The floor of 5 rounds to 1, so the text does not speak of zero points.
  s->points = points < 5 ? 5 : points;
  if (text_mode) snprintf(s->text, sizeof s->text, get_fixed_text(182), tenths_rounded(s->points));
}

// Whether the user's call stated the value of that stamp.
bool stated_now(int stamp) { return stamp == get_know_stamp(); }
// Only a probability of 100 counts as holding the card, which is how the real hand is read back
// from the user's own record.
bool holds(const player_know* r, int suit, int rank) { return r->suits[suit].card_prob[rank] == 100; }
int held_count(const player_know* r, int suit) {
  int n = 0;
  for (int rank = 0; rank < 13; rank++) n += holds(r, suit, rank) ? 1 : 0;
  return n;
}
// Ranks index card_prob from 0 for the two up to 12 for the ace.
enum { RANK_TEN = 8, RANK_JACK = 9, RANK_QUEEN = 10, RANK_KING = 11, RANK_ACE = 12 };

// The queen of trumps an answer showed (90 or more) while the hand lacks it
// and is not long enough to do without (shown length + 1.5 cards short of the
// real one), or denied (10 or less) while the hand holds it: text 199 or
// 200, 0 when the answer told the truth.
int wrong_queen(const bid_eval* r, int trump) {
  const suit_know& shown = r->user_shown->suits[trump];
  bool held = holds(r->own_best, trump, RANK_QUEEN);
  if (shown.card_prob[RANK_QUEEN] >= 90 && !held && shown.exp_len + 15 >= r->own_best->suits[trump].exp_len)
    return 199;
  if (shown.card_prob[RANK_QUEEN] <= 10 && held) return 200;
  return 0;
}

// Stage 3, ace and key-card answers: the count the answer showed against the
// one held, and the queen of trumps (the key-card answer's plus suit) as the
// answer or a later answer to the queen ask stated it.
void stage_answers(bid_eval* r, stage* s, int text_mode) {
  const player_know* shown = r->user_shown;
  if (!shown) return;
  const honour_response& a = shown->ace_response;
  // A count is judged only if this very call stated it and with a certainty of at least 80.
  bool answered = stated_now(shown->ace_response_stamp) && shown->ace_response_cert > 79;
  int trump = a.plus_suit[0] < 4 ? a.plus_suit[0] : 255;
  // The trump suit may have been set by an earlier answer, so a later call that states only cards
  // in that suit is still checked for the queen.
  bool queen_asked = trump != 255 && stated_now(shown->suits[trump].card_stamp);
  if (!answered && !queen_asked) return;
  int real = r->own_best->aces;
  // Counts are in tens. The king of each plus suit counts like an ace, so two aces and one such
  // king make 30; the ace of the minus suit is taken off again below.
  for (int i = 0; i < 2; i++)
    if (a.plus_suit[i] < 4 && r->own_best->suits[a.plus_suit[i]].card_prob[RANK_KING] > 89) real += 10;
  if (a.minus_suit < 4 && r->own_best->suits[a.minus_suit].card_prob[RANK_ACE] > 89) real -= 10;
  // An answer may stand for two different counts, and either one is the truth.
  bool count_wrong = answered && real != a.count && real != a.alt_count;
  int queen_text = trump != 255 ? wrong_queen(r, trump) : 0;
  if (!count_wrong && !queen_text) return;
  // Stoppers and controls write into the same stage but need a weight above 2000 to replace this,
  // which they do not reach.
  s->eclass = 14;
  s->value = 2000;
  if (!text_mode) return;
  snprintf(s->text, sizeof s->text, "%s :", get_fixed_text(190));
  if (count_wrong) {
    char count[24];
    if (a.alt_count != a.count) snprintf(count, sizeof count, "%d | %d", a.count / 10, a.alt_count / 10);
    else snprintf(count, sizeof count, "%d", a.count / 10);
    append_grading(s->text, " %s %s: %s - %s: %d", get_fixed_text(trump != 255 ? 107 : 105), get_fixed_text(197), count,
           get_fixed_text(198), real / 10);
  }
  if (queen_text)
    append_grading(s->text, " %s \\s%c%c", get_fixed_text(queen_text), strain_letter(trump), lang_rank_letter(RANK_QUEEN));
}

// The stopper the real hand holds in a suit: 2 full, 1 part, 0 none.
int real_stopper(const bid_eval* r, int suit, int level) {
  const player_know* own = r->own_best;
  int len = held_count(own, suit);
  bool A = holds(own, suit, RANK_ACE), K = holds(own, suit, RANK_KING), Q = holds(own, suit, RANK_QUEEN);
  bool J = holds(own, suit, RANK_JACK), T = holds(own, suit, RANK_TEN);
  // A full stopper is the ace, a guarded king, a queen with two more, a jack with three more, or
  // five cards of any rank up to the three level.
  if ((level <= 3 && len >= 5) || A || (K && len >= 2) || (Q && len >= 3) || (J && len >= 4)) return 2;
  const suit_know& p = r->partner->suits[suit];
  // From the two level on, a part stopper needs some help: if the partner is short in the suit and
  // has shown no stopper, queen and one small card count for nothing.
  if (p.min_len < 20 && p.exp_len < 30 && level >= 2 && p.stopper <= 35) return 0;
  if ((K && len == 1) || (Q && len == 2) || (J && len == 3)) return 1;
  // Four cards without an honour count as a part stopper at the one level; at the two and three
  // levels they need the ten.
  if (len >= 4 && (level == 1 || ((level == 2 || level == 3) && T))) return 1;
  return 0;
}

// Stage 3, stoppers: a stopper the call showed that the hand does not hold.
void stage_stoppers(bid_eval* r, stage* s, int text_mode) {
  int call = r->user_call;
  if (!is_contract_call(call) || call_level(call) > 4) return;
  int level = call_level(call);
  // Suit calls at the one level are not taken as promising stoppers.
  if (call_strain(call) != NOTRUMP && level < 2) return;
  for (int suit = SPADES; suit >= CLUBS; suit--) {
    const suit_know& k = r->user_shown->suits[suit];
    int grade = k.stopper;
    // Only these three grades are checked, and only if stated by this call. Grade 40 needs a full
    // stopper, while a part one is enough for 38 and 36.
    if ((grade != 36 && grade != 38 && grade != 40) || !stated_now(k.stopper_stamp)) continue;
    int held = real_stopper(r, suit, level);
    // Four cards or more shown by either opponent make a missing stopper twice as costly.
    bool long_opponent = level >= 2 && (r->lho->suits[suit].min_len > 39 || r->rho->suits[suit].min_len > 39);
    int t = long_opponent ? 1000 : 500;
    int eclass = 0, value = 0, text = 0;
    if (grade == 40 && held == 0) {
      eclass = 13;
      value = long_opponent ? 2000 : 1000;
      text = 192;
    } else if ((grade == 40 && held == 1) || ((grade == 38 || grade == 36) && held == 0)) {
      eclass = 12;
      value = t;
      text = grade == 36 ? 194 : 193;
    }
    // Only a greater weight replaces the finding, so among equal suits the highest one is named.
    if (!eclass || (s->eclass == 13 && eclass == 12) || value <= s->value) continue;
    s->eclass = eclass;
    s->value = value;
    s->suit = suit;
    if (text_mode) snprintf(s->text, sizeof s->text, get_fixed_text(text), get_strain_text(suit)[0]);
  }
}

// Stage 3, controls of a suit call from the four level.
void stage_controls(bid_eval* r, stage* s, int text_mode) {
  int call = r->user_call;
  if (!is_contract_call(call) || call_strain(call) > SPADES || call_level(call) < 4) return;
  for (int suit = SPADES; suit >= CLUBS; suit--) {
    const suit_know& k = r->user_shown->suits[suit];
    if (k.controls_cert <= 79 || !stated_now(k.controls_stamp)) continue;
    int real = r->own_best->suits[suit].controls;
    int eclass = 0, value = 0;
    // Controls go in tens. A value of 10 to 19 shown with at most 9 held weighs 500; 20 or more
    // shown weighs 1000 with at most 9 held and 500 with 10 to 14. From 15 up the hand passes.
    if (k.controls >= 10 && k.controls < 20 && real <= 9) {
      eclass = 9;
      value = 500;
    } else if (k.controls >= 20 && real <= 14) {
      eclass = 10;
      value = real <= 9 ? 1000 : 500;
    }
    if (!eclass || value <= s->value) continue;
    s->eclass = eclass;
    s->value = value;
    s->suit = suit;
    if (text_mode) snprintf(s->text, sizeof s->text, get_fixed_text(eclass == 9 ? 195 : 196), get_strain_text(suit)[0]);
  }
}

// Whether some relation of the record fails on the real hand.
bool some_relation_fails(const bid_eval* r, const player_know* shown) {
  // The hand is rebuilt from the cards known for certain, since the relations are checked on
  // actual cards and not on probabilities.
  hand_suit hand[4] = {};
  for (int suit = 0; suit < 4; suit++)
    for (int rank = 0; rank < 13; rank++)
      if (holds(r->own_best, suit, rank)) {
        hand[suit].held[rank] = 1;
        hand[suit].length++;
      }
  for (const rel_item* item = shown->relations; item; item = item->next)
    if (check_suit_relation(hand, r->own_best->points, item)) return true;
  return false;
}

// Stage 6: the distribution the user's call showed fails on the hand while
// the engine's call fits it.
void stage_distribution(bid_eval* r, stage* s, int text_mode) {
  // Works only when no finding of 500 or more has been taken so far, so it has to come after the
  // other stages.
  if (!r->engine_shown || r->value >= 500) return;
  if (!some_relation_fails(r, r->user_shown) || some_relation_fails(r, r->engine_shown)) return;
  s->eclass = 15;
  s->value = 500;
  if (text_mode) snprintf(s->text, sizeof s->text, "%s", get_fixed_text(189));
}

}  // namespace

// Measures how far a shown record lies from the hand: the gap in points plus a weighted gap for
// each suit. The unrounded points gap goes to raw and the signed suit gaps to suits, positive
// where the hand is longer than shown.
int calc_call_distance(int* raw, int32_t suits[4], const player_mem* meaning, const player_know* own,
                       const player_know* shown, const player_know* partner_rec, bool opponent, bool log,
                       int channel) {
  int call = meaning ? meaning->call : 255;
  int strain = is_contract_call(call) ? call_strain(call) : 255;
  int d;
  // A call without a strain of its own, such as a pass, is measured like notrump by the mean of
  // the two overall gaps.
  if (strain == NOTRUMP || strain == 255)
    d = ((own->dyn_points + own->nt_sum) - (shown->dyn_points + shown->nt_sum)) / 2;
  else
    d = own->suits[strain].total_points - shown->suits[strain].total_points;
  // Extra strength behind a forcing call costs nothing, but missing strength still counts.
  if (is_forcing(meaning) && d > 0) d = 0;
  *raw = d;
  // A gap in notrump is widened by 5, elsewhere it is narrowed by 5 and vanishes within 5: a raw
  // 12 becomes 17 in notrump and 7 in a suit.
  if (strain == NOTRUMP)
    d = d > 0 ? d + 5 : d < 0 ? d - 5 : 0;
  else if (d >= -5 && d <= 5)
    d = 0;
  else
    d = d > 0 ? d - 5 : d + 5;
  int distance = abs(d);
  if (log) log_message(channel, "d - h r%d s%d p%d - d:%d (%d)\n", own->nt_sum, shown->nt_sum, own->dyn_points, distance, *raw);
  for (int x = SPADES; x >= CLUBS; x--) {
    const suit_know& o = own->suits[x];
    const suit_know& sh = shown->suits[x];
    int h = o.exp_len, l = sh.exp_len, pr = partner_rec->suits[x].exp_len;
    // The weight of a suit grows with the partner's length and strength there. With 30 and 27 for
    // the partner it is (30 + 5 + 5) / 10 = 4, plus 30 for a major or 20 for a minor.
    int t = (pr + (partner_rec->suits[x].suit_dyn_points + 3) / 6 + 5) / 10 + (is_major(x) ? 30 : 20);
    int u = 0;
    if (l < h) {
      // Length beyond one hidden card counts double. With 50 held, 30 shown and equal suit points,
      // m is 20 + 10 = 30, raised to 37 for a five-card suit; at weight 34 this gives 126.
      int m = o.suit_dyn_points / 6 - sh.suit_dyn_points / 6 + (h - l) + (h - l > 10 ? h - l - 10 : 0);
      u = (t * (h < 50 ? m : m * 5 / 4) + 5) / 10;
      suits[x] = u;
    } else if (l > h) {
      // Dividing by 20 makes length shown but not held cost about half as much as hidden length.
      u = (t * (l + sh.suit_dyn_points / 6 - h - o.suit_dyn_points / 6) + 10) / 20;
      suits[x] = -u;
    } else {
      suits[x] = 0;
    }
    // Breaking a stated minimum or maximum costs extra on top of the gap between the expected
    // lengths. The signed gaps in suits do not include this.
    if (sh.min_len > h) u += (is_major(x) ? 3 : 2) * (sh.min_len - h);
    if (sh.max_len < h) u += 2 * (h - sh.max_len);
    if (opponent && abs(sh.min_len - o.min_len) >= 20) u += abs(sh.min_len - o.min_len);
    // Differences in suit points can push the term below zero; it is cut off so that one suit
    // cannot make up for another.
    if (u < 0) u = 0;
    distance += u;
    if (log) log_message(channel, " %cr%d s%d p%d d:%d ", strain_letter(x), h, l, pr, u);
  }
  if (log) log_message(channel, " = D:%d\n", distance);
  return distance;
}

// Compares the strength a contract call showed with the hand in two ways, by the expected value
// (b) and by the minimum stated now (c), and returns the larger surplus or 0. Nonzero flags switch
// off the tolerances for small surpluses.
int overbid_points(const player_know* own, const player_know* pa, const player_know* shown, const player_mem* meaning,
                   int flags) {
  if (!meaning || !is_contract_call(meaning->call)) return 0;
  int stamp = get_know_stamp();
  int strain = call_strain(meaning->call);
  int b, c = 0;
  if (strain == NOTRUMP) {
    if (shown->total_min_stamp == stamp) c = shown->total_min - own->nt_sum;
    int f = shown->total_stamp == stamp && shown->total_strain == NOTRUMP ? shown->total_points : shown->nt_sum;
    b = f - own->nt_sum - 20;
    // A surplus of 50 or less is dropped whole, yet a larger one loses only 20: 55 gives 35.
    if (!flags && f - own->nt_sum <= 50) b = 0;
    if (!flags && c < 6) c = 0;
  } else {
    // The hand is valued 10 lower while the partner has promised no length in the strain.
    int e = own->suits[strain].total_points - (pa->suits[strain].min_len == 0 ? 10 : 0);
    if (shown->suits[strain].range_min_stamp == stamp) c = shown->suits[strain].range_min - e;
    int f = shown->total_stamp == stamp && shown->total_strain == strain ? shown->total_points
                                                                         : shown->suits[strain].total_points;
    b = f - e - 30;
    // As 30 is already taken off, the expected value must exceed the hand by more than 90 to
    // count.
    if (!flags && b <= 60) b = 0;
    if (!flags && c <= 10) c = 0;
  }
  int m = b > c ? b : c;
  return m > 0 ? m : 0;
}

// Tells whether the pair has the fit and points for the user's call. For a forcing or artificial
// call it is enough that any one strain can be afforded, since the strain named need not be the
// one played.
bool can_afford(const bid_eval* r) {
  int call = r->user_call;
  if (!is_contract_call(call)) return true;
  int level = call_level(call), strain = call_strain(call);
  auto suit_ok = [&](int x) {
    int own_len = r->own_best->suits[x].exp_len, pa_len = r->partner->suits[x].exp_len;
    // The fit is seven cards together, or at least one card opposite five.
    if (!(own_len + pa_len > 69 || (own_len > 9 && pa_len > 49))) return false;
    // A suit ranking below the one called can only be bid a level higher, so it is measured at
    // that level.
    int L = x > strain || strain == NOTRUMP ? level : level + 1;
    if (x == strain) L = level;
    return partner_points(r, x) + own_points(r, x) >= L * 30 - (own_len + pa_len) + 220;
  };
  auto nt_ok = [&]() {
    // A notrump call is measured one level up: two notrump needs 3 * 30 + 155 = 245.
    return partner_points(r, NOTRUMP) + r->own_best->nt_sum >= (level + (strain == NOTRUMP ? 1 : 0)) * 30 + 155;
  };
  if (is_artificial(r->user_meaning) || is_forcing(r->user_meaning)) {
    for (int x = CLUBS; x <= SPADES; x++)
      if (suit_ok(x)) return true;
    return nt_ok();
  }
  return strain == NOTRUMP ? nt_ok() : suit_ok(strain);
}

// Returns whether B should replace A. The lower weight wins; at equal weight the smaller sum of
// distance and the given margin (a or b) decides, and a full tie keeps A.
bool compare_bid_evals(const bid_eval* A, int a, const bid_eval* B, int b) {
  // A pass starts 40 behind a call without a fault, so it must fit the hand clearly better to
  // replace it.
  if (B->user_call == CALL_PASS && A->eclass == 0) b += 40;
  bool better = A->value == B->value ? b + B->distance < a + A->distance : B->value < A->value;
  // An alternative to an underbid is refused if the pair lacks the values for it; a pass is not
  // subject to this test.
  if (A->eclass == GRADE_UNDERBID && B->user_call != CALL_PASS && !can_afford(B)) {
    log_message(LOG_BID_PROT, "_x cannot afford!\n");
    return false;
  }
  if (A->eclass == GRADE_POOR_CONTRACT && is_contract_call(B->user_call) && !can_afford(B)) {
    log_message(LOG_BID_PROT, "_x cannot afford!\n");
    return false;
  }
  // An overbid gives way to a pass whatever the weights are, unless the pass misdescribes the
  // hand. Between two overbids the surplus points are added to the sums compared.
  if (A->eclass == GRADE_OVERBID) {
    if (B->user_call == CALL_PASS) return B->eclass != GRADE_MISDESCRIPTION;
    if (B->eclass == GRADE_OVERBID) return b + B->distance + B->points < a + A->distance + A->points;
  }
  return better;
}

// The strict flag leaves out the checks of ace answers, stoppers, controls
// and the distribution.
void eval_bid(bid_eval* r, int mode, bool strict, int text_mode) {
  int channel_amount = get_log_amount_for_seat(LOG_BID_EXPL, r->seat) - (is_bid_simulation_running() ? 10 : 0);
  int raw;
  int32_t suits[4];
  int De = 100;
  if (r->engine_shown)
    De = calc_call_distance(&raw, suits, r->engine_meaning, r->own_best, r->engine_shown, r->partner, false, false, 0);
  else
    raw = 0;
  // The second call overwrites raw, so raw_points belongs to the user's call and not to the
  // engine's.
  int Du = calc_call_distance(&raw, r->suit_distance, r->user_meaning, r->own_best, r->user_shown, r->partner, false,
                              false, 0);
  r->raw_points = raw;
  // The distance is relative: 150 for the user against 90 for the engine leaves 60. Without an
  // engine call 100 is taken off instead.
  r->distance = Du - De;
  r->eclass = r->value = r->points = r->len1 = r->len2 = 0;
  r->suit = r->suit2 = 255;
  char best_text[GRADE_TEXT_SIZE] = "";
  bool with_text = text_mode != 0 || channel_amount > 0;
  // The stages write their texts even if the caller wants none, because the log may need them.
  int tm = text_mode ? text_mode : 2;
  stage s0;
  stage_pass(r, &s0);
  take_if_worse(r, s0, with_text, best_text);
  if (r->engine_shown || mode == 1) {
    stage s1;
    stage_too_long(r, &s1, tm);
    take_if_worse(r, s1, with_text, best_text);
    stage s2;
    stage_too_short(r, &s2, r, best_text, tm);
    take_if_worse(r, s2, with_text, best_text);
  }
  if (!strict) {
    // Answers, stoppers and controls share one stage, so only the gravest of the three is passed
    // on.
    stage s3;
    stage_answers(r, &s3, tm);
    stage_stoppers(r, &s3, tm);
    stage_controls(r, &s3, tm);
    take_if_worse(r, s3, with_text, best_text);
  }
  bool weak_flag = !r->engine_shown || is_silent_replay() || is_pref_flag(1, PF2_WARN_WEAK_BID);
  stage s4;
  stage_underbid(r, &s4, weak_flag, tm);
  take_if_worse(r, s4, with_text, best_text);
  stage s5;
  stage_overbid(r, &s5, tm);
  take_if_worse(r, s5, with_text, best_text);
  if (!strict) {
    stage s6;
    stage_distribution(r, &s6, tm);
    take_if_worse(r, s6, with_text, best_text);
  }
  bool plain = !is_forcing(r->user_meaning) && !is_artificial(r->user_meaning);
  // The last resort when no stage found a fault: the distance must be 120 or more, or 40 or more
  // with the weak flag. Forcing and artificial calls are spared unless bit 2 of their flags is
  // set.
  if (r->eclass == 0 && (plain || (r->user_meaning && (r->user_meaning->flags & 2))) &&
      (r->distance > 119 || (r->distance > 39 && weak_flag))) {
    r->eclass = GRADE_MISDESCRIPTION;
    r->value = 300;
    snprintf(best_text, sizeof best_text, get_fixed_text(191), r->distance);
  }
  if (r->text) snprintf(r->text, GRADE_TEXT_SIZE, "%s", text_mode ? best_text : "");
  if (channel_amount > 0)
    log_message(LOG_BID_EXPL, "eval %s %s: %s C:%d  D:%d (h:%d + s:%d h:%d d:%d c:%d)\n", get_fixed_text(24),
                get_call_text(r->user_call, 'q'), r->eclass ? best_text : "OK", r->value, r->distance, r->raw_points,
                r->suit_distance[SPADES], r->suit_distance[HEARTS], r->suit_distance[DIAMONDS],
                r->suit_distance[CLUBS]);
}

// Results are in tenths of an IMP. A loss below one IMP confirms the user's call; 34 gives a
// weight of 1000 and is printed as 3.4.
void judge_by_simulation(int user_imps, int best_imps, int best_call, sim_verdict* v) {
  *v = sim_verdict{};
  v->present = true;
  int diff = best_imps - user_imps;
  if (diff < 10) {
    v->confirming = true;
    return;
  }
  v->better_value = diff < 30 ? 500 : diff < 50 ? 1000 : 2000;
  bool plain = best_call == CALL_PASS || best_call == CALL_DOUBLE || best_call == CALL_REDOUBLE;
  snprintf(v->text, sizeof v->text, " %s %s (%s%d.%d IMPs)", get_fixed_text(201),
           get_call_text(best_call, plain ? 'q' : 'h'), get_fixed_text(202), diff / 10, diff % 10);
}

int grade_user_call(int grade, const bid_eval* r, const sim_verdict* v, char* text) {
  // An empty text means that no fault was found and the grade passed in stands. This must be read
  // before the next line clears the text.
  if (text[0]) grade = grade_for(r->value, grade);
  // These two faults still count in the grade, but their text is not shown to the user.
  if (r->eclass == 15 || r->eclass == GRADE_MISDESCRIPTION) text[0] = 0;
  if (v && v->present) {
    // A confirming simulation overrules whatever the stages found.
    if (v->confirming) {
      text[0] = 0;
      return 1;
    }
    if (v->better_value) {
      append_grading(text, "%s", v->text);
      // The simulation's weight is used only when it is greater than that of the finding, so it
      // can make the grade worse but does not soften it.
      if (r->value < v->better_value) grade = grade_for(v->better_value, grade);
    }
  }
  return grade;
}

// Returns 1 when the engine would make the same call, otherwise a grade starting from base_grade +
// 1. The engine's choice goes out through engine_call, and text must have room for GRADE_TEXT_SIZE
// characters.
int check_user_bid(int u, int base_grade, bool evaluate, int* engine_call, char* text) {
  int s = get_bidder();
  text[0] = 0;
  bool replay = is_silent_replay();
  // The user's call has to be registered before the engine searches, so that the simulation tries
  // it as well.
  if (replay) set_extra_sim_candidates(0, 1, &u);
  get_engine_calls().find_bid(s, s, 1, u);
  int e = get_proposed_bid();
  *engine_call = e;
  sim_verdict verdict{};
  if (replay) {
    const extra_sim_entry* mine = find_sim_result(u);
    if (mine) {
      log_message(LOG_BID_EXPL, "- check_user_bid simul: bid %s p:%d i:%d", get_call_text(u, 'q'), mine->result.p,
                  mine->result.i);
      const extra_sim_entry* best = get_best_sim_result();
      if (best) {
        log_message(LOG_BID_EXPL, " - better %s p:%d i:%d\n", get_call_text(best->call, 'q'), best->result.p,
                    best->result.i);
        judge_by_simulation(mine->result.i, best->result.i, best->call, &verdict);
      } else {
        log_message(LOG_BID_EXPL, "\n- no better bid identified!\n");
      }
    }
    // Clears the extra candidate again, or later searches would go on simulating it.
    set_extra_sim_candidates(0, 0, nullptr);
  }
  if (e == u) return 1;
  int grade = base_grade + 1;
  if (!evaluate || !know_blocks_allocated() || !valid_seat(s)) return grade;

  bid_eval r{};
  r.seat = s;
  r.text = text;
  r.own_best = get_best_know(s, s);
  r.partner = get_best_know(s, partner(s));
  r.lho = get_best_know(s, lhs(s));
  r.rho = get_best_know(s, rhs(s));
  player_know own_mirror, engine_shown, user_shown;
  // These are working copies, because the trials below run the engine again on the same records.
  // Each copy's relation list must be freed at the end.
  copy_player_know(get_mirr_record(s, s), &own_mirror, true, false);
  r.own_mirror = &own_mirror;
  player_mem partner_meaning{}, rho_meaning{}, engine_meaning{}, user_meaning{};
  // The meanings are copied by value before any trial call is added; a missing one stays zeroed
  // and so counts as neither forcing nor artificial.
  if (const player_mem* m = get_player_mem(s, partner(s), 0)) partner_meaning = *m;
  if (const player_mem* m = get_player_mem(s, rhs(s), 0)) rho_meaning = *m;
  r.partner_call = &partner_meaning;
  r.rho_call = &rho_meaning;
  r.engine_call = 255;
  bool engine_tried = false;
  if (e != 255) {
    set_bid_calc_mode(1);
    // Makes the engine's call on trial, has it interpreted and copies what it showed, all before
    // the call is taken back. If the call is not accepted, the grading goes on without an engine
    // side.
    if (add_call_quiet(call_level(e), call_strain(e))) {
      get_engine_calls().find_bid(s, s, 3, 255);
      if (const player_mem* m = get_player_mem(s, s, 0)) engine_meaning = *m;
      copy_player_know(get_mirr_record(s, s), &engine_shown, true, false);
      undo_last_call();
      engine_tried = true;
    }
    reset_bid_calc_mode(1);
  }
  if (engine_tried) {
    r.engine_call = e;
    r.engine_shown = &engine_shown;
    r.engine_meaning = &engine_meaning;
  }
  set_bid_calc_mode(2);
  if (add_call_quiet(call_level(u), call_strain(u))) {
    get_engine_calls().find_bid(s, s, 3, 255);
    if (const player_mem* m = get_player_mem(s, s, 0)) user_meaning = *m;
    copy_player_know(get_mirr_record(s, s), &user_shown, true, false);
    r.user_call = u;
    r.user_shown = &user_shown;
    r.user_meaning = &user_meaning;
    // The grading runs while the user's call still stands in the auction, since the stages read
    // the auction and the current stamp.
    eval_bid(&r, 1, false, 1);
    grade = grade_user_call(grade, &r, &verdict, text);
    undo_last_call();
    free_rel_items(&user_shown.relations);
  }
  reset_bid_calc_mode(2);
  // The list exists only if the trial took place; otherwise engine_shown was never filled.
  if (engine_tried) free_rel_items(&engine_shown.relations);
  free_rel_items(&own_mirror.relations);
  return grade;
}
