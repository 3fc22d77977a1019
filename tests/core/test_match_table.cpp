// The match table: boards, IMPs, matchpoints, ranking and network reports.
#include <climits>
#include <cstring>
#include <string>

#include "core/deal_record.h"
#include "core/match_table.h"
#include "core/score.h"
#include "tests/core/core_fixture.h"

namespace {

// The match table is global, so it is reset before and after each test. Boards are reached by
// index, and references from board() point into the table itself, so they show later changes to a
// result.
class MatchTableTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    reset_score_state();
  }
  void TearDown() override { reset_score_state(); }

  static MatchBoard& board(int n) { return get_match_table()->boards[n]; }
};

TEST_F(MatchTableTest, ImpScale) {
  // Steps fall just above the multiples of ten: 40 is still 1 IMP but 41 is 2, and 3990 gives 23
  // but 3991 gives 24. The sign follows the difference and the result is capped at 24. INT_MIN
  // needs care because its positive counterpart does not fit in an int, so a plain negation would
  // overflow.
  const int cases[][2] = {{0, 0},     {10, 0},    {11, 1},     {20, 1},     {40, 1},
                          {41, 2},    {470, 10},  {490, 10},   {500, 11},   {3990, 23},
                          {3991, 24}, {4000, 24}, {32000, 24}, {40000, 24}, {INT_MAX, 24},
                          {-470, -10}, {-4000, -24}, {INT_MIN, -24}};
  for (const auto& c : cases) EXPECT_EQ(points_to_imps(c[0]), c[1]) << c[0];
}

TEST_F(MatchTableTest, TeamBoardWithTwoResults) {
  finish("b1", NORTH, 4, SPADES, 1, 10);  // +420
  finish("b1", NORTH, 4, SPADES, 1, 9);   // -50 at the other table
  ASSERT_EQ(get_match_board_count(), 1);
  MatchBoard& b = board(0);
  // The fields are declarer, strain, level, double state and tricks: North is 0, spades 3, the
  // level 4, undoubled 1, with 10 tricks.
  EXPECT_STREQ(b.result[0].contract, "0 3 4 1 10");
  EXPECT_EQ(b.result[0].score, 420);
  EXPECT_EQ(b.result[1].score, -50);
  EXPECT_EQ(b.result[0].number, 1);
  EXPECT_EQ(b.result[1].number, 2);
  // 420 against -50 is a difference of 470 points, or 10 IMPs. The N/S side of the first result
  // and the E/W side of the second both gain them.
  EXPECT_EQ(b.result[0].points_ns, 10);
  EXPECT_EQ(b.result[1].points_ew, 10);
  EXPECT_EQ(b.result[0].compared, 1);
  // A third play is dropped once result 2 has a number.
  finish("b1", NORTH, 4, SPADES, 1, 13);
  EXPECT_EQ(b.result[0].score, 420);
  EXPECT_EQ(b.result[1].score, -50);
  EXPECT_EQ(get_match_table()->result_counter, 2);

  int count;
  EXPECT_EQ(get_match_rank(1, &count), 1);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(get_match_rank(2, &count), 3);

  // East declares: the score is kept from the N/S point of view.
  finish("b2", EAST, 3, NOTRUMP, 1, 9);
  EXPECT_EQ(board(1).result[0].score, -400);
  finish("b3", NONE, 0, CALL_PASS, 1, 0);
  // A passed-out board still gets a contract text, with 255 in the declarer field and 7 in the
  // strain field. The text is what marks a result as present, since its score of 0 cannot.
  EXPECT_STREQ(board(2).result[0].contract, "255 7 0 1 0");
  EXPECT_EQ(board(2).result[0].score, 0);
}

TEST_F(MatchTableTest, ServerReportsSecondResults) {
  BoardReport report;
  // Mode 2 is expected only while the server setting is on and the board already has a first
  // result.
  set_net_server(1);
  finish("b1", NORTH, 3, NOTRUMP, 1, 9, nullptr, &report);
  EXPECT_EQ(report.mode, 0);  // a new board is not reported
  finish("b1", NORTH, 3, NOTRUMP, 1, 10, nullptr, &report);
  ASSERT_EQ(report.mode, 2);
  char deal[256];
  format_deal_line(deal, nullptr);
  // C1 and C2 are the two contracts and RE their scores. The second table made 30 points more,
  // which is 1 IMP against the first result, hence IM 0 1. CN holds the result numbers 1 and 2.
  EXPECT_EQ(std::string(report.text),
            std::string("DI \"b1\"\nDD \"") + deal +
                "\"\nC1 \"0 4 3 1 9\"\nC2 \"0 4 3 1 10\"\nRE 400 430\nIM 0 1\nCN 1 2\nNC 1 1\n");
  // Matchpoints: a second result of the board goes to the clients as mode 4.
  set_scoring_kind(SCORING_MP, 'P');
  finish("b2", NORTH, 3, NOTRUMP, 1, 9, nullptr, &report);
  finish("b2", NORTH, 3, NOTRUMP, 1, 8, nullptr, &report);
  EXPECT_EQ(report.mode, 4);
  // Only a server reports.
  set_net_server(0);
  finish("b3", NORTH, 3, NOTRUMP, 1, 9, nullptr, &report);
  finish("b3", NORTH, 3, NOTRUMP, 1, 8, nullptr, &report);
  EXPECT_EQ(report.mode, 0);
}

