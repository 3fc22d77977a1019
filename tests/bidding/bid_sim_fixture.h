// The call choice's engine started from the compiled sample rules, with
// four computer seats: deals, one call and its reading by the other seats.
// For the tests of the simulation.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bidding/bid_services.h"
#include "bidding/builtins.h"
#include "bidding/call_meaning.h"
#include "bidding/candidates.h"
#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "bidding/know_blocks.h"
#include "bidding/know_updates.h"
#include "bidding/selection.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/pools.h"
#include "game/bid_simulation.h"
#include "game/call_choice.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_install.h"

namespace {

std::string captured;
void capture(const char* text, bool) { captured += text; }

class BidSimulationTest : public ::testing::Test {
 protected:
  TempInstall install_;

  void SetUp() override {
    captured.clear();
    set_log_monitor_sink(capture);
    set_install_dir(install_.dir().c_str());
    reset_builtin_binding();
    set_game_mode(1);
    set_dealer_seat(0);
    reset_auction();
    for (const char* f : {"bas.idx", "bas.rl", "bico.rl", "bas.ide"})
      install_.write(std::string("BIDRULE/CMP/") + f, read_file(std::string(ZB_ROOT_PATH) + "/BIDRULE/CMP/" + f));
    ASSERT_EQ(1, start_bidding_engine()) << get_bidding_engine_error();
    alloc_player_mem();
    for (int side = 0; side < 2; side++) set_bidsimul_mode(side, 0, 'I');
    for (int seat = 0; seat < 4; seat++) set_player_type(seat, KIND_COMPUTER, 'I');
  }
  void TearDown() override {
    set_extra_sim_candidates(0, 0, nullptr);
    set_sim_progress_hook(nullptr);
    reset_candidates();
    free_know_blocks();
    stop_bidding_engine();
    reset_pool_state();
    set_log_monitor_sink(nullptr);
  }

  // Deals the 52 cards in the order given, 13 to each seat from North.
  static void deal(const std::vector<int>& order) {
    init_card_state();
    for (int i = 0; i < 52; i++) put_card_in_hand(i / 13, order[i], false);
    for (int v = 0; v < 4; v++) fill_adv_know(v);
  }
  static void random_deal(std::mt19937& rng) {
    std::vector<int> cards(52);
    for (int i = 0; i < 52; i++) cards[i] = i;
    std::shuffle(cards.begin(), cards.end(), rng);
    deal(cards);
  }
  // One call of a computer seat and its interpretation by the other three.
  static bool next_call() {
    int seat = get_bidder();
    int before = get_last_call_index();
    find_bid(seat, seat, 0, 255);
    if (get_last_call_index() != before + 1) return false;
    for (int v = 1; v < 4; v++) find_bid(seat, (seat + v) & 3, 4, 255);
    return true;
  }
};

}  // namespace
