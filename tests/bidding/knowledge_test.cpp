// The bidding knowledge from the engine start on the compiled sample rules:
// blocks, hand model, updates, queries, estimates and texts.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "bidding/bid_services.h"
#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "bidding/hand_model.h"
#include "bidding/know_blocks.h"
#include "bidding/know_estimates.h"
#include "bidding/know_queries.h"
#include "bidding/know_relations.h"
#include "bidding/know_texts.h"
#include "bidding/know_updates.h"
#include "bidding/knowledge.h"
#include "bidding/rule_files.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_tree.h"
#include "bidding/value_texts.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/pools.h"
#include "tests/bidding/rule_fixture.h"
#include "tests/fakes/fake_rule_calls.h"
#include "tests/support/file_text.h"

namespace {

const char* const kRuleFiles[] = {"bas.idx", "bas.rl", "bico.rl", "bas.ide"};

// Card c goes to seat (rank + suit) % 4: every seat 13 cards, one four-card suit.
int plain_owner(int card) { return (card_rank(card) + card_suit(card)) % 4; }

// The card table is cleared first, then the owner function is asked once for each card number from
// 0 to 51.
void deal(const std::function<int(int)>& owner) {
  init_card_state();
  for (int c = 0; c < 52; c++) put_card_in_hand(owner(c), c, false);
}

// The seat comes from a card's place in the shuffled row, i / 13: places 0 to 12 go to seat 0, 13
// to 25 to seat 1, and so on. Every seat thus gets exactly 13 cards, and a caller's fixed seed
// makes the deals repeatable.
void random_deal(std::mt19937& rng) {
  int cards[52];
  for (int i = 0; i < 52; i++) cards[i] = i;
  std::shuffle(cards, cards + 52, rng);
  int owner[52];
  for (int i = 0; i < 52; i++) owner[cards[i]] = i / 13;
  deal([&](int c) { return owner[c]; });
}

// Lengths are counted here in whole cards, unlike the knowledge records, which hold tenths.
hand_set current_hands() {
  hand_set h{};
  for (int c = 0; c < 52; c++) {
    hand_suit& s = h.suits[get_card_owner(c)][card_suit(c)];
    s.held[card_rank(c)] = 1;
    s.length++;
  }
  return h;
}

// A record with its list pointer taken out, for byte comparisons.
player_know without_list(const player_know& r) {
  // A byte copy also carries any padding, which memcmp would compare too. The list pointer is
  // cleared because a restored list may sit at another address with the same contents; the tests
  // compare list lengths separately.
  player_know copy;
  memcpy(&copy, &r, sizeof copy);
  copy.relations = nullptr;
  return copy;
}

// The line number serves as a tag by which a test recognises its relation again after copying. It
// is stored in 16 bits, so keep it small.
set_relation* new_relation(int line) {
  set_relation* r = rule_new<set_relation>("test");
  r->number = (int16_t)line;
  r->id = 0;
  r->expr = nullptr;
  return r;
}

// Each test gets a temporary installation that holds no rules until copy_rules writes them, so a
// test can also try a start that must fail. Teardown frees the blocks and the rule state before
// the pools, because rule trees live in the pools.
class KnowledgeTest : public ::testing::Test {
 protected:
  TempInstall install_;

  void SetUp() override {
    set_install_dir(install_.dir().c_str());
    use_fake_rule_calls();
    reset_auction();
  }
  void TearDown() override {
    free_know_blocks();
    free_rule_language_state();
    reset_pool_state();
  }

