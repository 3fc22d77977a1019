/*
 * Connects the main window to the game controller in both directions. Commands, timers and network
 * messages come in through the handlers of ResponseTable and through EvTimer; those that drive the
 * game end in a controller call, the others open a window or dialog directly. The controller
 * answers through the ControllerPort methods, which pass its requests on to the table, the control
 * line, the bidding box and the dialogs. Code that has no access to the object uses free functions
 * that share the pointer hooked_client. The play window is made only in SetupWindow, so port
 * methods that need the table test for it first.
 */
#include "app/mdi_client.h"

#include <cstdio>
#include <utility>

#include "app/check_window.h"
#include "app/closed_room.h"
#include "app/closed_room_link.h"
#include "app/dialog_commands.h"
#include "app/init_config_dialog.h"
#include "app/main_menu.h"
#include "app/mdi_child.h"
#include "app/prog_hint_window.h"
#include "app/record_window.h"
#include "app/remark_window.h"
#include "app/main_menu.h"
#include "app/mdi_child.h"
#include "core/help.h"
#include "core/letters.h"
#include "game/startup.h"
#include "winkit/message_box.h"
#include "biddingui/analysis_windows.h"
#include "biddingui/bid_eval_dialog.h"
#include "biddingui/bid_info_window.h"
#include "biddingui/bid_list_window.h"
#include "biddingui/bidding_box.h"
#include "biddingui/card_entry_window.h"
#include "biddingui/hand_entry_dialog.h"
#include "biddingui/hand_eval_dialog.h"
#include "biddingui/simul_list_window.h"
#include "biddingui/tutor_comment.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "game/startup.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/version.h"
#include "core/window_hooks.h"
#include "dialogs/card_list_dialog.h"
#include "dialogs/eval_dialog.h"
#include "files/config_reader.h"
#include "files/config_record.h"
#include "net/net_client.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_windows.h"
#include "net/online_states.h"
#include "net/online_window.h"
#include "net/table_manager_window.h"
#include "platform/system.h"
#include "scores/match_end.h"
#include "scores/score_child.h"
#include "table/card_choice.h"
#include "table/control_line.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "winkit/command_ids.h"
#include "winkit/message_box.h"

namespace {
const int CONTROLLER_COMMANDS[] = {CM_BID_FROM_BOX, CM_CLOSE_BIDDING_BOX, CM_NEXT_BID, CM_START_BIDDING,
                                   CM_NEXT_CARD,    CM_UNDO,              CM_AUTO_PLAY, CM_RESTART_BIDDING,
                                   CM_NEXT_DEAL,    CM_PREV_DEAL,         CM_HINT,      CM_SITUATION_HELP,
                                   CM_PAIR_SAMPLE,  CM_TEAM_SAMPLE,       CM_CLOSED_ROOM_MATCH, CM_EVALUATE, CM_CARD_LIST};
// Set by the constructor and cleared by the destructor, so null means that no client exists. The
// free functions below must test it on each call, because they can be called at a time when there
// is no window.
TMyMDIClient* hooked_client = nullptr;
}  // namespace

// --- what the window offers the core's window hooks ----------------------------

void client_post_start_bidding() {
  // Posted rather than called, so the caller finishes its own step before the auction begins.
  if (hooked_client) hooked_client->post_command(CM_START_BIDDING);
}
bool client_auto_play_running() { return hooked_client && hooked_client->Controller().auto_play; }
void client_stop_auto_play() {
  if (hooked_client) hooked_client->Controller().StopAutoPlay(true);
}
// A card the user laid at the table: the other programs of a network game
// get it and the game goes on from its seat.
void client_follow_user_card(int card) {
  if (!hooked_client) return;
  // The card must go out before the game goes on: when a remote seat is next, DoFollowPlay runs
  // the following step at once, and that step already waits for the network's answer to this card.
  // The owner of the card is the seat that counts, also when the declarer plays from dummy.
  net_send_card(get_card_owner(card), card);
  hooked_client->Controller().DoFollowPlay(get_card_owner(card), true);
}
void client_enter_dummy_hand() {
  // True asks for dummy's hand; the port method run_hand_entry calls the same function with false.
  if (hooked_client) ::run_hand_entry(hooked_client, true);
}
void client_refresh_bid_info(int seat) {
  if (hooked_client) update_bid_info_window(seat);
}
bool client_ask_explanation(int bidder, bool) {
  // The second argument is not used, and without a window the answer is false.
  return hooked_client && edit_bidding_evaluation(hooked_client, bidder, false);
}

