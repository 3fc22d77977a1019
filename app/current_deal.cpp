/*
 * Copies the current deal into one full_deal: the hands from the card table, the auction from the
 * deal file or else from the calls made here, then the stored play. The play comes last because it
 * is taken only when the auction part has set a declarer.
 */
#include "app/current_deal.h"

#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/deal_record.h"
#include "game/deal_run.h"
#include "core/game_state.h"
#include "core/types.h"

bool build_current_deal_record(full_deal* deal) {
  const showplay_block* play = get_work_showplay_block();
  if (!play && !different_dealfile_bids()) return false;
  init_full_deal(deal);
  deal->dealer = get_dealer();
  deal->vulnerability = get_vulnerability();
  snprintf(deal->title, sizeof deal->title, "%s", get_deal_title());
  snprintf(deal->description, sizeof deal->description, "%s", get_deal_description());
  for (int card = 0; card < 52; card++) {
    const int owner = get_card_owner(card);
    if (!valid_seat(owner)) continue;
    deal->hands[owner][card_suit(card)][card_rank(card)] = 1;
    // Slots 0 to 12 mark the ranks held; slot 13 counts the cards of the suit.
    deal->hands[owner][card_suit(card)][13]++;
  }
  if (const full_deal* file = get_dealfile_bids()) {
    deal->call_count = file->call_count;
    memcpy(deal->calls, file->calls, sizeof deal->calls);
    memcpy(deal->alerts, file->alerts, sizeof deal->alerts);
    if (valid_seat(file->declarer)) {
      deal->contract_given = 1;
      deal->contract = file->contract;
      deal->double_state = file->double_state;
      deal->declarer = file->declarer;
    }
  } else {
    const int last = get_last_call_index();
    for (int i = 0; i <= last && i < DEAL_CALLS_MAX; i++) {
      deal->calls[i] = (int16_t)get_call(i);
      deal->alerts[i] = (int16_t)get_call_alert(i);
    }
    // last is an index, so 3 means four calls and a negative value none; a longer auction is cut
    // at DEAL_CALLS_MAX.
    deal->call_count = last < 0 ? 0 : (last < DEAL_CALLS_MAX ? last + 1 : DEAL_CALLS_MAX);
    if (valid_seat(get_declarer())) {
      deal->contract_given = 1;
      // The level sits above the low four bits, which hold the strain: level 3 with strain 4 gives
      // 52.
      deal->contract = get_contract_level() * 16 + get_contract_strain();
      deal->double_state = get_double_state();
      deal->declarer = get_declarer();
    }
  }
  if (play && valid_seat(deal->declarer)) {
    deal->play_order = play->own_format;
    deal->played_count = play->count;
    for (int i = 0; i < play->count && i < DEAL_CARDS_MAX; i++) deal->played[i] = play->cards[i];
  }
  return true;
}
