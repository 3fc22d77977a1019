/*
 * Holds both ends of the closed room: the window that plays the deals in a second instance, and
 * the functions with which the main instance starts it, gives it orders and takes its reports. The
 * room works in time slices: DoNextDeal deals and arms a timer, the timer posts a step command,
 * and DoNextAction bids and plays until its time is up, then arms the timer again. A finished or
 * abandoned deal is reported and the next one dealt, until the ordered number is reached. The deal
 * itself lives in the core's global state, not in the window.
 */
#include "app/closed_room.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "app/check_window.h"
#include "app/closed_room_link.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "game/closed_room.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "game/player_messages.h"
#include "game/startup.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "game/closed_room.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "files/deal_reader.h"
#include "files/game_log.h"
#include "platform/application.h"
#include "platform/dialog_program.h"
#include "platform/system.h"
#include "winkit/layout.h"

namespace {
TClosedRoom* closed_room = nullptr;

const char* now_text(char style) {
  time_t t = time(nullptr);
  return format_date(localtime(&t), style);
}

// Outcomes of one step of a slice.
enum StepOutcome { STEP_NEXT, STEP_SLICE_ENDS, STEP_DEAL_OVER };
}  // namespace

TClosedRoom* get_closed_room() { return closed_room; }

// The plain client that holds the button strip and the progress field.
owl::TWindow* make_closed_room_client() {
  auto* client = new owl::TWindow(nullptr);
  client->Attr.W = 62 * char_width();
  client->Attr.H = 24 * char_height();
  return client;
}

// Positions are counted in characters: the plus button stands at column 57 (60 - 3) of row 13, the
// progress field begins at row 14. The rows above stay free for the check window, which BeginRun
// opens in the same client.
TClosedRoom::TClosedRoom() : owl::TFrameWindow(nullptr, "Z Closed Room", make_closed_room_client(), true) {
  int cw = char_width(), ch = char_height(), px = 4, py = screen_class() + 3;
  client_ = GetClientWindow();
  plus_ = new owl::TButton(client_, IDC_CLOSED_ROOM_PLUS, "+", 60 * cw - 3 * cw, 13 * ch + py, 3 * cw, ch + 6);
  int fx = get_system_metrics(SM_CXFRAME), fy = get_system_metrics(SM_CYFRAME);
  progress_field_ = new owl::TEdit(client_, IDC_CLOSED_ROOM_PROGRESS, "", px, 14 * ch + 2 * py, 60 * cw + 2 * fx,
                                   6 * ch + 2 * (fy + py), 0, true);
  progress_field_->Attr.Style |= WS_VSCROLL;
  progress_field_->SetReadOnly(true);
  closed_room = this;
  ResponseTable();
}

TClosedRoom::~TClosedRoom() {
  if (closed_room == this) closed_room = nullptr;
}

void TClosedRoom::ResponseTable() {
  OnCommand(CM_CLOSED_ROOM_STEP, [this] { DoNextAction(); });
  OnCommand(IDC_CLOSED_ROOM_PLUS, [this] { PlusCmd(); });
  OnMessage(WM_USER + CR_TO_CLOSED_ROOM,
            [this](WPARAM wp, LPARAM lp) { return (LRESULT)CmToClosedRoom((int)wp, (long)lp); });
}

void TClosedRoom::SetupWindow() {
  owl::TFrameWindow::SetupWindow();
  log_message(LOG_DEBUG, "- closed room - This Hwnd %d, Main Hwnd %s\n", (int)GetSerial(),
              get_main_instance_endpoint());
  // A missing channel is only logged; the deals are played all the same.
  if (!connect_main_instance(get_main_instance_endpoint(), GetSerial()))
    log_message(LOG_SYSERR, "- closed room: no channel to the main instance\n");
  // This goes out before the first deal is begun, so that the main instance has noted the room
  // before any result arrives.
  report_to_main(CR_UP, 0);
  BeginRun();
}

// Adds a line that stays in the text for the rest of the run. It is taken whole or dropped: a
// buffer of 100 bytes holding 90 characters accepts 9 more, but not 10, since the closing zero
// needs a place.
void TClosedRoom::KeepLine(const char* line) {
  size_t n = strlen(progress_);
  if (n + strlen(line) < sizeof progress_) memcpy(progress_ + n, line, strlen(line) + 1);
}

