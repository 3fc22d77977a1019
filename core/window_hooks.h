// Engine-to-window hooks: the only way the core and the engines reach the
// windows. The window code fills `window_hooks` with its operations; a null
// entry means that the window does not exist (closed room, tests, engines-only
// build) and the hook does nothing (answers false / 0). Hooks that decide
// something of the game (which hand to reveal, the rows of a hand, the texts
// of the message boxes, the progress state) are functions of their own below
// the table and reach the windows through its entries.
//
// Trick argument of the hand hooks: 0..12 the position before that trick,
// -1 before the first trick, HOOK_TRICK_CURRENT the current position,
// 255 at the end of the deal the played cards with their won/lost marks.
#pragma once
#include <cstdint>

const int HOOK_TRICK_CURRENT = -2;

// One suit row of a hand window: card and state (0 held or lost, 1 won its
// trick, 2 played to the trick shown); a card 255 ends a short row.
struct SuitRowEntry {
  int16_t card;
  int16_t state;
};

// Message-box kinds and buttons.
enum BoxButtons { BOX_OK = 0, BOX_YES_NO = 1 };

struct WindowHooks {
  // Table and hands
  void (*show_played_card)(int seat, int card, bool show, bool winning);
  void (*reset_table_trick)();
  void (*clear_table_trick)();
  void (*redraw_seat_hook)(int seat);
  // Replaces one suit row of the seat's hand window (13 entries).
  void (*update_suit_row)(int seat, int suit, const SuitRowEntry* row, bool redraw);
  void (*repaint_hand_window)(int seat);
  void (*redraw_table_trick)(int seat);
  void (*place_hand_windows)();
  void (*refresh_player_boxes)();
  void (*reset_result_and_boxes)();
  void (*rearrange_hand_windows)();
  void (*set_player_box_state)(int seat, int state);
  void (*update_player_boxes)();
  // Calls and texts
  void (*show_new_call)(int index, bool show);
  void (*show_call_alert)(int index);
  void (*show_call_explanation)(int index);
  void (*hide_table_call_box)();
  void (*repaint_table)();
  void (*update_play_record_text)(int trick);
  void (*update_play_record_text_all)();
  void (*open_remark_window)(int kind);
  void (*reload_remark_window)();
  void (*show_pending_text)();
  bool (*ask_user_explanation)(int bidder, bool ask);
  void (*refresh_bid_info_window)(int seat);
  // Boxes, bars and lines
  void (*refresh_play_window)();
  void (*redraw_dealer_box)();
  void (*redraw_vulnerability)();
  void (*forward_play_window_hook)();
  void (*update_trick_counts)();
  void (*update_result_display)();
  void (*refresh_all_windows)();
  void (*update_control_line)(bool force);
  void (*update_status_bar)();
  // The status bar's progress pane: opened or closed; stars or two counts.
  void (*show_progress_pane)(bool open);
  void (*draw_progress_pane)(int percent, int count_a, int count_b, bool counts);
  // Commands to the game controller
  void (*post_start_bidding_command)();
  void (*call_do_follow_play)(int card);
  void (*enter_dummy_hand)();
  bool (*is_auto_play_running)();
  void (*stop_auto_play)();
  // The closed room: start the second instance, post an order to its window
  void (*request_closed_room_start)(int log_number);
  void (*post_closed_room_order)(uintptr_t window, int wparam, long lparam);
  // A message box with the formatted text of the text number; answers true
  // for Yes (or OK).
  bool (*ask_message_box)(int kind, int buttons, int text_id, const char* text);
  // Score windows
  void (*redraw_score_windows)();
  // Text windows: a help topic (kind 0) with its title
  void (*show_text_window)(int kind, const char* title, const char* text);
};

extern WindowHooks window_hooks;

// All hooks null (tests).
void reset_window_hooks();

#define ZB_HOOK_VOID(name, params, args) \
  inline void name params { if (window_hooks.name) window_hooks.name args; }
#define ZB_HOOK_BOOL(name, params, args) \
  inline bool name params { return window_hooks.name ? window_hooks.name args : false; }