  // The source is the sample system in CMP, whatever the target folder is called. A second call
  // for the same folder overwrites all four files and so undoes a damaged one.
  void copy_rules(const std::string& folder) {
    for (const char* f : kRuleFiles)
      install_.write("BIDRULE/" + folder + "/" + f, read_file(std::string(ZB_ROOT_PATH) + "/BIDRULE/CMP/" + f));
  }
  // A failed ASSERT leaves just this helper, not the test that called it; the lines after start()
  // still run then.
  void start() {
    copy_rules("CMP");
    ASSERT_EQ(1, start_bidding_engine()) << get_bidding_engine_error();
  }
  void fill_all() {
    for (int v = 0; v < 4; v++) fill_adv_know(v);
  }
};

TEST_F(KnowledgeTest, StartWithoutIdentifierListAnswersZeroAndCreatesNoBlock) {
  EXPECT_EQ(0, start_bidding_engine());
  EXPECT_FALSE(know_blocks_allocated());
  EXPECT_NE(nullptr, strstr(get_bidding_engine_error(), "bas.idx"));
  fill_adv_know(0);   // no blocks: nothing happens
}

TEST_F(KnowledgeTest, StartsFromTheCompiledSampleRules) {
  start();
  EXPECT_TRUE(know_blocks_allocated());
  EXPECT_STREQ("", get_bidding_engine_error());
  EXPECT_GT(get_id_count(), 259);
}

// A corrupted copy of the sample system is refused with the file and the
// position; the engine keeps the system it had.
TEST_F(KnowledgeTest, ReloadRefusesCorruptedCopiesAndKeepsTheOldSystem) {
  // Three damaged copies are tried one after another on the running engine. After each refusal the
  // folder, the identifier count and the rule text must still be those of the first start; a sound
  // copy must then load, which shows that the refusals have not blocked later reloads.
  start();
  std::string rules = read_file(install_.dir() + "/BIDRULE/CMP/bas.rl");
  std::string cut = rules.substr(0, rules.size() / 2);
  std::string far = rules;
  // The search stops on the line break, so sit + 2 is the place directly behind the letter A,
  // where the overwritten mark begins.
  size_t sit = far.find("\nA ");
  ASSERT_NE(std::string::npos, sit);
  far.replace(sit + 2, JUMP_MARK_SIZE, "oooooo");
  std::string unknown = rules;
  size_t id = unknown.find("ae");
  ASSERT_NE(std::string::npos, id);
  unknown.replace(id, 2, "zo");
  struct Case {
    const char* name;
    std::string text;
    const char* what;
  } cases[] = {{"truncated", cut, "bas.rl: line"},
               {"jump mark past the end", far, "beyond the end"},
               {"unknown identifier", unknown, "unknown identifier"}};
  int ids = get_id_count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All four files are written afresh in each round, so bas.rl is the one damaged file and
    // nothing carries over from the round before. The reload takes just the part behind "CMP.",
    // here "bad".
    copy_rules("CMP.bad");
    install_.write("BIDRULE/CMP.bad/bas.rl", c.text);
    EXPECT_FALSE(reload_rule_folder("bad"));
    std::string message = get_bidding_engine_error();
    EXPECT_NE(std::string::npos, message.find("CMP.bad/bas.rl")) << message;
    EXPECT_NE(std::string::npos, message.find(c.what)) << message;
    EXPECT_NE(std::string::npos, message.find("offset")) << message;
    char dir[64];
    get_rule_dir(dir);
    EXPECT_STREQ("BIDRULE/CMP", dir);
    EXPECT_EQ(ids, get_id_count());
    // The old system still reads: its text scans from the start.
    load_rule_text();
    next_token();
    EXPECT_NE(TK_UNKNOWN, current_token().cls);
    free_rule_text();
  }
  copy_rules("CMP.good");
  EXPECT_TRUE(reload_rule_folder("good")) << get_bidding_engine_error();
  char dir[64];
  get_rule_dir(dir);
  EXPECT_STREQ("BIDRULE/CMP.good", dir);
}

TEST_F(KnowledgeTest, NewDealProbabilitiesAndTheFourHandsAddUp) {
  start();
  deal(plain_owner);
  fill_all();
  // In the mirror the four hands share each card to exactly 100. In the best block the viewer's
  // own cards are 100 and those of the others 0, while an unseen card stands at 33 in each of the
  // other three hands, which adds up to 99.
  for (int v = 0; v < 4; v++) {
    for (int c = 0; c < 52; c++) {
      int s = card_suit(c), r = card_rank(c), mirror = 0;
      for (int p = 0; p < 4; p++) mirror += get_mirr_record(v, p)->suits[s].card_prob[r];
      EXPECT_EQ(100, mirror);
      bool own = get_card_owner(c) == v;
      for (int p = 0; p < 4; p++)
        EXPECT_EQ(p == v ? (own ? 100 : 0) : (own ? 0 : 33), get_best_know(v, p)->suits[s].card_prob[r]);
    }
    const player_know* me = get_best_know(v, v);
    for (int s = 0; s < 4; s++) {
      int len = 0;
      // Cards of one suit lie four numbers apart, so the loop visits the 13 cards of suit s. Each
      // held card adds 10: the seat with ranks 0, 4, 8 and 12 of a suit gets 40, and minimum,
      // expected and maximum length must all equal it.
      for (int c = s; c < 52; c += 4) len += get_card_owner(c) == v ? 10 : 0;
      EXPECT_EQ(CERT_EXACT, me->suits[s].len_cert);
      EXPECT_EQ(len, me->suits[s].exp_len);
      EXPECT_EQ(len, me->suits[s].min_len);
      EXPECT_EQ(len, me->suits[s].max_len);
    }
  }
}