// Shows the kept text with one passing line behind it. The line is not stored, so the next call
// replaces it.
void TClosedRoom::ShowLine(const char* line) {
  if (progress_field_) progress_field_->SetText((std::string(progress_) + line).c_str());
}

std::string TClosedRoom::GetShownText() const { return progress_field_ ? progress_field_->GetText() : ""; }

void TClosedRoom::BeginRun() {
  deal_count_ = 0;
  char line[CLOSED_ROOM_PROGRESS_SIZE];
  snprintf(line, sizeof line, get_text_by_id(370), get_comparison_param2(), now_text('E'));
  // The 3 bytes held back are for CR, LF and the closing zero.
  snprintf(progress_, sizeof progress_, "%.*s\r\n", (int)sizeof progress_ - 3, line);
  // This only deals and arms the timer, so the check window opens with the first deal's settings
  // before any call is made.
  DoNextDeal();
  open_check_window(client_);
}

// Tries a second time after 100 ms. If that fails too, timer_armed_ stays false and the run rests
// until the plus button posts a step.
void TClosedRoom::ArmTimer() {
  timer_armed_ = SetTimer(CLOSED_ROOM_TIMER, 100);
  if (!timer_armed_) {
    log_message(LOG_DEBUG, "..SetTimer failed!\n");
    sleep_ms(100);
    timer_armed_ = SetTimer(CLOSED_ROOM_TIMER, 100);
  }
}

// Begins the next deal or ends the run with a message. deal_count_ counts the deals begun: with 2
// ordered, the calls at counts 0 and 1 deal, and the third shows the closing text. Only a
// successful deal arms the timer, so after either message the room is idle until more deals are
// ordered.
void TClosedRoom::DoNextDeal() {
  log_message(LOG_DEBUG, "..DoNextDeal .. DealCount %d at %s\n", deal_count_, now_text('S'));
  char line[CLOSED_ROOM_PROGRESS_SIZE];
  if (deal_count_ < get_comparison_param2()) {
    int dealt;
    if (deal_count_ == 0) {
      reset_deal(true, true, true);
      dealt = do_deal_major(0, 0);
    } else {
      dealt = do_deal_next();
    }
    if (dealt == 1) {
      show_new_deal(true);
      set_gstat(GSTAT_AUCTION);
      if (deal_count_ == 0) {
        char source[128];
        format_deal_source_text(source, sizeof source);
        snprintf(line, sizeof line, "  %s: %s\r\n", get_text_by_id(369), source);
        KeepLine(line);
      }
      deal_count_++;
      char text[200];
      snprintf(text, sizeof text, get_text_by_id(373), deal_count_, get_deal_title());
      snprintf(line, sizeof line, "  %s\r\n", text);
      ShowLine(line);
      ArmTimer();
      return;
    }
    char text[200];
    snprintf(text, sizeof text, get_text_by_id(374), deal_count_);
    snprintf(line, sizeof line, "%s\r\n%s", text, get_text_by_id(375));
  } else {
    char text[200];
    snprintf(text, sizeof text, get_text_by_id(371), now_text('E'));
    snprintf(line, sizeof line, "  %s\r\n", text);
  }
  ShowLine(line);
}

