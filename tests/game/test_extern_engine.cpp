#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "game/extern_engine.h"
#include "play/config_services.h"
#include "tests/game/fake_wb5/fake_wb5.h"
#include "tests/game/game_fixture.h"

namespace {

class ExternEngineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    reset_extern_engine_state();
  }
  void TearDown() override {
    reset_extern_engine_state();
    if (library_) dlclose(library_);
  }

  // Puts the fake library where the adapter looks for it.
  void install_library() {
    std::filesystem::path dir = std::filesystem::path(install.dir()) / "LIB" / "WBRIDGE5";
    std::filesystem::create_directories(dir);
    std::filesystem::path target = dir / "WB_1.so";
    std::filesystem::copy_file(ZB_FAKE_WB5_LIBRARY, target,
                               std::filesystem::copy_options::overwrite_existing);
    library_ = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    script_ = reinterpret_cast<FakeWb5ScriptFn>(dlsym(library_, "fake_wb5_script"));
    last_block_ = reinterpret_cast<FakeWb5LastBlockFn>(dlsym(library_, "fake_wb5_last_block"));
    call_count_ = reinterpret_cast<FakeWb5CallCountFn>(dlsym(library_, "fake_wb5_call_count"));
    ASSERT_TRUE(script_ && last_block_ && call_count_);
  }

  void script(const std::vector<FakeWb5Answer>& answers) {
    script_(answers.data(), static_cast<int>(answers.size()));
  }

  // Calls by message 21 (the library or the own engine per side) with message
  // 24 to the others, until the auction is complete.
  void run_auction() {
    enter_gstat(GSTAT_AUCTION);
    for (int guard = 0; guard < 40 && !is_bidding_complete(); guard++) {
      int seat = get_bidder();
      send_player_msg(seat, 21, "");
      for (int other = 1; other < 4; other++) send_player_msg((seat + other) & 3, 24, "S");
    }
    end_bidding(get_declarer() <= 3 ? 'Y' : 'N');
    if (get_gstat() == GSTAT_LEAD_DUE) advance_trick_turn(false);
  }

  // The library's next card: the default card of the seat to play.
  FakeWb5Answer next_card_answer() {
    int card = pick_default_card(get_seat_to_play());
    return {FAKE_WB5_CARD, 1 << card_rank(card), card_suit(card) + 1};
  }

  void all_computer() {
    for (int s = 0; s < 4; s++) set_player_type(s, KIND_COMPUTER, 'I');
  }

  void* library_ = nullptr;
  FakeWb5ScriptFn script_ = nullptr;
  FakeWb5LastBlockFn last_block_ = nullptr;
  FakeWb5CallCountFn call_count_ = nullptr;
};

TEST_F(ExternEngineTest, WholeDealByTheLibrary) {
  install_library();
  all_computer();
  set_vulnerability(2);
  const play_strength strength = {60, 18, 7, 0, 1, 1};
  for (int side = 0; side < 2; side++) set_play_strength(side, &strength, 'U');
  for (int side = 0; side < 2; side++) {
    set_engine_bidding(side, 1);
    set_engine_playing(side, 1);
  }
  // 1NT - pass - 3NT - pass - pass - pass by North.
  script({{FAKE_WB5_CALL, 5, 0}, {FAKE_WB5_CALL, 0, 0}, {FAKE_WB5_CALL, 15, 0},
          {FAKE_WB5_CALL, 0, 0}, {FAKE_WB5_CALL, 0, 0}, {FAKE_WB5_CALL, 0, 0}});
  run_auction();
  ASSERT_EQ(get_declarer(), NORTH);
  EXPECT_EQ(get_contract_level(), 3);
  EXPECT_EQ(get_contract_strain(), NOTRUMP);
  const Wb5Block* block = last_block_();
  EXPECT_EQ(block->dealer, 1);
  EXPECT_EQ(block->vulnerability, 2);
  EXPECT_EQ(block->level, 6);  // (60 deals + 5) / 10
  // North's clubs 2 6 T A; West's spades 2 6 T A.
  EXPECT_EQ(block->hands[CLUBS * 4 + NORTH], (1 << 0) | (1 << 4) | (1 << 8) | (1 << 12));
  EXPECT_EQ(block->hands[SPADES * 4 + WEST], (1 << 0) | (1 << 4) | (1 << 8) | (1 << 12));
  EXPECT_EQ(block->call_count, 5);

  for (int i = 0; i < 52; i++) {
    script({next_card_answer()});
    play_one_card();
  }
  EXPECT_EQ(count_declarer_tricks() + count_defender_tricks(), 13);
  EXPECT_EQ(call_count_(), 6 + 52);
  EXPECT_EQ(last_block_()->card_count, 51);
  EXPECT_EQ(count_notes("find_card"), 0);
  for (int s = 0; s < 4; s++) EXPECT_EQ(count_notes("find_bid " + std::to_string(s) + " " +
                                                    std::to_string(s) + " 0"), 0);
  EXPECT_TRUE(error_lines.empty());
}

