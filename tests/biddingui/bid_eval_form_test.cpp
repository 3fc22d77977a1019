// The bid evaluation's form without its window: what a knowledge record
// fills in (open ranges left empty, the full view's expected values), what
// the typed fields store, and when a user's explanation counts as different.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bidding/call_meaning.h"
#include "bidding/know_types.h"
#include "biddingui/bid_eval_values.h"
#include "core/game_state.h"
#include "core/log.h"

namespace {

std::string& captured_log() {
  static std::string text;
  return text;
}

player_mem meaning_of(int call, int trump) {
  player_mem m{};
  m.name = -1;
  m.call = call;
  m.trump = trump;
  m.mark = 'P';
  return m;
}

// 15-17 points, five spades (maximum open), hearts 2-3.
player_know sample_record() {
  player_know k{};
  k.min_points = 150;
  k.dyn_points = 161;
  k.max_points = 170;
  k.dyn_cert = CERT_SURE;
  k.total_strain = 4;
  k.suits[3].min_len = 50;
  k.suits[3].exp_len = 57;
  k.suits[3].max_len = 90;
  k.suits[3].len_cert = CERT_SURE;
  k.suits[3].card_prob[12] = 80;
  k.suits[3].card_prob[11] = 40;
  k.suits[2].min_len = 20;
  k.suits[2].exp_len = 25;
  k.suits[2].max_len = 30;
  k.suits[2].len_cert = CERT_KNOWN;
  return k;
}

class BidEvalForm : public ::testing::Test {
 protected:
  void SetUp() override { set_game_mode(0); }
  bid_eval_form form{};
  const char* field(int id) { return bid_eval_field(&form, id); }
};

TEST_F(BidEvalForm, FilledFromTheRecordWithOpenRangesLeftEmpty) {
  player_mem m = meaning_of(0x13, 3);  // 1S
  m.kind = 4;
  m.forcing = 1;
  player_know k = sample_record();
  fill_bid_eval_form(&form, &m, &k, false);
  EXPECT_STREQ("15", field(120));
  EXPECT_STREQ("16.1", field(121));
  EXPECT_STREQ("17", field(122));
  EXPECT_TRUE(form.artificial);
  EXPECT_TRUE(form.forcing);
  EXPECT_EQ(3, form.strain);
  EXPECT_STREQ("5", field(210));   // spades
  EXPECT_STREQ("5.7", field(211));
  EXPECT_STREQ("", field(212)) << "9 cards, 4 above the minimum: open";
  EXPECT_STREQ("80", field(221));
  EXPECT_STREQ("", field(222)) << "a king at 40% is not shown";
  EXPECT_STREQ("3", field(312));   // hearts: closed range
  // A points maximum of 20 or more, 5.1 above the minimum: open.
  k.max_points = 201;
  fill_bid_eval_form(&form, &m, &k, false);
  EXPECT_STREQ("", field(122));
  // The full view: expected values only.
  fill_bid_eval_form(&form, &m, &k, true);
  EXPECT_STREQ("", field(120));
  EXPECT_STREQ("16.1", field(121));
  EXPECT_STREQ("", field(210));
  EXPECT_STREQ("5.7", field(211));
  EXPECT_STREQ("40", field(222));
  EXPECT_STREQ("", field(143));
}

TEST_F(BidEvalForm, TypedFieldsStoreTenthsAndTheirCertainty) {
  struct Case {
    const char* text;
    int tenths;
  } cases[] = {{"12.34", 123}, {"0", 1}, {"", 0}, {"abc", 0}, {"x5", 1}, {"  7", 70}};
  for (const Case& c : cases) EXPECT_EQ(c.tenths, parse_tenths_field(c.text)) << c.text;
  EXPECT_EQ(5, parse_percent_field("5"));
  EXPECT_EQ(0, parse_percent_field(""));

  player_mem m = meaning_of(0x13, 1);
  player_know k{};
  snprintf(bid_eval_field(&form, 121), BID_EVAL_FIELD_SIZE, "12.34");
  snprintf(bid_eval_field(&form, 143), BID_EVAL_FIELD_SIZE, "2");
  snprintf(bid_eval_field(&form, 144), BID_EVAL_FIELD_SIZE, "1");   // below the count
  snprintf(bid_eval_field(&form, 221), BID_EVAL_FIELD_SIZE, "5");   // spade ace 5%
  snprintf(bid_eval_field(&form, 126), BID_EVAL_FIELD_SIZE, "20");
  snprintf(form.control[3], BID_EVAL_FIELD_SIZE, "1. ");
  snprintf(form.stopper[3], BID_EVAL_FIELD_SIZE, "++");
  form.strain = 4;  // notrump: the meaning keeps its suit, the trump fields are skipped
  char unknown[BID_EVAL_NAME_SIZE] = "";
  ASSERT_TRUE(store_bid_eval_form(&form, &m, &k, unknown));
  EXPECT_EQ(123, k.dyn_points);
  EXPECT_EQ(1230, k.dyn_points_fine);
  EXPECT_EQ(CERT_SURE, k.dyn_cert);
  EXPECT_EQ(0, k.max_points);
  EXPECT_EQ(20, k.ace_response.count);
  EXPECT_EQ(20, k.ace_response.alt_count) << "an alternative below the count is the count";
  EXPECT_EQ(CERT_SURE, k.ace_response_cert);
  EXPECT_EQ(5, k.suits[3].card_prob[12]);
  EXPECT_EQ(20, k.suits[3].controls);
  EXPECT_EQ(40, k.suits[3].stopper);
  EXPECT_EQ(1, m.trump);
  EXPECT_EQ(0, k.suits[1].range_min);
  // A suit: its trump fields are stored.
  form.strain = 2;
  ASSERT_TRUE(store_bid_eval_form(&form, &m, &k, unknown));
  EXPECT_EQ(2, m.trump);
  EXPECT_EQ(200, k.suits[2].range_min);
}

TEST_F(BidEvalForm, AnExplanationEqualToTheStandardIsNoDifference) {
  set_log_monitor_sink([](const char* t, bool) { captured_log() += t; });
  set_log_channel_flags(LOG_BID_EXPL, 1, true, true, false);
  player_mem m = meaning_of(0x14, 4);
  player_know k = sample_record();
  // The standard record through the form and back: no difference.
  fill_bid_eval_form(&form, &m, &k, false);
  player_mem um = m;
  player_know uk{};
  char unknown[BID_EVAL_NAME_SIZE] = "";
  ASSERT_TRUE(store_bid_eval_form(&form, &um, &uk, unknown));
  captured_log().clear();
  EXPECT_FALSE(explanation_differs(&m, &k, &um, &uk));
  EXPECT_NE(std::string::npos, captured_log().find("_e! no diff to standard")) << captured_log();
  // Four spades at least, or a strain of its own: different.
  player_know longer = uk;
  longer.suits[3].min_len = 40;
  EXPECT_TRUE(explanation_differs(&m, &k, &um, &longer));
  player_mem suited = um;
  suited.trump = 2;
  EXPECT_TRUE(explanation_differs(&m, &k, &suited, &uk));
  set_log_monitor_sink(nullptr);
}

}  // namespace
