// Hand windows: the cards of one seat, suit by suit, their places, and the
// drawing and partial redraw of what changed. TNSPlayer (ns_hand.h) puts the
// suits side by side, TEWPlayer (ew_hand.h) stacks them on four lines.
#pragma once
#include <vector>
#include "platform/window.h"
#include "winkit/context_menu.h"

struct full_deal;
struct card_size;
struct play_layout;
class TPlayWindow;

struct card_entry {
  int16_t card;  // card code; 255 ends the row
  int16_t mark;  // 0 plain, 1 won its trick, 2 selected / played to the trick shown
};

struct row_place {
  int32_t x = 0, y = 0;
  int32_t first = 0, last = -1;
  uint8_t right_aligned = 0;
};

// A region as a list of rectangles (union), with difference.
struct rect_region {
  std::vector<owl::TRect> rects;
  bool is_blank() const { return rects.empty(); }
  void add(const owl::TRect& r);
  void add(const rect_region& r);
  void subtract(const owl::TRect& r);
  void subtract(const rect_region& r);
  bool contains(const owl::TPoint& p) const;
  owl::TRect bounds() const;
};

// Sizes of the four back groups for a hidden hand holding n cards.
const int* back_groups_ns(int n);
const int* back_groups_ew(int n);
// The back group that changes between n and n + 1 cards (tested 3, 2, 1, 0); -1 none.
int changed_back_group(bool horizontal, int n);
// Suit shown in display row 3 (left / top) .. 0 for the strain of the contract.
int row_suit_for(int display_row, int strain, bool trump_first, bool shcd);

class TPlayer : public owl::TWindow {
 public:
  TPlayer(TPlayWindow* parent, full_deal* view, int seat, int position);
  ~TPlayer() override;

  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  bool EvEraseBkgnd(owl::TDC& dc) override;
  void EvLButtonDown(UINT keys, const owl::TPoint& p) override;
  void EvLButtonUp(UINT keys, const owl::TPoint& p) override;
  void EvLButtonDblClk(UINT keys, const owl::TPoint& p) override;
  void EvRButtonUp(UINT keys, const owl::TPoint& p) override;
  void EvMouseMove(UINT keys, const owl::TPoint& p) override;
  // A click gives a hand window the keyboard: its keys are the play window's.
  void EvKeyDown(UINT key, UINT repeat, UINT flags) override;
  void EvKeyUp(UINT key, UINT repeat, UINT flags) override;

  virtual owl::TRect ComputeFrame() = 0;
  virtual void LayoutHand(int redraw) = 0;
  virtual bool HitTest(const owl::TPoint& p, bool pressed);
  virtual void RedrawCard(int card) = 0;
  virtual void RedrawRow(int row, int from, bool backs) = 0;
  virtual void DrawHand(owl::TDC& dc, const owl::TPoint* offset);
  virtual void GetRowRegion(int row, int from, bool extra, rect_region& region, bool backs) = 0;
  virtual bool GetCardScreenPos(int card, owl::TPoint& point) = 0;

  bool IsHorizontal() const { return (position & 1) == 0; }
  void SetFrame(const owl::TRect& r);
  void UpdateSuit(int suit, const card_entry* entries, bool redraw);
  void MarkCard(int card, bool selected);
  bool HasCard(int card) const;
  int GetCardIndex(int card) const;
  int GetSuitLength(int suit) const;
  int GetTotalRowWidth(bool print) const;
  int GetMaxRowWidth(bool print) const;
  void ClearFaceDownFlags();
  // Lays the hand out for its cards now; true when a long suit's wrap (the
  // lines, the wrapped part) changed.
  bool WrapChanged();
  bool IsHidden() const;
  int GetRowSuit(int display_row) const;
  int CardCount() const;
  int GetArcY(int x) const;
  bool IsPrintingOrExporting() const;
  const play_layout& Layout() const;
  const card_size& CardSize() const;
  int AdjustedScreenClass() const;
  const int* BackGroups(int n) const;
  void DrawRow(owl::TDC& dc, int row, const owl::TPoint* offset);
  void DrawRowPart(owl::TDC& dc, const row_place& place, int row, bool backs,
                   const owl::TPoint* offset);
  // A hidden hand's card leaves from the outermost back of the group that
  // loses one; false without cards.
  bool HiddenCardScreenPos(owl::TPoint& point);
  int SuitWidth(int suit, bool print) const;
  // Invalidates a region and, with now, paints it at once.
  void InvalidateRegion(const rect_region& region, bool erase, bool now);

  // Fields
  context_menu_record context_menu;
  card_entry rows[4][13];
  row_place face_up_places[4], face_down_places[4], print_places[4];
  int split_suit = 255;
  row_place overflow_place;
  int position;
  int seat;
  full_deal* view;
  uint8_t row_dirty[4] = {1, 1, 1, 1};
  uint8_t face_down_fresh[4] = {1, 1, 1, 1};
  owl::TRect hand_rect;
  bool pressed = false;
  owl::TPoint press_point;
  int arc_centre_x = 0, arc_radius = 0;
  TPlayWindow* play_window;
  // While a partial repaint runs: the rectangle painted; cards outside it are skipped.
  owl::TRect paint_clip;

 private:
  void ResponseTable();
};

void invalidate_hand_window(TPlayer* hand);

// A client point of a window in screen coordinates.
owl::TPoint client_to_screen(const owl::TWindow& window, owl::TPoint p);

// Repaint record of the hand windows (tests read what an update repainted).
struct hand_repaint {
  const TPlayer* hand;
  owl::TRect rect;
  bool erase, now;
};
void set_hand_repaint_recorder(std::vector<hand_repaint>* record);