TEST_F(MatchTableTest, ResultOriginGivesSourceLogAndNames) {
  ResultOrigin origin = {};
  snprintf(origin.deal_source, sizeof origin.deal_source, "N 5 0");
  snprintf(origin.log_path, sizeof origin.log_path, "DATA/LOG/log-007.bdl");
  origin.log_line = 12;
  snprintf(origin.names[SOUTH], sizeof origin.names[SOUTH], "Ann");
  finish("b1", NORTH, 4, SPADES, 1, 10, &origin);
  const MatchTable* m = get_match_table();
  EXPECT_STREQ(m->deal_source, "N 5 0");
  EXPECT_STREQ(m->names[0][SOUTH], "Ann");
  // A seat left empty in the origin is stored as a null pointer, not as an empty string, so
  // readers of names have to test for null.
  EXPECT_EQ(m->names[0][NORTH], nullptr);
  EXPECT_EQ(board(0).result[0].log_line, 12);
  // log_file counts from 1, so index 1 means log_files[0] and 0 is free to mean that the result
  // has no log.
  ASSERT_EQ(board(0).result[0].log_file, 1);
  EXPECT_STREQ(m->log_files[0], "DATA/LOG/log-007.bdl");
  // The other table's names, unless it is a network game; a deal from the
  // score table keeps the source.
  snprintf(origin.names[SOUTH], sizeof origin.names[SOUTH], "Bo");
  origin.from_score_table = true;
  finish("b1", NORTH, 4, SPADES, 1, 9, &origin);
  EXPECT_STREQ(m->names[1][SOUTH], "Bo");
  EXPECT_STREQ(m->deal_source, "N 5 0");
  origin.net_game = true;
  snprintf(origin.names[SOUTH], sizeof origin.names[SOUTH], "Cy");
  finish("b2", NORTH, 4, SPADES, 1, 9, &origin);
  // The second play of b2 is the one that would bring in the other table's names. With net_game
  // set, "Cy" must not replace "Bo".
  finish("b2", NORTH, 4, SPADES, 1, 9, &origin);
  EXPECT_STREQ(m->names[1][SOUTH], "Bo");
  // Without an origin nothing of it is kept.
  finish("b3", NORTH, 4, SPADES, 1, 9);
  EXPECT_EQ(board(3).result[0].log_line, 0);
  EXPECT_EQ(board(3).result[0].log_file, 0);
}

TEST_F(MatchTableTest, RubberKeepsTheDealSourceOfItsRows) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  ResultOrigin origin = {};
  snprintf(origin.deal_source, sizeof origin.deal_source, "N 5 0");
  finish("b1", NORTH, 2, SPADES, 1, 8, &origin);
  ASSERT_NE(get_rubber_table(), nullptr);
  EXPECT_STREQ(get_rubber_table()->deal_ref, "N 5 0");
  // The second row carries a different source on purpose: a deal taken from the score table must
  // not overwrite the reference kept from the first row.
  origin.from_score_table = true;
  snprintf(origin.deal_source, sizeof origin.deal_source, "F S 1 x");
  finish("b2", NORTH, 2, SPADES, 1, 8, &origin);
  EXPECT_STREQ(get_rubber_table()->deal_ref, "N 5 0");
}

