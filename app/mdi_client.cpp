#include "app/mdi_client.h"

#include <cstdio>
#include <utility>

#include "app/main_menu.h"
#include "app/mdi_child.h"
#include "app/message_box.h"
#include "biddingui/bidding_box.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/version.h"
#include "core/window_hooks.h"
#include "files/config_reader.h"
#include "files/config_record.h"
#include "platform/system.h"
#include "table/control_line.h"
#include "table/play_window.h"
#include "table/table_window.h"

namespace {
const char* const PRODUCT = "Zentor Bridge";
const int CONTROLLER_COMMANDS[] = {CM_BID_FROM_BOX, CM_CLOSE_BIDDING_BOX, CM_NEXT_BID, CM_START_BIDDING,
                                   CM_NEXT_CARD,    CM_UNDO,              CM_AUTO_PLAY, CM_RESTART_BIDDING,
                                   CM_NEXT_DEAL,    CM_PREV_DEAL};
TMyMDIClient* hooked_client = nullptr;
void post_start_bidding() {
  if (hooked_client) hooked_client->post_command(CM_START_BIDDING);
}
bool auto_play_running() { return hooked_client && hooked_client->Controller().auto_play; }
void stop_auto_play_all() {
  if (hooked_client) hooked_client->Controller().StopAutoPlay(true);
}
// A card the user laid at the table: the game goes on from its seat.
void follow_user_card(int card) {
  if (hooked_client) hooked_client->Controller().DoFollowPlay(get_card_owner(card), true);
}
}  // namespace

void format_main_caption(char* out, int size) {
  char text[128];
  snprintf(text, sizeof text, "%s %s ", PRODUCT, PROGRAM_VERSION);
  if (has_own_ip_address())
    snprintf(out, size, "%s - own IP [%s]", text, get_own_ip_address());
  else
    snprintf(out, size, "%s", text);
}

TMyMDIClient::TMyMDIClient() : controller_(*this) {
  ResponseTable();
  hooked_client = this;
  window_hooks.post_start_bidding_command = post_start_bidding;
  window_hooks.is_auto_play_running = auto_play_running;
  window_hooks.stop_auto_play = stop_auto_play_all;
  window_hooks.call_do_follow_play = follow_user_card;
}

TMyMDIClient::~TMyMDIClient() {
  if (hooked_client == this) {
    hooked_client = nullptr;
    window_hooks.post_start_bidding_command = nullptr;
    window_hooks.is_auto_play_running = nullptr;
    window_hooks.stop_auto_play = nullptr;
    window_hooks.call_do_follow_play = nullptr;
  }
}

void TMyMDIClient::ResponseTable() {
  for (int id : CONTROLLER_COMMANDS)
    OnCommand(id, [this, id] {
      controller_.command(id);
    });
  auto not_net_client = [](owl::TCommandEnabler& ce) { ce.Enable(!is_net_client_session()); };
  OnCommandEnable(CM_NEXT_DEAL, not_net_client);
  OnCommandEnable(CM_PREV_DEAL, [](owl::TCommandEnabler& ce) {
    ce.Enable(!is_net_client_session() && get_game_mode() != 1 && get_gstat() != GSTAT_NO_DEAL);
  });
  for (int n = NET_CALL; n <= NET_NEXT_DEAL; n++)
    OnMessage(WM_USER + n, [this, n](WPARAM wp, LPARAM lp) { return (LRESULT)controller_.net_message(n, (long)wp, (long)lp); });
  // The review of the finished deal on the main play window; while it runs
  // the next card is its next trick.
  OnCommand(CM_NEXT_CARD, [this] {
    if (get_gstat() == GSTAT_OVER && is_review_active())
      review_next_trick();
    else
      controller_.command(CM_NEXT_CARD);
  });
  const std::pair<int, void (*)()> review[] = {{288, review_start},     {509, review_next_trick},
                                               {517, review_prev_trick}, {511, review_next_card},
                                               {519, review_prev_card},  {513, review_restart},
                                               {515, review_end}};
  for (const auto& r : review) {
    void (*step)() = r.second;
    OnCommand(r.first, [step] {
      if (get_gstat() == GSTAT_OVER) step();
    });
  }
}

