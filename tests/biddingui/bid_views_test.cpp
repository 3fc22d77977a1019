// What the bid list, the bid information and the simulation list show, on
// the real bidding engine started from the compiled sample rules; the call
// warning's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bidding/bid_information.h"
#include "bidding/bid_services.h"
#include "game/call_grading.h"
#include "bidding/rule_services.h"
#include "biddingui/bid_eval_values.h"
#include "biddingui/bid_list_fill.h"
#include "biddingui/call_grading_hooks.h"
#include "biddingui/call_warning.h"
#include "biddingui/simul_candidates.h"
#include "core/log.h"
#include "core/preferences.h"
#include "tests/biddingui/bidding_engine_fixture.h"

namespace {

// Builds the data behind each view without opening a window and compares it with what the auction
// permits. The engine tests set up a dealer and an auction, let the view code fill a list, then
// find records by line position or by call code. Filling tries calls on the live engine, so
// snapshots taken before and after must match. The later tests pass text and numbers straight to
// the parsing, formatting and warning functions. A contract's code is 16 times its level plus its
// strain, which keeps these three below every contract; 255 means no call.
const int PASS = 7, DOUBLE = 5, REDOUBLE = 6;

class BidViewsTest : public BiddingEngineTest {
 protected:
  // The base SetUp must run first: it starts the engine and makes South the dealer. It leaves the
  // grading hooks unassigned, so they are set here, and seat 1 becomes the dealer before the
  // auction is reset.
  void SetUp() override {
    BiddingEngineTest::SetUp();
    call_grading_hooks = {check_user_bid, eval_bid};
    set_dealer_seat(1);
    reset_auction();
  }
  // Reads the calls in line order. A position below count without a record gives -1, so a gap
  // shows as a mismatch and not as a null access.
  static std::vector<int> listed(const bid_list_content& c) {
    std::vector<int> calls;
    for (int p = 0; p < c.count; p++) {
      const bid_info_entry* r = find_bid_list_line(&c, p);
      calls.push_back(r ? r->call : -1);
    }
    return calls;
  }
  // Lists the contracts ranking above from, up to and including to_level. Codes rise in bidding
  // order, so one comparison is enough: above 2H, code 34, the first kept is 2S with 35. A from of
  // 0 keeps all of them, as 1C is already 16.
  static std::vector<int> contract_calls(int from, int to_level) {
    std::vector<int> calls;
    for (int level = 1; level <= to_level; level++)
      for (int strain = 0; strain <= 4; strain++)
        if (bid(level, strain) > from) calls.push_back(bid(level, strain));
    return calls;
  }
};

TEST_F(BidViewsTest, TheCandidatesFollowTheLevelInForceAndTheTrialsLeaveNothingBehind) {
  // Both cases fill the same object. The second starts from the 21 lines of the first (Pass and 20
  // contracts) and must still end with exactly its own 24: Pass, Double, 2S, 2NT and the 20
  // contracts of levels 3 to 6.
  static bid_list_content content;
  // East deals; South's turn after East's pass and the opponents' 2H.
  struct Case {
    std::vector<int> before;
    std::vector<int> expected;
  };
  std::vector<int> start = {PASS}, after_2h = {PASS, DOUBLE};
  for (int c : contract_calls(0, 4)) start.push_back(c);
  for (int c : contract_calls(bid(2, 2), 6)) after_2h.push_back(c);
  const Case cases[] = {{{}, start}, {{bid(2, 2)}, after_2h}};
  for (const Case& c : cases) {
    reset_auction();
    set_dealer_seat(c.before.empty() ? 2 : 1);
    for (int code : c.before) call(code);
    ASSERT_EQ(2, get_bidder());
    engine_snapshot before = engine_snapshot::take();
    fill_bid_list(&content);
    EXPECT_EQ(c.expected, listed(content)) << c.before.size();
    EXPECT_TRUE(before == engine_snapshot::take()) << "the trial calls changed the engine";
    // Pass and some of the openings mean something in the sample system, and say what.
    int described = 0;
    for (int p = 0; p < content.count; p++) {
      const bid_info_entry* r = find_bid_list_line(&content, p);
      if (has_bid_info_meaning(r) && (r->points[0] || r->shape[0] || r->lines[0][0])) described++;
    }
    EXPECT_TRUE(has_bid_info_meaning(&content.records[call_code_to_index(PASS)]));
    if (c.before.empty()) {
      EXPECT_GT(described, 0);
    }
    // Every call in its own slot, Pass first; no Redouble without a double.
    EXPECT_EQ(0, content.records[call_code_to_index(PASS)].position);
    EXPECT_EQ(255, content.records[call_code_to_index(REDOUBLE)].call);
    for (int p = 0; p < content.count; p++)
      EXPECT_EQ((int)c.before.size(), find_bid_list_line(&content, p)->index);
  }
}

// South is on turn after its partner's bid was doubled, so Redouble is legal and Double is not.
// Redouble takes the second line, behind Pass, while the unused Double slot holds 255.
TEST_F(BidViewsTest, RedoubleKeepsItsOwnRecordAfterADouble) {
  static bid_list_content content;
  set_dealer_seat(0);
  reset_auction();
  call(bid(1, 2));  // North
  call(DOUBLE);     // East
  engine_snapshot before = engine_snapshot::take();
  fill_bid_list(&content);
  EXPECT_TRUE(before == engine_snapshot::take());
  const bid_info_entry& redouble = content.records[call_code_to_index(REDOUBLE)];
  EXPECT_EQ(REDOUBLE, redouble.call);
  EXPECT_EQ(1, redouble.position);
  EXPECT_EQ(255, content.records[call_code_to_index(DOUBLE)].call);
  EXPECT_EQ(bid_list_limit(1), 4);
  EXPECT_EQ(bid_list_limit(5), 7);
  EXPECT_EQ(bid_list_limit(2), 6);
}

TEST_F(BidViewsTest, GradingAddsTheEngineCriticismExceptToItsOwnCall) {
  static bid_list_content content;
  set_pref_flag(1, PF2_WARN_WRONG_BID | PF2_WARN_BIDLIST_ALSO, true);
  set_dealer_seat(2);
  reset_auction();
  engine_snapshot before = engine_snapshot::take();
  fill_bid_list(&content);
  EXPECT_TRUE(before == engine_snapshot::take());
  ASSERT_TRUE(content.grading);
  ASSERT_NE(255, content.proposed);
  const bid_info_entry& own = content.records[call_code_to_index(content.proposed)];
  EXPECT_EQ(content.proposed, own.call);
  int graded = 0;
  for (int p = 0; p < content.count; p++) {
    const bid_info_entry* r = find_bid_list_line(&content, p);
    if (r->lines[0][0] || r->lines[1][0] || r->lines[2][0]) graded++;
  }
  EXPECT_GT(graded, 0);
  // Grading depends on this flag too: the wrong-bid flag is still set, yet the refilled list is no
  // longer graded.
  set_pref_flag(1, PF2_WARN_BIDLIST_ALSO, false);
  fill_bid_list(&content);
  EXPECT_FALSE(content.grading);
  reset_pref_flags();
}

TEST_F(BidViewsTest, TheBidInformationListsByThePreferencesAndRebuildsAtTheEnd) {
  static bid_info_entries list;
  list.count = 0;
  set_pref_flag(1, PF2_BIDINFO_ALL | PF2_BIDINFO_PASS_ALSO, false);
  set_pref_flag(1, PF2_BIDINFO_OPPS, true);
  set_dealer_seat(1);
  reset_auction();
  // East 1H (opponents: shown), South pass (user's side; routine as the
  // auction's second call), West 2H (opponents: shown), North pass (user's
  // side).
  std::vector<int> shown;
  for (int code : {bid(1, 2), PASS, bid(2, 2), PASS}) {
    int seat = get_bidder();
    call(code);
    shown.push_back(add_bid_info_entry(&list, seat));
  }
  // The value returned is the call's index in the auction, not a count of shown entries: West's 2H
  // gets 2 although only one entry was shown before it. A call that is not shown gives -1.
  EXPECT_EQ((std::vector<int>{0, -1, 2, -1}), shown);
  EXPECT_EQ(bid(1, 2), list.entries[0].call);
  EXPECT_EQ(1, list.entries[0].seat);
  // The rebuild lists the same calls, and every call above analysis level 4.
  int level = get_analyse_bids();
  std::vector<int> rebuilt;
  for (int i = next_bid_info_entry(&list, true); i >= 0; i = next_bid_info_entry(&list, false)) rebuilt.push_back(i);
  EXPECT_EQ((std::vector<int>{0, 2}), rebuilt);
  set_analyse_bids(5);
  rebuilt.clear();
  for (int i = next_bid_info_entry(&list, true); i >= 0; i = next_bid_info_entry(&list, false)) rebuilt.push_back(i);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), rebuilt);
  set_analyse_bids(level);
  reset_pref_flags();
}

