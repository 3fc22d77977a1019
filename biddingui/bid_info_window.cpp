#include "biddingui/bid_info_window.h"

#include <cstdio>

#include "app/message_box.h"
#include "app/text_window.h"
#include "app/window_utils.h"
#include "biddingui/bid_info.h"
#include "biddingui/bid_list_box.h"
#include "biddingui/bid_list_window.h"  // the list template and its ids
#include "core/game/call_help.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "platform/application.h"
#include "platform/controls.h"

using namespace owl;

namespace {
const int WINDOW_KIND_BIDINFO = 8;
const int TEXT_CAPTION = 167, TEXT_NO_HELP = 90;
TBidInfoDlg* bid_info_window = nullptr;
TBidInfoDlg* closed_window = nullptr;  // deleted at the next update or close
bid_info_list* recorded = nullptr;

void delete_closed_window() {
  delete closed_window;
  closed_window = nullptr;
}

TWindow* main_parent = nullptr;
}  // namespace

TBidInfoDlg::TBidInfoDlg(TWindow* parent, bid_info_list* list)
    : TDialog(parent, BIDLIST_TEMPLATE, get_language_module()), Records(list) {
  List = new TBidList(this, IDC_BIDLIST_LIST);
  HelpButton = new TButton(this, IDC_BIDLIST_HELP);
  ResponseTable();
}

void TBidInfoDlg::ResponseTable() {
  OnCommand(IDOK, [this] { Close(); });
  OnCommand(IDC_BIDLIST_HELP, [this] {
    set_help_dialog(this);
    show_help_topic("bidinfo", "");
  });
  OnNotify(IDC_BIDLIST_LIST, LBN_DBLCLK, [this] { CallHelp(); });
}

void TBidInfoDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  place_auxiliary_window(this, 2);
  SetCaption(get_text_by_id(TEXT_CAPTION));
  Layout = measure_list_layout(this, HelpButton, List);
  restore_window_pos(this, WINDOW_KIND_BIDINFO);
}

void TBidInfoDlg::Destroy(int retVal) {
  if (IsWindow()) save_window_pos(this, WINDOW_KIND_BIDINFO);
  TDialog::Destroy(retVal);
}

void TBidInfoDlg::AddLine(int i) {
  bid_info_record* r = &Records->records[i];
  r->position = NextPosition++;
  List->AddRecord(r);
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
    const bid_info_record& r = Records->records[i];
    if (r.call == NONE || r.position != position) continue;
    if (r.help_topic) {
      HelpRecord record{};
      snprintf(record.topic, sizeof record.topic, "%s", r.help_topic);
      show_call_help(r.seat, r.call, r.call_index, &record);
    } else {
      show_message_box(this, 0, MB_OK, TEXT_NO_HELP, nullptr, nullptr, get_call_text(r.call, 'p'),
                       get_seat_name(r.seat));
    }
    return;
  }
}

void TBidInfoDlg::Close() {
  if (bid_info_window == this) bid_info_window = nullptr;
  delete_closed_window();
  closed_window = this;
  Destroy(0);
}

void TBidInfoDlg::EvClose() { Close(); }

void TBidInfoDlg::EvSize(UINT sizeType, const TSize& size) {
  TDialog::EvSize(sizeType, size);
  if (IsWindow() && List->IsWindow()) apply_list_layout(Layout, HelpButton, List, size.cx, size.cy);
}

void update_bid_info_window(int seat) {
  if (get_game_mode() == 2) return;
  log_message(LOG_DEBUG, "- BidInfo update p:%c gs=%d\n", seat == NONE ? '?' : lang_seat_letter(seat), get_gstat());
  if (!is_pref_flag(1, PF2_BIDINFO_ALL) && !is_pref_flag(1, PF2_BIDINFO_OPPS)) {
    log_message(LOG_DEBUG, "- preferences off\n");
    return;
  }
  delete_closed_window();
  if (!recorded) recorded = new bid_info_list();
  int i;
  if (seat == NONE) {
    i = next_bid_info_entry(recorded, true);
    if (bid_info_window) bid_info_window->Clear();
  } else {
    i = add_bid_info_entry(recorded, seat);
  }
  if (i < 0) return;
  if (!bid_info_window) {
    bid_info_window = new TBidInfoDlg(main_parent, recorded);
    if (!bid_info_window->Create()) {
      delete bid_info_window;
      bid_info_window = nullptr;
      return;
    }
  }
  for (; i >= 0; i = seat == NONE ? next_bid_info_entry(recorded, false) : -1) bid_info_window->AddLine(i);
}

void close_bid_info_window() {
  delete_closed_window();
  if (bid_info_window) {
    TBidInfoDlg* w = bid_info_window;
    bid_info_window = nullptr;
    w->Destroy(0);
    delete w;
  }
  if (recorded) recorded->count = 0;
}

TBidInfoDlg* get_bid_info_window() { return bid_info_window; }
void set_bid_info_parent(TWindow* parent) { main_parent = parent; }
bid_info_list* get_bid_info_list() { return recorded; }
