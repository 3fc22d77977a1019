// The control line: the button row of the game state, its keyboard
// selection, hiding and showing of buttons, and the status text.
#include "table/control_line.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/network_hooks.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "files/game_log.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "table/draw_calls.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "winkit/colors.h"
#include "winkit/context_menu.h"
#include "winkit/layout.h"

namespace {
const char* text(int n) { return get_text_by_id(n); }
// The layout of the play window the line belongs to (a deal view has its own).
const play_layout& line_layout(owl::TWindow* parent) {
  // A parent that is not a play window gets the main layout.
  auto* w = dynamic_cast<TPlayWindow*>(parent);
  return w ? w->Layout() : layout_main();
}
}  // namespace

TPCLine::TPCLine(owl::TWindow* parent, int spacing, int width, int x, int y, bool post_to_parent)
    : owl::TWindow(parent), ButtonSpacing(spacing), ButtonWidth(width), XOffset(0), PostToParent(post_to_parent) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
  Attr.X = x;
  Attr.Y = y;
  MoveToBottom();
  ResponseTable();
}

TPCLine::~TPCLine() { ClearButtons(); }

void TPCLine::ResponseTable() {
  // Each possible slot gets its handler once, so rows can be rebuilt without registering again;
  // CmButton ignores slots the current row does not use.
  for (int i = 0; i < MAX_SLOTS; i++) OnCommand(FIRST_ID + i, [this, i] { CmButton(i); });
}

void TPCLine::MoveToBottom() {
  const play_layout& L = line_layout(GetParent());
  MoveWindow(0, L.client_rect.bottom - L.control_line_height, L.client_rect.right,
             L.control_line_height, false);
}

bool TPCLine::EvEraseBkgnd(owl::TDC& dc) {
  fill_rect_named_color(dc, GetClientRect(), BG_CONTROL);
  // True tells the system that the background is already painted.
  return true;
}

void TPCLine::EvLButtonUp(UINT, const owl::TPoint&) {
  if (GetParent()) GetParent()->SendMessage(WM_USER + 17, 0, 0);
}

void TPCLine::Paint(owl::TDC& dc, bool, owl::TRect&) {
  if (!StatusText[0]) return;
  dc.SetBkMode(owl::TRANSPARENT);
  int cw = dc.GetTextExtent(StatusText, (int)strlen(StatusText)).cx;
  // Centres the text between TextX and a strip on the right as wide as one button with its
  // spacing. With width 800, text 200, button 80, spacing 20, characters 8 wide and TextX 100, 384
  // pixels are free and the text starts at 292. A text that is too long starts at TextX.
  int free = GetClientRect().Width() - cw - ButtonWidth - ButtonSpacing - 2 * char_width() - TextX;
  if (free < -1) free = 0;
  dc.SetTextColor(get_named_color(FG_CONTROL));
  dc.TextOut(TextX + free / 2, 3, StatusText);
  dc.SetTextColor(owl::TColor(0, 0, 0));
}

// Fills the next slot and builds its button object; the window itself comes later in
// CreateButtons. units changes the button's width in characters, gap its distance from the others.
// A row that is already full drops the button silently.
void TPCLine::AddButton(int command, const char* caption, int units, bool compact, int gap) {
  if (LastSlot + 1 >= MAX_SLOTS) return;
  const int W = char_width();
  int w = ButtonWidth + units * W;
  int a = ButtonSpacing, base = ButtonWidth;
  if (compact) {
    if (a >= 21) a = 2 * a / 3;
    // Compact buttons are spaced by their own width instead of ButtonWidth, so narrow ones move
    // closer together.
    base = w;
  }
  int step = base + gap * W;
  int i = ++LastSlot;
  slot& s = Slots[i];
  // Ids run on without gaps from FIRST_ID, so an id less FIRST_ID is the slot index the command
  // handlers were registered with.
  s.id = i == 0 ? FIRST_ID : Slots[i - 1].id + 1;
  int x;
  // The help button stands at the right edge whatever its slot, and leaves TextX alone so that the
  // status text stays between it and the other buttons.
  if (command == CM_SITUATION_HELP)
    x = GetClientRect().Width() - (a + step);
  else
    x = i == 0 ? a + gap * W : a + i * (a + step);
  // With spacing 10, width 80 and characters 8 wide, slot 0 with 3 units covers 10 to 114; slot 1
  // with gap 2 starts at 10 + 106 = 116. The text may begin three characters after the last
  // button.
  if (command != CM_SITUATION_HELP) TextX = x + w + 3 * W;
  s.command = command;
  s.hidden_by = 0;
  s.caption = caption ? caption : "";
  s.x = x + XOffset;
  s.width = w;
  const play_layout& L = line_layout(GetParent());
  s.button = new owl::TButton(this, s.id, s.caption.c_str(), s.x, L.button_line_y, w, L.button_height, i == 0);
}