void TMyMDIClient::SetupWindow() {
  owl::TMDIClient::SetupWindow();
  load_match_state();
  if (get_savestate() != '0') SetTimer(TIMER_RESTORE, 1000);
  create_main_play_window(nullptr);
  connect_table_window_hooks();
  main_mdi_child = new TMyMDIChild(*this, get_text_by_id(1), get_main_play_window());
  main_mdi_child->Create();
  make_control_line("MDSU", false);
  char caption[256];
  format_main_caption(caption, sizeof caption);
  auto* frame = dynamic_cast<owl::TFrameWindow*>(GetParent());
  if (frame) {
    frame->SetCaption(caption);
    frame->SetMenu(build_main_menu());
  }
  update_status_bar();
  // Until the control line's buttons start the game, the first board is
  // dealt and its auction begun here.
  post_command(CM_NEXT_DEAL);
  post_command(CM_START_BIDDING);
}

bool TMyMDIClient::CanClose() { return owl::TMDIClient::CanClose(); }

void TMyMDIClient::EvTimer(UINT id) {
  controller_.timer((int)id);
}

void TMyMDIClient::post_command(int id) { PostMessage(WM_COMMAND, id, 0); }
void TMyMDIClient::send_command(int id) { SendMessage(WM_COMMAND, id, 0); }
void TMyMDIClient::post_frame_command(int id) {
  if (GetParent()) GetParent()->PostMessage(WM_COMMAND, id, 0);
}
void TMyMDIClient::set_timer(int id, int ms) { SetTimer(id, ms); }
void TMyMDIClient::kill_timer(int id) { KillTimer(id); }
void TMyMDIClient::pause(long ms) {
  if (get_main_play_window()) get_main_play_window()->UpdateWindow();
  sleep_ms(ms);
}
void TMyMDIClient::wait_cursor(bool on) {
  if (on)
    begin_wait_cursor();
  else
    end_wait_cursor();
}

void TMyMDIClient::show_turn_mark(int seat, int mode) {
  if (get_main_table()) get_main_table()->ShowTurnMark(seat, mode != 0);
}
void TMyMDIClient::draw_new_bid(int index) {
  if (get_main_table()) get_main_table()->DrawNewBid(index);
}
void TMyMDIClient::update_result_text() {
  if (get_main_table()) get_main_table()->UpdateResultText();
}
// The control line's buttons follow the game state; the tag names the caller.
void TMyMDIClient::make_control_line(const char* tag, bool force) {
  if (get_main_control_line()) get_main_control_line()->MakeControlLine(force, tag);
}
void TMyMDIClient::invalidate_play_window() { invalidate_main_play_window(false); }
void TMyMDIClient::begin_play_display() { enter_play_state(); }
void TMyMDIClient::clear_review_flag() {
  if (get_main_table()) get_main_table()->review_active = 0;
}

// The bidding box: made at the first human call of an auction, refreshed
// for the next one; it posts the call to this window as command 253.
bool TMyMDIClient::is_bidding_box_open() { return bidding_box_ != nullptr; }
void TMyMDIClient::open_bidding_box(int) {
  if (bidding_box_) {
    bidding_box_->NextBidder();
    return;
  }
  bidding_box_ = new TBiddingDlg(this);
  if (!bidding_box_->Create()) log_message(LOG_SYSERR, "- bidding box template missing\n");
}
void TMyMDIClient::close_bidding_box() {
  if (!bidding_box_) return;
  TBiddingDlg* box = bidding_box_;
  bidding_box_ = nullptr;
  box->SetClosable(true);
  box->Destroy();
  delete box;
  // The keys go back to the table (the cards and the control line).
  if (owl::TWindow* play = get_main_play_hwnd()) play->SetFocus();
}
int TMyMDIClient::bidding_box_call(bool* non_standard) {
  *non_standard = bidding_box_ && bidding_box_->IsNonStandard();
  return bidding_box_ ? bidding_box_->GetCall() : 255;
}

void TMyMDIClient::message(int text_id) { show_message_box(this, 0, MB_OK, text_id); }