// Plays one slice of the current deal. Each pass of the loop makes one call or one card; the loop
// ends when the time is used up, the deal is over or the step limit is reached.
void TClosedRoom::DoNextAction() {
  long start = get_tick_ms();
  // The plus button can bring a step while the timer still runs; stopping it here keeps a second
  // step from following.
  if (timer_armed_) {
    KillTimer(CLOSED_ROOM_TIMER);
    timer_armed_ = false;
  }
  log_message(LOG_DEBUG, "..DoNextAction.. gstat %d at %s\n", get_gstat(), now_text('S'));
  bool worked = false, given_up = false;
  int steps = 0, seat = 255;
  StepOutcome outcome = STEP_NEXT;
  for (int i = 0;; i++) {
    int g = get_gstat();
    bool timed = false;
    // This outcome stands when the state is neither auction nor play, so that the loop ends
    // without arming the timer.
    outcome = STEP_SLICE_ENDS;
    if (g == GSTAT_AUCTION) {
      worked = true;
      int bidder = get_bidder();
      seat = bidder;
      send_player_msg(bidder, MSG_CHOOSE_CALL, "");
      // Seats wrap round with & 3: for bidder 3 the partner is 1, the next seat 0 and the previous
      // seat 2. The previous seat gets the added 'L', as in GameController::tell_call.
      send_player_msg((bidder + 2) & 3, MSG_OTHER_CALL, "S");
      send_player_msg((bidder + 1) & 3, MSG_OTHER_CALL, "S");
      send_player_msg((bidder + 3) & 3, MSG_OTHER_CALL, "SL");
      timed = true;
      if (is_bidding_complete()) {
        if (get_declarer() == 255) {
          end_bidding('N');
          outcome = STEP_DEAL_OVER;
          // Clearing timed keeps the time check below from replacing the outcome and playing on in
          // a finished deal.
          timed = false;
        } else {
          end_bidding('Y');
        }
      }
    } else if (g == GSTAT_LEAD_DUE || g == GSTAT_PLAY) {
      worked = true;
      // The turn has to move on first, because the seat, trick and position read below belong to
      // the card now due.
      advance_trick_turn(true);
      seat = get_seat_to_play();
      log_message(LOG_DEBUG, "..play.. pl %d tr %d m %d\n", seat, get_trick_number(), get_trick_position());
      send_player_msg(seat, MSG_CHOOSE_CARD, "");
      if (get_trick_number() == 0 && get_trick_position() == 0) start_card_play();
      // Everyone but dummy hears of the card, the seat that played it included.
      for (int k = 0, s = seat; k < 4; k++, s = (s + 1) & 3)
        if (s != get_dummy()) send_player_msg(s, MSG_CARD_PLAYED, "");
      timed = true;
      if (get_trick_position() == 3) {
        close_trick();
        // Tricks count from 0 to 12 and positions from 0 to 3, so trick 12 at position 3 is the
        // 52nd card.
        if (get_trick_number() == 12) {
          end_play();
          outcome = STEP_DEAL_OVER;
          timed = false;
        }
      }
    }
    if (timed) {
      long now = get_tick_ms();
      if (now - start < CLOSED_ROOM_SLICE_MS + 1) {
        outcome = STEP_NEXT;
      } else {
        log_message(LOG_DEBUG, "..SetTimer (start %ld now %ld) at %s\n", start, now, now_text('S'));
        // Returning to the message loop between slices lets the window repaint and receive orders
        // such as CR_QUIT.
        ArmTimer();
        outcome = STEP_SLICE_ENDS;
      }
    }
    steps = i + 1;
    // The limit holds for one slice and is tested before the outcome. A deal that reaches
    // GSTAT_OVER in its last allowed step is therefore still reported as done further down.
    if (i + 1 >= CLOSED_ROOM_STEP_LIMIT) {
      log_message(LOG_DEBUG, "..loop ? (%d g%d) .. pl %d tr %d m %d\n", i + 1, g, seat, get_trick_number(),
                  get_trick_position());
      given_up = true;
      break;
    }
    if (outcome != STEP_NEXT) break;
  }
  log_message(LOG_DEBUG, "..end loop .. gstat %d, i %d at %s\n", get_gstat(), steps, now_text('S'));
  if (!given_up && get_gstat() != GSTAT_OVER) return;
  // The last step may have armed the timer for a deal that is now abandoned; DoNextDeal arms its
  // own.
  if (given_up && timer_armed_) {
    KillTimer(CLOSED_ROOM_TIMER);
    timer_armed_ = false;
  }
  // A step that arrives after the deal was over, as from the plus button, has played nothing: it
  // sends no second report and only asks for the next deal.
  if (worked) {
    char path[PATH_MAX_LEN];
    reopen_game_log(path, false, false);
    // A deal given up has no result: the main instance is told so and skips
    // its board in the log instead of reading a result that is not there.
    report_to_main(given_up && get_gstat() != GSTAT_OVER ? CR_DEAL_GIVEN_UP : CR_DEAL_DONE, deal_count_);
  }
  DoNextDeal();
}

