/*
 * Works out rows, texts and choices for the score windows as plain values that a window can draw
 * or act on. Row numbers are in line units, and match_hit_area takes its rows from
 * compute_match_rows, so a click fits the drawn sheet only when both get the same row and board
 * counts and the same names flag. The list builders merge or sort results into finished rows with
 * tabs between the columns. The last functions check a typed number and pick the folder and name
 * for saving; of these, the name search looks at the disk.
 */
#include "scores/score_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fileutil.h"
#include "game/score_sheet.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/types.h"

// Shares out 17 rows. The games below the line keep their rows, the line moves up when they need
// more room, and the part above is cut when both are large.
RubberLayout compute_rubber_layout(int above, int below, int games, const int lines[3], bool finished) {
  RubberLayout r = {};
  // With above 10, below 8 and one game the sum reaches 19: above becomes 13 - 8 = 5 and the line
  // goes to row 17 - 8 - 1 = 8, which leaves two rows for the header.
  if (above >= 8 && below + games + 10 >= 19) {
    log_message(LOG_SYSERR, "drawing error: above %d below %d\n", above, below);
    above = 13 - below;
    r.cut = true;
  }
  if ((above < 8 || r.cut) && below + games >= 9)
    r.line = 17 - below - games;
  else if (above < 8)
    r.line = 9;
  else
    r.line = above + 2;
  // After a cut above is negative when below exceeds 13, so it is held at 0.
  r.above = std::max(above, 0);
  r.header = std::min(r.line - r.above - 1, 2);
  int start = r.line;
  for (int g = 0; g < 3; g++) {
    // An empty game takes no rows, another takes one more than its lines. With the line at 9 and
    // counts 2, 3, 0 the frames are 9 to 12, 12 to 16 and 16 to 16.
    r.start[g] = start;
    r.end[g] = start + lines[g] + (lines[g] > 0 ? 1 : 0);
    start = r.end[g];
  }
  // Until the rubber is finished, spare rows go to the current game. On an untouched sheet with
  // the line at 9, t ends as 3 and u as 5, so the first frame is 9 to 12 and the second is opened
  // ahead as 12 to 15.
  if (17 - r.end[2] > 0 && !finished) {
    int c = std::min(std::max(games, 0), 2);
    int current = lines[c];
    int t = current < 3 ? 1 : 0;
    int u = 17 - r.end[2] - t;
    if (current == 0) {
      if (u <= 0) {
        t = 0;
        u = 1;
      }
      if (u == 1) {
        t = 2;
        u = 0;
      } else {
        t = 3;
        u -= 2;
      }
    }
    r.end[c] += t;
    if (c == 0 && u >= 2) {
      r.start[1] = r.end[0];
      r.end[1] += t + std::min(u, 3);
    }
  }
  return r;
}

MatchRows compute_match_rows(int visible_rows, int board_count, bool names) {
  // Spare rows are halved to centre the sheet: 20 visible rows, 8 boards and no names leave 10, so
  // top is 5, bottom 16 and frame 17.
  int rest = visible_rows - (names ? 0 : 2) - board_count;
  int d = rest < 0 ? 0 : rest / 2;
  MatchRows m;
  m.top = names && d < 2 ? 2 : d;
  m.bottom = m.top + 3 + board_count;
  m.frame = m.bottom == 66 ? 68 : m.bottom + 1;
  return m;
}

int match_hit_area(int x, int y, int visible_rows, int board_count, bool names, int cu, int lu, int* board) {
  if (board_count <= 0) return 0;
  MatchRows m = compute_match_rows(visible_rows, board_count, names);
  if (y < (m.top + 1) * lu) return y > (m.top - 2) * lu ? 1 : 0;
  if (y > m.bottom * lu) return 0;
  // Board rows change half a line below the grid. With top 5 and lu 16 the steps lie at 104, 120
  // and 136, so y 130 is board 1; a y from 96 to 103 leaves j at -1 and counts as board 0.
  int j = -1;
  while (y >= (m.top + 1) * lu - lu / 2 + (j + 2) * lu) j++;
  if (j < 0) j = 0;
  if (j >= board_count) return 2;
  *board = j;
  if (x < 34 * cu) return 3;
  if (x > 46 * cu) return 5;
  return 4;
}

