// TMatchView: the match table as a match score sheet for team (IMP) and
// pair (MP) scoring: one row per board with the result at this table and at
// the other table (or the pairs' comparison), the totals below. Clicks open
// a result's deal, the pair results list, the names dialog or the board's
// edit dialog.
#pragma once
#include "platform/window.h"

struct MatchBoard;
struct full_deal;

// The menu of a result: the board's edit, the result's HTML page.
enum MatchViewMenu { CM_BOARD_EDIT = 1, CM_BOARD_HTML = 2 };

class TMatchView : public owl::TWindow {
 public:
  TMatchView(owl::TWindow* parent, bool second);
  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  bool EvEraseBkgnd(owl::TDC& dc) override;
  void SetVisible(bool on);
  bool IsShown() const { return visible; }
  void HideScrollBar();
  // 0 outside, 1 names and header, 2 totals, 3 result 1, 4 label, 5 result 2;
  // a board row sets the table's selected board.
  int AreaAt(const owl::TPoint& p);
  int Rows() const { return rows; }

  // Response table: WM_LBUTTONUP, WM_RBUTTONUP (on a result its menu, else
  // the edit), WM_SIZE, WM_VSCROLL (the scroller).
  void EvLButtonUp(UINT keys, const owl::TPoint& p) override;
  void EvRButtonUp(UINT keys, const owl::TPoint& p) override;
  void EvSize(UINT sizeType, const owl::TSize& size) override;

 private:
  // Rows from the height; the sheet opens scrolled to its end when it is longer.
  void FitRows();
  bool visible = false;
  bool scroll_shown = false;
  bool is_second;
  int rows = 16;
};

// Shows the deal of result 1 or 2 of a board; false when the board or the
// result's text is missing.
bool show_board_deal(MatchBoard* board, int result);
// The deal of result 1 or 2 as the board stores it (hands, the calls and
// play of its log, contract, result and score), titled by the board and
// the result; false as for show_board_deal.
bool load_board_deal(MatchBoard* board, int result, full_deal* deal);