ZB_HOOK_VOID(show_played_card, (int seat, int card, bool show, bool winning), (seat, card, show, winning))
ZB_HOOK_VOID(reset_table_trick, (), ())
ZB_HOOK_VOID(clear_table_trick, (), ())
ZB_HOOK_VOID(redraw_seat_hook, (int seat), (seat))
ZB_HOOK_VOID(redraw_table_trick, (int seat), (seat))
ZB_HOOK_VOID(rearrange_hand_windows, (), ())
ZB_HOOK_VOID(set_player_box_state, (int seat, int state), (seat, state))
ZB_HOOK_VOID(update_player_boxes, (), ())
ZB_HOOK_VOID(show_new_call, (int index, bool show), (index, show))
ZB_HOOK_VOID(show_call_alert, (int index), (index))
ZB_HOOK_VOID(show_call_explanation, (int index), (index))
ZB_HOOK_VOID(hide_table_call_box, (), ())
ZB_HOOK_VOID(repaint_table, (), ())
ZB_HOOK_VOID(update_play_record_text, (int trick), (trick))
ZB_HOOK_VOID(update_play_record_text_all, (), ())
ZB_HOOK_VOID(open_remark_window, (int kind), (kind))
ZB_HOOK_VOID(reload_remark_window, (), ())
ZB_HOOK_VOID(show_pending_text, (), ())
ZB_HOOK_BOOL(ask_user_explanation, (int bidder, bool ask), (bidder, ask))
ZB_HOOK_VOID(refresh_bid_info_window, (int seat), (seat))
ZB_HOOK_VOID(refresh_play_window, (), ())
ZB_HOOK_VOID(redraw_dealer_box, (), ())
ZB_HOOK_VOID(redraw_vulnerability, (), ())
ZB_HOOK_VOID(forward_play_window_hook, (), ())
ZB_HOOK_VOID(update_trick_counts, (), ())
ZB_HOOK_VOID(update_result_display, (), ())
ZB_HOOK_VOID(refresh_all_windows, (), ())
ZB_HOOK_VOID(update_status_bar, (), ())
ZB_HOOK_VOID(post_start_bidding_command, (), ())
ZB_HOOK_VOID(call_do_follow_play, (int card), (card))
ZB_HOOK_VOID(enter_dummy_hand, (), ())
ZB_HOOK_BOOL(is_auto_play_running, (), ())
ZB_HOOK_VOID(stop_auto_play, (), ())
ZB_HOOK_VOID(request_closed_room_start, (int log_number), (log_number))
ZB_HOOK_VOID(post_closed_room_order, (uintptr_t window, int wparam, long lparam), (window, wparam, lparam))
ZB_HOOK_VOID(redraw_score_windows, (), ())
ZB_HOOK_VOID(show_text_window, (int kind, const char* title, const char* text), (kind, title, text))

#undef ZB_HOOK_VOID
#undef ZB_HOOK_BOOL

// --- hooks with decisions of their own ---
// Rebuilds one suit row of the seat's hand window for the position before
// trick n (HOOK_TRICK_CURRENT now, -1 before the first trick; 255 at the end
// of the deal: the played cards with their won/lost marks; a trick number at
// the end of the deal marks the seat's card of that trick 2 when mark is set).
void redraw_hand_suit(int trick, int seat, int suit, bool mark);
void redraw_hand(int trick, int seat, bool mark);
void redraw_all_hands(int trick, bool mark);
// Turns a hand shown face down until needed face up (during play the
// dummy's request goes to the declarer), and back.
void reveal_hand(int trick, int seat);
void hide_revealed_hand(int seat);
void repaint_hand_window(int seat);
void refresh_hand_windows(bool full);
void update_control_line(bool force);
void start_progress();
void end_progress();
void set_progress(int percent, int count_a, int count_b);
void set_progress_counts_on(bool on);
bool is_progress_counts_on();
int get_progress_value();
// Message boxes of the core.
bool ask_continue_count(int number);
void report_count(int number);
void report_seat(int seat);
void report_card_already_held(int card, int seat);
void report_card_held_by_other(int card, int seat);
void report_hand_count(int seat, int number);
void report_cannot_open(const char* path);

// Values kept beside the hooks: the card and call proposed by the engines for
// hints and checks (255 none), and the hands-redrawing flag (set while all
// hands are redrawn: rows are updated without a repaint each).
void set_proposed_card(int card);
int get_proposed_card();
void set_proposed_bid(int call);
int get_proposed_bid();
void set_hands_redrawing(bool on);
bool is_hands_redrawing();