TEST_F(ExternEngineTest, OnlyTheSideSetToTheLibraryUsesIt) {
  install_library();
  all_computer();
  set_engine_bidding(1, 1);
  set_engine_playing(1, 1);
  // The own engine (N/S) bids 1NT, 2C and passes; the library (E/W) passes,
  // doubles and passes: 1NT P 2C X P P P.
  call_script = {"1NT", "2C", "P", "P"};
  script({{FAKE_WB5_CALL, 0, 0}, {FAKE_WB5_CALL, -1, 0}, {FAKE_WB5_CALL, 0, 0}});
  run_auction();
  EXPECT_EQ(call_count_(), 3);
  const Wb5Block* block = last_block_();  // as East received it for its last call
  ASSERT_EQ(block->call_count, 5);
  const int expected[5] = {5, 0, 6, -1, 0};
  for (int i = 0; i < 5; i++) EXPECT_EQ(block->calls[i], expected[i]) << i;
  EXPECT_EQ(count_notes("find_bid 0 0 0"), 2);
  EXPECT_EQ(count_notes("find_bid 2 2 0"), 2);
  EXPECT_EQ(count_notes("find_bid 1 1 0") + count_notes("find_bid 3 3 0"), 0);
  ASSERT_EQ(get_declarer(), SOUTH);
  EXPECT_EQ(get_double_state(), 2);
  // The first six cards: only East and West ask the library.
  for (int i = 0; i < 6; i++) {
    if (get_seat_to_play() & 1) script({next_card_answer()});
    play_one_card();
  }
  EXPECT_EQ(count_notes("find_card 1") + count_notes("find_card 3"), 0);
  EXPECT_EQ(count_notes("find_card 0 0 0") + count_notes("find_card 2 0 0"), 3);
  // The third card of the second trick: six cards, each trick from its leader.
  set_engine_playing(0, 1);
  script({next_card_answer()});
  play_one_card();
  block = last_block_();
  ASSERT_EQ(block->card_count, 6);
  const TrickRecord* tricks[2] = {get_trick_record(0), get_trick_record(1)};
  for (int i = 0; i < 6; i++) {
    const TrickRecord* r = tricks[i / 4];
    int card = r->card[(r->leader + i % 4) & 3];
    EXPECT_EQ(block->card_ranks[i], 1 << card_rank(card)) << i;
    EXPECT_EQ(block->card_suits[i], card_suit(card) + 1) << i;
  }
}

int count_played_cards() {
  int n = 0;
  for (int c = 0; c < 52; c++) {
    char status = get_card_entry(c)->status;
    if (status == 'P' || status == 'T') n++;
  }
  return n;
}

TEST_F(ExternEngineTest, MissingLibraryFallsBackToOwnEngine) {
  all_computer();
  set_engine_bidding(0, 1);
  set_engine_playing(0, 1);
  call_script = {"1S", "P", "P", "P"};
  enter_gstat(GSTAT_AUCTION);
  send_player_msg(NORTH, 21, "");
  EXPECT_EQ(get_last_call_index(), 0);
  EXPECT_EQ(count_notes("find_bid 0 0 0"), 1);
  // Not retried: the second call goes straight to the own engine as well.
  send_player_msg(EAST, 21, "");
  send_player_msg(SOUTH, 21, "");
  EXPECT_EQ(count_notes("find_bid 2 2 0"), 1);
}

TEST_F(ExternEngineTest, BadAnswersAreNotTaken) {
  install_library();
  all_computer();
  for (int side = 0; side < 2; side++) {
    set_engine_bidding(side, 1);
    set_engine_playing(side, 1);
  }
  // A call value out of range and an illegal call (1C after 1NT) go to the
  // own engine, as does no answer at all.
  call_script = {"P", "P", "P"};
  script({{FAKE_WB5_CALL, 5, 0}, {FAKE_WB5_CALL, 99, 0}, {FAKE_WB5_CALL, 1, 0}, {FAKE_WB5_NONE, 0, 0}});
  enter_gstat(GSTAT_AUCTION);
  for (int i = 0; i < 4; i++) send_player_msg(get_bidder(), 21, "");
  EXPECT_EQ(get_last_call_index(), 3);
  EXPECT_EQ(get_call(0), make_call(1, NOTRUMP));
  EXPECT_EQ(get_call(1), CALL_PASS);
  EXPECT_EQ(count_notes("find_bid 1 1 0"), 1);
  EXPECT_EQ(count_notes("find_bid 2 2 0"), 1);
  EXPECT_EQ(count_notes("find_bid 3 3 0"), 1);
  end_bidding('Y');
  advance_trick_turn(false);
  ASSERT_EQ(get_seat_to_play(), EAST);
  // Each bad card answer leaves the card to the own engine.
  struct Row { FakeWb5Answer answer; const char* what; };
  int two = 1 << 0;
  const Row rows[] = {
      {{FAKE_WB5_NONE, 0, 0}, "no answer"},
      {{FAKE_WB5_CARD, two, 0}, "suit 0"},
      {{FAKE_WB5_CARD, two, 5}, "suit 5"},
      {{FAKE_WB5_CARD, 3, 1}, "two rank bits"},
      {{FAKE_WB5_CARD, 1 << 13, 1}, "rank bit 13"},
      {{FAKE_WB5_TWO_CARDS, two, 2}, "two cards"},
  };
  int played = 0;
  for (const Row& r : rows) {
    script({r.answer});
    int seat = get_seat_to_play();
    fake_journal.clear();
    play_one_card();
    EXPECT_EQ(count_notes("find_card " + std::to_string(seat) + " 0 0"), 1) << r.what;
    EXPECT_EQ(count_played_cards(), ++played) << r.what;
  }
}

}  // namespace
