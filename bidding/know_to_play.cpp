// The suits a bidder suggested and the agreed trump for the rules, and the
// opening and overcall record as the play keeps it (plain words).
#include "bidding/know_to_play.h"
#include "bidding/know_blocks.h"
#include "bidding/know_handover.h"
#include "bidding/know_relations.h"
#include "bidding/know_texts.h"
#include "bidding/know_updates.h"
#include "bidding/knowledge.h"
#include "bidding/rule_files.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_tree.h"
#include "bidding/value_texts.h"
#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"

namespace {

// The longest suit (spades first, a later suit only when strictly longer)
// among those passing the test; 255 when none does.
template <class Test>
int longest_suit(const player_know* k, Test passes) {
  // Starting at -1 lets a passing suit with expected length 0 still be chosen.
  int best = 255, best_len = -1;
  for (int s = SPADES; s >= CLUBS; s--)
    if (passes(s) && k->suits[s].exp_len > best_len) {
      best = s;
      best_len = k->suits[s].exp_len;
    }
  return best;
}

int var(int id) { return get_var_value(make_var_ref(id, 0)); }
void set_var(int id, int value) { set_var_value(make_var_ref(id, 0), (int16_t)value); }

}  // namespace

// Fills free suggestion variables with the bidder's longest and second longest suit, and the trump
// variable with the best fit. Values already set by the rules stay, except that a minor trump may
// give way to a major.
void bind_suggestions(int b, int v) {
  const player_know* k = get_mirr_record(v, b);
  const player_know* pa = get_mirr_record(v, (b + 2) & 3);
  if (!k || !pa) return;
  log_message(LOG_BID_PROT, "_bind suggestions %c (%c):\n", seat_letter(b), seat_letter(v));
  log_player_know(LOG_BID_PROT, k);
  // The rules keep separate variables for the partner who bid first and the one who bid second.
  bool own = has_bid_before_partner(b) != 0;
  int first = own ? predef_ids().suggestion_1 : predef_ids().partner_suggestion_1;
  int second = own ? predef_ids().suggestion_2 : predef_ids().partner_suggestion_2;
  bool used[4] = {false, false, false, false};
  // Anything outside 0-3 counts as unset. The used array stops a suit already stored from being
  // suggested twice.
  bool first_free = var(first) > 3 || var(first) < 0, second_free = var(second) > 3 || var(second) < 0;
  if (!first_free) used[var(first)] = true;
  if (!second_free) used[var(second)] = true;
  // At least three sure cards and four expected.
  int a = longest_suit(k, [&](int s) { return k->suits[s].min_len >= 30 && k->suits[s].exp_len >= 40; });
  // The fit needs three sure cards here and four with partner; on equal sums the higher suit
  // stays.
  int f = 255, f_sum = -1;
  for (int s = SPADES; s >= CLUBS; s--) {
    int sum = k->suits[s].exp_len + pa->suits[s].exp_len;
    if (k->suits[s].min_len >= 30 && pa->suits[s].min_len >= 40 && sum > f_sum) {
      f = s;
      f_sum = sum;
    }
  }
  if (a != 255 && !used[a]) {
    if (first_free) {
      set_var(first, a);
      log_message(LOG_BID_PROT, "_ sugg-1 set to %s (l)\n", get_strain_text(a));
    } else if (second_free) {
      set_var(second, a);
      log_message(LOG_BID_PROT, "_ sugg-2 set to %s (l)\n", get_strain_text(a));
    }
    used[a] = true;
    // If the suit went to the second variable, that one is now taken; if it went to the first, the
    // second stays free for the next suit.
    if (!first_free) second_free = false;
    first_free = false;
  }
  int trump = var(predef_ids().trump_suit);
  bool trump_free = trump > 3 || trump < 0;
  // From 75 tenths together, for example 35 and 40, the suit becomes trump if none is set, or if a
  // major replaces a minor.
  if (f != 255 && f_sum > 74 && (trump_free || (trump <= DIAMONDS && f >= HEARTS))) {
    set_var(predef_ids().trump_suit, f);
    // The agreement state is set only when the rules define it.
    if (zustand* agreed = find_zust(predef_ids().trump_agreed)) set_zust_value(agreed, 1);
    log_message(LOG_BID_PROT, "_ trump set to %s\n", get_strain_text(f));
  }
  // The same test without the longest suit. If that one was already stored, this suit can still
  // take the first variable.
  int second_long = longest_suit(k, [&](int s) { return s != a && k->suits[s].min_len > 29 && k->suits[s].exp_len > 39; });
  if (second_long != 255 && !used[second_long]) {
    if (first_free) {
      set_var(first, second_long);
      log_message(LOG_BID_PROT, "_ sugg-1 set to %s (s)\n", get_strain_text(second_long));
    } else if (second_free) {
      set_var(second, second_long);
      log_message(LOG_BID_PROT, "_ sugg-2 set to %s (s)\n", get_strain_text(second_long));
    }
  }
}

// The play keeps the opening and overcall record as its plain words.
static_assert(sizeof(open_ovc_info) == OPEN_OVC_VALUES * sizeof(int16_t), "the play's copy has the record's layout");
// The cast picks the overload for the record type, so this is no call to itself; the equal size
// checked above is what allows it.
void reset_open_ovc_info(int16_t* record) { reset_open_ovc_info(reinterpret_cast<open_ovc_info*>(record)); }
void log_open_ovc_info(int channel, const int16_t* record) {
  log_open_ovc_info(channel, reinterpret_cast<const open_ovc_info*>(record));
}

