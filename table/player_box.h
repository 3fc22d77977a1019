// A player box: seat letter and name, the role picture and the arrow of the
// direction of play. Four stand at the seat places; with the hands drawn as
// arcs North and South get a second one inside their hand windows.
#pragma once
#include <string>
#include "platform/window.h"

struct full_deal;
struct play_layout;
class TPlayWindow;

class TPlayerBox : public owl::TWindow {
 public:
  TPlayerBox(owl::TWindow* parent, TPlayWindow* owner, full_deal* view, int place, bool turned,
             bool inside);
  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  bool EvEraseBkgnd(owl::TDC& dc) override;
  void EvLButtonUp(UINT keys, const owl::TPoint& p) override;

  static void GetInsideRect(owl::TRect& r, const TPlayerBox* box);
  void SetNameColor(owl::TDC& dc, int seat, bool highlighted);
  int BuildLabel(std::string& label, int seat) const;
  int ShownSeat() const;
  const play_layout& Layout() const;

  int place;
  uint8_t turned;
  uint8_t inside;
  int row_order = 1;
  TPlayWindow* owner;
  full_deal* view;

 private:
  void ResponseTable();
  owl::TColor name_colour_ = owl::TColor::Black;
};

// Arrow of a place in the name form: right, down, left, up (Unicode).
const wchar_t* player_arrow(int place);
// Shortens a label from its end while it is wider than max_width.
std::string fit_label(const std::string& label, int max_width, int (*width)(const std::string&));
