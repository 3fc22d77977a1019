// TEditMatch: corrects one board of the match table: undo, delete the board
// or one of its results, change a score, swap the sides or the second and
// third results, show a deal. The changes go to the live table; undo brings
// back the table as it was when the dialog opened, from a deep copy.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>
#include "platform/dialog.h"

struct MatchTable;
struct PairResult;
namespace owl {
class TButton;
}

// A copy of the current match table that owns its texts and pair results,
// so that texts the live table drops meanwhile do not matter.
class MatchSnapshot {
 public:
  MatchSnapshot();
  ~MatchSnapshot();
  bool Empty() const { return !copy; }
  // Writes the copy over the current match table, storing its texts anew.
  void RestoreInto() const;

 private:
  const char* Keep(const char* text);
  std::unique_ptr<MatchTable> copy;
  std::deque<std::string> texts;
  std::deque<PairResult> pairs;
};

// The board's steps over the current match table (board: 0-based).
void match_delete_board(int board, bool has_result1, bool has_result2);
void match_delete_result(int board, int result);  // result 0 or 1

enum EditMatchId : int {
  IDC_MATCH_DELETE_BOARD = 433, IDC_MATCH_DELETE_1 = 434, IDC_MATCH_DELETE_2 = 435, IDC_MATCH_UNDO = 436,
  IDC_MATCH_SCORE_1 = 437, IDC_MATCH_SCORE_2 = 438, IDC_MATCH_SWAP_SIDES = 439, IDC_MATCH_SWAP_ROOMS = 440,
  IDC_MATCH_DEAL_1 = 441, IDC_MATCH_DEAL_2 = 442
};

class TEditMatch : public owl::TDialog {
 public:
  TEditMatch(owl::TWindow* parent, int board);
  void SetupWindow() override;

 private:
  void ResponseTable();
  void ReadBoard();
  void Enable(int id, bool on);
  void Changed(bool structure);
  void ChangeScore(int result);
  MatchSnapshot table_copy;
  int edit_board;
  bool has_result1 = false;
  bool has_result2 = false;
};

// Opens the dialog for the table's selected board; nothing without one.
void run_edit_match(owl::TWindow* parent);