void TPCLine::CreateButtons() {
  for (int i = LastSlot; i >= 0; i--) {
    slot& s = Slots[i];
    // A slot with command 0 only keeps a place in the row free and gets no window.
    if (!s.command || !s.button || !IsWindow()) continue;
    if (s.hidden_by) s.button->Attr.Style &= ~WS_VISIBLE;
    s.button->Create();
    if (s.hidden_by) s.button->Show(SW_HIDE);
  }
}

// The line owns its buttons: each window is destroyed before its object is deleted, and the slot
// is reset so that no stale pointer or command remains. LastSlot -1 makes the next AddButton start
// at slot 0.
void TPCLine::ClearButtons() {
  for (int i = LastSlot; i >= 0; i--) {
    slot& s = Slots[i];
    if (s.button) {
      s.button->Destroy();
      delete s.button;
    }
    s = slot();
  }
  LastSlot = -1;
  TextX = 5 * char_width();
}

void TPCLine::SetStatus(const char* t, const char* tag) {
  snprintf(StatusText, sizeof StatusText, "%s", t);
  StateTag = tag;
}

// Rebuilds the row when the game state has changed, or always when forced. The old buttons go
// first, then FillRow fills the slots, and the windows are created last.
void TPCLine::MakeControlLine(bool force, const char* tag) {
  int g = get_gstat();
  if (g == GSTAT_DEAL_SHOWN) force = true;
  log_message(LOG_DEBUG, "--> MakeControlLine (%s) gstat %d (last %d) force %d\n", tag, g, LastGstat, force ? 1 : 0);
  // A call that arrives while the row is being built returns at once; a nested rebuild would
  // delete buttons the outer one is still using.
  if (Rebuilding) {
    log_message(LOG_DEBUG, "-- is called\n");
    return;
  }
  // GSTAT_OVER is rebuilt even when unchanged, because its row also depends on whether the review
  // is active.
  if (!force && g != GSTAT_OVER && g == LastGstat) {
    log_message(LOG_DEBUG, "-- same gstat\n");
    return;
  }
  LastGstat = g;
  Rebuilding = true;
  ClearButtons();
  StatusText[0] = 0;
  StateTag = "";
  FillRow(tag);
  if (!is_auto_play_running()) AddButton(CM_SITUATION_HELP, text(36), 0, false, 0);
  Selected = 0;
  Invalidate(true);
  CreateButtons();
  Rebuilding = false;
  // Delayed requests run only after Rebuilding is cleared, or they would be delayed again, and
  // after the buttons exist. At most one of the two is set, as a later request replaces the
  // earlier one.
  if (PendingDeactivate) DeActivate(0, PendingFrom);
  if (PendingReactivate) ReActivate(0, PendingFrom);
  PendingDeactivate = PendingReactivate = false;
  PendingFrom = 0;
  log_message(LOG_DEBUG, "<-- MakeControlLine\n");
}