// The steps of a deal that arrive from the network go to the controller, and
// the network windows minimise and restore the main child, while the window
// is open; before and after, they do nothing.
void fill_client_net_hooks(NetGameHooks& game, NetShellHooks& shell) {
  // Each of these lambdas captures nothing and reads hooked_client when it is called, not when it
  // is installed. The hooks can therefore be filled in before the window is made and need no
  // change when it is destroyed.
  game.start_bidding = [](const char* calls) {
    if (hooked_client) hooked_client->Controller().NetStartBidding(calls);
  };
  game.begin_play = [] {
    if (hooked_client) hooked_client->Controller().NetBeginPlay();
  };
  // The number 255 takes back just one card. With another number the controller may take back a
  // second card, if the first one did not bring the play back before that trick.
  game.undo_card = [](int trick) {
    if (hooked_client) hooked_client->Controller().NetUndoCard(trick);
  };
  game.next_card = [] {
    if (hooked_client) hooked_client->Controller().NetNextCard();
  };
  // The number is the declarer's total for the whole deal, not the tricks still to come. NetClaim
  // subtracts those already won: a total of 10 with 6 made claims 4 of the rest.
  game.claim = [](int tricks) {
    if (hooked_client) hooked_client->Controller().NetClaim(tricks);
  };
  game.close_deal_windows = [] {
    if (hooked_client) hooked_client->Controller().close_game_windows(true);
  };
  game.redraw_play_window = [] {
    if (hooked_client) hooked_client->invalidate_play_window();
  };
  game.seats_changed = [] {
    if (hooked_client) hooked_client->Controller().NetSeatsChanged();
  };
  shell.minimize_game_child = [] {
    if (hooked_client) minimize_main_child();
  };
  shell.restore_game_child = [] {
    if (hooked_client) restore_main_child();
  };
}

namespace {
// The menu's network windows are open one kind at a time.
bool no_other_net_window(int command) {
  // Each line holds when its window is closed or when the command is the one that opens it, so a
  // window never disables its own menu item. The online window is the exception in the last line:
  // while it is open the server and connect commands stay available, but the table manager command
  // does not.
  return (command == CM_NET_SERVER || !is_server_window_open()) &&
         (command == CM_NET_CONNECT || !is_connect_window_open()) &&
         (command == CM_NET_TABLE_MANAGER || !is_bc_connect_window_open()) &&
         (command == CM_NET_ONLINE || command == CM_NET_SERVER || command == CM_NET_CONNECT || !is_online_window_open());
}
}  // namespace

void format_main_caption(char* out, int size) {
  // Text that does not fit is cut off by snprintf, which still ends it with a null as long as size
  // is above zero.
  char text[128];
  snprintf(text, sizeof text, "%s %s ", PRODUCT_NAME, PROGRAM_VERSION);
  if (has_own_ip_address())
    snprintf(out, size, "%s - own IP [%s]", text, get_own_ip_address());
  else
    snprintf(out, size, "%s", text);
}

// The controller receives this object as its port while the object is still being built. Members
// are initialised in the order of their declaration, so bidding_box_ has no value yet when the
// constructor of controller_ runs; that constructor must not call back into the port.
TMyMDIClient::TMyMDIClient() : controller_(*this) {
  ResponseTable();
  hooked_client = this;
  set_bid_info_parent(this);
  set_card_choice_check(show_tutor_comment);
}

TMyMDIClient::~TMyMDIClient() {
  // Only the client that holds the hook clears the shared settings. If a newer client has replaced
  // it, the parents and the card check belong to that one and must stay.
  if (hooked_client == this) {
    // Cleared first, so that a hook called while the windows below are closing no longer reaches a
    // half-destroyed object.
    hooked_client = nullptr;
    close_bidding_windows(true);
    set_bid_info_parent(nullptr);
    set_card_choice_check(nullptr);
    close_card_entry_windows();
    unregister_net_window(this);
    set_net_windows_parent(nullptr);
  }
}

