// TBidListDlg: the modeless bid list: every call the seat to call may make
// now, one line each with what the partnership's system says it shows (and
// the engine's criticism when asked for). Computed when opened or refreshed;
// it never follows the auction by itself.
#pragma once
#include "biddingui/aux_window_place.h"
#include "biddingui/bid_list_fill.h"
#include "platform/dialog.h"

class TBidList;
namespace owl {
class TButton;
}

enum BidListId {
  BIDLIST_TEMPLATE = 35,
  IDC_BIDLIST_LIST = 101,
  IDC_BIDLIST_HELP = 9,
};

class TBidListDlg : public owl::TDialog {
 public:
  explicit TBidListDlg(owl::TWindow* parent);
  ~TBidListDlg() override;
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  void Fill();
  const bid_list_content& Content() const { return *Records; }
  TBidList* List;

 protected:
  // Response table: 1 (close), 9 (help), double click in 101 (help on the
  // selected call), WM_CLOSE, WM_SIZE (EvSize).
  void EvClose() override;
  void EvSize(UINT sizeType, const owl::TSize& size) override;

 private:
  void ResponseTable();
  void CallHelp();
  void Close();
  owl::TButton* HelpButton;
  list_layout Layout{};
  bid_list_content* Records;
};

// Refills the open bid list or opens it over the parent.
void show_bid_list_window(owl::TWindow* parent);
void close_bid_list_window();
TBidListDlg* get_bid_list_window();