TEST_F(BidViewsTest, TheSimulationListRunsTheEngineWithTheCollectedCalls) {
  sim_candidate_list list;
  clear_sim_candidates(&list);
  set_dealer_seat(2);
  reset_auction();
  EXPECT_TRUE(add_sim_candidate(&list, bid(1, 4)));
  EXPECT_TRUE(add_sim_candidate(&list, PASS));
  EXPECT_FALSE(add_sim_candidate(&list, bid(1, 4)));  // listed once
  EXPECT_EQ(2, list.count);
  int amount;
  bool screen, log, error;
  get_log_channel_flags(LOG_BID_EXPL, &amount, &screen, &log, &error);
  engine_snapshot before = engine_snapshot::take();
  run_sim_candidates(&list, 16, true);
  // Only the calls are compared here, not the whole snapshot as in the list tests.
  EXPECT_TRUE(before.calls == engine_snapshot::take().calls) << "the run made a call";
  EXPECT_EQ(0, get_bidsimul_mode(0));
  EXPECT_FALSE(has_extra_sim_candidates());
  int amount2;
  bool screen2, log2, error2;
  get_log_channel_flags(LOG_BID_EXPL, &amount2, &screen2, &log2, &error2);
  EXPECT_EQ(amount, amount2);
  EXPECT_EQ(log, log2);
  // A call the run covered carries the engine's result, copied: the engine's
  // store is cleared with the candidates.
  for (int i = 0; i < list.count; i++)
    if (list.entries[i].has_result) {
      EXPECT_GT(list.entries[i].result.total, 0) << i;
    }
  EXPECT_EQ(nullptr, find_sim_result(PASS));
}

