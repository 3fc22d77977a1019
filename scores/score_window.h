// TScoreWindow: the client of a score window. It shows the current score
// table (or, in the second window, the table read for viewing) as a rubber
// or a match sheet, with a control line of the commands that act on the
// table: the side whose view is shown, edit, clear, save, the other tables'
// results, close, help. Escape closes it too.
#pragma once
#include "platform/window.h"

class TPCLine;
class TRubberView;
class TMatchView;

enum ScoreWindowCommand : int {
  CM_SCORE_MINIMISE = 890, CM_SCORE_SIDE = 891, CM_SCORE_EDIT = 892, CM_SCORE_CLEAR = 893,
  CM_SCORE_SAVE = 894, CM_SCORE_SWAP_ROOMS = 895, CM_SCORE_CLOSE = 896, CM_SCORE_HELP = 287
};

class TScoreWindow : public owl::TWindow {
 public:
  explicit TScoreWindow(owl::TWindow* parent, bool second);
  ~TScoreWindow() override;
  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  // Rebuilds the control line for the table's kind when forced or when the
  // kind changed, and shows the fitting view; answers whether the table is empty.
  bool Configure(bool force);
  bool IsSecond() const { return is_second; }
  TPCLine* GetControlLine() const { return control_line; }
  TRubberView* GetRubberView() const { return rubber_view; }
  TMatchView* GetMatchView() const { return match_view; }
  void InvalidateViews();

  // Response table: 287, 890-896; WM_ACTIVATE.
  void EvKeyDown(UINT key, UINT repeat, UINT flags) override;
  void EvKeyUp(UINT key, UINT repeat, UINT flags) override;
  void EvSize(UINT sizeType, const owl::TSize& size) override;
  void EvActivate(UINT active) override;

 private:
  void ResponseTable();
  void CmToggleSide();
  void CmEdit();
  void CmClear();
  void CmSave();
  void CmSwapRooms();
  void CmHelp();
  // Closes the frame; the next opening makes a new one.
  void CmClose();
  void PlaceChildren();
  bool shift_down = false;
  bool ctrl_down = false;
  bool is_second;
  int built_kind = 9;
  TRubberView* rubber_view;
  TMatchView* match_view;
  TPCLine* control_line;
};

// The main score window (the current table) or the second one (a table read
// for viewing); null while closed. Each window enters itself here when it is
// made and leaves when it ends.
TScoreWindow* score_window(bool second);

