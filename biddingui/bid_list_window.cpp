/*
 * Shows one modeless list of possible calls, held in a single file-wide pointer. Opening it again
 * refills the existing window; otherwise a new one is created, and its setup does the first fill.
 * Each fill recomputes the records and rebuilds caption and rows from them, and a double click
 * looks the chosen row up in the same records.
 */
#include "biddingui/bid_list_window.h"

#include "biddingui/bid_list_box.h"
#include "core/letters.h"
#include "core/texts.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int WINDOW_KIND_BIDLIST = 7;
const int TEXT_CAPTION = 166;
TBidListDlg* bid_list_window = nullptr;
}  // namespace

TBidListDlg::TBidListDlg(TWindow* parent)
    : TAuxListDlg(parent, BIDLIST_TEMPLATE, IDC_BIDLIST_HELP, "bidlist", WINDOW_KIND_BIDLIST),
      Records(new bid_list_content()) {
  List = new TBidList(this, IDC_BIDLIST_LIST);
  SetListWindow(List);
  OnNotify(IDC_BIDLIST_LIST, LBN_DBLCLK, [this] {
    if (const bid_info_entry* r = find_bid_list_line(Records, List->GetSelIndex()))
      show_bid_record_help(this, Records->bidder, r);
  });
}

TBidListDlg::~TBidListDlg() { delete Records; }

void TBidListDlg::SetupWindow() {
  TAuxListDlg::SetupWindow();
  Fill();
}

void TBidListDlg::Fill() {
  fill_bid_list(Records);
  char caption[160];
  snprintf(caption, sizeof caption, get_text_by_id(TEXT_CAPTION), get_seat_name(Records->bidder), Records->round);
  SetCaption(caption);
  List->ClearList();
  // Rows are added in position order because the double click uses the row index as the position
  // to look up.
  for (int position = 0; position < Records->count; position++)
    if (const bid_info_entry* r = find_bid_list_line(Records, position)) List->AddRecord(r);
}

void TBidListDlg::Forget() {
  if (bid_list_window == this) bid_list_window = nullptr;
}

void show_bid_list_window(TWindow* parent) {
  TAuxListDlg::DeleteClosed();
  begin_wait_cursor();
  if (bid_list_window) {
    bid_list_window->Fill();
  } else {
    bid_list_window = new TBidListDlg(parent);
    // A failed creation clears the pointer again, so the next call starts afresh instead of
    // refilling a window that does not exist.
    if (!bid_list_window->Create()) {
      delete bid_list_window;
      bid_list_window = nullptr;
    }
  }
  end_wait_cursor();
}

void close_bid_list_window() {
  TAuxListDlg::DeleteClosed();
  if (!bid_list_window) return;
  TBidListDlg* w = bid_list_window;
  bid_list_window = nullptr;
  w->Destroy(0);
  delete w;
}

TBidListDlg* get_bid_list_window() { return bid_list_window; }