TEST_F(MatchTableTest, PairScoringTiesAndPairResults) {
  set_scoring_kind(SCORING_MP, 'P');
  finish("b1", NORTH, 3, NOTRUMP, 1, 9);
  finish("b1", SOUTH, 3, NOTRUMP, 1, 9);
  MatchBoard& b = board(0);
  // A tie is worth 1 point to both sides and a better score 2, so two equal results of 400 give 1
  // each.
  EXPECT_EQ(b.result[0].points_ns, 1);
  EXPECT_EQ(b.result[0].points_ew, 1);
  EXPECT_EQ(b.result[1].points_ns, 1);

  const char* const pair1[4] = {"Ann", "Bob", "Cy", "Dee"};
  const char* const pair2[4] = {"Eve", "Fay", "Gus", "Hal"};
  EXPECT_EQ(add_pair_result(pair1, make_call(3, NOTRUMP), 1, NORTH, card_code(12, SPADES), 1, 430),
            1);
  EXPECT_EQ(add_pair_result(pair2, make_call(3, NOTRUMP), 1, NORTH, NONE, 0, 400), 1);
  // The same four players are already entered on this board, so the call returns 0 and their 430
  // stays, as the next checks show.
  EXPECT_EQ(add_pair_result(pair1, make_call(4, NOTRUMP), 1, NORTH, NONE, 0, 400), 0);
  ASSERT_NE(b.pairs, nullptr);
  EXPECT_EQ(b.pairs->score, 430);
  // 430 beats all three scores of 400, at 2 points each.
  EXPECT_EQ(b.pairs->points_ns, 6);
  EXPECT_EQ(b.pairs->next->score, 400);
  // 400 against 400, 400 and 430.
  EXPECT_EQ(b.result[0].points_ns, 2);
  EXPECT_EQ(b.result[0].points_ew, 4);
  EXPECT_EQ(b.result[0].compared, 3);
  EXPECT_EQ(b.result[0].rank_ns, 2);
  EXPECT_EQ(b.result[0].rank_ew, 1);
  EXPECT_EQ(get_match_table()->leads_known, 1);
  // 3NT with one overtrick scores 430 and shows as +1. The second pair was added with NONE as its
  // lead, which appears as a question mark.
  EXPECT_NE(std::string(b.pairs->contract).find(" +1"), std::string::npos);
  EXPECT_NE(std::string(b.pairs->next->contract).find(" ?  "), std::string::npos);
}

TEST_F(MatchTableTest, ReplacedResultDropsItsStaleLogIndex) {
  finish("b1", NORTH, 3, NOTRUMP, 1, 9);
  MatchTable* m = get_match_table();
  // Every log slot is filled, so a stale index would look valid: 3 would lead to other-2.bdl. The
  // path buffer lives only for one turn of the loop, so the table is given stored text rather than
  // its address.
  for (int i = 0; i < MATCH_LOG_FILES; i++) {
    char path[16];
    snprintf(path, sizeof path, "other-%d.bdl", i);
    m->log_files[i] = store_score_text(path);
  }
  board(0).result[0].log_file = 3;
  // Makes the next finish overwrite the first result instead of filling the second. The result
  // keeps its number 1, but its link to the old log has to go.
  set_replace_score_entry();
  finish("b1", NORTH, 3, NOTRUMP, 1, 10);
  EXPECT_EQ(board(0).result[0].score, 430);
  EXPECT_EQ(board(0).result[0].number, 1);
  EXPECT_EQ(board(0).result[0].log_file, 0);
  EXPECT_FALSE(board(0).result[1].contract);
}

TEST_F(MatchTableTest, NetworkReportsAreChecked) {
  finish("b1", NORTH, 4, SPADES, 1, 10);
  const std::string good = "DI \"b1\"\nDD \"\"\nC1 \"0 3 4 1 10\"\nC2 \"0 4 3 1 9\"\nRE 0 -400\n"
                           "IM 0 0\nCN 0 0\nNC 0 0\n";
  EXPECT_FALSE(add_net_score_report(2, good.c_str(), false));  // not from the server
  const char* refused[] = {
      "DI \"zz\"\nC2 \"0 4 3 1 9\"\nRE 0 -400\n",      // unknown board
      "DI \"b1\"\nC2 \"0 4 3 1 9\"\nRE 0 -40000\n",    // score out of range
      "DI \"b1\"\nC2 \"7 9 9 9 99\"\nRE 0 -400\n",     // contract out of range
      "DI \"b1\"\nC2 \"0 4 3 1 9\"\nRE 0 -400\nNC -3 1\n",
      "DI \"b1\"\nC2 \"0 4 3 1 9\"\n",                 // no scores
  };
  for (const char* text : refused) EXPECT_FALSE(add_net_score_report(2, text, true)) << text;
  EXPECT_FALSE(add_net_score_report(7, good.c_str(), true));
  // A refused report must leave the board untouched, so the second result is still without a
  // contract after all these attempts.
  EXPECT_FALSE(board(0).result[1].contract);

  // Only the second result is taken from the report. The local 420 stays although the report gives
  // 0 for the first table, and 420 against -400 makes the 820 points checked below.
  EXPECT_TRUE(add_net_score_report(2, good.c_str(), true));
  MatchBoard& b = board(0);
  EXPECT_STREQ(b.result[1].contract, "0 4 3 1 9");
  EXPECT_EQ(b.result[1].score, -400);
  // The received result takes number 1 and the local one moves up to 2.
  EXPECT_EQ(b.result[0].number, 2);
  EXPECT_EQ(b.result[1].number, 1);
  EXPECT_EQ(b.result[0].points_ns, 13);  // 820 points
  EXPECT_EQ(get_match_board_count(), 1);
}

