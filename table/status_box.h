// The status boxes in the corners of a play window: the base TBox with the
// rounded background, the three text anchors, the context menu and the
// mouse; the four kinds are in game_box.h, dealer_box.h, contract_box.h and
// result_box.h.
#pragma once
#include "platform/window.h"
#include "winkit/context_menu.h"

struct full_deal;
struct play_layout;
class TPlayWindow;

enum BoxKind { BOX_DEAL = 0, BOX_DEALER = 1, BOX_CONTRACT = 2, BOX_RESULT = 3 };

class TBox : public owl::TWindow {
 public:
  TBox(TPlayWindow* parent, int kind, full_deal* view);
  ~TBox() override;

  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  bool EvEraseBkgnd(owl::TDC& dc) override;
  void EvLButtonUp(UINT keys, const owl::TPoint& p) override;
  void EvRButtonUp(UINT keys, const owl::TPoint& p) override;

  virtual void UpdateBox() {}
  virtual void DrawBox(owl::TDC&) {}
  void GetLayoutRect(owl::TRect& r) const;
  const play_layout& Layout() const;
  bool IsMain() const { return view == nullptr; }
  int CharWidth() const;

  context_menu_record context_menu;
  int click_edge = 0;
  full_deal* view;
  owl::TPoint anchor[3];
  int kind;

 private:
  void ResponseTable();
};

// A fixed text of the language as a label: text + ":" (" :" in French).
void box_label(char* out, size_t size, int fixed_text);
// Line 1 of the deal box: the "Deal" label cut to five letters plus ".:"
// when it has six letters or more without a colon at the sixth place and
// the number text has at least two characters.
void deal_box_line1(char* out, size_t size, const char* label, const char* number);
// Tricks text of the result box: " %2d : %2d" or the team form.
void result_tricks_text(char* out, size_t size, bool team, int ns, int ew, int declaring,
                        int defending);