// Suit points of an exact suit follow the honour weights; the simpler
// counting takes the mean of the positional value and the 4-3-2-1 count.
TEST_F(KnowledgeTest, ExactSuitAndSimplerCounting) {
  struct Case {
    int simpler;
    int fine;
  } cases[] = {{0, 418}, {1, 410}};
  // No engine start or deal is needed, as the block is built by hand. Seat 0 holds just the ace
  // and the lowest spade, two cards or 20 tenths. Both counting modes give 42 suit points; the
  // finer value alone moves, from 418 to 410.
  for (const Case& c : cases) {
    know_block block;
    for (player_know& r : block) init_player_know(&r);
    for (int p = 0; p < 4; p++)
      for (int s = 0; s < 4; s++)
        for (int k = 0; k < 13; k++) block[p].suits[s].card_prob[k] = p == 0 ? 0 : 33;
    block[0].suits[SPADES].card_prob[12] = block[0].suits[SPADES].card_prob[0] = 100;
    // The two spades placed with seat 0 must be taken from the other hands, or their chances would
    // add up to 199 instead of 100.
    for (int p = 1; p < 4; p++) block[p].suits[SPADES].card_prob[12] = block[p].suits[SPADES].card_prob[0] = 0;
    set_simpler_counting(0, c.simpler);
    calc_know_hands(block, 1, 255);
    const suit_know& s = block[0].suits[SPADES];
    EXPECT_EQ(CERT_EXACT, s.len_cert);
    EXPECT_EQ(20, s.exp_len);
    EXPECT_EQ(20, s.min_len);
    EXPECT_EQ(20, s.max_len);
    EXPECT_EQ(42, s.suit_points);
    EXPECT_EQ(c.fine, s.suit_dyn_fine);
  }
}

TEST_F(KnowledgeTest, TrialCalculationLeavesMirrorAndStepAlone) {
  start();
  deal(plain_owner);
  fill_all();
  know_block before;
  // The four records of a viewpoint lie side by side, so the address of the first one and the size
  // of a know_block cover the whole mirror block.
  memcpy(before, get_mirr_record(0, 0), sizeof before);
  int step = get_know_step(0);
  // Up to the matching reset the update works on the live mirror, as the 60 read back shows. The
  // reset must then bring back the old bytes and the step counter, so a trial leaves no trace.
  set_bid_calc_mode(1);
  aktiv_adv_know(0);
  set_know_points(EAST, 150, true, false);
  set_know_length(EAST, SPADES, 60, false);
  calc_adv_know(EAST);
  EXPECT_EQ(60, get_mirr_record(0, EAST)->suits[SPADES].exp_len);
  reset_bid_calc_mode(1);
  EXPECT_EQ(0, memcmp(before, get_mirr_record(0, 0), sizeof before));
  EXPECT_EQ(step, get_know_step(0));
  // Outside calc mode the same update advances the step.
  aktiv_adv_know(0);
  set_know_points(EAST, 150, true, false);
  calc_adv_know(EAST);
  // Choosing the viewpoint, setting the points and calculating move the step on by two in total.
  EXPECT_EQ(step + 2, get_know_step(0));
}

