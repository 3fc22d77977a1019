// What the score windows compute without a screen: the rubber sheet's rows
// and game frames, the match sheet's rows and hit areas, the texts of match
// values, the rows of the pair results list, the number a user types, the
// names and folders a saved score table gets, and the counts that the match
// start and match end dialogs offer.
#pragma once
#include <string>
#include <vector>

struct MatchBoard;
struct MatchTable;

// ---- rubber sheet (rows in line units)
struct RubberLayout {
  int above;        // above-the-line rows drawn
  int line;         // L: the row of the line between above and below
  int header;       // H: the row of the side names
  bool cut;         // the above part did not fit and was cut
  int start[3];     // game frames, rows
  int end[3];
};
// above: the larger above-the-line count; below: the sum of the games'
// line counts (count_rubber_sheet_lines); games: games won so far; lines:
// the larger line count per game.
RubberLayout compute_rubber_layout(int above, int below, int games, const int lines[3], bool finished);

// ---- match sheet
struct MatchRows {
  int top;     // T: the header row
  int bottom;  // B: the totals row is B - 1
  int frame;   // F: the end of the totals box
};
MatchRows compute_match_rows(int visible_rows, int board_count, bool names);
// Where a point lies: 0 outside, 1 names and header, 2 totals, 3 result 1,
// 4 the label, 5 result 2; board gets the 0-based board of codes 3..5.
// y is in sheet pixels (scroll position already added).
int match_hit_area(int x, int y, int visible_rows, int board_count, bool names, int cu, int lu, int* board);
// The percent of a matchpoint sum over its comparisons (0 without any).
int mp_percent(int sum, int comparisons);
// "%2d/%2d" of value and top, with the rank unless ranks are hidden.
std::string mp_value_text(int value, int comparisons, int rank, bool show_rank);
// The score column: "%+5d", or "%5d" of 0.
std::string match_score_text(int score);
// The sheet's visible first scroll position: rows beyond the window, in
// half lines (0 when all boards fit).
int match_scroll_range(int visible_rows, int board_count);

// ---- pair results
// Two names of a pair: "A - B", or "Player01 - 02" when both have the same
// length of six or more and differ only in their last two characters.
std::string pair_text(const char* first, const char* second);
// The rows of one board: the other pairs in score order with this table's
// compared results in their place (own result first among equal scores).
std::vector<std::string> board_pair_rows(const MatchBoard& board);
// The ranking of all pairs, best first; entries without comparisons left out.
std::vector<std::string> ranking_rows(const MatchTable& table);

// ---- numbers typed by the user
// Leading white space, an optional sign, digits up to the first other
// character; no digits give 0.
int read_typed_number(const char* text);
// The number of boards of a new match: 0 when it is accepted, else the text
// number that refuses it (455 below 1, 456 above 32).
int check_match_board_count(const char* text, int* boards);
// The counts of boards that the match end dialog offers for a match length.
std::vector<int> match_end_offers(int match_length);

// ---- saving score tables
struct SaveChoice {
  int folder;      // 0 local, 1 exported, 2 imported
  bool local;
  bool server;
  bool keep_name;  // the sheet's own name is proposed (imported)
};
// kind: scoring kind; second: some board has its second result; source: the
// deal source (2 score sheet); state: the match state; sheet_name: the name
// the table was read under (null or empty when none).
SaveChoice decide_save_folder(int kind, bool second, int source, int state, const char* sheet_name);
// "M<stamp>", or the first of "M<stamp>1".."M<stamp>9" whose sheet does not
// exist in the folder (the last one when all exist).
std::string make_default_sheet_name(int folder, const char* stamp);
