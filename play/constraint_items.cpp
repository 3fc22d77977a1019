// The constraint items that count the failures of every deal check and
// switch off the checks that reject too many deals.
#include <cstdint>
#include <cstring>

#include "core/log.h"
#include "core/tricks.h"
#include "play/deal_checks.h"
#include "play/hidden_hands.h"

namespace {

constraint_item items[CONSTRAINT_ITEMS];

}  // namespace

// A number outside the table counts as inactive.
bool is_item_active(int item) { return item >= 0 && item < CONSTRAINT_ITEMS && items[item].deactivated == 0; }

// Stops at the maximum, since a wrap to zero would hide the worst item from check_impossible.
void count_item_failure(int item) {
  if (item >= 0 && item < CONSTRAINT_ITEMS && items[item].failures < UINT16_MAX) items[item].failures++;
}

void deactivate_item(int item) {
  if (item >= 0 && item < CONSTRAINT_ITEMS) items[item].deactivated = 1;
}

constraint_item* get_item_table() { return items; }
// Slot 1, suit 2 gives 56 + 24 + 12 = 92.
int get_suit_play_item(int slot, int suit) { return 56 + 24 * slot + 6 * suit; }
int get_trick_play_item(int slot, int trick) { return 13 + 25 * slot + trick; }
int get_top_win_item(int trick) { return 99 + trick; }

// Called with the deals found and tried so far. If the rate won't reach the wanted number within
// max tries, it switches off items whose failures reach a limit that loosens in stages.
void check_impossible(int have, int now, int want, int max) {
  bool trace = get_generation_trace() > 0;
  int d = max / 10;
  if (trace)
    log_message(LOG_PLAY_GENER, "- check_impossible: have %d now %d  want %d max %d  (items %d) -", have, now, want,
                max, CONSTRAINT_ITEMS);
  // Cross-multiplied, so zero tries need no division.
  if ((long)have * max >= (long)want * now) {
    if (trace) log_message(LOG_PLAY_GENER, " ok e\n");
    return;
  }
  if (now <= 0 || now <= d) {
    if (trace) log_message(LOG_PLAY_GENER, " ok 10\n");
    return;
  }
  int limit;
  if (now <= 2 * d) {
    // In the second tenth only items failing nine times in ten go: 200 tries give 180.
    limit = now * 9 / 10;
  } else {
    // Later the limit is the projected yield: 5 found in 400 of 1000 gives 12. Up to three tenths
    // it is at least half the tries. Near eight tenths, with under half the wanted deals, 0
    // switches off every item.
    int e = (int)((long)have * max / now);
    if (now <= 3 * d && e < now / 2) e = now / 2;
    limit = now + 2 >= 8 * d && have < want / 2 ? 0 : e;
  }
  if (trace) log_message(LOG_PLAY_GENER, " limit = %d\n", limit);
  for (int i = 0; i < CONSTRAINT_ITEMS; i++) {
    if (items[i].deactivated || items[i].failures < limit) continue;
    items[i].deactivated = 1;
    if (trace) log_message(LOG_PLAY_GENER, "- ! deactivate: i %d: c %d\n", i, items[i].failures);
  }
}

void reset_deal_checks() {
  memset(items, 0, sizeof items);
  reset_deal_statistics();
}

// Cards already played to the current trick are added back, otherwise seats that have played would
// be one short.
int check_equal_card_counts(const hand_set* deal, const TrickRecord* trick) {
  int count[4];
  for (int p = 0; p < 4; p++) {
    count[p] = 0;
    for (int s = 0; s < 4; s++) count[p] += deal->suits[p][s].length;
  }
  if (trick && valid_seat(trick->leader)) {
    int seat = trick->leader;
    for (int k = 0; k < 4; k++, seat = next_seat(seat))
      if (is_card_code(trick->card[seat])) count[seat]++;
  }
  for (int p = 0; p < 4; p++)
    if (count[p] != count[next_seat(p)]) {
      if (get_generation_trace() > 0) log_message(LOG_PLAY_GENER, "unlikely deal (gener)! - different nr cards\n");
      return 0;
    }
  return 100;
}