// Saving for a simulation, several simulated deals and the way back restore
// every live block byte for byte, with relation lists that stay alive.
TEST_F(KnowledgeTest, SimulationRoundTripRestoresEverything) {
  start();
  std::mt19937 rng(7);
  deal(plain_owner);
  fill_all();
  // Each viewpoint gets one relation in the mirror of the next seat and one in its own best
  // record. The tags v and 10 + v keep them apart, and the points statement makes the blocks
  // differ from those of a fresh deal.
  for (int v = 0; v < 4; v++) {
    aktiv_adv_know(v);
    add_rel_item(get_mirr_record(v, (v + 1) & 3), (v + 1) & 3, new_relation(v));
    add_rel_item(get_best_know(v, v), v, new_relation(10 + v));
    set_know_points((v + 1) & 3, 120, true, false);
    calc_adv_know((v + 1) & 3);
  }
  player_know best[4][4], mirr[4][4];
  int steps[4], lists[4][4][2];
  for (int v = 0; v < 4; v++) {
    steps[v] = get_know_step(v);
    for (int p = 0; p < 4; p++) {
      best[v][p] = without_list(*get_best_know(v, p));
      mirr[v][p] = without_list(*get_mirr_record(v, p));
      lists[v][p][0] = count_rel_items(get_best_know(v, p)->relations);
      lists[v][p][1] = count_rel_items(get_mirr_record(v, p)->relations);
    }
  }
  hand_set original = current_hands();
  // The state is saved once, then three deals are laid over it, each followed by the way back. A
  // restore that used up or altered the saved copy would show after the later rounds. The
  // simulation is switched off after the comparison.
  k_bid_simul_on();
  for (int d = 0; d < 3; d++) {
    random_deal(rng);
    hand_set h = current_hands();
    set_simul_hands(NORTH, &h);
    k_bid_simul_back();
  }
  (void)original;
  for (int v = 0; v < 4; v++) {
    EXPECT_EQ(steps[v], get_know_step(v));
    for (int p = 0; p < 4; p++) {
      player_know b = without_list(*get_best_know(v, p)), m = without_list(*get_mirr_record(v, p));
      EXPECT_EQ(0, memcmp(&best[v][p], &b, sizeof b)) << v << p;
      EXPECT_EQ(0, memcmp(&mirr[v][p], &m, sizeof m)) << v << p;
      EXPECT_EQ(lists[v][p][0], count_rel_items(get_best_know(v, p)->relations));
      EXPECT_EQ(lists[v][p][1], count_rel_items(get_mirr_record(v, p)->relations));
      // For another player's hand, best and mirror record share one list, so the pointers must be
      // equal again and not just the contents. The viewpoint's own two records are left out, since
      // one relation was added to its best record alone.
      if (p != v) {
        EXPECT_EQ(get_best_know(v, p)->relations, get_mirr_record(v, p)->relations);
      }
    }
  }
  k_bid_simul_off();
  free_know_blocks();
  // Although two records can point to one list, freeing the blocks must bring the count of live
  // relations down to zero.
  EXPECT_EQ(0, get_live_relation_count());
}

// The saved blocks own copies of the relation lists: the deal reset and a
// new simulation leave no list of theirs dangling.
TEST_F(KnowledgeTest, SavedBlocksKeepTheirRelationsOverTheReset) {
  start();
  deal(plain_owner);
  fill_all();
  aktiv_adv_know(NORTH);
  add_rel_item(get_mirr_record(NORTH, EAST), EAST, new_relation(42));
  // The order matters: the save comes before the reset, so the list read afterwards can come just
  // from the saved copy. Tag 42 proves that it is the same relation, and the saved best and mirror
  // records share one list as the live ones do.
  save_know_blocks();
  reset_k_bid();
  const rel_item* saved = get_saved_mirr(NORTH, EAST)->relations;
  ASSERT_EQ(1, count_rel_items(saved));
  EXPECT_EQ(42, rel_item_relation(saved)->number);
  EXPECT_EQ(saved, get_saved_best(NORTH, EAST)->relations);
  restore_saved_know(NORTH);
  EXPECT_EQ(1, count_rel_items(get_mirr_record(NORTH, EAST)->relations));
  k_bid_simul_on();   // overwrites the saved copies
  save_know_blocks();
  // Live and saved blocks both have a list with this relation now, yet it counts once. The
  // repeated saving has therefore left no extra relation behind.
  EXPECT_EQ(1, get_live_relation_count());
  reset_engine_state(2);
  EXPECT_EQ(0, get_live_relation_count());
}

TEST_F(KnowledgeTest, AfterDummyAndAfterLeadLeaveDummyAndLeaderAlone) {
  start();
  deal(plain_owner);
  fill_all();
  // One notrump by North and three passes make North declarer, South dummy and East the leader.
  // Dummy and leader then learn nothing from the step made for them, so their best blocks must
  // keep every byte.
  set_bidder(NORTH);
  add_call(1, NOTRUMP, 0);   // North deals and declares
  add_call(0, STRAIN_PASS, 0);
  add_call(0, STRAIN_PASS, 0);
  add_call(0, STRAIN_PASS, 0);
  ASSERT_EQ(NORTH, get_declarer());
  save_know_blocks();
  know_block dummy_best, leader_best;
  memcpy(dummy_best, get_best_know(SOUTH, 0), sizeof dummy_best);
  memcpy(leader_best, get_best_know(EAST, 0), sizeof leader_best);
  know_after_dummy(SOUTH);
  know_after_attack(EAST);
  EXPECT_EQ(0, memcmp(dummy_best, get_best_know(SOUTH, 0), sizeof dummy_best));
  EXPECT_EQ(0, memcmp(leader_best, get_best_know(EAST, 0), sizeof leader_best));
  // West sees dummy: South's cards become exact in West's best block.
  know_after_dummy(WEST);
  for (int c = 0; c < 52; c++)
    EXPECT_EQ(get_card_owner(c) == SOUTH ? 100 : 0,
              get_best_know(WEST, SOUTH)->suits[card_suit(c)].card_prob[card_rank(c)]);
}

