// TBidInfoDlg: the modeless bid information window: one line per call of
// the auction saying what it has shown, with the caller's seat in front;
// which calls get a line follows the preferences bidinfo_all, bidinfo_opps
// and bidinfo_pass_also.
#pragma once
#include "biddingui/aux_list_dialog.h"

class TBidList;
struct bid_info_entries;

class TBidInfoDlg : public TAuxListDlg {
 public:
  TBidInfoDlg(owl::TWindow* parent, bid_info_entries* list);
  void SetupWindow() override;
  // Adds the line of the list's record i.
  void AddLine(int i);
  void Clear();
  TBidList* List;

 protected:
  // Response table: the list window's, and double click in 101 (help on
  // the selected call).
  void Forget() override;

 private:
  void CallHelp();
  bid_info_entries* Records;
  int NextPosition = 1;
};

// After the seat's call (0..3), or with 255 at the end of the auction (the
// list rebuilt).
void update_bid_info_window(int seat);
void close_bid_info_window();
TBidInfoDlg* get_bid_info_window();
// The window the bid information opens over (the main window).
void set_bid_info_parent(owl::TWindow* parent);
// The recorded calls of the auction (null before the first update).
bid_info_entries* get_bid_info_entries();
