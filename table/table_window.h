// The green table in the middle of a play window: the trick cards, the turn
// mark, the bidding grid during the auction and the result box when the
// auction or the deal is over, with the result button of a match.
#pragma once
#include "platform/window.h"

struct full_deal;
struct MatchBoard;
class TPlayWindow;
namespace owl { class TButton; }

enum { IDC_RESULT_BUTTON = 990 };

struct trick_slot {
  int16_t card;     // 255 none
  int16_t winning;  // 1: wins the trick so far
};

class TTable : public owl::TWindow {
 public:
  TTable(TPlayWindow* parent, full_deal* view);
  ~TTable() override;

  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  bool EvEraseBkgnd(owl::TDC& dc) override;
  void EvLButtonUp(UINT keys, const owl::TPoint& p) override;
  void EvRButtonUp(UINT keys, const owl::TPoint& p) override;
  void EvKeyDown(UINT key, UINT repeat, UINT flags) override;
  void EvKeyUp(UINT key, UINT repeat, UINT flags) override;

  void ComputeLayout();
  bool IsMain() const { return view == nullptr; }
  int ScreenClass() const;
  int TableState() const;

  // Trick cards and turn mark
  void ShowTurnMark(int seat, bool remove);
  void MoveTurnMark(owl::TDC& dc, int seat, bool remove);
  void DrawTurnMark(owl::TDC& dc, int seat, bool erase);
  void SetTrickCard(int seat, int card, bool winning);
  void InvalidateTrickPlace(int seat);
  void DrawTrickCard(owl::TDC& dc, int seat);
  void ClearTrickCards();
  void ResetTrickCards();
  bool GetTrickScreenPoint(int seat, owl::TPoint& point);
  owl::TRect TrickPlaceRect(int seat) const;
  owl::TRect TurnMarkBox(int position, int which) const;

  // Bidding area
  void DrawBids(owl::TDC& dc);
  void DrawNewBid(int i);
  void RedrawCallIfMarked(int i);
  void RedrawCallIfNotAlerted(int i);
  void DrawBidHeading(owl::TDC& dc);
  void DrawBidCell(owl::TDC& dc, int i, int mode, bool empty);
  bool HitCallCell(int i, const owl::TPoint& p) const;
  // The mark drawn behind call i: '~' alerted, '.' explained, else a blank.
  char AlertMark(int i) const;
  bool CallCellRect(int i, int mode, owl::TRect& r) const;

  // Result box
  void UpdateResultText();
  void DrawResultBox(owl::TDC& dc);
  void ClearResultText();
  void HideResultButton();
  void EndDealRefresh();
  void BeginClaim() { claim_active = 1; }
  void EndClaim() { claim_active = 0; }
  void CmResultButton();

  // Fields
  owl::TPoint trick_place[4];
  int row_height = 0, heading_top = 0, heading_line_y = 0, first_row_top = 0;
  int column_x[4] = {};
  int visible_rows = 0;
  int box_top = 0, box_line_height = 0, box_lines = 0;
  trick_slot trick_card[4] = {{255, 0}, {255, 0}, {255, 0}, {255, 0}};
  int turn_seat = 255;
  TPlayWindow* play_window = nullptr;
  uint8_t claim_active = 0;
  char match_line[256] = {};
  MatchBoard* board_entry = nullptr;
  int result_kind = 0;
  owl::TButton* result_button = nullptr;
  char result_text[1024] = {};
  full_deal* view = nullptr;
  int review_active = 0;
  int review_trick = 0;
  int review_last_trick = 0;
  int review_step = -1;
  uint8_t review_fresh = 0;

 private:
  void ResponseTable();
};

void invalidate_table_window(TTable* table);

// --- Pure values of the bidding grid and the result box ---
// Column offset of the dealer's first call from the two preference flags.
int bid_column_offset(int dealer, bool start_west, bool start_south);
// Rows scrolled off for the last call index (-1 none).
int bid_rows_scrolled(int last, int offset, int visible_rows);
// Whether call i opens a new row below the visible rows (a whole repaint).
bool bid_opens_hidden_row(int i, int offset, int visible_rows);
// Row of the one-line result box below the calls.
int bid_finished_box_row(int last, int offset, int visible_rows);
// The match line of a team result: " %s: Imps %s %s: %s ".
void format_team_match_line(char* out, size_t size, const char* board_word, const char* for_word,
                            const char* side_name, int value);
// The match line of a pairs result: the side's place on the board among
// compared + 1 results and the pair's place in the match.
void format_pairs_match_line(char* out, size_t size, const char* side_name, const char* board_word,
                             int board_place, int compared, const char* match_word, int match_place,
                             int pairs);
// The blocking pause of the stop sign and the question-mark wait (tests
// replace it to count the pauses).
// The call help for a right click on a call with an explanation topic
// (seat, call code, index), installed by the game.
typedef void (*TableCallHelp)(int seat, int call, int index);
void set_table_call_help(TableCallHelp help);
typedef void (*TableSleep)(int ms);
void set_table_sleep(TableSleep sleep);
void table_sleep(int ms);
