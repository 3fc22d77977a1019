// The convention registry, the bid context it fills and the opening and
// overcall tests that read the context.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bidding/bid_context.h"
#include "bidding/bid_services.h"
#include "bidding/config_services.h"
#include "bidding/conventions.h"
#include "bidding/engine_start.h"
#include "bidding/knowledge.h"
#include "bidding/rule_files.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/pools.h"
#include "bidding/hand_eval.h"
#include "tests/support/temp_install.h"

namespace {

// Log text gathered since the last clear. SetUp empties it before the tree is declared, so
// messages from the declaration are still in it when a test body starts.
std::string captured;
void capture(const char* text, bool) { captured += text; }

// Every name the bid context looks up, and a deep chain.
const char* kNames[] = {"S-Blackwood", "classic", "roman", "keycard", "five-aces", "RKCB0314", "RKCB1403",
                        "RKCB1403-majors-only", "B-2D", "Multi", "plus-strong-balanced",
                        "plus-strong-three-suiter", "weak", "B-2MA", "A-2MA-2NT", "Ogust-5-A", "Ogust-5-B",
                        "B-3NT", "gambling", "minor-preempt", "B-4MI-SA-Texas", "B-4MA-6-cards-possible",
                        "B-2MA-weak-style", "strict", "loose", "G-preempt-style", "G-preempt-pos3-style",
                        "B-3MI-style", "O-Overcall", "style", "light", "deep", "d1", "d2", "d3", "d4"};

// Names on one level are separated by commas, and a bracket holds the children of the name before
// it. A name used here must also be in kNames, as declare looks up its id there. Multi has no
// bracket and is therefore a leaf, although kNames lists names such as plus-strong-balanced.
const char* kTree =
    "S-Blackwood[classic,roman,keycard[five-aces,RKCB0314,RKCB1403,RKCB1403-majors-only]],"
    "B-2D[Multi,weak],B-2MA[weak],"
    "A-2MA-2NT[Ogust-5-A,Ogust-5-B],B-3NT[gambling,minor-preempt],B-4MI-SA-Texas,"
    "B-4MA-6-cards-possible,B-2MA-weak-style[strict,loose],G-preempt-style[strict,loose],"
    "G-preempt-pos3-style[strict,loose],B-3MI-style[strict],O-Overcall[style[strict,light]],"
    "deep[d1[d2[d3[d4]]]]";

// Declares a tree written as "a[b,c],d" through the declaration steps.
void declare(const char*& p) {
  // The position is a reference, so a recursive call moves the caller's position too. For
  // "a[b,c],d" the inner call takes b and c and returns standing on ']', and the outer one goes on
  // with d.
  for (;;) {
    std::string name;
    while (*p && !strchr("[],", *p)) name += *p++;
    // The item is declared before its level is opened, so that the names in the bracket become its
    // children.
    add_convention_item(find_id_by_name(nullptr, nullptr, name.c_str()));
    if (*p == '[') {
      open_convention_level();
      declare(++p);
      close_convention_level();
      p++;  // ']'
    }
    // Without a comma the list ends, either at ']', which the calling level skips, or at the end
    // of the text.
    if (*p != ',') return;
    p++;
  }
}

int16_t id(const char* name) { return (int16_t)find_id_by_name(nullptr, nullptr, name); }

// Sets up a temporary installation with its own id table and the tree of kTree for both pairs,
// with no switch on. The registry, the rule files and the pools are global, so TearDown has to
// reset them for the next test.
class ConventionsTest : public ::testing::Test {
 protected:
  TempInstall install_;

  void SetUp() override {
    captured.clear();
    set_log_monitor_sink(capture);
    set_install_dir(install_.dir().c_str());
    // Stayman-unused gets an id but no place in the tree, which lets a test ask for a root that
    // was not declared.
    std::string ids = "a 12 Stayman-unused\n";
    for (const char* n : kNames) ids += std::string("a 12 ") + n + "\n";
    install_.write("BIDRULE/CMP/bas.idx", ids);
    // The index must be written before it is loaded, and loaded before declare runs, because
    // declare turns names into ids through this table.
    ASSERT_EQ(1, load_id_table(1));
    reset_convention_registry();
    const char* p = kTree;
    declare(p);
    reset_bid_context();
  }
  void TearDown() override {
    reset_convention_registry();
    reset_rule_files();
    reset_pool_state();
    set_log_monitor_sink(nullptr);
  }