int mp_percent(int sum, int comparisons) {
  return comparisons > 0 ? (50 * sum + comparisons / 2 + 1) / comparisons : 0;
}

std::string mp_value_text(int value, int comparisons, int rank, bool show_rank) {
  char text[64];
  int n = snprintf(text, sizeof text, "%2d/%2d", value, 2 * comparisons);
  // From 50 comparisons on the top value has three digits, and the shorter separator makes up for
  // the width.
  if (show_rank) snprintf(text + n, sizeof text - n, "%s%2d.", comparisons > 49 ? "=" : " = ", rank);
  return text;
}

std::string match_score_text(int score) {
  char text[16];
  snprintf(text, sizeof text, score != 0 ? "%+5d" : "%5d", score);
  return text;
}

int match_scroll_range(int visible_rows, int board_count) {
  // 32 boards in 24 visible rows give 11 extra rows, thus a range of 22 half lines.
  int extra = board_count - visible_rows + 3;
  return extra > 0 ? 2 * extra : 0;
}

std::string pair_text(const char* first, const char* second) {
  size_t a = strlen(first), b = strlen(second);
  if (a == b && a >= 6 && strncmp(first, second, a - 2) == 0)
    return std::string(first) + " - " + (second + b - 2);
  return std::string(first) + " - " + second;
}

namespace {

std::string node_row(const PairResult& p) {
  auto name = [](const char* s) { return s ? s : ""; };
  std::string ns = pair_text(name(p.names[NORTH]), name(p.names[SOUTH]));
  std::string ew = pair_text(name(p.names[EAST]), name(p.names[WEST]));
  // Long names would run past the tab stop, so the contract then follows them after plain spaces.
  bool wide = estimate_text_width(ns.c_str()) + estimate_text_width(ew.c_str()) > 50;
  char row[400];
  snprintf(row, sizeof row, wide ? "%s - %s   %20s\t%+4d\t%2d/%2d" : "%s - %s\t%20s\t%+4d\t%2d/%2d", ns.c_str(),
           ew.c_str(), p.contract ? contract_result_text(p.contract) : "", p.score, p.points_ns,
           2 * p.compared);
  return row;
}

std::string own_row(const MatchBoard& board, int result) {
  char row[400];
  format_pair_result_row(row, sizeof row, &board, result, result + 1, false);
  return row;
}

}  // namespace

std::vector<std::string> board_pair_rows(const MatchBoard& board) {
  std::vector<std::string> rows;
  // A result without comparisons counts as done from the start and so never gets a row.
  bool done1 = board.result[0].compared <= 0, done2 = board.result[1].compared <= 0;
  int s1 = board.result[0].score, s2 = board.result[1].score;
  for (const PairResult* p = board.pairs; p; p = p->next) {
    if (!done1 && s1 >= p->score && (done2 || s1 >= s2)) {
      rows.push_back(own_row(board, 0));
      done1 = true;
    }
    if (!done2 && s2 >= p->score) {
      rows.push_back(own_row(board, 1));
      done2 = true;
    }
    // Needed when both own results belong before the same pair and the second is higher: with 450
    // and 480 before 420, the test above fails, 480 is added, and 450 must still follow here.
    if (!done1 && s1 >= p->score) {
      rows.push_back(own_row(board, 0));
      done1 = true;
    }
    rows.push_back(node_row(*p));
  }
  // Own results below every listed pair, or on a board without other pairs, are added here, the
  // higher one first.
  bool first_first = s1 >= s2 || done2;
  for (int pass = 0; pass < 2; pass++) {
    bool take1 = (pass == 0) == first_first;
    if (take1 && !done1) rows.push_back(own_row(board, 0)), done1 = true;
    if (!take1 && !done2) rows.push_back(own_row(board, 1)), done2 = true;
  }
  return rows;
}