TEST_F(KnowledgeTest, ShortExpectedLengthEmptiesTheSuit) {
  start();
  deal(plain_owner);
  fill_all();
  aktiv_adv_know(NORTH);
  // A length of 1 is a tenth of a card, too little to hold one. The calculation must then clear
  // all 13 chances and the points of the suit instead of leaving small remainders.
  set_know_length(EAST, HEARTS, 1, false);
  calc_adv_know(EAST);
  const suit_know& s = get_mirr_record(NORTH, EAST)->suits[HEARTS];
  for (int k = 0; k < 13; k++) EXPECT_EQ(0, s.card_prob[k]);
  EXPECT_EQ(0, s.suit_points);
  EXPECT_EQ(0, s.suit_dyn_points);
}

TEST_F(KnowledgeTest, CrossedLengthRangesArePulledBackWithStamps) {
  start();
  deal(plain_owner);
  fill_all();
  set_bidder(NORTH);
  add_call(1, CLUBS, 0);
  aktiv_adv_know(NORTH);
  // Three hidden hands with at least six spades each would need 18 cards. North sees three or four
  // spades of the plain deal, so no other hand can have a maximum above 100 or 90 tenths. The
  // ranges must come out uncrossed, with the current stamp on the maximum that was pulled back.
  for (int p : {EAST, SOUTH, WEST}) raise_know_length_min(p, SPADES, 60, false, false);
  calc_adv_know(EAST);
  int stamp = get_know_stamp();
  for (int p : {EAST, SOUTH, WEST}) {
    const suit_know& s = get_best_know(NORTH, p)->suits[SPADES];
    EXPECT_LE(s.min_len, s.max_len);
    EXPECT_LE(s.max_len, 130 - get_best_know(NORTH, NORTH)->suits[SPADES].exp_len);
    EXPECT_EQ(stamp, s.max_len_stamp);
  }
}

// Suit lengths of the four hands add up to 13 cards and the points to 40
// over random deals and random statements.
TEST_F(KnowledgeTest, InvariantsOverRandomKnowledge) {
  start();
  std::mt19937 rng(20);
  for (int round = 0; round < 12; round++) {
    reset_k_bid();
    random_deal(rng);
    fill_all();
    for (int v = 0; v < 4; v++) {
      // The hand spoken of moves on with the round; in every fourth round, first in round 3, it is
      // the viewpoint's own. Points run from 60 to 179 tenths and lengths are 30, 40 or 50. The
      // sums may miss 400 points by 25 and 130 cards by 10.
      int b = (v + 1 + round) & 3;
      aktiv_adv_know(v);
      set_know_points(b, 60 + (int)(rng() % 120), true, false);
      set_know_length(b, (int)(rng() % 4), 30 + 10 * (int)(rng() % 3), false);
      calc_adv_know(b);
      for (bool mirror : {false, true}) {
        int points = 0;
        for (int p = 0; p < 4; p++) points += (mirror ? get_mirr_record(v, p) : get_best_know(v, p))->points;
        EXPECT_NEAR(400, points, 25) << round << v << mirror;
        for (int s = 0; s < 4; s++) {
          int len = 0;
          for (int p = 0; p < 4; p++)
            len += (mirror ? get_mirr_record(v, p) : get_best_know(v, p))->suits[s].exp_len;
          EXPECT_NEAR(130, len, 10) << round << v << mirror << s;
        }
      }
    }
  }
}