TEST_F(MatchTableTest, SwapsAndRenumbering) {
  finish("b1", NORTH, 4, SPADES, 1, 10);
  finish("b1", NORTH, 4, SPADES, 1, 9);
  finish("b2", NORTH, 2, SPADES, 1, 8);
  // Sets up a third result by hand, equal to the first at 420. Only this board has one, which is
  // why the swap below returns 1 although two boards are in the table.
  board(0).result[2] = board(0).result[1];
  board(0).result[2].score = 420;
  board(0).result[2].contract = store_score_text("0 3 4 1 10");
  EXPECT_EQ(swap_second_third_results(false), 1);
  EXPECT_TRUE(get_sides_swapped());
  EXPECT_EQ(board(0).result[1].score, 420);
  // With the third result in second place, 420 meets 420 and the IMPs drop to 0. The next swap
  // brings -50 back and with it the 10 IMPs, so the points are worked out again at each swap.
  EXPECT_EQ(board(0).result[0].points_ns, 0);
  EXPECT_EQ(swap_second_third_results(false), 1);
  EXPECT_FALSE(get_sides_swapped());
  EXPECT_EQ(board(0).result[1].score, -50);
  EXPECT_EQ(board(0).result[0].points_ns, 10);

  EXPECT_EQ(swap_match_sides(), 2);
  EXPECT_EQ(board(0).result[0].score, -50);
  // b2 had only a first result. Swapping sides moves it to second place and leaves the first
  // empty, so one board has a first result and two have a second.
  EXPECT_FALSE(board(1).result[0].contract);
  EXPECT_EQ(count_boards_first_result(), 1);
  EXPECT_EQ(count_boards_second_result(), 2);

  // Numbers above the deleted one move down by one: 2 becomes 1 and 3 becomes 2, and the counter
  // goes from 3 to 2. Number 1 itself stays, because this call only renumbers and removes no
  // result.
  renumber_results_after_delete(1);
  EXPECT_EQ(board(0).result[0].number, 1);
  EXPECT_EQ(board(0).result[1].number, 1);
  EXPECT_EQ(board(1).result[1].number, 2);
  EXPECT_EQ(get_match_table()->result_counter, 2);
}

TEST_F(MatchTableTest, TextsOfBoardsAndResults) {
  ResultOrigin origin = {};
  snprintf(origin.deal_source, sizeof origin.deal_source, "U");
  finish("b1", NORTH, 4, SPADES, 2, 10, &origin);
  char report[512];
  char deal[256];
  format_deal_line(deal, nullptr);
  // With a single result the second contract is empty and its score and number are 0. Doubled, 4
  // spades with 10 tricks scores 590.
  EXPECT_EQ(format_board_report(report, sizeof report, &board(0)),
            std::string("DI \"b1\"\nDD \"") + deal +
                "\"\nC1 \"0 3 4 2 10\"\nC2 \"\"\nRE 590 0\nIM 0 0\nCN 1 0\nNC 0 0\n");
  int n[5];
  EXPECT_TRUE(parse_contract_result(n, "255 7 0 1 0"));
  // Refused in turn for a level above 7, a double state above 2 and missing fields.
  EXPECT_FALSE(parse_contract_result(n, "0 3 8 1 10"));
  EXPECT_FALSE(parse_contract_result(n, "0 3 4 3 10"));
  EXPECT_FALSE(parse_contract_result(n, "0 3 4"));
  EXPECT_STRNE(contract_result_text("0 3 4 2 10"), "");

  const char* const t1[4] = {"Ann", nullptr, "Cy", nullptr};
  set_match_player_names(t1, nullptr);
  EXPECT_TRUE(has_match_player_names());
  char name[64];
  // The last argument adds the stars in front of the name. A seat without a name falls back to the
  // seat and the table number, as in "East 2".
  EXPECT_STREQ(get_match_player_name(name, sizeof name, NORTH, 1, true), "**** Ann");
  EXPECT_STREQ(get_match_player_name(name, sizeof name, EAST, 2, false), "East 2");
  char row[256];
  format_pair_result_row(row, sizeof row, &board(0), 0, 1, false);
  // Finding the text at position 0 is a prefix test: the row must start with the names and a tab.
  EXPECT_EQ(std::string(row).rfind("**** Ann & Cy - East 1 & West 1\t", 0), 0u);
  EXPECT_NE(std::string(row).find("\t+590\t 0/ 0"), std::string::npos);

  int indices[4] = {0, 1, 2, 3};
  const int values[4] = {5, 9, 1, 7};
  // Sorts the indices, not the values, from high to low: 9, 7, 5, 1 gives the order 1, 3, 0, 2.
  sort_indices_by_value(4, indices, values);
  EXPECT_EQ(indices[0], 1);
  EXPECT_EQ(indices[1], 3);
  EXPECT_EQ(indices[3], 2);
  EXPECT_STREQ(get_score_deal_source(), "U");
}

}  // namespace