std::vector<std::string> ranking_rows(const MatchTable& table) {
  std::vector<std::string> rows;
  int n = std::min(table.participant_count, MATCH_PARTICIPANTS);
  if (n <= 0) return rows;
  std::vector<int> keys(n), order(n);
  for (int i = 0; i < n; i++) {
    const Participant& p = table.participants[i];
    // Keys are hundredths of a percent: 9 points in 8 comparisons give 45000 / 8 = 5625.
    keys[i] = p.compared ? p.points * 5000 / p.compared : 0;
    order[i] = i;
  }
  sort_indices_by_value(n, order.data(), keys.data());
  // Own pairs: N/S and E/W of side 1, then of side 2.
  static const int own_seats[4][3] = {{NORTH, SOUTH, 1}, {EAST, WEST, 1}, {NORTH, SOUTH, 2}, {EAST, WEST, 2}};
  for (int k = 0; k < n; k++) {
    int i = order[k];
    const Participant& p = table.participants[i];
    if (p.compared == 0) continue;
    char a[96], b[96];
    // The first four participants are this table's own pairs, whose names come from the match; the
    // others carry their own, which may be null.
    if (i < 4) {
      get_match_player_name(a, sizeof a, own_seats[i][0], own_seats[i][2], true);
      get_match_player_name(b, sizeof b, own_seats[i][1], own_seats[i][2], false);
    } else {
      snprintf(a, sizeof a, "%s", p.name1 ? p.name1 : "");
      snprintf(b, sizeof b, "%s", p.name2 ? p.name2 : "");
    }
    // Adding 5 rounds to tenths: 5625 becomes 5630 and prints as 56.3%.
    int q = keys[i] + 5;
    char row[300];
    snprintf(row, sizeof row, "%s\t %3d / %3d \t = %2d.%d%c", pair_text(a, b).c_str(), p.points, 2 * p.compared,
             q / 100, (q % 100) / 10, '%');
    rows.push_back(row);
  }
  return rows;
}

int read_typed_number(const char* text) { return text ? atoi(text) : 0; }

int check_match_board_count(const char* text, int* boards) {
  *boards = read_typed_number(text);
  if (*boards < 1) return 455;
  if (*boards > 32) return 456;
  return 0;
}

std::vector<int> match_end_offers(int match_length) {
  // A length of 8 offers 4 and 8, a length of 5 offers 2 and 5, and a length of 3 offers just 2.
  std::vector<int> offers{match_length >= 6 ? match_length / 2 : 2};
  if (match_length >= 4) offers.push_back(match_length);
  return offers;
}

SaveChoice decide_save_folder(int kind, bool second, int source, int state, const char* sheet_name) {
  if (kind != SCORING_IMP) return {0, true, false, false};
  if (second) {
    // An imported sheet with second results goes back under its own name; without a name it is
    // saved locally like any other finished comparison.
    if (source == 2 && state >= 2 && sheet_name && *sheet_name) return {2, false, true, true};
    return {0, true, false, false};
  }
  return {1, false, source == 0, false};
}

namespace {
// A sheet of another folder may get a copy in the local folder as well: its
// name must be free there too.
bool sheet_name_taken(int folder, const char* name) {
  char path[PATH_MAX_LEN];
  make_score_sheet_path(path, folder, name);
  if (file_exists(path)) return true;
  if (folder == 0) return false;
  make_score_sheet_path(path, 0, name);
  return file_exists(path);
}
}  // namespace

std::string make_default_sheet_name(int folder, const char* stamp) {
  char name[64];
  snprintf(name, sizeof name, "M%s", stamp);
  // Past the nine numbered names the numbers go on, so that a stored sheet
  // is never proposed for replacing.
  for (int i = 1; sheet_name_taken(folder, name) && i < 100; i++) snprintf(name, sizeof name, "M%s%d", stamp, i);
  return name;
}