TEST_F(KnowledgeTest, UpdatePrimitives) {
  start();
  deal(plain_owner);
  fill_all();
  aktiv_adv_know(NORTH);
  player_know* best = get_best_know(NORTH, EAST);
  player_know* mirr = get_mirr_record(NORTH, EAST);
  // Taken before the cases run, this is the certainty of a statement at the current step. The case
  // with the value 95 must reach it.
  int cert = CERT_KNOWN + get_know_step(NORTH);
  // The cases share the East records and run from top to bottom, so some start from what an
  // earlier one left; the forced minimum, for example, relies on the maximum of 150 set before it.
  // Where two results are checked they are packed into one number: 150150 is 150 in the best
  // record and 150 in the mirror.
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<int()> got;
    int want;
  } cases[] = {
      {"min points capped at the maximum",
       [&] {
         best->min_points = mirr->min_points = 100;
         best->max_points = mirr->max_points = 150;
         raise_know_min_points(EAST, 160, false);
       },
       [&] { return best->min_points * 1000 + mirr->min_points; }, 150150},
      {"min points with force", [&] { raise_know_min_points(EAST, 160, true); },
       [&] { return best->min_points; }, 160},
      {"max points over an inverted range",
       [&] {
         // With the minimum at 160 above the maximum at 150 the range is already broken. The call
         // may then raise the maximum to 170, although it otherwise lowers it.
         best->min_points = 160;
         best->max_points = 150;
         lower_know_max_points(EAST, 170, false);
       },
       [&] { return best->max_points; }, 170},
      {"+ does not overwrite ++",
       [&] {
         set_know_stopper(EAST, HEARTS, 40, false);
         set_know_stopper(EAST, HEARTS, 38, false);
       },
       [&] { return best->suits[HEARTS].stopper; }, 40},
      {"+ over ++ with force", [&] { set_know_stopper(EAST, HEARTS, 38, true); },
       [&] { return best->suits[HEARTS].stopper; }, 38},
      {"suit points move an open ace",
       [&] {
         // The first call gives the suit a base of 40. Raising it to 60 lifts the open ace from 50
         // to 60, while the king, certain at 100, stays: 60 * 1000 + 100.
         set_know_suit_hcp(EAST, DIAMONDS, 40, false);
         best->suits[DIAMONDS].card_prob[12] = 50;
         best->suits[DIAMONDS].card_prob[11] = 100;
         set_know_suit_hcp(EAST, DIAMONDS, 60, false);
       },
       [&] { return best->suits[DIAMONDS].card_prob[12] * 1000 + best->suits[DIAMONDS].card_prob[11]; }, 60100},
      {"a very high value is as sure as the call",
       [&] {
         best->suits[CLUBS].dyn_cert = 10;
         set_know_suit_hcp(EAST, CLUBS, 95, false);
       },
       [&] { return best->suits[CLUBS].dyn_cert; }, cert},
      {"a middle value raises the certainty by 6",
       [&] {
         best->suits[CLUBS].dyn_cert = 10;
         set_know_suit_hcp(EAST, CLUBS, 50, false);
       },
       [&] { return best->suits[CLUBS].dyn_cert; }, 16},
      {"minimum length kept to 13 cards",
       [&] {
         // The other three suits already claim 40 + 30 + 20 = 90 tenths as minimum. That leaves 40
         // of 130, so the wanted 60 is cut to 40.
         const int others[4] = {40, 30, 20, 0};
         for (int s = 0; s < 3; s++) best->suits[s].min_len = (int16_t)others[s];
         raise_know_length_min(EAST, SPADES, 60, false, true);
       },
       [&] { return best->suits[SPADES].min_len; }, 40},
      {"a fifth no-overcall is not stored",
       [&] {
         // The calls run from 0x12 to 0x16. The first is found in slot 1 and the fourth, 0x15, in
         // slot 4; the fifth finds no room and must not overwrite either.
         for (int i = 0; i < 5; i++) add_know_no_overcall(EAST, 0x12 + i, 7, 7, i);
       },
       [&] { return best->ovc.ovc[4].call * 1000 + best->ovc.ovc[1].call; }, 0x15 * 1000 + 0x12},
      {"a cue bid shows its control and denies the suit passed over",
       [&] { set_know_cue_controls(EAST, 4, HEARTS, CLUBS, 1); },
       [&] { return best->suits[HEARTS].controls * 1000 + best->suits[DIAMONDS].card_prob[12]; }, 20001},
      {"one key card of the partner is the trump king, not an ace",
       [&] { set_know_key_cards(SOUTH, 12, 10, 10, SPADES, 4); },
       [&] { return get_best_know(NORTH, SOUTH)->aces * 1000 + get_best_know(NORTH, SOUTH)->suits[SPADES].card_prob[11]; },
       95},
      {"the viewpoint's own statement reaches only its mirror",
       [&] {
         // The 77 is a marker in North's own best record. North's statement of 140 must reach the
         // mirror and leave the marker, which packs to 77140.
         get_best_know(NORTH, NORTH)->dyn_points = 77;
         set_know_points(NORTH, 140, true, false);
       },
       [&] { return get_best_know(NORTH, NORTH)->dyn_points * 1000 + get_mirr_record(NORTH, NORTH)->dyn_points; },
       77140},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(c.want, c.got()) << c.name;
  }
}

