// The call choice of mini bridge: in the first round every player states the
// high-card points of the hand; the declaring side then names a contract from
// the combined fits and points. Every call made becomes knowledge for the
// viewpoint.
#include <cstdio>

#include "bidding/builtins.h"
#include "bidding/know_blocks.h"
#include "bidding/know_queries.h"
#include "bidding/know_updates.h"
#include "bidding/knowledge.h"
#include "bidding/rule_files.h"
#include "bidding/rule_services.h"
#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/window_hooks.h"

namespace {

const int NT = 4;

int points(int seat) {
  int sure;
  return know_dyn_points(seat, 0, &sure);
}
// Point totals are in tenths of a point, like the lengths that length() returns in tenths of a
// card: 250 is 25 points and 80 is eight cards.
int strain_points(int seat, int strain) {
  int sure;
  return know_strain_points(seat, strain, 0, &sure);
}
int length(int seat, int suit) { return know_exp_len(seat, suit, 0); }
char strain_letter(int strain) { return strain >= 0 && strain <= 4 ? "CDHSN"[strain] : '?'; }

// The point statement: ace 4, king 3, queen 2, jack 1 of the cards the
// bidder surely holds.
int point_statement(int bidder) {
  const player_know* own = get_best_know(bidder, bidder);
  int sum = 0;
  // Ranks 9 to 12 are jack to ace, so r - 8 yields 1 to 4. A card counts from a probability of 90
  // upwards.
  for (int s = 0; s < 4; s++)
    for (int r = 9; r <= 12; r++)
      if (own->suits[s].card_prob[r] > 89) sum += r - 8;
  // The sum travels through the auction as a call code; eval_statement turns it back with
  // call_code_to_points.
  return points_to_call_code(sum);
}

// The longest fit of seven cards or more, higher suits first on equal fits;
// -1 when none.
int longest_fit(const int fit[4], int skip) {
  // Going down from suit 3 with a strict comparison keeps the higher suit on a tie. A skip of -1
  // matches no suit, so the first search covers all four.
  int best = -1;
  for (int s = 3; s >= 0; s--)
    if (s != skip && fit[s] >= 70 && (best < 0 || fit[s] > fit[best])) best = s;
  return best;
}

// A call code is level * 16 + strain. With 250 or more the result is 3 * 16 + 4 = 52, otherwise 1
// * 16 + 4 = 20.
int notrump_call(int nt) { return (nt >= 250 ? 3 : 1) * 16 + NT; }

// The contract from the combined values of bidder and partner.
int contract_call(int bidder) {
  int partner = (bidder + 2) & 3;
  int fit[4], total[4];
  int nt = strain_points(bidder, NT) + strain_points(partner, NT);
  log_message(LOG_DEBUG, "- mini_find 2 - pl %c: hcp o %d p %d s %d - total o %d p %d s %d\n",
              lang_seat_letter(bidder), points(bidder), points(partner),
              points(bidder) + points(partner), strain_points(bidder, NT),
              strain_points(partner, NT), nt);
  for (int s = 3; s >= 0; s--) {
    fit[s] = length(bidder, s) + length(partner, s);
    total[s] = 0;
    // A suit below seven combined cards keeps a total of 0, and longest_fit passes over it as
    // well.
    if (fit[s] < 70) continue;
    total[s] = strain_points(bidder, s) + strain_points(partner, s);
    log_message(LOG_DEBUG, " - suit %c: length o %d p %d s %d - total o %d p %d s %d\n",
                strain_letter(s), length(bidder, s), length(partner, s), fit[s],
                strain_points(bidder, s), strain_points(partner, s), total[s]);
  }
  int best = longest_fit(fit, -1);
  int second = best < 0 ? -1 : longest_fit(fit, best);
  int strain;
  // A major needs eight combined cards. If a minor is longer, the major still wins while the minor
  // is at most one card ahead: clubs 90 and hearts 80 give hearts, clubs 100 and hearts 80 give
  // notrump. A longest fit that is a seven-card major falls through to notrump.
  if (best >= 2 && fit[best] > 79)
    strain = best;
  else if (second >= 2 && fit[second] > 79)
    strain = fit[best] <= fit[second] + 10 ? second : NT;
  else if (best >= 0 && best < 2)
    strain = fit[best] > 79 ? best : NT;
  else
    return notrump_call(nt);
  if (strain == NT) return notrump_call(nt);
  // The other suit of the same kind wins with a fit as long and more points.
  int other = strain >= 2 ? 5 - strain : 1 - strain;
  // 5 - strain swaps 2 and 3, and 1 - strain swaps 0 and 1, so the comparison stays within the
  // majors or within the minors.
  if (fit[other] >= fit[strain] && total[other] > total[strain]) strain = other;
  if (strain >= 2) return (total[strain] > 259 ? 4 : 1) * 16 + strain;
  // Game in notrump is preferred to a minor unless the suit is worth more than four points extra.
  // With nt 255 a total of 290 still gives 3NT, while 300 goes on to the five level.
  if (nt >= 250 && total[strain] <= nt + 40) return notrump_call(nt);
  return (total[strain] > 289 ? 5 : 1) * 16 + strain;
}

// Adds the relation LEN(s1) - LEN(s2) >= diff to the seat's knowledge.
void put_know_longer(int seat, int s1, int diff, int s2) {
  log_message(LOG_DEBUG, "-- put_know_longer, b:%c m:%d s1:%c diff:%d s2:%c\n",
              lang_seat_letter(seat), 0, strain_letter(s1), diff, strain_letter(s2));
  // Builds the factor LEN(suit): a call record with one suit parameter, wrapped as a built-in
  // factor of relation type.
  auto len_factor = [](int suit, const char* tag) {
    builtin_call* call = rule_new<builtin_call>(tag);
    call->row = find_builtin(predef_ids().LEN);
    call->form = 2;
    call->params = alloc_param_list(1, "p1_ausdruck");
    call->params[0] = rule_new<ausdruck>("len1_term");
    call->params[0]->op = OP_SINGLE;
    call->params[0]->type = T_SUIT;
    call->params[0]->fak = make_const_faktor(T_SUIT, suit);
    faktor f{};
    set_faktor_type(f, T_RELFACT);
    set_faktor_art(f, FA_BUILTIN);
    f.v.rec = call;
    return f;
  };
  // Each operator stands in the node of its left operand, so the chain reads LEN(s1) OP_MINUS,
  // LEN(s2) OP_GE, diff OP_END.
  flist* first = rule_new<flist>("s1_ausdruck");
  flist* second = rule_new<flist>("s2_ausdruck");
  flist* third = rule_new<flist>("diff_ausdruck");
  *first = flist{OP_MINUS, len_factor(s1, "s1_funktion"), second};
  *second = flist{OP_GE, len_factor(s2, "s2_funktion"), third};
  *third = flist{OP_END, make_const_faktor(T_INT, diff), nullptr};
  set_relation* relation = rule_new<set_relation>("set_relation");
  relation->number = 1;
  relation->id = -1;
  // The expression has to be made before the helper list is released, since it is built from that
  // list.
  relation->expr = make_ausdruck(first);
  free_flist(first);
  player_know *best, *mirror;
  int certainty, only_mirror;
  get_active_know_records(seat, &best, &mirror, &certainty, &only_mirror);
  // The relation goes into the mirror record; the other values fetched from the active blocks are
  // not used here.
  add_rel_item(mirror, seat, relation);
}

// Knowledge from a point statement of seat b for the viewpoint v.
void eval_statement(int b, int v) {
  // Reads the statement back from the auction, so the call must already have been added.
  int last = get_last_call_index();
  int p = call_code_to_points(get_call(last));
  log_message(LOG_DEBUG, "-- mini_eval 1 - b:%c l:%c - bid %s (p %d)\n", lang_seat_letter(b),
              lang_seat_letter(v), get_call_text(get_call(last), 'p'), p);
  // The statement becomes a narrow band in tenths: 12 points give a minimum of 116, a value of 120
  // and a maximum of 124.
  raise_know_min_points(b, 10 * p - 4, false);
  set_know_points(b, 10 * p, false, false);
  lower_know_max_points(b, 10 * p + 4, false);
  calc_adv_know(b);
  if (last == 3 && get_dummy() != 255) know_after_dummy(v);
}

// Knowledge from a contract call of seat b.
void eval_contract(int b) {
  int call = get_call(get_last_call_index());
  int q = (b + 2) & 3, n = call / 16, s = call % 16;
  log_message(LOG_DEBUG, "-- mini_eval 2 - bid %s\n", get_call_text(call, 'p'));
  if (s == NT) {
    // Bidding notrump denies an eight-card major fit: if partner's length is 43, the bidder's is
    // capped at 37.
    lower_know_length_max(b, 3, 80 - length(q, 3), false, false);
    lower_know_length_max(b, 2, 80 - length(q, 2), false, false);
    // The bounds mirror the thresholds of contract_call: 30 * 3 + 160 = 250 for 3NT and, in the
    // suit branch, 30 * 4 + 140 = 260 and 30 * 5 + 140 = 290. Partner's share is subtracted to
    // leave the bidder's minimum.
    if (n >= 2) raise_know_total_min(b, NT, 30 * n + 160 - strain_points(q, NT), false);
  } else if (s < NT) {
    raise_know_length_min(b, s, 80 - length(q, s), false, false);
    if (n >= 2) raise_know_total_min(b, s, 30 * n + 140 - strain_points(q, s), false);
    int e = length(q, s);
    if (s == 2) {
      // Moving partner's lengths to the right side turns a comparison of combined fits into one on
      // the bidder's hand. With partner at 40 in suit 2 and 30 in suit 3, diff is -10.
      put_know_longer(b, 2, length(q, 3) - e, 3);
    } else if (s == 3) {
      put_know_longer(b, 3, length(q, 2) - e, 2);
    } else {
      put_know_longer(b, s, length(q, 1 - s) - e, 1 - s);
      // A minor contract says that the combined minor is at least one card longer than either
      // major, hence the extra 10.
      put_know_longer(b, s, length(q, 3) - e + 10, 3);
      put_know_longer(b, s, length(q, 2) - e + 10, 2);
    }
  }
  calc_adv_know(b);
}

void eval_last_call(int bidder, int viewpoint) {
  if (get_last_call_index() <= 3) eval_statement(bidder, viewpoint);
  else eval_contract(bidder);
}

}  // namespace

int mini_exec_bid(int bidder, int viewpoint, int mode, int given_call) {
  log_message(LOG_DEBUG, "-- mini_exec_bid b %c l %c mode %d - nr %d - ub %s\n",
              lang_seat_letter(bidder), lang_seat_letter(viewpoint), mode, get_last_call_index(),
              get_call_text(given_call, 'p'));
  // The viewpoint must be activated first, because the knowledge updates below write into the
  // active blocks.
  aktiv_adv_know(viewpoint);
  // Modes 2 and 4 only learn from the last call, mode 1 proposes a call without making it, and
  // mode 0 makes it and learns from it. The result is 255 when no call was chosen.
  if (mode == 2 || mode == 4) {
    eval_last_call(bidder, viewpoint);
    return 255;
  }
  if (mode != 0 && mode != 1) return 255;
  int call = get_bid_round(bidder) == 1 ? point_statement(bidder) : contract_call(bidder);
  if (mode == 1) {
    set_proposed_bid(call);
    return call;
  }
  // The call is added before it is evaluated, since the evaluation reads the last call of the
  // auction.
  add_call(call / 16, call % 16, 0);
  eval_last_call(bidder, viewpoint);
  return call;
}
