// TBidListDlg: the modeless bid list: every call the seat to call may make
// now, one line each with what the partnership's system says it shows (and
// the engine's criticism when asked for). Computed when opened or refreshed;
// it never follows the auction by itself.
#pragma once
#include "biddingui/aux_list_dialog.h"
#include "biddingui/bid_list_fill.h"

class TBidList;

enum BidListId {
  BIDLIST_TEMPLATE = 35,
  IDC_BIDLIST_LIST = 101,
  IDC_BIDLIST_HELP = 9,
};

class TBidListDlg : public TAuxListDlg {
 public:
  explicit TBidListDlg(owl::TWindow* parent);
  ~TBidListDlg() override;
  void SetupWindow() override;
  void Fill();
  const bid_list_content& Content() const { return *Records; }
  TBidList* List;

 protected:
  // Response table: the list window's, and double click in 101 (help on
  // the selected call).
  void Forget() override;

 private:
  bid_list_content* Records;
};

// Refills the open bid list or opens it over the parent.
void show_bid_list_window(owl::TWindow* parent);
void close_bid_list_window();
TBidListDlg* get_bid_list_window();