TEST_F(KnowledgeTest, QueriesAndEstimates) {
  start();
  deal(plain_owner);
  fill_all();
  aktiv_adv_know(NORTH);
  // Strain 4 is no suit. All three views must answer 0 for it instead of reading past the four
  // suits.
  for (int v : {0, 1, 2}) {
    EXPECT_EQ(0, know_min_len(EAST, 4, v));
    EXPECT_EQ(0, know_exp_len(EAST, 4, v));
    EXPECT_EQ(0, know_suit_points(EAST, 4, v));
  }
  // View 1 for the viewpoint itself reads its mirror record.
  EXPECT_EQ(get_mirr_record(NORTH, NORTH)->suits[CLUBS].exp_len, know_exp_len(NORTH, CLUBS, 1));
  EXPECT_EQ(get_best_know(NORTH, EAST)->suits[CLUBS].exp_len, know_exp_len(EAST, CLUBS, 1));
  player_know* east = get_best_know(NORTH, EAST);
  // Two ties, 50 against 50 and 15 against 15, fix the order among equals: spades come before
  // hearts as the longest, clubs before diamonds as the shortest.
  east->suits[SPADES].exp_len = east->suits[HEARTS].exp_len = 50;
  east->suits[DIAMONDS].exp_len = east->suits[CLUBS].exp_len = 15;
  EXPECT_EQ(SPADES, longest_suit(EAST, 0));
  EXPECT_EQ(HEARTS, second_longest_suit(EAST, 0));
  EXPECT_EQ(CLUBS, shortest_suit(EAST, 0));
  EXPECT_EQ(DIAMONDS, second_shortest_suit(EAST, 0));
  east->suits[DIAMONDS].exp_len = 0;
  for (int k = 0; k < 13; k++) east->suits[DIAMONDS].card_prob[k] = 0;
  EXPECT_EQ(0, suit_tricks(EAST, 1, DIAMONDS));
  EXPECT_EQ(0, hand_tricks(EAST, 9, 4));
  // A first-round control not shown yet may be cued; once shown, not again.
  east->suits[SPADES].controls = 20;
  // Clearing the certainty in East's mirror and in the record of West, the partner, makes the
  // spade control count as not shown, so the cue is allowed. Setting it to 20 with certainty 80 in
  // the mirror turns the answer to 0.
  get_mirr_record(NORTH, EAST)->suits[SPADES].controls_cert = 0;
  get_best_know(NORTH, WEST)->suits[SPADES].controls_cert = 0;
  EXPECT_EQ(1, may_cue_suit(EAST, HEARTS, SPADES, HEARTS, 1));
  get_mirr_record(NORTH, EAST)->suits[SPADES].controls = 20;
  get_mirr_record(NORTH, EAST)->suits[SPADES].controls_cert = 80;
  EXPECT_EQ(0, may_cue_suit(EAST, HEARTS, SPADES, HEARTS, 1));
  EXPECT_EQ(30, hand_suit_losers(EAST, 9, SPADES));
  // Partnership tricks in a trump suit never pass 14 tricks less the losers.
  std::mt19937 rng(3);
  // Each round resets the knowledge before the new deal, so nothing known about the old cards
  // enters the bound. Tricks and losers are in tenths: with three losers, 30, the pair may count
  // at most 110.
  for (int round = 0; round < 8; round++) {
    reset_k_bid();
    random_deal(rng);
    fill_all();
    for (int v = 0; v < 4; v++) {
      aktiv_adv_know(v);
      for (int s = 0; s < 4; s++)
        EXPECT_LE(pair_tricks(v, 1, s), 140 - pair_losers(v, 1, s)) << round << v << s;
    }
  }
}