// Registers the handlers for commands, enablers and messages. The lambdas run long after this
// method has returned, so loop variables such as id and n are captured by value; a reference to
// them would dangle.
void TMyMDIClient::ResponseTable() {
  for (int id : CONTROLLER_COMMANDS)
    OnCommand(id, [this, id] {
      // The end of the match is checked only when no deals are left in the run; with deals_left at
      // 1 or more the test stops at its first half and the command goes straight to the
      // controller.
      if (id == CM_NEXT_DEAL && controller_.deals_left <= 0 && match_end_stops_deal(this)) return;
      controller_.command(id);
    });
  OnCommand(CM_SCORES, [] { open_score_window(); });
  OnCommand(CM_BID_LIST, [this] { show_bid_list_window(this); });
  OnCommand(CM_SIMULATION, [this] { show_simul_list_window(this); });
  auto not_net_client = [](owl::TCommandEnabler& ce) { ce.Enable(!is_net_client_session()); };
  OnCommandEnable(CM_NEXT_DEAL, not_net_client);
  // Going back needs a deal to go back from, and like the next deal it is not open to a client of
  // a network game, where the deals come from the server.
  OnCommandEnable(CM_PREV_DEAL, [](owl::TCommandEnabler& ce) {
    ce.Enable(!is_net_client_session() && get_game_mode() != 1 && get_gstat() != GSTAT_NO_DEAL);
  });
  OnCommand(CM_NET_SERVER, [this] { open_server_window(this); });
  OnCommand(CM_NET_CONNECT, [this] { open_connect_window(this); });
  OnCommand(CM_NET_CHAT, [this] { open_chat_window(this); });
  OnCommand(CM_NET_TABLE_MANAGER, [this] { open_bc_connect_window(this); });
  OnCommand(CM_NET_ONLINE, [this] { open_online_window(this); });
  for (int id : {CM_NET_SERVER, CM_NET_CONNECT, CM_NET_TABLE_MANAGER, CM_NET_ONLINE})
    OnCommandEnable(id, [id](owl::TCommandEnabler& ce) { ce.Enable(no_other_net_window(id)); });
  // The message codes from NET_CALL to NET_NEXT_DEAL must stay consecutive, because each number
  // between them gets a handler. The controller receives the code without the WM_USER offset.
  for (int n = NET_CALL; n <= NET_NEXT_DEAL; n++)
    OnMessage(WM_USER + n, [this, n](WPARAM wp, LPARAM lp) { return (LRESULT)controller_.net_message(n, (long)wp, (long)lp); });
  add_game_dialog_commands(*this, controller_);
  OnCommand(CM_FIRST_RUN, [this] {
    // A state that is already set is kept, and only INIT_NONE is turned into a start from the
    // menu. The dialog's steps read the state while it runs, so it is reset only after the dialog
    // returns.
    if (get_first_run_state() == INIT_NONE) set_first_run_state(INIT_FROM_MENU);
    open_init_config_dialog(this, get_first_run_state());
    set_first_run_state(INIT_NONE);
  });
  OnCommand(CM_CHECK_WINDOW, [] { open_check_window(nullptr); });
  OnCommand(CM_RECORD_WINDOW, [] { open_record_window(); });
  OnCommand(CM_EDIT_REMARKS, [] { open_edit_remark(true); });
  OnCommand(CM_SHOW_REMARKS, [] { open_view_remark(true, 255); });
  OnCommand(CM_ARRANGE_ICONS, [this] { ArrangeChildren(); });
  OnCommand(CM_CLOSE_ALL_WINDOWS, [this] { CloseChildren(); });
  OnMessage(WM_USER + CR_TO_MAIN, [](WPARAM wp, LPARAM lp) { return (LRESULT)CmFromClosedRoom((int)wp, (long)lp); });
  // The review of the finished deal on the main play window; while it runs
  // the next card is its next trick.
  OnCommand(CM_NEXT_CARD, [this] {
    // The bid information belongs to the auction and is closed whether the command steps through a
    // review or plays a card.
    close_bid_info_window();
    if (get_gstat() == GSTAT_OVER && is_review_active())
      review_next_trick();
    else
      controller_.command(CM_NEXT_CARD);
  });
  const std::pair<int, void (*)()> review[] = {
      {CM_REVIEW, review_start},                 {CM_REVIEW_NEXT_TRICK, review_next_trick},
      {CM_REVIEW_PREV_TRICK, review_prev_trick}, {CM_REVIEW_NEXT_CARD, review_next_card},
      {CM_REVIEW_PREV_CARD, review_prev_card},   {CM_REVIEW_RESTART, review_restart},
      {CM_REVIEW_END, review_end}};
  for (const auto& r : review) {
    // The function pointer is copied into a local, so the lambda keeps its own copy; the review
    // array is gone by the time a command arrives.
    void (*step)() = r.second;
    OnCommand(r.first, [step] {
      // The step itself needs a finished deal. Ending the review closes the analysis windows in
      // any state, so they cannot be left open when the deal has changed meanwhile.
      if (get_gstat() == GSTAT_OVER) step();
      if (step == review_end) close_analysis_windows();
      update_analysis_list();
    });
  }
  // The analysis of the reviewed deal.
  OnCommand(CM_ANALYSIS, [this] {
    if (get_gstat() == GSTAT_OVER) open_analysis_control(this);
  });
}