// Chooses slots and status text for the game state and creates no windows. Where a button does not
// apply, a spacer often takes its slot so that the following buttons keep their places.
void TPCLine::FillRow(const char* tag) {
  const int g = get_gstat();
  const bool m = is_tournament_with_computer();
  const bool net = net_play::in_network_game();
  const bool client = is_net_client_session();
  char framed[160];
  // The numbered text goes between dashes and then serves as the format for the name, so it may
  // hold one %s at most. Every call overwrites the same buffer; SetStatus copies it at once.
  auto frame_text = [&](int n, const char* name) {
    char format[128];
    snprintf(format, sizeof format, "-- %s --", text(n));
    snprintf(framed, sizeof framed, format, name);
    return framed;
  };
  switch (g) {
    case GSTAT_NO_DEAL:
      if (!client) {
        AddButton(CM_NEXT_DEAL, text(count_boards_first_result() > 0 ? 492 : 16), 3, false, 0);
        // With fewer than two boards in the log the row offers lessons or samples; later a spacer
        // stands there.
        if (get_log_board_count() < 2 && get_is_book_hands() == 1) {
          AddButton(CM_LESSON_FILE, "&Lehrbuch", 3, false, 2);
          Spacer();
          AddButton(CM_CLOSED_ROOM_MATCH, text(377), 3, false, 2);
        } else if (get_log_board_count() < 2) {
          AddButton(CM_PAIR_SAMPLE, text(378), 3, false, 2);
          AddButton(CM_CLOSED_ROOM_MATCH, text(377), 3, false, 2);
          AddButton(CM_TEAM_SAMPLE, text(379), 3, false, 2);
        } else {
          Spacer();
        }
        AddButton(CM_MATCH_CONTROL, text(37), 3, false, 2);
      } else if (get_net_kind() == 2) {
        AddButton(CM_NEXT_DEAL, text(16), 3, false, 0);
      } else {
        char t[128];
        snprintf(t, sizeof t, "%s...", text(342));
        SetStatus(t, "client");
      }
      break;
    case GSTAT_DEAL_SHOWN:
      AddButton(CM_START_BIDDING, text(17), 3, false, 0);
      if (!client && get_comparison() != 0) {
        Spacer();
        AddButton(CM_NEXT_DEAL, text(492), 3, false, 0);
      }
      break;
    case GSTAT_AUCTION: {
      Spacer();
      int bidder = get_bidder();
      // While a player who is not human bids in a network game, the row shows only whose call is
      // awaited.
      if (net && valid_seat(bidder) && get_player_type(bidder) != KIND_HUMAN) {
        SetStatus(frame_text(331, get_seat_name(bidder)), "wait");
        break;
      }
      if (m) Spacer(); else AddButton(CM_HINT, text(20), 0, false, 0);
      // Below call index 3 the restart button takes the place of undo, and only outside a network
      // game.
      if (get_last_call_index() >= 3 && !net_play::table_manager_open())
        AddButton(CM_UNDO, text(28), 0, false, 0);
      else if (!net)
        AddButton(CM_RESTART_BIDDING, text(21), 0, false, 0);
      if (get_game_mode() != 2) {
        AddButton(CM_EVALUATE, text(22), 0, false, 0);
        AddButton(CM_BID_LIST, text(168), 0, false, 0);
        if (!m) AddButton(CM_SIMULATION, text(52), 0, false, 0);
      }
      break;
    }
    case GSTAT_LEAD_DUE: {
      // The seat after the declarer leads; hint and card list appear only when a human sits there,
      // and the hint not in a tournament with the computer.
      bool leader_human = get_player_type(next_seat(get_declarer())) == KIND_HUMAN;
      AddButton(CM_NEXT_CARD, text(25), 0, false, 0);
      if (!m && leader_human) AddButton(CM_HINT, text(20), 0, false, 0); else Spacer();
      if (!net) AddButton(CM_RESTART_BIDDING, text(21), 0, false, 0);
      AddButton(CM_EVALUATE, text(22), 0, false, 0);
      if (leader_human) AddButton(CM_CARD_LIST, text(168), 0, false, 0); else Spacer();
      if (get_game_mode() == 1) Spacer();
      else if (!net) AddButton(CM_AUTO_PLAY, text(27), 0, false, 0);
      break;
    }
    case GSTAT_PLAY: {
      // MakeControlLine also leaves out the help button during auto play, so the row is empty.
      if (is_auto_play_running()) {
        SetStatus("", "auto");
        break;
      }
      bool first = get_trick_number() == 0 && get_trick_position() == 0;
      if (!net) {
        AddButton(CM_NEXT_CARD, text(26), 0, false, 0);
        if (m) Spacer(); else AddButton(CM_HINT, text(20), 0, false, 0);
        AddButton(CM_UNDO, text(28), 0, false, 0);
        AddButton(CM_EVALUATE, text(22), 0, false, 0);
        if (first) {
          // The defenders are the other side's two seats: declarer side 0 gives seats 1 and 3,
          // side 1 gives 0 and 2.
          int defenders = 1 - get_declarer_side();
          bool human = get_player_type(defenders) == KIND_HUMAN || get_player_type(defenders + 2) == KIND_HUMAN;
          if (human) AddButton(CM_CARD_LIST, text(168), 0, false, 0); else Spacer();
        } else {
          AddButton(CM_CLAIM, text(29), 0, false, 0);
        }
        if (get_game_mode() == 1) Spacer(); else AddButton(CM_AUTO_PLAY, text(27), 0, false, 0);
        break;
      }
      StateTag = "net";
      int own = net_play::own_network_seat();
      if (is_own_net_seat_extern_only(own)) {
        SetStatus(frame_text(344, ""), "dummy");
        break;
      }
      int s = get_seat_to_play();
      int card;
      bool done = get_trick_position() == 3 && is_trick_complete();
      // After a complete trick its winner replaces the seat to play, so the status and the button
      // choice below refer to the winner.
      if (done) s = get_trick_winner(get_trick_number(), &card);
      bool undo = !strcmp(tag, "Undo") || !strcmp(tag, "NUC");
      // After an undo back to the start of a trick, the row is treated as after a finished trick,
      // so the next card can be asked for.
      if (get_trick_position() == 0 && undo) {
        done = true;
        AddButton(CM_NEXT_CARD, text(26), 0, false, 0);
      } else if (first || done) {
        AddButton(CM_NEXT_CARD, text(26), 0, false, 0);
      } else {
        Spacer();
        done = false;
      }
      if (net_play::table_manager_open()) {
        char t[128];
        snprintf(t, sizeof t, "-- play of %s --", valid_seat(s) ? get_seat_name(s) : "");
        SetStatus(t, "net");
        break;
      }
      // Without a valid seat the computer's row is used, so no hint is offered.
      int t = valid_seat(s) ? get_player_type(s) : KIND_COMPUTER;
      if (t == KIND_HUMAN) {
        AddButton(CM_HINT, text(20), 0, false, 0);
        AddButton(CM_EVALUATE, text(22), 0, false, 0);
      } else {
        Spacer();
      }
      if (done && !first) AddButton(CM_UNDO, text(28), 0, false, 0); else Spacer();
      if ((t == KIND_HUMAN || done) && !first && is_own_net_seat_human_declarer(own))
        AddButton(CM_CLAIM, text(29), 0, false, 0);
      if (t == KIND_HUMAN) break;
      if (done && (t == KIND_COMPUTER || (is_own_net_seat_human_declarer(own) && client))) {
        char line[160];
        snprintf(line, sizeof line, "-- '%s' %s %s --", strip_first_ampersand(text(26)), get_fixed_text(118),
                 valid_seat(s) ? get_seat_name(s) : "");
        SetStatus(line, "cont");
        break;
      }
      SetStatus(frame_text(332, valid_seat(s) ? get_seat_name(s) : ""), "wait");
      break;
    }
    case GSTAT_OVER: {
      TTable* table = get_main_table();
      if (table && table->review_active) {
        AddButton(CM_REVIEW_NEXT_TRICK, "==>", -5, true, 0);
        AddButton(CM_REVIEW_NEXT_CARD, "=>", -5, true, 0);
        AddButton(CM_REVIEW_PREV_CARD, "<=", -5, true, 0);
        AddButton(CM_REVIEW_PREV_TRICK, "<==", -5, true, 0);
        AddButton(CM_REVIEW_RESTART, "===", -5, true, 0);
        AddButton(0, "", -5, true, -5);
        // Gap -5 cancels the extra width of this full-size button, so it keeps the spacing of the
        // narrow arrows before it.
        AddButton(CM_ANALYSIS, text(51), 0, true, -5);
        AddButton(CM_REVIEW_END, text(178), -3, true, 0);
        break;
      }
      if (net) {
        if (!client || get_net_kind() == 2) AddButton(CM_NEXT_DEAL, text(492), 3, false, 0);
        if (client) {
          if (get_net_kind() != 2) {
            char t[128];
            snprintf(t, sizeof t, "%s...", text(343));
            SetStatus(t, "wait");
          }
          StateTag = "wait";
        }
        Spacer();
        if (!client) {
          AddButton(CM_REVIEW, text(35), 0, false, 0);
          Spacer();
        }
        AddButton(CM_SCORES, text(34), 0, false, 0);
        break;
      }
      // Only a deal with a comparison, outside rubber scoring and tournaments with the computer,
      // can be repeated; otherwise a spacer moves the scores button one slot to the right.
      bool b = !m && get_scoring_kind() != SCORING_RUBBER && get_comparison() != 0;
      AddButton(CM_NEXT_DEAL, text(492), 3, false, 0);
      if (get_work_showplay_block()) AddButton(CM_SHOW_DEAL, text(54), 2, false, 0); else Spacer();
      AddButton(CM_REVIEW, text(35), 0, false, 0);
      if (b) {
        AddButton(CM_SCORES, text(34), 0, false, 0);
        AddButton(CM_REPEAT_DEAL, text(174), 0, false, 0);
      } else {
        Spacer();
        AddButton(CM_SCORES, text(34), 0, false, 0);
      }
      break;
    }
    default:
      break;
  }
}

