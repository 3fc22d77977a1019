// Built-ins for the choice of a suit, the relation factors, minimum and
// maximum, a choice among n, the construction of calls and the choice of the
// best contract among estimated ones.
#include "bidding/builtin_table.h"
#include "bidding/contract_optimiser.h"
#include "bidding/know_queries.h"
#include "bidding/rule_services.h"
#include "core/auction.h"
#include "core/log.h"

namespace {

void flag(bool b) { bresult(b ? 1 : 0); }

int suit_score(int length, int honours) { return 43 * length + 10 * honours; }

// x is a better trump suit than y for the evaluating seat.
bool better_for_hand(int x, int y) {
  int s = bseat();
  int lx = know_exp_len(s, x, 0), ly = know_exp_len(s, y, 0);
  int sx = suit_score(lx, know_suit_points(s, x, 0));
  int sy = suit_score(ly, know_suit_points(s, y, 0));
  if (sx != sy) return sx > sy;
  if (lx == ly) {
    int hx = suit_card_values(s, x, true), hy = suit_card_values(s, y, true);
    if (hx != hy) return hx > hy;
  }
  return x > y;
}

// x is a better trump suit than y for the partnership.
bool better_for_pair(int x, int y) {
  int s = bseat(), p = bpartner();
  auto score = [&](int u) {
    int16_t l = (int16_t)(know_exp_len(s, u, 0) + know_exp_len(p, u, 1));
    int16_t h = (int16_t)(know_suit_points(s, u, 0) + know_suit_points(p, u, 1));
    return suit_score(l, h);
  };
  int sx = score(x), sy = score(y);
  return sx > sy || (sx == sy && x > y);
}

// No compared suit is better than the argument suit: all others (variant 0),
// those ranking higher (1), the other major (2) or the other minor (3).
bool best_suit(bool (*better)(int, int)) {
  int a = barg(0), v = builtin_block().variant;
  for (int c = 3; c >= 0; c--) {
    if (c == a) continue;
    if (v == 1 && c < a) continue;
    if (v == 2 && c < 2) continue;
    if (v == 3 && c > 1) continue;
    if (better(c, a)) return false;
  }
  return true;
}
void better_suit() { flag(better_for_hand(barg(0), barg(1))); }
void best_suit_for_hand() { flag(best_suit(better_for_hand)); }
void our_better_suit() { flag(better_for_pair(barg(0), barg(1))); }
void best_suit_for_pair() { flag(best_suit(better_for_pair)); }

void max2() { bresult(barg(0) > barg(1) ? barg(0) : barg(1)); }
void min2() { bresult(barg(0) < barg(1) ? barg(0) : barg(1)); }
void max3() {
  int m = barg(0) > barg(1) ? barg(0) : barg(1);
  bresult(m > barg(2) ? m : barg(2));
}
void min3() {
  int m = barg(0) < barg(1) ? barg(0) : barg(1);
  bresult(m < barg(2) ? m : barg(2));
}
// A choice among n that depends only on the seat's low cards.
void choice() {
  int n = barg(0);
  if (n < 2) {
    bresult(1);
    return;
  }
  int sum = 0;
  for (int suit = 0; suit < 4; suit++) sum += suit_card_values(bseat(), suit, false);
  bresult(sum % n);
}
void jump_bid() { bresult(bid_jump(bseat(), barg(0), barg(1), format_rule_pos())); }
void partner_steps() { bresult(get_partner_call_steps(bseat(), barg(0))); }
void call_mark() { set_last_call_mark(barg(0)); }

// Up to eight contracts as groups of four words: side, call, expected tricks
// and their spread; the answer is the call with the best expected score.
void optim() {
  OptimCandidate groups[OPTIM_CANDIDATES_MAX];
  int taken = 0;
  for (int i = 0; i < builtin_block().count; i += 4) {
    if (taken == OPTIM_CANDIDATES_MAX) {
      log_message(LOG_SYSERR, "%s: Too many contracts\n", "exec_optim");
      continue;
    }
    if (i + 4 > builtin_block().count) builtin_grouping_error("exec_optim", i, taken);
    groups[taken++] = OptimCandidate{barg(i), barg(i + 1), barg(i + 2), barg(i + 3)};
  }
  bresult(optim_contract(bseat(), taken, groups));
}

const uint8_t S = T_SUIT, I = T_INT, BO = T_BOOL, RF = T_RELFACT;

}  // namespace

const builtin_row kChoiceRows[] = {
    {223, better_suit, 0, 2, BO, 2, {S, S}},
    {224, best_suit_for_hand, 0, 2, BO, 1, {S}},
    {225, best_suit_for_hand, 1, 2, BO, 1, {S}},
    {226, best_suit_for_hand, 2, 2, BO, 1, {T_MAJOR}},
    {227, best_suit_for_hand, 3, 2, BO, 1, {T_MINOR}},
    {228, our_better_suit, 0, 4, BO, 2, {S, S}},
    {229, best_suit_for_pair, 0, 4, BO, 1, {S}},
    {230, best_suit_for_pair, 1, 4, BO, 1, {S}},
    {231, best_suit_for_pair, 2, 4, BO, 1, {T_MAJOR}},
    {232, best_suit_for_pair, 3, 4, BO, 1, {T_MINOR}},
    // Relation factors and the relation test: read by the relation code by
    // name, never called.
    {238, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {239, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {240, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {241, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {242, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {243, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {244, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {245, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {246, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {247, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {248, nullptr, 0, 1, RF, 1, {T_TRUMP}},
    {249, nullptr, 0, 1, BO, 2, {I, RF}},
    {250, max2, 0, 1, I, 2, {I, I}},
    {251, min2, 0, 1, I, 2, {I, I}},
    {252, max3, 0, 1, I, 3, {I, I, I}},
    {253, min3, 0, 1, I, 3, {I, I, I}},
    {254, choice, 0, 2, I, 1, {I}},
    {255, jump_bid, 0, 1, T_BID, 2, {T_LEVEL, T_TRUMP}},
    {256, partner_steps, 0, 1, T_BID, 1, {I}},
    {257, call_mark, 0, 3, T_VOID, 1, {T_SYMBOL}},
    {258, optim, 0, 1, T_BID, 104, {T_TEAM, T_BID, T_TRICKS, I}},
};
const int kChoiceRowCount = sizeof kChoiceRows / sizeof kChoiceRows[0];
