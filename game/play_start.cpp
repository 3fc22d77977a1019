// Starting a deal from a prepared play-start position: the contract set,
// the tricks already played, the trick in progress.
#include "game/play_start.h"

#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/play_start.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "files/game_log.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "play/play_services.h"

// The position is stored even without apply, and the check afterwards covers a null or rejected
// one. The contract is set before the hands are tested, so a deal shown for completion has it too.
void set_play_start(const play_start* p, bool apply) {
  store_play_start(p);
  if (!apply || !has_play_start()) return;
  apply_play_start_contract();
  if (are_hands_complete()) {
    log_play_start();
    start_from_play_position();
  } else {
    show_new_deal(true);
  }
}

void start_from_play_position() {
  if (!has_play_start()) return;
  play_start p;
  get_play_start(&p);
  if (!valid_seat(p.declarer)) {
    log_message(LOG_SYSERR, "play start without declarer\n");
    return;
  }
  // With tricks already played, the state goes straight to GSTAT_LEAD_DUE. Otherwise the game
  // passes through the auction state and ends the bidding in the normal way.
  if (p.tricks_played > 0) {
    enter_gstat(GSTAT_LEAD_DUE);
  } else {
    enter_gstat(GSTAT_AUCTION);
    end_bidding('Y');
  }
  if (p.tricks_played > 0 || p.card_count > 0) start_card_play();
  if (p.tricks_played > 0) {
    int leader = valid_seat(p.leader) ? p.leader : next_seat(p.declarer);
    preset_tricks(p.tricks_played, p.tricks_won, leader);
    for (int seat = 0; seat < 4; seat++) init_play_assumptions(seat, p.tricks_played);
    int dummy = partner_of(p.declarer);
    for (int seat = 0; seat < 4; seat++) {
      if (seat == dummy) continue;
      set_active_player(seat, 13);
      for (int card = 0; card < 52; card++) {
        int owner = get_card_owner(card);
        // Only cards held by the two seats hidden from this viewer stay unknown. Cards without an
        // owner, the viewer's own and dummy's are removed before the view is split.
        if (owner == NONE || owner == seat || owner == dummy) remove_unknown_card(card_suit(card), card_rank(card));
      }
      init_view_even_split(seat);
    }
  }
  if (get_trick_number() < 0) advance_trick_turn(false);  // the opening lead is due
  redraw_table_trick(get_seat_to_play());
  int seat = valid_seat(p.leader) ? p.leader : get_seat_to_play();
  int count = p.card_count > 4 ? 4 : p.card_count;
  for (int i = 0; i < count; i++) {
    // trick_cards is indexed by seat, not by order of play, so the loop walks round from the
    // leader. It stops once the seat due differs from the expected one or a card is refused.
    if (get_seat_to_play() != seat) break;
    int card = p.trick_cards[seat];
    if (!play_card(card, true)) break;
    call_do_follow_play(card);
    if (i < 3) redraw_table_trick(get_seat_to_play());
    seat = next_seat(seat);
  }
}
