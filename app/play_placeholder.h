// TPlayPlaceholder: the main MDI child's client while the play window is
// not part of the program: the deal, the auction and the play as lines of
// text. The one place that stands in for the play window.
#pragma once
#include <string>
#include <vector>
#include "platform/window.h"

class TPlayPlaceholder : public owl::TWindow {
 public:
  TPlayPlaceholder();
  ~TPlayPlaceholder() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
};

// The lines the placeholder shows for the current deal.
std::vector<std::string> describe_current_deal();
// The client of the main MDI child; registers its hooks with the core.
owl::TWindow* create_play_client();
owl::TWindow* get_play_client();
void invalidate_play_client();
