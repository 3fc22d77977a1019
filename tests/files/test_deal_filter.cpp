/*
 * Exercises the deal filter, which accepts or rejects the dealt hands by bounds on points and suit
 * lengths, for single seats and for partnerships. A test lays out hands, installs a DealFilter and
 * calls check_deal_filter, which answers 1 for a match, 0 for a rejected deal and 9 when the user
 * declines to go on. The installed filter is shared state, so a check judges by whatever was last
 * set or loaded. Further tests cover the text form of a filter, its loading and saving, and the
 * pruning of empty groups.
 */
#include <cstdio>

#include "tests/files/deals_fixture.h"

namespace {

// North 23 hcp 5-3-2-3; South no points with 4 spades.
const char* const kHands[4] = {"AKQ32.AK4.AK.432", "JT9.QJ32.QJ2.QJ5", "8764.T98.T98.T98",
                               "5.765.76543.AK76"};

// Starts from a cleared filter so that one condition decides the result; tests add more to the
// returned copy. At both join levels 1 means that all parts must hold and 2 that one is enough,
// written as A and O in the file. Each bound takes one byte, and FILTER_UNSET leaves that end
// open.
DealFilter filter_with(int group, int condition, int min, int max, int group_join = 1, int join = 1) {
  DealFilter f;
  clear_deal_filter(&f);
  f.join = join;
  f.groups[group].join = group_join;
  f.groups[group].bounds[condition][0] = (uint8_t)min;
  f.groups[group].bounds[condition][1] = (uint8_t)max;
  return f;
}

int run(const DealFilter& f) {
  set_deal_filter(&f);
  return check_deal_filter();
}

}  // namespace

using Filter = DealsTest;

TEST_F(Filter, ValuesOfSeatsAndSides) {
  set_hands(kHands);
  int v[FC_COUNT];
  get_filter_values(0, v);
  EXPECT_EQ(v[FC_HCP], 23);
  EXPECT_EQ(v[FC_TOTAL], 24);  // five spades +1
  EXPECT_EQ(v[FC_SPADES], 5);
  // The shape values are sorted by length, not by suit: North's 5-3-2-3 gives S1 = 5 and S4 = 2,
  // although the last suit holds three cards.
  EXPECT_EQ(v[FC_S1], 5);
  EXPECT_EQ(v[FC_S4], 2);
  get_filter_values(3, v);
  EXPECT_EQ(v[FC_TOTAL], 7 + 1 + 1);  // singleton spade, five diamonds
  // N/S: spades 5+4 = 9 cards: 2*9-14 = 4; hearts 3+3, diamonds 2+3, clubs 3+3: nothing.
  get_filter_values(FILTER_NS, v);
  EXPECT_EQ(v[FC_HCP], 23);
  EXPECT_EQ(v[FC_TOTAL], 23 + 4);
  // Lengths are added across the partnership before the longest is picked, hence 9 and not North's
  // own 5.
  EXPECT_EQ(v[FC_S1], 9);
}

TEST_F(Filter, SideShortnessAdjustments) {
  // North void opposite six spades: 4 - 2 = 2; singleton heart opposite three: 2.
  const char* hands[4] = {".K32.AKQ32.AKQ32", "", "T65432.QJ5.T9.JT", ""};
  set_hands(hands);
  int v[FC_COUNT];
  get_filter_values(FILTER_NS, v);
  int hcp = v[FC_HCP];
  // spades 0+6 -> 2; hearts 3+3 -> 0; diamonds 5+2 -> 0; clubs 5+2 -> 0.
  EXPECT_EQ(v[FC_TOTAL] - hcp, 2);
  const char* single[4] = {"AKQ.2.AKQ3.AKQ32", "", "JT9.QJ5.T9.JT9", ""};
  set_hands(single);
  get_filter_values(FILTER_NS, v);
  // Subtracting the high-card points isolates the adjustment. The eight clubs give 2*8-14 = 2; a
  // seven-card fit would give 0.
  EXPECT_EQ(v[FC_TOTAL] - v[FC_HCP], 4);  // hearts 1+3 -> 2, clubs 5+3 -> 2
}

