/*
 * Shows the recorded calls in a modeless list window, created when there is a first line to show.
 * update_bid_info_window records the call just made, or walks through the recorded calls again,
 * and hands each index to AddLine. The window's lines point into the record list kept here, so
 * that list outlives the window and is emptied, not freed, on closing.
 */
#include "biddingui/bid_info_window.h"

#include <cstdio>

#include "bidding/bid_information.h"
#include "biddingui/bid_list_box.h"
#include "biddingui/bid_list_window.h"  // the list template and its ids
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "platform/application.h"
#include "platform/controls.h"

using namespace owl;

namespace {
const int WINDOW_KIND_BIDINFO = 8;
const int TEXT_CAPTION = 167;
TBidInfoDlg* bid_info_window = nullptr;
bid_info_entries* recorded = nullptr;

TWindow* main_parent = nullptr;
}  // namespace

TBidInfoDlg::TBidInfoDlg(TWindow* parent, bid_info_entries* list)
    : TAuxListDlg(parent, BIDLIST_TEMPLATE, IDC_BIDLIST_HELP, "bidinfo", WINDOW_KIND_BIDINFO), Records(list) {
  List = new TBidList(this, IDC_BIDLIST_LIST);
  SetListWindow(List);
  OnNotify(IDC_BIDLIST_LIST, LBN_DBLCLK, [this] { CallHelp(); });
}

void TBidInfoDlg::SetupWindow() {
  TAuxListDlg::SetupWindow();
  SetCaption(get_text_by_id(TEXT_CAPTION));
}

void TBidInfoDlg::AddLine(int i) {
  bid_info_entry* r = &Records->entries[i];
  // Positions start at 1 and are the list's sort key, so they must rise in the order of adding.
  r->position = NextPosition++;
  List->AddRecord(r);
  // Selecting the new line scrolls it into view; -1 then removes the selection.
  List->SetSelIndex(r->position - 1);
  List->SetSelIndex(-1);
}

void TBidInfoDlg::Clear() {
  List->ClearList();
  NextPosition = 1;
}

void TBidInfoDlg::CallHelp() {
  int position = List->GetSelIndex() + 1;
  for (int i = 0; i < Records->count; i++) {
    const bid_info_entry& r = Records->entries[i];
    if (r.call == NONE || r.position != position) continue;
    show_bid_record_help(this, r.seat, &r);
    return;
  }
}

void TBidInfoDlg::Forget() {
  // Clears the shared pointer so that the next update creates a new window; the comparison
  // protects a newer window's pointer.
  if (bid_info_window == this) bid_info_window = nullptr;
}

void update_bid_info_window(int seat) {
  if (get_game_mode() == 2) return;
  log_message(LOG_DEBUG, "- BidInfo update p:%c gs=%d\n", seat == NONE ? '?' : lang_seat_letter(seat), get_gstat());
  if (!is_pref_flag(1, PF2_BIDINFO_ALL) && !is_pref_flag(1, PF2_BIDINFO_OPPS)) {
    log_message(LOG_DEBUG, "- preferences off\n");
    return;
  }
  TAuxListDlg::DeleteClosed();
  if (!recorded) recorded = new bid_info_entries();
  int i;
  if (seat == NONE) {
    i = next_bid_info_entry(recorded, true);
    // The old lines go before the refill, which would otherwise repeat them, and numbering starts
    // again at 1.
    if (bid_info_window) bid_info_window->Clear();
  } else {
    i = add_bid_info_entry(recorded, seat);
  }
  // Nothing to show: no window is created for an empty list.
  if (i < 0) return;
  if (!bid_info_window) {
    bid_info_window = new TBidInfoDlg(main_parent, recorded);
    if (!bid_info_window->Create()) {
      delete bid_info_window;
      bid_info_window = nullptr;
      return;
    }
  }
  // After a single call the loop runs once; in a rebuild it runs until the walk returns -1.
  for (; i >= 0; i = seat == NONE ? next_bid_info_entry(recorded, false) : -1) bid_info_window->AddLine(i);
}

void close_bid_info_window() {
  TAuxListDlg::DeleteClosed();
  if (bid_info_window) {
    // The shared pointer is cleared before destruction, so code running meanwhile finds no current
    // window.
    TBidInfoDlg* w = bid_info_window;
    bid_info_window = nullptr;
    w->Destroy(0);
    delete w;
  }
  // Emptied after the window is gone, as its lines pointed at these records.
  if (recorded) recorded->count = 0;
}

TBidInfoDlg* get_bid_info_window() { return bid_info_window; }
void set_bid_info_parent(TWindow* parent) { main_parent = parent; }
bid_info_entries* get_bid_info_entries() { return recorded; }