// The base class comes first, since the timers, child windows and posted messages below need an
// existing window. The order matters further down too: the play window must be made before
// open_main_child, which takes it as its client.
void TMyMDIClient::SetupWindow() {
  owl::TMDIClient::SetupWindow();
  // The first run is the setup program's start with the option i (it ends
  // the program afterwards); a base configuration that still marks it due
  // does not stop every later start, the menu offers it.
  // The state stays while the dialog runs: its steps (the playing strength)
  // ask for it.
  int first_run = get_first_run_state();
  if (first_run == INIT_BY_OPTION) {
    open_init_config_dialog(this, first_run);
    set_first_run_state(INIT_NONE);
    // Nothing below is done in this case: no play window, no menu and no posted deal.
    return;
  }
  set_first_run_state(INIT_NONE);
  load_match_state();
  // The timer reaches the controller through EvTimer after one second, when the set-up is
  // finished.
  if (get_savestate() != '0') SetTimer(TIMER_RESTORE, 1000);
  register_net_window(this);
  set_net_windows_parent(this);
  install_line_protocol();
  create_main_play_window(nullptr);
  open_main_child(*this, get_text_by_id(1), get_main_play_window());
  make_control_line("MDSU", false);
  char caption[256];
  format_main_caption(caption, sizeof caption);
  // The cast gives null when the parent is missing or is not a frame window; caption and menu are
  // then left out.
  auto* frame = dynamic_cast<owl::TFrameWindow*>(GetParent());
  if (frame) {
    frame->SetCaption(caption);
    frame->SetMenu(build_main_menu());
  }
  update_status_bar();
  open_prog_hint_window();
  // Until the control line's buttons start the game, the first board is
  // dealt and its auction begun here.
  post_command(CM_NEXT_DEAL);
  // Posted messages are handled in the order of posting, so the deal is made before its auction
  // starts, and both wait until the set-up has returned to the message loop.
  post_command(CM_START_BIDDING);
}

bool TMyMDIClient::CanClose() { return owl::TMDIClient::CanClose(); }

void TMyMDIClient::EvTimer(UINT id) {
  // The poll timer is taken here only while the online window is open; otherwise it falls through
  // to the controller like the other timers.
  if (id == TIMER_ONLINE_POLL && is_online_window_open()) {
    online_note_timer();
    return;
  }
  controller_.timer((int)id);
}

void TMyMDIClient::post_command(int id) { PostMessage(WM_COMMAND, id, 0); }
// Unlike post_command, this runs the handler before it returns. A controller step that sends a
// command is therefore nested inside its caller and may find the game state changed afterwards.
void TMyMDIClient::send_command(int id) { SendMessage(WM_COMMAND, id, 0); }
void TMyMDIClient::post_frame_command(int id) {
  if (GetParent()) GetParent()->PostMessage(WM_COMMAND, id, 0);
}
void TMyMDIClient::set_timer(int id, int ms) { SetTimer(id, ms); }
void TMyMDIClient::kill_timer(int id) { KillTimer(id); }
void TMyMDIClient::pause(long ms) {
  // Pending repaints are drawn now; otherwise they would wait for the message loop, and the user
  // would look at the old picture during the pause.
  if (get_main_play_window()) get_main_play_window()->UpdateWindow();
  sleep_ms(ms);
}
void TMyMDIClient::wait_cursor(bool on) {
  if (on)
    begin_wait_cursor();
  else
    end_wait_cursor();
}

