// What the score windows compute and change without a screen: the sheets'
// geometry, the value texts, typed numbers, pair result rows, the edits of
// the rubber and the match tables, the folder and name of a saved table and
// the end of a match.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/score.h"
#include "game/score_sheet.h"
#include "core/window_hooks.h"
#include "scores/edit_match.h"
#include "scores/edit_rubber.h"
#include "scores/match_end.h"
#include "scores/score_layout.h"
#include "tests/support/temp_install.h"

namespace {

std::vector<std::string> error_lines;

class ScoreLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_install_dir(install.dir().c_str());
    reset_log_state();
    error_lines.clear();
    set_log_monitor_sink([](const char* text, bool) { error_lines.push_back(text); });
    reset_window_hooks();
    reset_language_state();
    reset_game_state();
    reset_score_state();
  }
  void TearDown() override { reset_score_state(); }

  // A team match of n boards, board i with result 1 (and result 2 when given).
  static MatchTable* make_match(int n, bool second) {
    set_scoring_kind(SCORING_IMP, 'P');
    MatchTable* t = make_match_table();
    for (int i = 0; i < n; i++) {
      char key[16];
      snprintf(key, sizeof key, "Board %d", i + 1);
      MatchBoard& b = t->boards[i];
      b.key = store_score_text(key);
      b.result[0].contract = store_score_text("0 4 3 1 9");
      b.result[0].score = (int16_t)(100 + i);
      b.result[0].number = (int16_t)(2 * i + 1);
      if (second) {
        b.result[1].contract = store_score_text("2 4 3 1 10");
        b.result[1].score = (int16_t)(-130 - i);
        b.result[1].number = (int16_t)(2 * i + 2);
      }
    }
    t->board_count = n;
    t->result_counter = second ? 2 * n : n;
    return t;
  }

  TempInstall install;
};

TEST_F(ScoreLogicTest, RubberSheetRowsAndFrames) {
  struct Case {
    int above, below, games;
    int lines[3];
    bool finished;
    int line, header, drawn_above;
    bool cut;
  } cases[] = {
      {3, 4, 0, {2, 0, 0}, false, 9, 2, 3, false},    // few lines: the line stays at row 9
      {9, 4, 0, {2, 0, 0}, false, 11, 1, 9, false},   // many bonuses push the line down
      {5, 8, 1, {3, 5, 0}, false, 8, 2, 5, false},    // many game lines lift it
      {8, 9, 0, {5, 4, 0}, false, 8, 2, 4, true},    // neither fits: the above part is cut
  };
  for (const Case& c : cases) {
    error_lines.clear();
    RubberLayout L = compute_rubber_layout(c.above, c.below, c.games, c.lines, c.finished);
    EXPECT_EQ(L.line, c.line) << c.above << "/" << c.below;
    EXPECT_EQ(L.header, c.header) << c.above << "/" << c.below;
    EXPECT_EQ(L.above, c.drawn_above) << c.above << "/" << c.below;
    EXPECT_EQ(L.cut, c.cut);
    bool logged = false;
    for (const std::string& l : error_lines) logged |= l.find("drawing error: above 8 below 9") != std::string::npos;
    EXPECT_EQ(logged, c.cut);
  }
  // The first game runs: a frame for the second game waits below it.
  int first[3] = {2, 0, 0};
  RubberLayout L = compute_rubber_layout(1, 4, 0, first, false);
  EXPECT_EQ(L.start[0], 9);
  EXPECT_EQ(L.end[0], 13);
  EXPECT_EQ(L.start[1], 13);
  EXPECT_EQ(L.end[1], 16);
  // In the second game no extra frame appears.
  int second[3] = {2, 1, 0};
  L = compute_rubber_layout(1, 4, 1, second, false);
  EXPECT_EQ(L.start[1], 12);
  EXPECT_EQ(L.end[1], 15);
  EXPECT_EQ(L.end[2], L.start[2]);
  // A finished rubber gets no room for a running game.
  L = compute_rubber_layout(1, 4, 2, second, true);
  EXPECT_EQ(L.end[0], 12);
  EXPECT_EQ(L.end[1], 14);
}

