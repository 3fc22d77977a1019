// A fixture for the game: the core's fixture with the game driver, its
// player messages and the files' registered parts; the engines that are not
// built yet are fakes that journal their calls, and the auction and the play
// go on by player messages as the game controller sends them.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "app/config_tables.h"
#include "game/game_driver.h"
#include "game/player_messages.h"
#include "game/startup.h"
#include "tests/core/core_fixture.h"
#include "tests/fakes/fake_journal.h"

inline int count_notes(const std::string& prefix) {
  return static_cast<int>(std::count_if(fake_journal.begin(), fake_journal.end(),
                                        [&](const std::string& n) { return n.rfind(prefix, 0) == 0; }));
}

inline bool has_note(const std::string& note) {
  return std::find(fake_journal.begin(), fake_journal.end(), note) != fake_journal.end();
}

class GameTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    reset_game_driver_state();
    reset_player_messages_state();
    connect_game_services();
    connect_configuration();
    reset_fakes();
    use_fake_call_choice();
    use_fake_card_play();
    fake_choose_call = scripted_call;
    fake_choose_card = default_card;
  }

  // The game controller's auction: computers by message 21, the human seat
  // by the bidding box (add_call and message 25), then message 24 to the
  // other three seats.
  void bid(const std::vector<std::string>& calls) {
    enter_gstat(GSTAT_AUCTION);
    call_script = calls;
    while (!call_script.empty() && !is_bidding_complete()) {
      int seat = get_bidder();
      if (get_player_type(seat) == KIND_COMPUTER) {
        send_player_msg(seat, 21, "");
      } else {
        scripted_call(seat);
        send_player_msg(seat, 25, "S");
      }
      send_player_msg(partner_of(seat), 24, "S");
      send_player_msg(next_seat(seat), 24, "S");
      send_player_msg(previous_seat(seat), 24, "SL");
    }
  }

  // The game controller's play of one card: the seat to play gives its card
  // (message 41 for a computer, the hand window for a human), then the lead
  // starts the play, message 43 goes to all but dummy, a full trick closes
  // and the next one opens (after the last one the play ends instead).
  void play_one_card() {
    int seat = get_seat_to_play();
    bool first = get_trick_number() == 0 && get_trick_position() == 0;
    if (get_player_type(seat) == KIND_COMPUTER)
      send_player_msg(seat, 41, "");
    else
      default_card(seat);
    if (first) {
      ASSERT_TRUE(start_card_play());
    }
    for (int s = 0; s < 4; s++)
      if (s != get_dummy()) send_player_msg(s, 43, "");
    if (is_trick_complete()) close_trick();
    if (get_trick_number() < 12 || !is_trick_complete()) advance_trick_turn(false);
  }

  // Auction to the end and the opening leader ready.
  void bid_and_open(const std::vector<std::string>& calls) {
    bid(calls);
    end_bidding(get_declarer() <= 3 ? 'Y' : 'N');
    if (get_gstat() == GSTAT_LEAD_DUE) advance_trick_turn(false);
  }

  void play_cards(int n) {
    for (int i = 0; i < n; i++) play_one_card();
  }
};
