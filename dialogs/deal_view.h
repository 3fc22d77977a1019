// TDealViewMDIChild: a stored or finished deal in a play window of its own,
// beside the game in progress. Its control line steps through the deal's
// auction and play (the table's review on the view's play window); each
// view holds its own copy of the deal.
#pragma once
#include "platform/frame.h"

struct full_deal;
class TPlayWindow;

class TDealViewMDIChild : public owl::TMDIChild {
 public:
  TDealViewMDIChild(owl::TMDIClient& parent, const char* title, TPlayWindow* play_window);
  ~TDealViewMDIChild() override;
  void SetupWindow() override;
  void CleanupWindow() override;

  // Response table: 288 CmReviewStart, 509 next trick, 517 previous trick,
  // 511 next card, 519 previous card, 513 back to the start of the play,
  // 515 CmReviewEnd, 287 help "deal-view".
  void CmReviewStart();
  void CmReviewEnd();

  full_deal* Deal = nullptr;  // owned (a copy, or the record handed over)
  bool HandedOver = false;
  int StartTrick = 0;         // 1..12: the view opens at that trick
  TPlayWindow* PlayWindow;

 private:
  void ResponseTable();
  void ShowDeal();
};

// Opens a deal view of the record: review_at_once starts the review at once
// (the title then begins with text 54, else text 35); handed_over: the view
// takes the record (a block of mem_alloc) instead of copying it; start_trick
// 1..12 opens the view at that trick.
void open_deal_view(full_deal* deal, bool review_at_once, bool handed_over, int start_trick);
// The deal views open now (tests).
int count_open_deal_views();
TDealViewMDIChild* get_open_deal_view(int i);