TEST_F(Filter, ConditionsJoinsAndGroups) {
  set_hands(kHands);
  struct Case {
    DealFilter f;
    int expected;
  } cases[] = {
      {filter_with(0, FC_HCP, 20, FILTER_UNSET), 1},
      {filter_with(0, FC_HCP, 24, FILTER_UNSET), 0},
      {filter_with(0, FC_HCP, FILTER_UNSET, 21), 0},
      {filter_with(FILTER_NS, FC_S1, 6, FILTER_UNSET), 1},
      {filter_with(FILTER_EW, FC_S1, 9, FILTER_UNSET), 0},
      {filter_with(2, FC_SPADES, 4, 4), 1},
  };
  // Bounds are inclusive: South's four spades pass a range of 4 to 4. East and West together hold
  // 4, 7, 8 and 7 cards in the suits, so a longest suit of at least 9 fails.
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) EXPECT_EQ(run(cases[i].f), cases[i].expected) << i;

  // Join O over groups: South fails, North passes.
  DealFilter f = filter_with(2, FC_HCP, 10, FILTER_UNSET, 1, 2);
  f.groups[0].join = 1;
  f.groups[0].bounds[FC_HCP][0] = 20;
  EXPECT_EQ(run(f), 1);
  f.join = 1;
  EXPECT_EQ(run(f), 0);
  // Join O inside a group: one holding condition suffices.
  DealFilter g = filter_with(2, FC_HCP, 10, FILTER_UNSET, 2);
  // South's four spades meet this bound while the 0 points miss the minimum of 10, so the group's
  // join alone decides.
  g.groups[2].bounds[FC_SPADES][0] = 4;
  EXPECT_EQ(run(g), 1);
  g.groups[2].join = 1;
  EXPECT_EQ(run(g), 0);
  // A record with join 0 switches the filter off.
  g.join = 0;
  set_deal_filter(&g);
  EXPECT_FALSE(is_deal_filter_active());
  EXPECT_EQ(check_deal_filter(), 1);
}

namespace {
int questions = 0;
bool answer = true;
// The question "%d deals did not match. Go on?" (text 93) as a message box.
bool count_question(int, int, int text_id, const char*) {
  EXPECT_EQ(text_id, 93);
  questions++;
  return answer;
}
}  // namespace

TEST_F(Filter, QuestionOncePerSearchRejects) {
  set_hands(kHands);
  window_hooks.ask_message_box = count_question;
  questions = 0;
  answer = true;
  // A search limit of 0 or below acts as 900, so all three values share the counts below.
  for (int search : {0, -5, 900}) {
    DealFilter f = filter_with(0, FC_HCP, 30, FILTER_UNSET);
    f.search = search;
    set_deal_filter(&f);
    questions = 0;
    // The 900th rejection itself raises the question. A yes starts a new count, so the next 899
    // stay quiet and the 1800th asks again; a no then turns the result from 0 into 9.
    for (int i = 0; i < 899; i++) ASSERT_EQ(check_deal_filter(), 0);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(check_deal_filter(), 0);  // yes: deal on
    EXPECT_EQ(questions, 1);
    for (int i = 0; i < 899; i++) ASSERT_EQ(check_deal_filter(), 0);
    EXPECT_EQ(questions, 1);
    answer = false;
    EXPECT_EQ(check_deal_filter(), 9);
    EXPECT_EQ(questions, 2);
    answer = true;
  }
}

