// Plain stand-ins of the opening lead and the plausibility stages, weak so
// that the real ones win when they are linked.
#include <cstring>

#include "core/card_table.h"
#include "core/log.h"
#include "play/driver_seams.h"

// Fills the table from spades to clubs, high cards first, so order equals the row's index and the
// answer is the leader's highest card in the highest suit held. Only cards with status 'H' count.
// With none, the answer is 255.
__attribute__((weak)) int make_attack(int leader, int, int, lead_candidate table[13]) {
  memset(table, 0, 13 * sizeof *table);
  int k = 0;
  for (int suit = 3; suit >= 0; suit--)
    for (int rank = 12; rank >= 0; rank--) {
      int card = card_code(rank, suit);
      if (k >= 13 || get_card_status(card) != 'H' || get_card_owner(card) != leader) continue;
      table[k].card = (int16_t)card;
      table[k].order = (int16_t)k;
      k++;
    }
  // Unused rows carry card 255 and order 13, which a real row, numbered 0 to 12, cannot have.
  for (int i = k; i < 13; i++) table[i].card = 255, table[i].order = 13;
  return k ? table[0].card : 255;
}

__attribute__((weak)) void first_plausis(int, decision_flags* flags) { memset(flags, 0, sizeof *flags); }
__attribute__((weak)) int suit_plausis(int, user_play_info*, decision_flags*) { return 0; }
__attribute__((weak)) int card_plausis(int) { return 0; }
__attribute__((weak)) int set_play_trace(int, int) { return get_log_amount(LOG_PLAY_IDEA); }

// The sum is computed as int and narrowed back to 16 bits, so the totals must stay within int16_t.
__attribute__((weak)) void add_estimate_record(int16_t* sum, const int16_t* record) {
  for (int i = 0; i < ESTIMATE_RECORD; i++) sum[i] = (int16_t)(sum[i] + record[i]);
}
