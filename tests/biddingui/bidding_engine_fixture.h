// The real bidding engine started from the compiled sample rules in a
// temporary install, South the human, one fixed deal known to every seat;
// calls made as the game makes them and a snapshot of everything a trial call
// could leave behind. The bidding windows' tests derive their fixtures from it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bidding/bid_services.h"
#include "bidding/builtins.h"
#include "bidding/call_meaning.h"
#include "bidding/candidates.h"
#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/selection.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "game/call_choice.h"
#include "game/player_messages.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/pools.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_install.h"

inline int bid(int level, int strain) { return level * 16 + strain; }

// The auction and, per viewpoint, the best and mirror records (relation lists
// by their length) and the call meanings.
struct engine_snapshot {
  std::vector<int> calls;
  int bidder, level, strain, doubled, declarer;
  std::string records;

  static std::string bytes(const player_know* k) {
    player_know copy;
    memcpy(static_cast<void*>(&copy), k, sizeof copy);
    int relations = 0;
    for (rel_item* r = copy.relations; r; r = r->next) relations++;
    copy.relations = nullptr;
    return std::string(reinterpret_cast<const char*>(&copy), sizeof copy) + std::to_string(relations);
  }
  static engine_snapshot take() {
    engine_snapshot s;
    for (int i = 0; i <= get_last_call_index(); i++) s.calls.push_back(get_call(i));
    s.bidder = get_bidder();
    s.level = get_contract_level();
    s.strain = get_contract_strain();
    s.doubled = get_double_state();
    s.declarer = get_declarer();
    for (int v = 0; v < 4; v++)
      for (int p = 0; p < 4; p++) {
        s.records += bytes(get_best_know(v, p)) + bytes(get_mirr_record(v, p));
        const player_mem* m = get_player_mem(v, p, 0);
        s.records += std::string(reinterpret_cast<const char*>(m), sizeof *m);
      }
    return s;
  }
  bool operator==(const engine_snapshot& o) const {
    return calls == o.calls && bidder == o.bidder && level == o.level && strain == o.strain &&
           doubled == o.doubled && declarer == o.declarer && records == o.records;
  }
};

class BiddingEngineTest : public ::testing::Test {
 protected:
  TempInstall install_;

  // Copies a file of the program's data folder (e.g. "LIB/ENG/D35.xrc") into the install.
  void install_data_file(const std::string& relative) {
    install_.write(relative, read_file(std::string(ZB_SOURCE_DIR_PATH) + "/data/" + relative));
  }
  // Copies a file of the staged tree into the install.
  void install_staged_file(const std::string& relative) {
    install_.write(relative, read_file(std::string(ZB_ROOT_PATH) + "/" + relative));
  }

  void SetUp() override {
    install_.install_sample_rules();
    set_install_dir(install_.dir().c_str());
    reset_language_state();
    reset_game_state();
    reset_auction_state();
    reset_builtin_binding();
    set_game_mode(0);
    ASSERT_EQ(1, start_bidding_engine()) << get_bidding_engine_error();
    alloc_player_mem();
    for (int side = 0; side < 2; side++) set_bidsimul_mode(side, 0, 'I');
    for (int s = 0; s < 4; s++) set_player_type(s, s == SOUTH ? KIND_HUMAN : KIND_COMPUTER, 'P');
    // North, East, South, West: 13 cards each in card-code order of a fixed shuffle.
    init_card_state();
    for (int c = 0; c < 52; c++) put_card_in_hand((c * 7 + c / 13) % 4, c, false);
    for (int v = 0; v < 4; v++) fill_adv_know(v);
    set_dealer_seat(SOUTH);
    reset_auction();
  }
  void TearDown() override {
    set_extra_sim_candidates(0, 0, nullptr);
    reset_player_messages_state();
    reset_candidates();
    free_know_blocks();
    stop_bidding_engine();
    reset_pool_state();
  }
  // A call of the seat to bid, interpreted by all four seats as the game does.
  static void call(int code) {
    int seat = get_bidder();
    ASSERT_TRUE(add_call(code >> 4, code & 15, 0));
    find_bid(seat, seat, 2, 255);
    for (int v = 1; v < 4; v++) find_bid(seat, (seat + v) & 3, 4, 255);
  }
};