TEST_F(ScoreLogicTest, MatchSheetRowsAndHits) {
  struct Case {
    int rows, boards;
    bool names;
    int top, bottom, frame;
  } cases[] = {
      {16, 8, false, 3, 14, 15},  // centred without name lines
      {16, 14, false, 0, 17, 18}, // no room: T may be 0
      {10, 8, true, 2, 13, 14},   // with names T is at least 2
      {20, 61, true, 2, 66, 68},  // B = 66 gives F = 68
  };
  for (const Case& c : cases) {
    MatchRows m = compute_match_rows(c.rows, c.boards, c.names);
    EXPECT_EQ(m.top, c.top) << c.rows << "/" << c.boards;
    EXPECT_EQ(m.bottom, c.bottom) << c.rows << "/" << c.boards;
    EXPECT_EQ(m.frame, c.frame) << c.rows << "/" << c.boards;
  }
  // Rows of 10 pixels, characters of 4: T = 3, boards from y = 45.
  const int cu = 4, lu = 10;
  int board = -1;
  EXPECT_EQ(match_hit_area(10, 5, 16, 8, false, cu, lu, &board), 0);
  EXPECT_EQ(match_hit_area(10, 25, 16, 8, false, cu, lu, &board), 1);
  EXPECT_EQ(match_hit_area(10, 46, 16, 8, false, cu, lu, &board), 3);
  EXPECT_EQ(board, 0);
  EXPECT_EQ(match_hit_area(40 * cu, 66, 16, 8, false, cu, lu, &board), 4);
  EXPECT_EQ(board, 2);
  EXPECT_EQ(match_hit_area(50 * cu, 120, 16, 8, false, cu, lu, &board), 5);
  EXPECT_EQ(board, 7);
  board = -1;
  EXPECT_EQ(match_hit_area(10, 128, 16, 8, false, cu, lu, &board), 2);
  EXPECT_EQ(board, -1);
  EXPECT_EQ(match_hit_area(10, 150, 16, 8, false, cu, lu, &board), 0);
  // All boards fit: no scrolling; else the range covers the rest in half lines.
  EXPECT_EQ(match_scroll_range(16, 8), 0);
  EXPECT_EQ(match_scroll_range(16, 20), 14);
}

TEST_F(ScoreLogicTest, MatchValueTexts) {
  EXPECT_EQ(mp_percent(0, 1), 1);
  EXPECT_EQ(mp_percent(1, 2), 26);
  EXPECT_EQ(mp_percent(5, 0), 0);
  EXPECT_EQ(mp_value_text(7, 50, 3, true), " 7/100= 3.");
  EXPECT_EQ(mp_value_text(7, 49, 3, true), " 7/98 =  3.");
  EXPECT_EQ(mp_value_text(7, 49, 3, false), " 7/98");  // no ranks for a network client
  EXPECT_EQ(match_score_text(420), " +420");
  EXPECT_EQ(match_score_text(-50), "  -50");
  EXPECT_EQ(match_score_text(0), "    0");
}

TEST_F(ScoreLogicTest, TypedNumbersAndBoardCounts) {
  struct {
    const char* text;
    int value;
  } numbers[] = {{"-12", -12}, {"12ab", 12}, {"", 0}, {"  +7", 7}, {"ab", 0}};
  for (auto& n : numbers) EXPECT_EQ(read_typed_number(n.text), n.value) << n.text;
  struct {
    const char* text;
    int refused;
  } counts[] = {{"16", 0}, {"32", 0}, {"1", 0}, {"33", 456}, {"0", 455}, {"ab", 455}};
  for (auto& c : counts) {
    int boards = -1;
    EXPECT_EQ(check_match_board_count(c.text, &boards), c.refused) << c.text;
  }
  EXPECT_EQ(match_end_offers(16), (std::vector<int>{8, 16}));
  EXPECT_EQ(match_end_offers(4), (std::vector<int>{2, 4}));
  EXPECT_EQ(match_end_offers(5), (std::vector<int>{2, 5}));
  EXPECT_EQ(match_end_offers(2), (std::vector<int>{2}));
  EXPECT_EQ(match_end_offers(0), (std::vector<int>{2}));
}