TEST(ValueTexts, TextsAndTheirParsers) {
  // 116 is grade 80 plus step 36. 117 is already written from the next grade, as 120 less 3.
  EXPECT_STREQ("O36", format_graded_value(116));
  EXPECT_STREQ("P-3", format_graded_value(117));
  EXPECT_EQ(36, get_certainty_step(116));
  EXPECT_EQ(80, get_certainty_grade(116));
  // Reading a text back does not always give the first value: the three x1 grades 110, 111 and 112
  // all come back as 44.
  struct Stop {
    int grade;
    const char* text;
    int parsed;
  } stops[] = {{40, "++", 40}, {38, "+", 38}, {30, "--", 30}, {32, "-", 32}, {34, "h-", 34},
               {36, "h+", 36}, {112, "x1l", 44}, {111, "x1r", 44}, {110, "x1", 44}, {0, " ", 0}};
  for (const Stop& s : stops) {
    EXPECT_STREQ(s.text, get_stopper_text(s.grade)) << s.grade;
    EXPECT_EQ(s.parsed, parse_stopper_text(s.text)) << s.grade;
  }
  EXPECT_EQ(312, get_stopper_weight(112));
  EXPECT_EQ(55, get_stopper_weight(33));
  // Values 15 and 10 share the text "2. ", which reads back as 15. A value without a text of its
  // own, such as 7, prints as blanks, and blanks read back as 7.
  struct Control {
    int value;
    const char* text;
    int parsed;
  } controls[] = {{20, "1. ", 20}, {15, "2. ", 15}, {10, "2. ", 15}, {0, "-- ", 0}, {7, "   ", 7}};
  for (const Control& c : controls) {
    EXPECT_STREQ(c.text, get_control_text(c.value));
    EXPECT_EQ(c.parsed, parse_control_text(c.text));
  }
  // The chance grows evenly over the range 10 - 5 to 10 + 5. For 7 it is (7 - 5) / 10, or 20
  // percent; at the upper end, 15, it reaches 100, and the chance of a value above is 0.
  EXPECT_EQ(50, chance_value_below(10, 10, 5));
  EXPECT_EQ(20, chance_value_below(7, 10, 5));
  EXPECT_EQ(100, chance_value_below(15, 10, 5));
  EXPECT_EQ(0, chance_value_above(15, 10, 5));
  EXPECT_STREQ("Ll", format_range_flags(10));
  EXPECT_STREQ("-", format_range_flags(0));
}

// Values are tenths of a point. 149 becomes 15 and 131 becomes 13, but 145 keeps its half as 14.5.
// With a minimum and no maximum the text is "12+ ", and the expected 125 is not shown.
TEST(ValueTexts, RangeTexts) {
  struct Case {
    bool has_min;
    int min;
    bool has_exp;
    int exp;
    bool has_max;
    int max;
    const char* want;
  } cases[] = {{true, 120, true, 125, false, 0, "12+ "},
               {false, 0, false, 0, true, 149, "<=15"},
               {true, 120, true, 131, true, 149, "12/13/15"},
               {true, 120, true, 145, true, 160, "12/14.5/16"}};
  for (const Case& c : cases) {
    char out[40] = "";
    format_range_text(c.has_min, c.min, c.has_exp, c.exp, c.has_max, c.max, out, sizeof out);
    EXPECT_STREQ(c.want, out);
  }
}

TEST_F(KnowledgeTest, StampTextsWarningsAndPenaltyScenes) {
  set_bidder(NORTH);
  for (int i = 0; i < 6; i++) add_call(i == 1 ? 1 : 0, i == 1 ? HEARTS : STRAIN_PASS, 0);
  EXPECT_STREQ("L", format_stamp_text(get_last_call_index() + 2));
  EXPECT_STREQ("p.2", format_stamp_text(6));
  EXPECT_STREQ("H", format_stamp_text(0));
  // A row holds ten texts for a seat, and a repeated one answers 0. The eleventh clears the row
  // before it is stored, so "3" counts as new again while "eleventh" is now the known one.
  for (int i = 0; i < 10; i++) EXPECT_EQ(1, remember_warning_text(EAST, std::to_string(i).c_str()));
  EXPECT_EQ(0, remember_warning_text(EAST, "3"));
  EXPECT_EQ(1, remember_warning_text(EAST, "eleventh"));   // clears the row
  EXPECT_EQ(1, remember_warning_text(EAST, "3"));
  EXPECT_EQ(0, remember_warning_text(EAST, "eleventh"));
  remember_warning_text(255, nullptr);
  // The loop counts on all scenes being free at the start. Past the limit the answer is null, and
  // a reset makes room again.
  for (int i = 0; i < PENALTY_SCENE_MAX; i++) EXPECT_NE(nullptr, new_penalty_scene());
  EXPECT_EQ(nullptr, new_penalty_scene());
  reset_penalty_scenes();
  EXPECT_NE(nullptr, new_penalty_scene());
}

}  // namespace