// A request for every button during a rebuild waits until the row stands.
bool TPCLine::DelayWhileRebuilding(bool hide, int command, int tag) {
  // Only command 0, meaning all buttons, is delayed; a request for a single command acts on the
  // slots at once.
  if (command != 0 || !Rebuilding) return false;
  PendingDeactivate = hide;
  PendingReactivate = !hide;
  PendingFrom = tag != 0;
  log_message(LOG_DEBUG, "-- delayed\n");
  return true;
}

// Command 0 means every slot. hidden_by remembers the tag a button was hidden with, and showing
// with a tag reveals only buttons hidden with that same tag: those hidden with 1 stay hidden for
// tag 2 and return for 1 or 0.
void TPCLine::ShowSlots(bool show, int command, int tag) {
  for (int i = LastSlot; i >= 0; i--) {
    slot& s = Slots[i];
    if (!s.button || (command && s.command != command)) continue;
    if (show && tag != 0 && tag != s.hidden_by) continue;
    s.hidden_by = show ? 0 : tag;
    // The style is changed as well, so a button whose window does not exist yet is created in the
    // right state.
    if (show)
      s.button->Attr.Style |= WS_VISIBLE;
    else
      s.button->Attr.Style &= ~WS_VISIBLE;
    if (s.button->IsWindow()) s.button->Show(show ? SW_SHOW : SW_HIDE);
  }
}

