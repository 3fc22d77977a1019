#include "biddingui/bid_list_window.h"

#include "app/message_box.h"
#include "app/text_window.h"
#include "app/window_utils.h"
#include "biddingui/bid_list_box.h"
#include "core/auction.h"
#include "core/game/call_help.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/texts.h"
#include "platform/controls.h"
#include "platform/system.h"

using namespace owl;

namespace {
const int WINDOW_KIND_BIDLIST = 7;
const int TEXT_CAPTION = 166, TEXT_NO_HELP = 90;
TBidListDlg* bid_list_window = nullptr;
// A window the user closed: deleted at the next show or close, never inside
// its own handler.
TBidListDlg* closed_window = nullptr;
void delete_closed_window() {
  delete closed_window;
  closed_window = nullptr;
}
}  // namespace

TBidListDlg::TBidListDlg(TWindow* parent)
    : TDialog(parent, BIDLIST_TEMPLATE, get_language_module()), Records(new bid_list_content()) {
  List = new TBidList(this, IDC_BIDLIST_LIST);
  HelpButton = new TButton(this, IDC_BIDLIST_HELP);
  ResponseTable();
}

TBidListDlg::~TBidListDlg() { delete Records; }

void TBidListDlg::ResponseTable() {
  OnCommand(IDOK, [this] { Close(); });
  OnCommand(IDC_BIDLIST_HELP, [this] {
    set_help_dialog(this);
    show_help_topic("bidlist", "");
  });
  OnNotify(IDC_BIDLIST_LIST, LBN_DBLCLK, [this] { CallHelp(); });
}

void TBidListDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  place_auxiliary_window(this, 2);
  Layout = measure_list_layout(this, HelpButton, List);
  restore_window_pos(this, WINDOW_KIND_BIDLIST);
  Fill();
}

void TBidListDlg::Destroy(int retVal) {
  if (IsWindow()) save_window_pos(this, WINDOW_KIND_BIDLIST);
  TDialog::Destroy(retVal);
}

void TBidListDlg::Fill() {
  fill_bid_list(Records);
  char caption[160];
  snprintf(caption, sizeof caption, get_text_by_id(TEXT_CAPTION), get_seat_name(Records->bidder), Records->round);
  SetCaption(caption);
  List->ClearList();
  for (int position = 0; position < Records->count; position++)
    if (const bid_info_record* r = find_bid_list_line(Records, position)) List->AddRecord(r);
}

void TBidListDlg::CallHelp() {
  const bid_info_record* r = find_bid_list_line(Records, List->GetSelIndex());
  if (!r) return;
  if (r->help_topic) {
    HelpRecord record{};
    snprintf(record.topic, sizeof record.topic, "%s", r->help_topic);
    show_call_help(Records->bidder, r->call, r->call_index, &record);
    return;
  }
  show_message_box(this, 0, MB_OK, TEXT_NO_HELP, nullptr, nullptr, get_call_text(r->call, 'p'),
                   get_seat_name(Records->bidder));
}

// The user's close: the object stays until the next show or close replaces it.
void TBidListDlg::Close() {
  if (bid_list_window == this) bid_list_window = nullptr;
  delete_closed_window();
  closed_window = this;
  Destroy(0);
}

void TBidListDlg::EvClose() { Close(); }

void TBidListDlg::EvSize(UINT sizeType, const TSize& size) {
  TDialog::EvSize(sizeType, size);
  if (IsWindow() && List->IsWindow()) apply_list_layout(Layout, HelpButton, List, size.cx, size.cy);
}

void show_bid_list_window(TWindow* parent) {
  delete_closed_window();
  begin_wait_cursor();
  if (bid_list_window) {
    bid_list_window->Fill();
  } else {
    bid_list_window = new TBidListDlg(parent);
    if (!bid_list_window->Create()) {
      delete bid_list_window;
      bid_list_window = nullptr;
    }
  }
  end_wait_cursor();
}

void close_bid_list_window() {
  delete_closed_window();
  if (!bid_list_window) return;
  TBidListDlg* w = bid_list_window;
  bid_list_window = nullptr;
  w->Destroy(0);
  delete w;
}

TBidListDlg* get_bid_list_window() { return bid_list_window; }