namespace {

// Builds an undoubled deal as if read from a file. The score is given from the declarer's side, so
// callers pass 420 for East too. init_full_deal runs first, to set the fields that are not filled
// in here.
full_deal file_deal(const char* title, int declarer, int call, int tricks, int score, int line) {
  full_deal deal;
  init_full_deal(&deal);
  snprintf(deal.title, sizeof deal.title, "%s", title);
  deal.dealer = NORTH;
  deal.declarer = declarer;
  deal.contract = call;
  deal.double_state = 1;
  deal.result_given = 1;
  deal.tricks = tricks;
  deal.score = score;
  deal.line = line;
  return deal;
}

TEST_F(MatchTableTest, ResultsFromDealFiles) {
  full_deal deal = file_deal("b1", EAST, make_call(4, SPADES), 10, 420, 17);
  // Creates the board when the title is new, but puts the result in second place and leaves the
  // first free for a play at this table.
  add_second_result(&deal, "deals.pbn");
  MatchBoard& b = board(0);
  EXPECT_STREQ(b.result[1].contract, "1 3 4 1 10");
  // East's 420 turns into -420, because stored scores are from the N/S point of view.
  EXPECT_EQ(b.result[1].score, -420);
  EXPECT_EQ(b.result[1].number, 1);
  EXPECT_EQ(b.result[1].log_line, 17);
  EXPECT_STREQ(get_match_table()->log_files[b.result[1].log_file - 1], "deals.pbn");
  finish("b1", NORTH, 4, SPADES, 1, 10);  // +420 here, -420 there
  EXPECT_EQ(b.result[0].points_ns, points_to_imps(840));

  full_deal other = file_deal("b2", SOUTH, make_call(2, HEARTS), 8, 110, 30);
  finish("b2", NORTH, 2, HEARTS, 1, 9);
  add_second_result(&other, "deals.pbn");
  // The play got number 3 first. Adding the file's result gives that number to the second place
  // and moves the play to 4.
  EXPECT_EQ(board(1).result[0].number, 4);
  EXPECT_EQ(board(1).result[1].number, 3);
  // 140 for nine tricks against 110 is 30 points, or 1 IMP.
  EXPECT_EQ(board(1).result[0].points_ns, 1);

  full_deal no_dealer = other;
  no_dealer.dealer = NONE;
  add_second_result(&no_dealer, "deals.pbn");
  full_deal no_result = other;
  no_result.result_given = 0;
  add_second_result(&no_result, "deals.pbn");
  // A deal without a dealer or without a given result is skipped and uses up no number.
  EXPECT_EQ(get_match_table()->result_counter, 4);

  full_deal repeated = file_deal("b2", SOUTH, make_call(2, HEARTS), 10, 170, 40);
  // A repeated deal goes to the third place and carries number 3, the same as the second result.
  store_repeated_deal_result(&repeated, "log.bdl");
  EXPECT_EQ(board(1).result[2].score, 170);
  EXPECT_EQ(board(1).result[2].number, 3);
  snprintf(repeated.title, sizeof repeated.title, "unknown");
  store_repeated_deal_result(&repeated, "log.bdl");
  // Unlike add_second_result, this call opens no new board for an unknown title.
  EXPECT_EQ(get_match_board_count(), 2);

  full_deal passed = file_deal("b3", NONE, CALL_PASS, 0, 0, 50);
  char numbers[32];
  EXPECT_STREQ(format_result_numbers(numbers, sizeof numbers, &passed), "255 7 0 1 0");
}

}  // namespace