TEST_F(ScoreLogicTest, PairRowsPutOwnResultFirstAmongEquals) {
  EXPECT_EQ(pair_text("Player01", "Player02"), "Player01 - 02");
  EXPECT_EQ(pair_text("Anna", "Anne"), "Anna - Anne");          // too short
  EXPECT_EQ(pair_text("Player1", "Player02"), "Player1 - Player02");  // lengths differ
  EXPECT_EQ(pair_text("Player01", "Master02"), "Player01 - Master02");

  set_scoring_kind(SCORING_MP, 'P');
  MatchTable* t = make_match_table();
  const char* own_names[4] = {"Own-N", "Own-E", "Own-S", "Own-W"};
  const char* none[4] = {"", "", "", ""};
  set_match_player_names(own_names, none);
  MatchBoard& b = t->boards[0];
  b.key = store_score_text("Board 1");
  b.result[0].contract = store_score_text("0 4 3 1 9");
  b.result[0].score = 400;
  b.result[0].number = 1;
  b.result[0].compared = 2;
  t->board_count = 1;
  // Two other pairs: 400 and 100, highest first.
  const int scores[2] = {400, 100};
  PairResult** link = &b.pairs;
  for (int i = 0; i < 2; i++) {
    auto* p = static_cast<PairResult*>(alloc_score_text(sizeof(PairResult)));
    p->names[NORTH] = store_score_text(i ? "Player03" : "Player01");
    p->names[SOUTH] = store_score_text(i ? "Player04" : "Player02");
    p->names[EAST] = store_score_text("Ann");
    p->names[WEST] = store_score_text("Bob");
    p->contract = store_score_text("0 4 3 1 9");
    p->score = (int16_t)scores[i];
    p->compared = 2;
    *link = p;
    link = &p->next;
  }
  std::vector<std::string> rows = board_pair_rows(b);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].rfind("**** Own-N", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1].rfind("Player01 - 02 - Ann - Bob\t", 0), 0u) << rows[1];
  EXPECT_NE(rows[1].find("\t+400\t"), std::string::npos) << rows[1];
  EXPECT_EQ(rows[2].rfind("Player03 - 04", 0), 0u);

  // Without comparisons the own result is not listed.
  b.result[0].compared = 0;
  EXPECT_EQ(board_pair_rows(b).size(), 2u);

  // Ranking: entries without comparisons are left out; sum = comparisons is 50 %.
  t->participant_count = 6;
  t->participants[4] = {store_score_text("Player01"), store_score_text("Player02"), 10, 10};
  t->participants[5] = {store_score_text("Player07"), store_score_text("Guest"), 15, 10};
  std::vector<std::string> ranking = ranking_rows(*t);
  ASSERT_EQ(ranking.size(), 2u);
  EXPECT_EQ(ranking[0], "Player07 - Guest\t  15 /  20 \t = 75.0%");
  EXPECT_EQ(ranking[1], "Player01 - 02\t  10 /  20 \t = 50.0%");
}

TEST_F(ScoreLogicTest, TakingBackTheFinishingRowLowersTheWinnersTotal) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  enter_rubber_score(0, 120);  // N/S game
  enter_rubber_score(1, 60);
  enter_rubber_score(0, 100);  // N/S second game: rubber over
  RubberTable* r = get_rubber_table();
  ASSERT_TRUE(r && r->finished);
  int ns = 0, ew = 0;
  get_rubber_totals(&ns, &ew);
  const int margin = r->total[0] - r->total[1];
  ASSERT_GT(margin, 0);
  EXPECT_EQ(ns - ew, margin);

  RubberEdit edit;
  ASSERT_TRUE(rubber_take_back(edit));
  EXPECT_FALSE(r->finished);
  EXPECT_EQ(r->row_count, 2);
  EXPECT_EQ(r->game_won[0], 1);  // the first game stays won
  rubber_finish_edit(edit);
  int ns2 = 0, ew2 = 0;
  get_rubber_totals(&ns2, &ew2);
  EXPECT_EQ(ns2, ns - margin);
  EXPECT_EQ(ew2, ew);
  EXPECT_EQ(r->rc_number, 0);

  // Row by row back: the restored row sets its game-won flag again.
  RubberEdit again;
  ASSERT_TRUE(rubber_take_back(again));
  ASSERT_TRUE(rubber_take_back(again));
  EXPECT_EQ(r->game_won[0], 0);
  ASSERT_TRUE(rubber_restore(again));
  EXPECT_EQ(r->game_won[0], 1);
  EXPECT_EQ(get_rubber_points(0), 120);
}