// In each row the per cent value is the tenths value divided by ten, fraction dropped. Tenths are
// rounded: 7.96 is 79.6 tenths, which gives 80 and so 8 per cent. The text 0 gives 1 tenth, while
// an empty field gives 0. The ten-digit number comes back unscaled; ten times it would overflow a
// 32-bit int.
TEST(BidEvaluationFields, TenthsAndPerCent) {
  struct Case {
    const char* text;
    int tenths, percent;
  } cases[] = {{"12.34", 123, 12}, {"0", 1, 0}, {"", 0, 0}, {"abc", 0, 0}, {"x5", 1, 0}, {"5", 50, 5},
               {"  7.96", 80, 8}, {"1234567890", 1234567890, 123456789}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.tenths, parse_tenths_field(c.text)) << c.text;
    EXPECT_EQ(c.percent, parse_percent_field(c.text)) << c.text;
  }
}

// i holds tenths, so -15 prints as -1.5; zero takes a plus sign. A negative i is followed by two
// blanks before m, the others by one, whatever the width of m: 100 and 77 both follow a single
// blank. p is right-aligned with its sign, and the total is padded to two digits, 8 becoming 08.
TEST(SimulationLines, SignAndSeparatorFollowTheImps) {
  struct Case {
    int p, i, m, total;
    const char* deals;
    const char* imps;
  } cases[] = {{120, -15, 40, 8, "# 08 :  p +120", "i -1.5  m 40"},
               {-50, 0, 100, 12, "# 12 :  p  -50", "i +0.0 m 100"},
               {620, 73, 77, 5, "# 05 :  p +620", "i +7.3 m 77"}};
  for (const Case& c : cases) {
    sim_result r{};
    r.p = (int16_t)c.p;
    r.i = (int16_t)c.i;
    r.m = (int16_t)c.m;
    r.total = (int16_t)c.total;
    char a[40], b[40];
    format_sim_result(r, a, sizeof a, b, sizeof b);
    EXPECT_STREQ(c.deals, a);
    EXPECT_STREQ(c.imps, b);
  }
}