long TClosedRoom::CmToClosedRoom(int wparam, long lparam) {
  log_message(LOG_DEBUG, "..CmToClosedRoom w %d l %ld\n", wparam, lparam);
  if (wparam == CR_MORE_DEALS) {
    // The order adds to the target: 4 deals and an order for 2 make 6. A deal in progress needs no
    // push, since DoNextDeal compares with the new target when it ends.
    set_comparison_param2(get_comparison_param2() + (int)lparam);
    char text[200], line[CLOSED_ROOM_PROGRESS_SIZE];
    snprintf(text, sizeof text, get_text_by_id(372), (int)lparam, now_text('E'));
    snprintf(line, sizeof line, "%s\r\n", text);
    KeepLine(line);
    if (get_gstat() == GSTAT_OVER) DoNextDeal();
  } else if (wparam == CR_QUIT) {
    if (timer_armed_) KillTimer(CLOSED_ROOM_TIMER);
    timer_armed_ = false;
    owl::PostQuitMessage(0);
  }
  return 1;
}

void TClosedRoom::EvTimer(UINT id) {
  log_message(LOG_DEBUG, "..EvTimer (%d) at %s\n", (int)id, now_text('S'));
  // Posting gives the timer and the plus button the same path into DoNextAction.
  if ((int)id == CLOSED_ROOM_TIMER) PostMessage(WM_COMMAND, CM_CLOSED_ROOM_STEP, 0);
}

void TClosedRoom::PlusCmd() {
  log_message(LOG_DEBUG, "..PlusCmd.. at %s\n", now_text('S'));
  PostMessage(WM_COMMAND, CM_CLOSED_ROOM_STEP, 0);
}

namespace {
// Serial of the main instance's window; it stays 0 in the closed room's own instance, which
// therefore cannot start or order another room.
uint64_t report_window = 0;
}  // namespace

void start_second_instance(int log_number) {
  if (!report_window) return;
  std::string program = owl::get_program_folder() + "/zbridge";
  start_closed_room_process(program, log_number, report_window);
}

void order_closed_room(uintptr_t, int wparam, long lparam) {
  if (!report_window) return;
  send_closed_room_order(wparam, lparam);
  // The room counts as unreachable as soon as it is told to quit, without waiting for its end.
  if (wparam == CR_QUIT) set_closed_room_window(0);
}

namespace {
// A deal the closed room gave up: its board in the closed room's log is
// passed over, so the next report reads the next board's result.
void skip_closed_room_deal() {
  const char* path = get_closed_room_result_path();
  if (!path[0]) return;
  int line = get_closed_room_line();
  full_deal deal;
  deal.remarks = nullptr;
  // The stored line moves on only when a deal was read; otherwise the next report starts from the
  // old place.
  if (read_deal_at_line(path, &line, &deal)) set_closed_room_line(line);
}
}  // namespace

void set_closed_room_report_window(uint64_t window_serial) { report_window = window_serial; }

long CmFromClosedRoom(int wparam, long lparam) {
  log_message(LOG_DEBUG, "..CmFromClosedRoom w %d l %ld\n", wparam, lparam);
  switch (wparam) {
    case CR_UP:
      // The channel is the closed room's address; nothing the message
      // carries is taken as one.
      if (is_closed_room_open()) set_closed_room_window(CLOSED_ROOM_LINK_TOKEN);
      break;
    case CR_DEAL_DONE:
      report_closed_room_deal((int)lparam);
      redraw_score_windows();
      break;
    case CR_DEAL_GIVEN_UP:
      log_message(LOG_USER, "- closed room: deal %ld given up, no result\n", lparam);
      skip_closed_room_deal();
      break;
    case CR_LOST:
      // A lost channel is expected once the room has been closed, so only the loss of an open room
      // is logged and cleared up.
      if (!is_closed_room_open()) break;
      log_message(LOG_SYSERR, "- closed room ended unexpectedly; the match goes on without it\n");
      set_closed_room_window(0);
      close_closed_room_if_open();
      end_closed_room_link();
      break;
    default:
      break;
  }
  return 1;
}