TEST_F(ScoreLogicTest, ClearThenRestoreReturnsAllRows) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  enter_rubber_score(0, 120);
  enter_rubber_score(1, 60);
  enter_rubber_score(1, 30);
  RubberTable* r = get_rubber_table();
  int points[2] = {get_rubber_points(0), get_rubber_points(1)};
  RubberEdit edit;
  ASSERT_TRUE(rubber_clear(edit));
  EXPECT_EQ(r->row_count, 0);
  EXPECT_TRUE(is_rubber_table_empty());
  ASSERT_TRUE(rubber_restore(edit));
  EXPECT_EQ(r->row_count, 3);
  EXPECT_EQ(get_rubber_points(0), points[0]);
  EXPECT_EQ(get_rubber_points(1), points[1]);

  // OK with every row taken back empties the whole table.
  RubberEdit all;
  for (int i = 0; i < 3; i++) ASSERT_TRUE(rubber_take_back(all));
  rubber_finish_edit(all);
  EXPECT_EQ(r->row_count, 0);
  EXPECT_EQ(r->game_start[0][1], 0);
  EXPECT_TRUE(is_rubber_table_empty());
}

TEST_F(ScoreLogicTest, DeletingABoardShiftsTheLaterOnes) {
  MatchTable* t = make_match(5, true);
  t->window_board = 2;
  match_delete_board(1, true, true);
  EXPECT_EQ(t->board_count, 4);
  EXPECT_EQ(t->window_board, 0);
  const char* keys[4] = {"Board 1", "Board 3", "Board 4", "Board 5"};
  for (int i = 0; i < 4; i++) EXPECT_STREQ(t->boards[i].key, keys[i]);
  EXPECT_EQ(t->boards[4].key, nullptr);
  // The later results were numbered down by the two results that went.
  EXPECT_EQ(t->boards[1].result[0].number, 3);
  EXPECT_EQ(t->boards[3].result[1].number, 8);
}

// Undo brings the table back from the dialog's own copy, even when the texts
// the live table held are gone meanwhile.
TEST_F(ScoreLogicTest, UndoRestoresTextsTheTableDropped) {
  make_match(3, true);
  MatchSnapshot snapshot;
  match_delete_result(1, 0);
  EXPECT_EQ(get_match_table()->boards[1].result[0].contract, nullptr);
  clear_score_tables();  // every text of the table freed
  set_scoring_kind(SCORING_IMP, 'P');
  make_match_table();
  snapshot.RestoreInto();
  MatchTable* t = get_match_table();
  ASSERT_EQ(t->board_count, 3);
  EXPECT_STREQ(t->boards[1].key, "Board 2");
  EXPECT_STREQ(t->boards[1].result[0].contract, "0 4 3 1 9");
  EXPECT_STREQ(t->boards[2].result[1].contract, "2 4 3 1 10");
  EXPECT_EQ(t->boards[1].result[0].number, 3);
}

