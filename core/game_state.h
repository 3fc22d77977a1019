// The state of the game that every part reads: the game state, the player
// kind of each seat, how each hand is shown, and the settings of the game in
// progress (title, mode, dealer, vulnerability, cheating and comparison
// modes, network session words, the closed room).
#pragma once
#include <cstddef>
#include <cstdint>

// Game states (only these are ever set).
enum GameStat { GSTAT_NO_DEAL = 1, GSTAT_DEAL_SHOWN = 2, GSTAT_AUCTION = 3, GSTAT_LEAD_DUE = 5,
                GSTAT_PLAY = 6, GSTAT_OVER = 8 };
// Player kinds.
enum PlayerKind { KIND_HUMAN = 0, KIND_EXTERN = 1, KIND_COMPUTER = 2 };
// Hand views: face up, face down, face down until needed; 99 not set.
enum HandView { VIEW_UP = 0, VIEW_DOWN = 1, VIEW_WHEN_NEEDED = 2, VIEW_UNSET = 99 };

// --- state and kinds ---
// Sets the state only; the game driver's enter_gstat also sends the player
// messages of the new state.
void set_gstat(int s);
int get_gstat();
// Origin: 'I' initial configuration, 'U' user, 'F' configured only,
// 'P' plain, 'T' temporary.
void set_player_type(int seat, int kind, char origin);
int get_player_type(int seat);
int get_user_player_type(int seat);
int get_configured_player_type(int seat);
int get_initial_player_type(int seat);
void restore_config_player_types();
void count_player_kinds();
int get_human_count();
int get_extern_count();
int get_default_view(int seat);
bool has_no_human_seat();
bool is_not_computer_seat(int seat);
bool is_tournament_with_human();
bool is_tournament_with_computer();
// The session's own seat (network) is Extern and no seat is Human; it is
// the declarer and Human.
bool is_own_net_seat_extern_only(int own);
bool is_own_net_seat_human_declarer(int own);
// 0 normal, 1 tournament (every seat Extern), 2 mini bridge.
void set_game_mode(int mode);
int get_game_mode();
// Configuration lines "<key>.<seat> = <kind>" / "<key>.<seat> = <view>";
// out holds size bytes and is emptied first.
void write_role_config_lines(const char* key, char* out, size_t size);
void write_view_config_lines(const char* key, char* out, size_t size);

// --- display ---
int get_hand_display(int seat);
void set_seat_view(int seat, int view);
int get_seat_view(int seat);
void set_temp_screen_view(int seat, int view);
void set_revealed_seat(int seat);
int get_revealed_seat();
void set_declarer_as_dummy_view();
bool is_declarer_as_dummy_view();
void show_all_hands(bool redraw);
void reset_show_all_hands();
void toggle_show_all_hands();
bool get_show_all_hands_setting();
bool is_show_all_hands();

// --- deal and game settings ---
void set_deal_title(const char* text, bool count);
void set_deal_description(const char* text);
void set_deal_board_word(int word);
int get_deal_board_word();
// The deal's number in the deal file it was read from, and the file's number
// of deals; 0 for a deal of no file.
void set_deal_file_place(int number, int count);
int get_deal_file_place(int* count);
const char* get_deal_title();
const char* get_deal_description();
int get_deal_counter();
// out holds size bytes.
void make_default_deal_title(char* out, size_t size, char letter);
void set_dealer_seat(int seat);
int get_dealer();
void advance_dealer();
void set_vulnerability(int v);
int get_vulnerability();
int get_board_step();
bool is_seat_vulnerable(int seat);
void advance_vulnerability();
void set_cheating_mode(int mode, char origin);
int get_cheating_mode();
void update_known_hands();
uint8_t is_seat_hand_known(int seat);
int swap_params_log_flag(int value);
void set_comparison(int mode, char origin);
int get_comparison();
void set_comparison_params(int first, int second);
void set_comparison_param2(int second);
int get_comparison_param();
int get_comparison_param2();
int get_analyse_bids();
void set_analyse_bids(int level);
int get_analyse_cards();
void set_analyse_cards(int level);
int get_analyse_bids_in_mode();
int get_analyse_cards_in_mode();

// --- network and closed room ---
void set_net_session(int state);
int get_net_session();
bool is_net_session();
bool is_net_client_session();
void set_net_kind(int kind);
int get_net_kind();
void set_net_server(int on);
bool is_net_server();
void set_closed_room_mode();
bool is_closed_room_instance();
void set_closed_room_window(uintptr_t window);
uintptr_t get_closed_room_window();
bool is_closed_room_open();
const char* get_closed_room_result_path();
// The line of the closed room's results read next.
int get_closed_room_line();
void set_closed_room_line(int line);
// The closed room was started; its results come in the file (from line 1).
void set_closed_room_opened(const char* result_path);
void close_closed_room_if_open();
void notify_closed_room_window(long value);

// Back to the start state (tests).
void reset_game_state();