  // Feeds the lines to make_convention as if they were a pair's conventions file. The rewind is
  // needed because writing leaves the position at the end, where nothing would be read.
  void load(int pair, const char* lines) {
    FILE* f = tmpfile();
    fputs(lines, f);
    rewind(f);
    make_convention(pair, f);
    fclose(f);
  }
  // Asks for the state of a path of one to three names. Unused places hold -1, which ends the
  // path; the fourth is fixed at -1, so a path of four names needs its own array.
  int on(int pair, const char* a, const char* b = nullptr, const char* c = nullptr) {
    int16_t path[4] = {id(a), b ? id(b) : (int16_t)-1, c ? id(c) : (int16_t)-1, -1};
    return convention_state(pair, path);
  }
};

TEST_F(ConventionsTest, PathSwitchesItsNodeAndParentForOnePairOnly) {
  // East/West are loaded first and with other switches, so the checks on pair 1 further down would
  // show it if loading pair 0 touched them.
  load(1, "1 B-2D.weak\n1 B-4MI-SA-Texas\n");
  load(0, "1 B-2D.Multi\nx B-4MI-SA-Texas\n");
  EXPECT_EQ(1, on(0, "B-2D", "Multi"));
  EXPECT_EQ(1, on(0, "B-2D"));
  EXPECT_EQ(0, on(0, "B-2D", "weak"));
  EXPECT_EQ(0, on(0, "B-4MI-SA-Texas"));  // the line with 'x' is ignored
  // East/West as loaded before.
  EXPECT_EQ(0, on(1, "B-2D", "Multi"));
  EXPECT_EQ(1, on(1, "B-2D", "weak"));
  EXPECT_EQ(1, on(1, "B-4MI-SA-Texas"));
  // The line with 'x' is dropped silently: it is no error and leaves no message.
  EXPECT_EQ(std::string::npos, captured.find("make_convention"));
  // Reloading a pair clears what the file no longer names.
  load(1, "n B-2D.weak\n");
  // The parent goes off together with its child: B-2D was on just because B-2D.weak had switched
  // it on.
  EXPECT_EQ(0, on(1, "B-2D"));
  EXPECT_EQ(0, on(1, "B-4MI-SA-Texas"));
}

// Clearing one pair's switches in the first root's tree (node 0), through
// its children and the nodes after them; another kind changes nothing.
TEST_F(ConventionsTest, ClearConventionFlagsClearsOnePairInOneTree) {
  // Both pairs get the same switches, so whatever differs afterwards comes from the clearing
  // alone.
  for (int pair : {0, 1}) load(pair, "1 S-Blackwood.keycard.RKCB1403\n1 B-3NT.gambling\n");
  clear_convention_flags(2, 0);
  clear_convention_flags(-1, 0);
  // Read after the calls with kinds 2 and -1 to show that the switches of pair 1 are still there;
  // kind 1 then clears them.
  EXPECT_EQ(1, on(1, "S-Blackwood", "keycard", "RKCB1403"));
  clear_convention_flags(1, 0);
  EXPECT_EQ(0, on(1, "S-Blackwood"));
  EXPECT_EQ(0, on(1, "S-Blackwood", "keycard", "RKCB1403"));
  EXPECT_EQ(1, on(1, "B-3NT", "gambling"));  // another root
  EXPECT_EQ(1, on(0, "S-Blackwood", "keycard", "RKCB1403"));
}

TEST_F(ConventionsTest, IncompleteAndUnknownPathsAreLoggedAndSkipped) {
  // The first line stops at a node that has children, the second names a child that does not
  // exist. Neither may switch on B-2D, not even as the parent of the failed path.
  load(0, "1 B-2D\n1 B-2D.nonsense\n1 B-3NT.gambling\n");
  EXPECT_NE(std::string::npos, captured.find("set_unter_convention: - convention not sufficiently specified!"));
  EXPECT_NE(std::string::npos, captured.find("make_convention: invalid convention <nonsense> of <B-2D.nonsense>"));
  EXPECT_EQ(0, on(0, "B-2D"));
  EXPECT_EQ(1, on(0, "B-3NT", "gambling"));  // the rest of the file is still read
  // A second name that is not below the first answers 0; an unknown root 1.
  captured.clear();
  // The name weak is declared under B-2D and B-2MA but not under B-3NT, so a known id in the wrong
  // place is what gets tested.
  EXPECT_EQ(0, on(0, "B-3NT", "weak"));
  EXPECT_NE(std::string::npos, captured.find("not enough conventions"));
  EXPECT_EQ(1, on(0, "Stayman-unused"));
}

TEST_F(ConventionsTest, TooManyConventionsAreLoggedAndTheProgramGoesOn) {
  reset_convention_registry();
  // Runs from 0 to CONVENTION_ROOTS_MAX + 1 inclusive, which is two items more than the maximum.
  // No level is opened, so each of them counts as a root.
  for (int i = 0; i <= CONVENTION_ROOTS_MAX + 1; i++) add_convention_item(id("classic"));
  EXPECT_NE(std::string::npos, captured.find("Too many conventions, fatal"));
  reset_convention_registry();
}

TEST_F(ConventionsTest, FourNamePathStopsAtItsLastEntry) {
  // d3 has children; a path of four names ends there and sets it itself.
  load(0, "1 deep.d1.d2.d3\n");
  // The array is full and has no closing -1, so convention_state must stop after the fourth entry
  // by itself.
  int16_t path[4] = {id("deep"), id("d1"), id("d2"), id("d3")};
  EXPECT_EQ(1, convention_state(0, path));
  EXPECT_EQ(1, on(0, "deep", "d1", "d2"));
}

TEST_F(ConventionsTest, RuleTestAndGameCoreTestReadTheSeatsPair) {
  load(0, "1 B-2D.Multi\n");
  // With 5 in the first field, slot 0 reads the pair of the asking seat: South belongs to pair 0,
  // where Multi is on.
  zustandsvergleich q{5, 0, {id("B-2D"), id("Multi"), -1, -1}};
  rule_value v;
  eval_konventionenvergleich(&v, SOUTH, &q);
  EXPECT_EQ(1, v.value);
  EXPECT_EQ(80, v.weight);
  q.slot = 1;  // the opponents' pair
  eval_konventionenvergleich(&v, SOUTH, &q);
  EXPECT_EQ(0, v.value);
  // With 10 in the first field and slot 0, East gets 1 although Multi is on just for North/South,
  // so here the seat's opponents are read.
  q = {10, 0, {id("B-2D"), id("Multi"), -1, -1}};
  eval_konventionenvergleich(&v, EAST, &q);
  EXPECT_EQ(1, v.value);
  int ids[4] = {id("B-2D"), id("Multi"), -1, -1};
  EXPECT_TRUE(is_convention_on(NORTH, ids));
  EXPECT_FALSE(is_convention_on(WEST, ids));
}

TEST_F(ConventionsTest, BidContextFollowsTheRegistry) {
  // Multi is a leaf here: a path below it reads as on whenever it is on.
  load(0, "1 B-2D.Multi\n1 B-4MI-SA-Texas\n1 G-preempt-style.strict\n"
          "1 O-Overcall.style.light\n1 S-Blackwood.keycard.RKCB1403\n");
  load(1, "1 B-2MA.weak\n");
  // The contexts are filled from the registry, so this has to follow the loading of both pairs.
  fill_bid_context();
  const bid_context* ns = get_bid_context(0);
  const bid_context* ew = get_bid_context(1);
  EXPECT_EQ(1, ns->multi_2D);
  // Not weak only, because the paths for the strong variants below the leaf Multi read as on.
  EXPECT_EQ(0, ns->multi_2D_weak_only);
  EXPECT_EQ(1, ns->mi4_sa_texas);
  EXPECT_EQ(3, ns->preempt);
  EXPECT_EQ(3, ns->style_3mi);  // takes the preempt style
  EXPECT_EQ(7, ns->overcall);
  EXPECT_EQ(5, ns->style);
  EXPECT_EQ(0, ns->weak_2MA);
  EXPECT_EQ(1, ew->weak_2MA);
  EXPECT_EQ(0, ew->multi_2D);
  char name[40];
  // The prefix comes from the key card switch of the seat's pair; East's pair has none and keeps
  // the plain name.
  EXPECT_STREQ("RKC-Blackwood", format_convention_name(name, sizeof name, "Blackwood", NORTH, SPADES));
  EXPECT_STREQ("Blackwood", format_convention_name(name, sizeof name, "Blackwood", EAST, SPADES));
}

// A hand written "spades.hearts.diamonds.clubs" with the ranks AKQJT98765432.
struct Hand {
  hand_suit suits[4] = {};
  hand_eval eval = {};
  explicit Hand(const char* text) {
    // Starts at spades and goes down one suit at each dot, so the text needs three dots, and a
    // void is an empty part between them.
    int suit = SPADES;
    for (const char* p = text; *p; p++) {
      if (*p == '.') {
        suit--;
        continue;
      }
      // The place in the list is turned round: A stands at 0 and gets rank 12, K gets 11 and 2
      // gets 0. The text may hold just these letters and dots.
      int rank = 12 - (int)(strchr("AKQJT98765432", *p) - "AKQJT98765432");
      suits[suit].held[rank] = 1;
      suits[suit].length++;
    }
    evaluate_hand_suits(suits, nullptr, &eval);
  }
};

int bid(int level, int strain) { return level * 16 + strain; }

// Writes the switches straight into the context of pair 0 instead of loading a file. The four
// flags are set anew for each case, so the order of the cases does not matter.
TEST_F(ConventionsTest, OpeningTestsByCallPositionAndContext) {
  set_vulnerability(0);
  bid_context* ns = get_bid_context(0);
  // Both spade hands have six cards and both club hands eight, so the differing answers come from
  // the quality of the suit, not its length.
  Hand weak_spades("KQJ976.32.854.32"), poor_spades("976542.Q32.J8.32"), long_clubs("4.32.85.KQJ98765");
  Hand weak_minor("4.32.85.98765432"), strong("AK.KQ2.AKJ2.KQ32");
  struct Case {
    const char* what;
    int call, position;
    const Hand* hand;
    bool texas, weak_2ma, multi, strong_multi;
    int answer;
  } cases[] = {
      {"a pass", CALL_PASS, 1, &poor_spades, false, true, false, false, 100},
      {"fourth position", bid(2, SPADES), 4, &poor_spades, false, true, false, false, 100},
      {"one level", bid(1, CLUBS), 1, &weak_minor, false, true, false, false, 100},
      {"weak two", bid(2, SPADES), 1, &weak_spades, false, true, false, false, 100},
      {"weak two, poor suit", bid(2, SPADES), 1, &poor_spades, false, true, false, false, 0},
      {"two spades, not weak", bid(2, SPADES), 1, &poor_spades, false, false, false, false, 100},
      {"4C South African Texas", bid(4, CLUBS), 1, &weak_minor, true, false, false, false, 100},
      {"4C preempt, poor suit", bid(4, CLUBS), 1, &weak_minor, false, false, false, false, 0},
      {"4C preempt", bid(4, CLUBS), 2, &long_clubs, false, false, false, false, 100},
      {"Multi, weak only", bid(2, DIAMONDS), 1, &strong, false, false, true, false, 0},
      {"Multi with the strong hand", bid(2, DIAMONDS), 1, &strong, false, false, true, true, 100},
      {"Multi, weak two in spades", bid(2, DIAMONDS), 1, &weak_spades, false, false, true, false, 100},
  };
  for (const Case& c : cases) {
    *ns = *get_bid_context(0);
    ns->mi4_sa_texas = c.texas;
    ns->weak_2MA = c.weak_2ma;
    ns->multi_2D = c.multi;
    // Derived from the two columns: Multi without the strong hand gives 1, Multi with it 0, and no
    // Multi also 0.
    ns->multi_2D_weak_only = c.multi && !c.strong_multi;
    EXPECT_EQ(c.answer, is_opn(c.call, c.position, NORTH, SOUTH, c.hand->suits, &c.hand->eval)) << c.what;
  }
}

// The poor suit is refused for the jump to 2S over 1H when the first argument is 1. It is accepted
// when that argument is 0, and for the simple overcall of 1S.
TEST_F(ConventionsTest, OvercallTests) {
  set_vulnerability(0);
  Hand weak_spades("KQJ976.32.854.32"), poor_spades("976542.Q32.J8.32");
  ovc_entry jump{(int16_t)bid(2, SPADES), (int16_t)bid(1, HEARTS), CALL_PASS, 2};
  EXPECT_EQ(100, is_ovc(0, &jump, EAST, WEST, poor_spades.suits, &poor_spades.eval));
  EXPECT_EQ(100, is_ovc(1, &jump, EAST, WEST, weak_spades.suits, &weak_spades.eval));
  EXPECT_EQ(0, is_ovc(1, &jump, EAST, WEST, poor_spades.suits, &poor_spades.eval));
  ovc_entry simple{(int16_t)bid(1, SPADES), (int16_t)bid(1, HEARTS), CALL_PASS, 2};
  EXPECT_EQ(100, is_ovc(1, &simple, EAST, WEST, poor_spades.suits, &poor_spades.eval));
}

}  // namespace

namespace {

TEST(ConventionsFile, EngineStartDeclaresTheTreeAndNeedsTheFile) {
  TempInstall install;
  set_install_dir(install.dir().c_str());
  install.install_sample_rules();
  ASSERT_EQ(1, start_bidding_engine());
  EXPECT_GE(end_conv(), 3);  // the tree's top-level conventions, stayman and transfers among them
  // The first run is shut down and the pools are reset before the file is removed, so that the
  // second start begins afresh and has to look for it.
  stop_bidding_engine();
  reset_pool_state();
  remove((install.dir() + "/BIDRULE/CMP/bico.rl").c_str());
  EXPECT_EQ(0, start_bidding_engine());
  EXPECT_NE(nullptr, strstr(get_bidding_engine_error(), "conventions file"));
  stop_bidding_engine();
  reset_pool_state();
}

}  // namespace