TEST_F(ScoreLogicTest, SaveFolderByTableAndSource) {
  struct Case {
    int kind;
    bool second;
    int source, state;
    const char* name;
    int folder;
    bool local, server, keep;
  } cases[] = {
      {SCORING_RUBBER, false, 0, 0, nullptr, 0, true, false, false},
      {SCORING_MP, true, 2, 3, "M1", 0, true, false, false},
      {SCORING_IMP, true, 2, 2, "M2026-01-02-K", 2, false, true, true},  // accepted imported match
      {SCORING_IMP, true, 2, 1, "M2026-01-02-K", 0, true, false, false}, // state I is no web match
      {SCORING_IMP, true, 2, 3, "", 0, true, false, false},              // no sheet name
      {SCORING_IMP, true, 0, 0, nullptr, 0, true, false, false},
      {SCORING_IMP, false, 0, 0, nullptr, 1, false, true, false},        // partner still to play
      {SCORING_IMP, false, 1, 0, nullptr, 1, false, false, false},
  };
  for (const Case& c : cases) {
    SaveChoice s = decide_save_folder(c.kind, c.second, c.source, c.state, c.name);
    EXPECT_EQ(s.folder, c.folder) << c.kind << c.second << c.source << c.state;
    EXPECT_EQ(s.local, c.local) << c.kind << c.second << c.source << c.state;
    EXPECT_EQ(s.server, c.server) << c.kind << c.second << c.source << c.state;
    EXPECT_EQ(s.keep_name, c.keep) << c.kind << c.second << c.source << c.state;
  }
}

TEST_F(ScoreLogicTest, DefaultNamesSkipStoredSheets) {
  const char* stamp = "2026-12-15-U";
  EXPECT_EQ(make_default_sheet_name(0, stamp), "M2026-12-15-U");
  char path[PATH_MAX_LEN];
  std::string expected = "M2026-12-15-U";
  for (int i = 1; i <= 9; i++) {
    make_score_sheet_path(path, 0, (i == 1 ? std::string("M") + stamp : expected).c_str());
    ASSERT_TRUE(write_file_atomic(path, "x", 1));
    expected = std::string("M") + stamp + std::to_string(i);
    EXPECT_EQ(make_default_sheet_name(0, stamp), expected);
  }
  // A sheet for the exported folder may be copied into the local one: its
  // name is free in both.
  EXPECT_EQ(make_default_sheet_name(1, stamp), std::string("M") + stamp + "9");
  make_score_sheet_path(path, 1, (std::string("M") + stamp + "9").c_str());
  ASSERT_TRUE(write_file_atomic(path, "x", 1));
  EXPECT_EQ(make_default_sheet_name(0, stamp), std::string("M") + stamp + "9");
  EXPECT_EQ(make_default_sheet_name(1, stamp), std::string("M") + stamp + "10");
  // Past the nine numbered names a stored sheet is still not proposed.
  make_score_sheet_path(path, 0, expected.c_str());
  ASSERT_TRUE(write_file_atomic(path, "x", 1));
  EXPECT_EQ(make_default_sheet_name(0, stamp), std::string("M") + stamp + "10");
}

TEST_F(ScoreLogicTest, MatchEndOffersMoreBoardsAndRaisesTheTarget) {
  make_match(16, false);
  set_comparison(1, 'P');
  set_comparison_params(16, 16);
  bool offer = false;
  EXPECT_TRUE(match_has_ended(&offer));
  EXPECT_TRUE(offer);
  uintptr_t told_window = 0;
  static long told = 0;
  window_hooks.post_closed_room_order = [](uintptr_t, int, long value) { told = value; };
  set_closed_room_window(77);
  set_closed_room_opened("");
  match_end_data data;
  data.answer = 2;
  data.count = 8;
  EXPECT_TRUE(apply_match_end(data, nullptr));
  EXPECT_EQ(get_comparison_param2(), 24);
  EXPECT_EQ(get_comparison_param(), 16);
  EXPECT_EQ(told, 8);
  (void)told_window;
  EXPECT_FALSE(match_has_ended(&offer));
  // Comparison none: only a team match from the generator ends.
  set_comparison(2, 'P');
  set_comparison_params(16, 16);
  EXPECT_TRUE(match_has_ended(&offer));
  EXPECT_FALSE(offer);
  set_scoring_kind(SCORING_MP, 'P');
  EXPECT_FALSE(match_has_ended(&offer));
  // Closing the dialog without a choice stops the next deal.
  EXPECT_FALSE(apply_match_end(match_end_data{}, nullptr));
}

}  // namespace