// The controller passes seat 255 when no seat is on turn, for example after the last trick.
void TMyMDIClient::show_turn_mark(int seat, int mode) {
  if (get_main_table()) get_main_table()->ShowTurnMark(seat, mode != 0);
}
void TMyMDIClient::draw_new_bid(int index) {
  if (get_main_table()) get_main_table()->DrawNewBid(index);
  // The bidding record is updated even if there is no table to draw on.
  update_bidding_record(index);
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
  // The lists were made for the call before.
  close_bid_list_window();
  close_simul_list_window();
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
  // Cleared before the box is destroyed, so that anything this sets off already sees the box as
  // closed and cannot destroy it a second time. The box is owned here and deleted only after its
  // window is gone.
  bidding_box_ = nullptr;
  box->SetClosable(true);
  box->Destroy();
  delete box;
  // The keys go back to the table (the cards and the control line).
  if (owl::TWindow* play = get_main_play_hwnd()) play->SetFocus();
}
int TMyMDIClient::bidding_box_call(bool* non_standard) {
  *non_standard = bidding_box_ && bidding_box_->IsNonStandard();
  // The value 255 stands for no call, and non_standard is then false.
  return bidding_box_ ? bidding_box_->GetCall() : 255;
}

void TMyMDIClient::message(int text_id) { show_message_box(this, 0, MB_OK, text_id); }
void TMyMDIClient::beep() { message_beep(MB_ICONQUESTION); }
void TMyMDIClient::show_help(const char* topic) { show_help_topic(topic, nullptr); }
bool TMyMDIClient::has_help_topic(const char* topic) { return general_help_has_topic(topic); }
const char* TMyMDIClient::control_line_tag() {
  // An empty text instead of null lets callers compare the tag without a test.
  return get_main_control_line() ? get_main_control_line()->GetStateTag() : "";
}
bool TMyMDIClient::is_review() { return is_review_active(); }
// The hint call stands typed in the bidding box; the user confirms it or not.
void TMyMDIClient::show_hint_call(int call) {
  log_message(LOG_BID_EXPL, "- hint call %s\n", get_call_text(call, 'f'));
  // Without an open box the hint appears only in the log.
  if (bidding_box_) bidding_box_->ProposeCall(call);
}
// The hint card is raised in its hand, ready to be played; for a remote
// seat whose cards are hidden here it stands in the seat's card entry.
void TMyMDIClient::show_hint_card(int seat, int card) {
  log_message(LOG_PLAY_CHECK, "- hint card %s for %s\n", get_card_text(card), get_seat_name(seat));
  TPlayer* hand = get_hand_window(seat);
  if (get_player_type(seat) == KIND_EXTERN && (!hand || hand->IsHidden())) {
    show_card_in_entry_window(seat, card);
    return;
  }
  // The card raised before goes back first, so that the hint is the one that stands out.
  deselect_main_card();
  select_main_card(seat, card);
}
void TMyMDIClient::clear_trick_cards() {
  if (get_main_table()) get_main_table()->ClearTrickCards();
}
void TMyMDIClient::open_card_entry(int seat) { open_card_entry_window(this, seat); }
void TMyMDIClient::close_card_entries() { close_card_entry_windows(); }
// The leading colons are needed: without them the name would mean this method and not the global
// function.
bool TMyMDIClient::run_hand_entry() { return ::run_hand_entry(this, false); }
bool TMyMDIClient::choose_evaluation(EvaluationChoice* e) {
  // The dialog gets pointers into the caller's record and writes the chosen values straight into
  // it.
  return open_eval_dialog(this, &e->first, &e->second, e->auction, &e->best, e->seat_to_play, &e->choice,
                          e->barred_first, e->barred_second);
}
void TMyMDIClient::open_card_evaluation(int seat, int mode) { open_card_eval_window(seat, mode); }
void TMyMDIClient::open_hand_evaluation(int first, int second) { open_hand_eval_dialog(this, first, second); }
void TMyMDIClient::open_bid_evaluation(int viewer, int seat, bool best) { open_bid_eval_dialog(this, viewer, seat, best); }
bool TMyMDIClient::choose_card_list(int seat, int* kind) { return open_card_list_dialog(this, seat, kind); }
void TMyMDIClient::close_bid_info() { close_bid_info_window(); }
// With all false the bid information window stays open, while the lists and analysis windows close
// in both cases.
void TMyMDIClient::close_bidding_windows(bool all) {
  close_bid_list_window();
  close_simul_list_window();
  close_analysis_windows();
  if (all) close_bid_info_window();
}