// The warning's decision table: verdict x comment (x language).
TEST(CallWarning, LessonVerdictsAndCommentsGiveTheTexts) {
  // Both OK verdicts suppress the warning, even with a comment present. In the other rows a null
  // or empty comment is replaced by a standard text, and the wrong verdict is the one that forbids
  // OK. German has its own wording; the French row expects the English one.
  struct Case {
    int verdict;
    const char* comment;
    int language;
    bool shown, ok;
    const char* title;
    const char* first_line;
  } cases[] = {
      {VERDICT_OK, "fine", LANG_ENGLISH, false, false, "", ""},
      {VERDICT_OK2, nullptr, LANG_ENGLISH, false, false, "", ""},
      {VERDICT_WARNING, "Think of\npartner\n", LANG_ENGLISH, true, true, "Comment of the tutor to ", "Think of"},
      {VERDICT_WRONG, "", LANG_ENGLISH, true, false, "No comment of the tutor to ", "(probably a bad bid)"},
      {VERDICT_DIFFERENT, nullptr, LANG_ENGLISH, true, true, "The bid ", "(This does not imply a statement"},
      {VERDICT_DIFFERENT, nullptr, LANG_GERMAN, true, true, "Das Gebot ", "(Das beinhaltet keine Aussage,"},
      {VERDICT_WRONG, nullptr, LANG_FRENCH, true, false, "No comment of the tutor to ", "(probably a bad bid)"},
  };
  for (const Case& c : cases) {
    call_warning w{};
    ASSERT_EQ(c.shown, make_lesson_call_warning(c.verdict, c.comment, bid(3, 2), c.language, &w)) << c.verdict;
    if (!c.shown) continue;
    EXPECT_EQ(c.ok, w.ok_allowed) << c.verdict;
    EXPECT_EQ(0, strncmp(w.title, c.title, strlen(c.title))) << w.title;
    char lines[3][CALL_WARNING_TEXT];
    split_warning_body(w.body, lines);
    EXPECT_STREQ(c.first_line, lines[0]) << c.verdict;
  }
  call_warning w{};
  EXPECT_FALSE(make_engine_call_warning(1, "", bid(1, 0), &w));
  EXPECT_TRUE(make_engine_call_warning(3, "too weak\n", bid(1, 0), &w));
  EXPECT_TRUE(w.ok_allowed);
  char lines[3][CALL_WARNING_TEXT];
  // The engine's criticism ends its last line without a line feed: shown too.
  ASSERT_TRUE(make_engine_call_warning(4, "best \\sH 4+\nor \\sS 5+", bid(1, 0), &w));
  // split_warning_body drops a last line that has no line feed, so this second line can appear
  // only because make_engine_call_warning ended it.
  split_warning_body(w.body, lines);
  EXPECT_STREQ("or \\sS 5+", lines[1]);
  ASSERT_TRUE(make_engine_call_warning(3, "too weak\n", bid(1, 0), &w));
  EXPECT_STREQ("too weak\n", w.body);
  // Only lines ended by a line feed are shown, at most three.
  split_warning_body("a\nb\nc\nd\n", lines);
  EXPECT_STREQ("c", lines[2]);
  // lines still holds b in its second row from the split before, so the empty string shows that
  // unused rows are cleared.
  split_warning_body("a\nrest", lines);
  EXPECT_STREQ("", lines[1]);
}

}  // namespace
