// TMyMDIClient: the MDI client of the main frame and the game controller's
// window. Commands and network messages posted to it drive the game; its
// timers pace the computer players.
#pragma once
#include "app/game_controller.h"
#include "platform/frame.h"

class TBiddingDlg;

class TMyMDIClient : public owl::TMDIClient, public ControllerPort {
 public:
  TMyMDIClient();
  ~TMyMDIClient() override;
  void SetupWindow() override;
  bool CanClose() override;
  GameController& Controller() { return controller_; }

  // ControllerPort
  void post_command(int id) override;
  void send_command(int id) override;
  void post_frame_command(int id) override;
  void set_timer(int id, int ms) override;
  void kill_timer(int id) override;
  void pause(long ms) override;
  void wait_cursor(bool on) override;
  void show_turn_mark(int seat, int mode) override;
  void draw_new_bid(int index) override;
  void update_result_text() override;
  void make_control_line(const char* tag, bool force) override;
  void invalidate_play_window() override;
  void begin_play_display() override;
  void clear_review_flag() override;
  bool is_bidding_box_open() override;
  void open_bidding_box(int bidder) override;
  void close_bidding_box() override;
  int bidding_box_call(bool* non_standard) override;
  void message(int text_id) override;
  void beep() override;
  void show_help(const char* topic) override;
  bool has_help_topic(const char* topic) override;
  const char* control_line_tag() override;
  bool is_review() override;
  void show_hint_call(int call) override;
  void show_hint_card(int seat, int card) override;
  void clear_trick_cards() override;
  void open_card_entry(int seat) override;
  void close_card_entries() override;
  bool run_hand_entry() override;
  bool choose_evaluation(EvaluationChoice* e) override;
  void open_card_evaluation(int seat, int mode) override;
  void open_hand_evaluation(int first, int second) override;
  void open_bid_evaluation(int viewer, int seat, bool best) override;
  bool choose_card_list(int seat, int* kind) override;
  void close_bid_info() override;
  void close_bidding_windows(bool all) override;

 protected:
  // Response table: the controller's commands 253, 257, 258, 280, 281, 283,
  // 286, 503, 1401, 1403; the bid list 505 and the simulation list 1655; the review's 288, 509, 511, 513, 515, 517, 519
  // (and 281 while a review runs); enablers of 1401, 1403; WM_USER+114..117
  // from the network; WM_TIMER (EvTimer).
  void EvTimer(UINT id) override;

 private:
  void ResponseTable();
  GameController controller_;
  TBiddingDlg* bidding_box_ = nullptr;
};

// The caption of the main frame: product, version and the own address.
void format_main_caption(char* out, int size);

// What the game controller's window offers the core's window hooks (filled in
// app/wiring.cpp); each does nothing while the window is not open.
void client_post_start_bidding();
bool client_auto_play_running();
void client_stop_auto_play();
void client_follow_user_card(int card);
void client_enter_dummy_hand();
void client_refresh_bid_info(int seat);
bool client_ask_explanation(int bidder, bool ask);

struct NetGameHooks;
struct NetShellHooks;
// What the window offers network play (filled in app/wiring.cpp): the steps
// that arrive for the controller, the main child to minimise and restore;
// each does nothing while the window is not open.
void fill_client_net_hooks(NetGameHooks& game, NetShellHooks& shell);