TEST_F(Filter, FileRoundTripAndHeaderOnly) {
  DealFilter f = filter_with(0, FC_HCP, 12, FILTER_UNSET);
  f.join = 2;
  f.search = 500;
  f.groups[FILTER_NS].join = 2;
  f.groups[FILTER_NS].bounds[FC_SPADES][0] = 8;
  f.groups[FILTER_NS].bounds[FC_S4][1] = 1;
  f.groups[FILTER_NS].bounds[FC_TOTAL][0] = 20;
  f.groups[FILTER_NS].bounds[FC_TOTAL][1] = 30;
  // fopen creates no directories, so a placeholder file puts the folder in place first.
  install.write("CONFIG/FILTER/.keep", "");
  FILE* out = fopen((install.dir() + "/CONFIG/FILTER/mine.flt").c_str(), "w");
  ASSERT_TRUE(out);
  write_deal_filter_file(out, &f, "say \"hi\"");
  fclose(out);
  std::string text = install.read("CONFIG/FILTER/mine.flt");
  EXPECT_EQ(text.rfind("# Zentor Bridge deal filter\n\n.version = ", 0), 0u) << text;
  EXPECT_NE(text.find("join = O\nsearch = 500\nNorth.join = A\nNorth.hcp = 12.*\n"
                      "N/S.join = O\nN/S.total = 20.30\nN/S.Spade = 8.*\nN/S.S4 = *.1\n"),
            std::string::npos)
      << text;
  ASSERT_EQ(load_deal_filter("mine"), 1);
  DealFilter back;
  get_deal_filter(&back);
  // Compares the whole record, so groups and bounds that were left unset must come back unchanged
  // too.
  EXPECT_EQ(memcmp(&back, &f, sizeof f), 0);
  EXPECT_TRUE(log_text.empty()) << log_text;

  install.write("CONFIG/FILTER/empty.flt", "# Zentor Bridge deal filter\n\n.version = 17.1\n.description.eng = \"\"\n\n");
  ASSERT_EQ(load_deal_filter("empty"), 1);
  // A file without conditions still loads successfully, but it replaces the filter loaded before
  // and leaves filtering off.
  EXPECT_FALSE(is_deal_filter_active());
  EXPECT_EQ(load_deal_filter("missing"), 0);
  EXPECT_EQ(load_deal_filter("../../etc/passwd"), 0);
}

TEST_F(Filter, BadLinesAreLoggedAndSkipped) {
  install.write("CONFIG/FILTER/bad.flt",
                "join = A\nNorth.join = A\nnorth.hcp = 5.*\nNorth.Bogus = 1.2\nNorth.hcp = 15.17\nnothing\n");
  ASSERT_EQ(load_deal_filter("bad"), 1);
  EXPECT_TRUE(logged("error in deal filter file /CONFIG/FILTER/bad.flt\nline 3:")) << log_text;
  EXPECT_TRUE(logged("line 4:"));
  EXPECT_TRUE(logged("line 6:"));
  DealFilter f;
  get_deal_filter(&f);
  EXPECT_EQ(f.groups[0].bounds[FC_HCP][0], 15);
  EXPECT_EQ(f.groups[0].bounds[FC_HCP][1], 17);
}

TEST_F(Filter, CurrentFilterSavedOnceAndNamed) {
  char out[256] = "";
  save_current_filter("general.deal_filter", out, sizeof out);
  EXPECT_STREQ(out, "");
  DealFilter f = filter_with(0, FC_HCP, 20, FILTER_UNSET);
  set_deal_filter(&f);
  save_current_filter("general.deal_filter", out, sizeof out);
  EXPECT_STREQ(out, "general.deal_filter = ZCURRENT\n");
  EXPECT_NE(install.read("CONFIG/FILTER/ZCURRENT.flt").find("last used filter"), std::string::npos);
  ASSERT_EQ(load_deal_filter("ZCURRENT"), 1);
  // Different content serves as a marker: a second save that wrote the file again would replace
  // South.hcp with the loaded North condition.
  install.write("CONFIG/FILTER/ZCURRENT.flt", "join = A\nSouth.join = A\nSouth.hcp = 1.2\n");
  // The buffer still holds the same line from the first save, which would satisfy the next
  // comparison by itself.
  out[0] = 0;
  save_current_filter("general.deal_filter", out, sizeof out);
  EXPECT_STREQ(out, "general.deal_filter = ZCURRENT\n");
  // Loaded from ZCURRENT: the file is not written again.
  EXPECT_NE(install.read("CONFIG/FILTER/ZCURRENT.flt").find("South.hcp"), std::string::npos);
}

TEST_F(Filter, PruneDropsEmptyGroups) {
  DealFilter f;
  clear_deal_filter(&f);
  f.join = 1;
  // The group has a join but no bounds, so it is dropped; with no group left, the filter's own
  // join falls to 0 as well.
  f.groups[1].join = 1;
  prune_deal_filter(&f);
  EXPECT_EQ(f.groups[1].join, 0);
  EXPECT_EQ(f.join, 0);
}