void TPCLine::DeActivate(int command, int tag) {
  log_message(LOG_DEBUG, "- DeActivate %d from %d (keep next %d)\n", command, tag, 0);
  if (!DelayWhileRebuilding(true, command, tag)) ShowSlots(false, command, tag);
}

void TPCLine::ReActivate(int command, int tag) {
  log_message(LOG_DEBUG, "- ReActivate %d, from %d\n", command, tag);
  if (!DelayWhileRebuilding(false, command, tag)) ShowSlots(true, command, tag);
}

void TPCLine::SetButtonText(int command, const char* t) {
  for (int i = 0; i <= LastSlot; i++)
    if (Slots[i].command == command && Slots[i].button) {
      // The slot's copy must change along with the button, since PressByMnemonic looks for the
      // letter there.
      Slots[i].caption = t;
      Slots[i].button->SetCaption(t);
    }
}

std::vector<int> TPCLine::Commands() const {
  std::vector<int> out;
  for (int i = 0; i <= LastSlot; i++) out.push_back(Slots[i].command);
  return out;
}

void TPCLine::SendToMain(int command) {
  owl::TWindow* main = get_command_window();
  // SendMessage returns only after the command has been handled, and by then the row may have been
  // rebuilt.
  if (main) main->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void TPCLine::CmButton(int i) {
  if (i > LastSlot) return;
  owl::TWindow* parent = GetParent();
  // The focus returns to the parent so that further keys reach it and not the clicked button.
  if (parent) parent->SetFocus();
  owl::TWindow* target = PostToParent ? parent : get_command_window();
  // Posted, not sent: the command may rebuild the row and delete the button whose click is still
  // being handled.
  if (target) target->PostMessage(WM_COMMAND, MAKEWPARAM(Slots[i].command, 0), 0);
}

void TPCLine::SelectNextButton() {
  if (LastSlot < 0) return;
  // Wraps from the last slot to the first, as SelectPrevButton does the other way.
  Selected = Selected >= LastSlot ? 0 : Selected + 1;
}

void TPCLine::SelectPrevButton() {
  if (LastSlot < 0) return;
  Selected = Selected <= 0 ? LastSlot : Selected - 1;
}

void TPCLine::PressSelectedButton(bool down) {
  if (LastSlot < 0 || Selected > LastSlot) return;
  // The command goes out on release only; pressing down has no effect here.
  if (!down) SendToMain(Slots[Selected].command);
}

bool TPCLine::PressByMnemonic(int key) {
  for (int i = 0; i <= LastSlot; i++) {
    // The letter after the first ampersand counts, in either case: "&Next" answers to n and N.
    // When captions share a letter, the leftmost slot wins.
    const char* amp = strchr(Slots[i].caption.c_str(), '&');
    if (!amp || !amp[1] || toupper((unsigned char)amp[1]) != toupper(key)) continue;
    // Set before sending, because a rebuild caused by the command resets Selected to 0 and a later
    // assignment would overwrite that.
    Selected = i;
    SendToMain(Slots[i].command);
    return true;
  }
  return false;
}
