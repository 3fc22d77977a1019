/*
 * Checks the stores behind the rule language: variables and arrays per slot, state trees, recorded
 * call meanings and the declarations of nested situations. Variables and states are declared once
 * and then hold separate values in each slot, so a test selects a slot before it reads or writes.
 * Call meanings combine a given record with the states of the current slot. Situations are opened
 * and closed like a stack, and stored declarations are found again by their path. Overfull or
 * unbalanced use ends the process and is tested in child processes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bidding/call_meaning.h"
#include "bidding/candidates.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_files.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scopes.h"
#include "bidding/rule_trace.h"
#include "core/log.h"
#include "tests/bidding/rule_fixture.h"
#include "core/auction.h"

namespace {

class MemoryTest : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    load_ids(kStandardIds);
  }
  int32_t ref(const char* name, int slot = 0) { return make_var_ref(id(name), slot); }
  void declare(const char* name, char kind, int type, int index_type = 0) {
    declare_var(var_dekl{(int16_t)id(name), kind, (uint8_t)type, (uint8_t)index_type});
  }
  // Declares "forcing" with the sub-states "game" and "limit", then the
  // other states of the call meanings.
  void declare_meaning_states() {
    // Declarations follow one another on the same level until open_unter_zust goes below the last
    // one. Each opening needs its close before end_zust.
    zustand_dekl(id("forcing"));
    open_unter_zust();
    zustand_dekl(id("game"));
    zustand_dekl(id("limit"));
    close_unter_zust();
    zustand_dekl(id("memo-forcing"));
    zustand_dekl(id("trump_agreed"));
    end_zust();
    declare("trump-suit", 'm', T_TRUMP);
    declare("minimum-contract", 'm', T_BID);
  }
  // Unused path entries stay -1. The path has four places, so no more than four names may be
  // given.
  void set_state(std::vector<const char*> path, int value) {
    folge f{(int16_t)value, {-1, -1, -1, -1}};
    for (size_t i = 0; i < path.size(); i++) f.path[i] = (int16_t)id(path[i]);
    set_zust(&f);
  }
  // Mode 5 asks whether the state is set and mode 10 whether it is not.
  int compare(std::vector<const char*> path, int mode) {
    zustandsvergleich z{(int16_t)mode, 0, {-1, -1, -1, -1}};
    for (size_t i = 0; i < path.size(); i++) z.path[i] = (int16_t)id(path[i]);
    rule_value r;
    eval_zustandsvergleich(&r, &z);
    return r.value;
  }
};

// The working slot is twice the viewpoint plus the bidder's side: viewpoint 2 with bidder 1 or 3
// gives 2 * 2 + 1 = 5, and the partner side is 4. Both players of a side therefore share
// variables.
TEST_F(MemoryTest, SlotsFollowViewpointAndBidderSide) {
  select_rule_slot(2, 1, 0, false);
  EXPECT_EQ(5, get_current_slot());
  EXPECT_EQ(4, get_second_slot());
  select_rule_slot(2, 3, 0, false);
  EXPECT_EQ(5, get_current_slot());
  declare("v", 'm', T_INT);
  set_var_value(ref("v"), 11);
  select_rule_slot(2, 3, 2, true);   // scratch 2 takes a copy of the working slot
  EXPECT_EQ(17, get_current_slot());
  EXPECT_EQ(11, get_var_value(ref("v")));
  set_var_value(ref("v"), 12);
  // Back in the working slot the 11 is unchanged, so writes to the scratch copy do not reach it.
  select_rule_slot(2, 3, 0, false);
  EXPECT_EQ(11, get_var_value(ref("v")));
}

// Each slot gets its own numbers, so a value shows which slot it came from. After saving for seat
// 1, slot 0 reads 102, the value of slot 2. Restoring must bring back all eight originals,
// including those that the spreading had overwritten.
TEST_F(MemoryTest, SaveSpreadAndRestore) {
  declare("v", 'm', T_INT);
  declare("arr", 'a', T_INT, T_SUIT);
  declare("v", 'm', T_BOOL);   // a second declaration keeps the first record
  EXPECT_EQ(T_INT, get_var_type(ref("v")));
  for (int slot = 0; slot < 8; slot++) {
    // Takes the slot number apart again: half of it is the viewpoint, the remainder the side.
    select_rule_slot(slot / 2, slot % 2, 0, false);
    set_var_value(ref("v"), (int16_t)(100 + slot));
    set_array_value(ref("arr"), 1, (int16_t)(200 + slot));
    get_player_mem(slot / 2, slot % 2, 0)->call = 0x10 + slot;
  }
  save_rule_memory(1);   // seat 1's slots 2 and 3 go to every seat
  select_rule_slot(0, 0, 0, false);
  EXPECT_EQ(102, get_var_value(ref("v")));
  EXPECT_EQ(202, get_array_value(ref("arr"), 1));
  // Wiping the values first makes sure that what is read later comes from the restore.
  for (int slot = 0; slot < 8; slot++) {
    select_rule_slot(slot / 2, slot % 2, 0, false);
    set_var_value(ref("v"), 0);
    set_array_value(ref("arr"), 1, 0);
  }
  restore_rule_memory();
  for (int slot = 0; slot < 8; slot++) {
    select_rule_slot(slot / 2, slot % 2, 0, false);
    EXPECT_EQ(100 + slot, get_var_value(ref("v")));
    EXPECT_EQ(200 + slot, get_array_value(ref("arr"), 1));
    EXPECT_EQ(0x10 + slot, get_player_mem(slot / 2, slot % 2, 0)->call);
  }
}

// Suits index the array from 0 to 3. Indexes 4 and -1 read 15 and drop what is written, while a
// valid element that was never set reads as undefined.
TEST_F(MemoryTest, ArraysAndUndeclaredVariablesNeverFail) {
  declare("arr", 'a', T_INT, T_SUIT);
  EXPECT_EQ(T_SUIT, get_var_index_type(ref("arr")));
  set_array_value(ref("arr"), 4, 9);
  EXPECT_EQ(15, get_array_value(ref("arr"), 4));
  EXPECT_EQ(15, get_array_value(ref("arr"), -1));
  EXPECT_EQ(RULE_UNDEF, get_array_value(ref("arr"), 0));
  // An array that was never declared: reads 15, writes are ignored.
  set_array_value(ref("q"), 1, 9);
  EXPECT_EQ(15, get_array_value(ref("q"), 1));
  // Undeclared plain variables share the scratch record.
  set_var_value(ref("q"), 5);
  EXPECT_EQ(5, get_var_value(ref("k")));
}

// 330 variables fit and the 331st ends the process with code 9. The overflow happens in a child,
// so the parent's store is still empty when the second loop fills it to the limit.
TEST_F(MemoryTest, FullStoresEndTheProgram) {
  std::string names;
  EXPECT_EXIT(
      {
        for (int i = 0; i <= 330; i++) declare_var(var_dekl{(int16_t)i, 'm', T_INT, 0});
      },
      ::testing::ExitedWithCode(9), "");
  for (int i = 0; i < 330; i++) declare_var(var_dekl{(int16_t)i, 'm', T_INT, 0});
  take_log();
}

TEST_F(MemoryTest, StateTreesSetAndCompare) {
  // st [ sub1, sub2 ], other
  zustand_dekl(id("st"));
  open_unter_zust();
  zustand_dekl(id("sub1"));
  zustand_dekl(id("sub2"));
  close_unter_zust();
  zustand_dekl(id("other"));
  end_zust();
  select_rule_slot(0, 0, 0, false);
  // Setting a leaf also marks the nodes above it, so st itself reads 1.
  set_state({"st", "sub2"}, 1);
  EXPECT_EQ(1, get_zust_value(find_zust(id("st")), 0));
  EXPECT_EQ(1, compare({"st", "sub2"}, 5));
  EXPECT_EQ(0, compare({"st", "sub2"}, 10));
  EXPECT_EQ(1, compare({"st", "sub1"}, 10));
  set_state({"st", "sub1"}, 1);
  // st keeps its value because sub1 is still set after sub2 is cleared.
  set_state({"st", "sub2"}, 0);
  EXPECT_EQ(1, get_zust_value(find_zust(id("st")), 0));
  // A path that ends at a node with sub-states is reported.
  set_state({"st"}, 1);
  EXPECT_NE(std::string::npos, take_log().find("not enough states"));
  // other stands beside st, not below it, so the path does not exist. The comparison gives 0 and
  // leaves a message.
  EXPECT_EQ(0, compare({"st", "other"}, 5));
  EXPECT_NE(std::string::npos, take_log().find("eval_zustandsvergleich"));
  // States belong to a slot: from viewpoint 1 nothing has been set yet.
  select_rule_slot(1, 0, 0, false);
  EXPECT_EQ(0, compare({"st"}, 5));
  // The level opened here is not closed, and end_zust ends the process over it.
  EXPECT_EXIT({ zustand_dekl(id("st")); open_unter_zust(); end_zust(); },
              ::testing::ExitedWithCode(9), "");
}

// The tree has six levels but a path names at most four. The value set at the fourth entry must be
// found again there, without reading beyond the end of the path.
TEST_F(MemoryTest, DeepStateTreesStopAtTheFourthPathEntry) {
  const char* chain[] = {"st", "sub1", "sub2", "other", "p1", "p2"};
  zustand_dekl(id(chain[0]));
  for (int i = 1; i < 6; i++) {
    open_unter_zust();
    zustand_dekl(id(chain[i]));
  }
  for (int i = 1; i < 6; i++) close_unter_zust();
  end_zust();
  set_state({"st", "sub1", "sub2", "other"}, 1);   // the tree is deeper than the path
  EXPECT_EQ(1, compare({"st", "sub1", "sub2", "other"}, 5));
}

// The stored record is not a plain copy of m: kind 5 becomes 4 while kind_given keeps the 5, and
// the state forcing game turns into forcing 3, printed as gf. The call has to be added to the
// auction first, because the explanation is attached to its last entry.
TEST_F(MemoryTest, CallMeaningsTakeTheirFlagsFromTheRuleMemory) {
  declare_meaning_states();
  select_rule_slot(0, 0, 0, false);
  set_state({"forcing", "game"}, 1);
  set_state({"trump_agreed"}, 1);
  set_var_value(ref("trump-suit"), 7);
  player_mem m{};
  m.name = id("opening");
  m.kind = 5;
  m.call = 0x13;
  m.trump = 4;
  m.min_contract = 255;
  m.mark = 'P';
  reset_auction();
  set_bidder(NORTH);
  ASSERT_EQ(1, add_call_quiet(1, 3));
  record_call_meaning("strong", &m, false);
  const CallEntryInfo* entry = get_call_entry(get_last_call_index());
  player_mem* r = get_player_mem(0, 0, 0);
  EXPECT_EQ(4, r->kind);
  EXPECT_EQ(5, r->kind_given);
  EXPECT_EQ(3, r->forcing);
  EXPECT_EQ(4, r->trump);
  ASSERT_NE(nullptr, entry);
  EXPECT_STREQ("strong", get_call_explanation(get_last_call_index()));
  EXPECT_EQ(4, entry->words[0]);
  set_log_channel_flags(LOG_BID_EXPL, 1, true, false, false);
  take_log();
  log_bid_def(LOG_BID_EXPL, r);
  EXPECT_EQ("Bid 1s  = art  name: opening - P T=NT S=- gf\n", take_log());
  // Not agreed: the trump stays as given and the explanation shows none.
  set_state({"trump_agreed"}, 0);
  // A new call is needed so that the second meaning gets an entry of its own. With trump_agreed
  // cleared that entry holds 255, meaning no trump, while the player's record keeps the given 4.
  add_call_quiet(0, 7);
  record_call_meaning("x", &m, false);
  EXPECT_EQ(4, get_player_mem(0, 0, 0)->trump);
  EXPECT_EQ(255, get_call_entry(get_last_call_index())->words[0]);
  // A pass after the right-hand opponent's pass, with memo-forcing set.
  get_player_mem(0, 3, 0)->call = 7;
  // Under memo-forcing the mark P given in m is recorded as N.
  set_state({"memo-forcing"}, 1);
  m.call = 7;
  record_call_meaning(nullptr, &m, true);
  EXPECT_EQ('N', get_player_mem(0, 0, 0)->mark);
  // A record without a call is not logged at all.
  get_player_mem(0, 0, 0)->call = 0;
  log_bid_def(LOG_BID_EXPL, get_player_mem(0, 0, 0));
  EXPECT_EQ("", take_log());
}

// Tenths are printed only when needed: 125 gives 12.5 but 120 gives 12. A card is split by 13, so
// 51 is suit 3 with rank 12, sA, and 0x24 is level 2 with strain 4, 2nt. A value that its type
// does not know, such as 2 for a boolean, prints a question mark text instead of failing.
TEST_F(MemoryTest, TraceTexts) {
  struct Case {
    int value, type;
    bool tenths;
    const char* text;
  };
  const Case cases[] = {
      {125, T_POINT, true, "12.5"}, {-25, T_POINT, true, "-2.5"}, {120, T_POINT, true, "12"},
      {7, T_INT, false, "7"},       {RULE_UNDEF, T_INT, false, "INV "},
      {1, T_BOOL, false, "T "},     {2, T_BOOL, false, "? BOOL "}, {3, T_SUIT, false, "S"},
      {0x5431, T_DISTRIB, false, "5431 "}, {51, T_CARD, false, "sA "},
      {2, T_PLAYER, false, "part "}, {4, T_TRICKKIND, false, "as-Trump "},
      {44, T_SYMBOL, false, "190 "}, {0x24, T_BID, false, "2nt "},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.text, format_value(c.value, c.type, c.tenths));
  // Each set bit adds a letter: 0x9 is 0x1 and 0x8, which gives u and f.
  EXPECT_STREQ("uf", format_spec_flags(0x9));
  EXPECT_STREQ("-", format_spec_flags(0));
  EXPECT_STREQ("uCSU", format_spec_flags(0x113));
  faktor f{};
  set_faktor_art(f, 22);
  char out[TRACE_TEXT_MAX];
  EXPECT_STREQ("? art 22", format_compare_node(out, &f));
  EXPECT_STREQ("? TYP", type_name(30));
  EXPECT_STREQ(" ? op ", op_text(99));
  gebot g{};
  g.meaning_id = -1;
  g.alert = 3;
  g.call = 0x13;
  g.call_type = T_BID;
  g.priority = 40;
  g.flags = 0x100;
  g.call1 = 0x14;
  // 255 stands for no call, so the expected line shows c1 but no second call.
  g.call2 = 255;
  set_log_channel_flags(LOG_BID_EXPL, 1, true, false, false);
  take_log();
  log_candidate(LOG_BID_EXPL, &g, 1);
  EXPECT_EQ("Id -          natur+alert 1s   prio 40 f=U c1=1nt\n", take_log());
}

// The first path entry is the outermost level and is not printed, and -1 ends the path, so 0, 3, 1
// becomes "-3-1-".
TEST_F(MemoryTest, ScopesStoreAndFindDeclarations) {
  int16_t path[SIT_DEPTH_MAX] = {0, 3, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  char text[SIT_PATH_TEXT_SIZE];
  EXPECT_STREQ("-3-1-", format_sit_path(path, text));
  // The longest text fills the buffer to its last byte.
  int16_t longest[SIT_DEPTH_MAX];
  // The smallest 16-bit number has the widest text: six characters and a separator make seven for
  // each level after the first. The buffer has exactly the stated size, so a byte too many lands
  // outside it.
  for (int16_t& n : longest) n = -32768;
  std::vector<char> exact(SIT_PATH_TEXT_SIZE, 'x');
  std::string expect = "-";
  for (int i = 1; i < SIT_DEPTH_MAX; i++) expect += "-32768-";
  EXPECT_EQ(format_sit_path(longest, exact.data()), expect);
  EXPECT_EQ(expect.size() + 1, (size_t)SIT_PATH_TEXT_SIZE);
  // Nothing is stored yet, so opening returns false. The second arguments are weights and add up
  // to 5 + 7 + 0 = 12.
  EXPECT_FALSE(open_sit(0, 5));
  EXPECT_FALSE(open_sit(3, 7));
  EXPECT_FALSE(open_sit(1, 0));
  EXPECT_TRUE(sit_path_matches(0, path));
  EXPECT_TRUE(sit_path_matches(2, path));
  EXPECT_EQ(12, get_sit_weight_sum());
  praed_funkt_def* inner = rule_new<praed_funkt_def>("strong");
  inner->id = (int16_t)id("strong");
  declare_praed(inner);
  // Only a situation marked as declared is kept when it closes, which is what the later count of 1
  // relies on.
  mark_sit_declared();
  EXPECT_EQ(inner, get_praed_def(id("strong")));
  close_sit(1);
  EXPECT_NE(inner, get_praed_def(id("strong")));   // the placeholder
  EXPECT_NE(std::string::npos, take_log().find("predicate strong not declared"));
  close_sit(3);
  close_sit(0);
  EXPECT_EQ(1, get_stored_sit_count());
  // The same path takes the stored declarations; another path does not.
  EXPECT_TRUE(open_sit(0, 0));
  // Situation 1 directly below 0 has the path 0, 1 and must not be taken for the stored 0, 3, 1.
  EXPECT_FALSE(open_sit(1, 0));
  close_sit(1);
  EXPECT_TRUE(open_sit(3, 0));
  EXPECT_TRUE(open_sit(1, 0));
  // The same object comes back, so the store owns the definition after the situation closes and
  // callers must not free it.
  EXPECT_EQ(inner, get_praed_def(id("strong")));
  // Situations close from the inside out. The innermost here is 1, so closing 2 ends the process
  // with code 1.
  EXPECT_EXIT(close_sit(2), ::testing::ExitedWithCode(1), "");
  close_sit(1);
  close_sit(3);
  close_sit(0);
  EXPECT_EXIT(
      {
        for (int i = 0; i <= SIT_DEPTH_MAX; i++) open_sit(i, 0);
      },
      ::testing::ExitedWithCode(9), "");
}

}  // namespace
