// The play window: one deal at the table. It owns the green table, the
// control line, the four status boxes, the player boxes and the four hand
// windows, draws its background and the vulnerability, turns the hands and
// re-lays out its children. The main play window (one at a time) shows the
// running game; a deal-view play window shows a stored deal record.
#pragma once
#include "platform/window.h"
#include "winkit/layout.h"

struct full_deal;
struct card_size;
class TTable;
class TPCLine;
class TPlayer;
class TBox;
class TGameBox;
class TDealerBox;
class TContractBox;
class TResultBox;
class TPlayerBox;

// Messages of the play window.
enum : UINT {
  WM_CARD_CHOSEN = WM_USER + 16,  // a card was chosen in a hand window (seat, card)
  WM_PLAY_CONTINUE = WM_USER + 17,
  WM_PLAY_SELECTED = WM_USER + 18,
};

class TPlayWindow : public owl::TWindow {
 public:
  // view: the stored deal of a deal view, or null for the main play window.
  TPlayWindow(owl::TWindow* parent, full_deal* view);
  ~TPlayWindow() override;

  bool CanClose() override;
  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  bool EvEraseBkgnd(owl::TDC& dc) override;
  void EvLButtonUp(UINT keys, const owl::TPoint& p) override;
  void EvKeyDown(UINT key, UINT repeat, UINT flags) override;
  void EvKeyUp(UINT key, UINT repeat, UINT flags) override;

  bool IsMain() const { return ViewDeal == nullptr; }
  play_layout& Layout() const;
  const card_size& CardSize() const;

  void ComputeSize();
  void InvalidateSeat(int seat);
  int SeatPosition(int seat) const;
  void DrawVulnerability();
  void DrawSeatMarker(owl::TDC& dc, int seat);
  void DrawVulnerabilityBars(owl::TDC& dc);
  void RefreshBoxes();
  void RefreshContractBox();
  void SetResultTrick(int n);
  void init_players(int turn);
  void InitPlayerPos();
  void RearrangeHands(int force);
  void ArrangeTrumpFirst();
  void UpdateNSLayout();

  // Review of a finished deal (the state is the table's review fields).
  void ReviewStart(int active);
  void ReviewRestart();
  void ReviewNextTrick();
  void ReviewPrevTrick();
  void ReviewNextCard();
  void ReviewPrevCard();
  void ReviewEnd();
  void ShowReviewPosition(bool animate);
  void RefreshReviewHands();

  // Fields (read by the card choice, the review and the context menus).
  int SelectedSeat = 255;
  int RefusedCount = 0;
  int ShiftDown = 0, CtrlDown = 0;
  int HandsTurned = 0;
  int KeyDownSeen = 0;
  int TypedSuit = 255;
  int TypedRank = 15;
  int FlightPending = 0;
  owl::TPoint FlightStart;
  TTable* Table = nullptr;
  TGameBox* GameBox = nullptr;
  TDealerBox* DealerBox = nullptr;
  TContractBox* ContractBox = nullptr;
  TResultBox* ResultBox = nullptr;
  TPlayerBox* PlayerBox[4] = {};
  TPlayerBox* InnerPlayerBox[4] = {};
  full_deal* ViewDeal = nullptr;
  int SelectedCard = 255;
  TPCLine* ControlLine = nullptr;
  TPlayer* Hand[4] = {};

  // Start size computed by ComputeSize (w x h).
  int StartWidth = 0, StartHeight = 0;

 private:
  void CreateHand(int seat, int position, bool turned);
  void PlaceChildren();
  void ResponseTable();
  // Response table: WM_USER+16, +17, +18 (card choice)
  LRESULT EvCardChosen(WPARAM wp, LPARAM lp);
  LRESULT EvContinue(WPARAM wp, LPARAM lp);
  LRESULT EvPlaySelected(WPARAM wp, LPARAM lp);
};

// --- Pure layout values of the play window ---
// Side markers: size 30 on screen classes above 3, 28 on class 3 from a
// screen height of 900, else 0 (no markers).
int side_marker_size(int screen_class, int screen_height);
// The window width raised to 9 card widths, then lowered to 13 maximum card
// widths (the upper bound wins).
int clamp_play_window_width(int width, int card_width, int card_max_width);
// Table position of a seat when South sits at position sp: seat s takes
// position (sp + s - 2) mod 4 (sp = 2: unchanged).
int seat_position_for_south(int seat, int south_position);
// Width of the play window from the frame and screen values.
int play_window_start_width(const frame_rect& frame, int cx_frame, int expl_pos, int side_width,
                            int screen_class, int screen_height);

// --- Services on the main play window (nothing / null without one) ---
TPlayWindow* create_main_play_window(owl::TWindow* parent);
TPlayWindow* get_main_play_window();
owl::TWindow* get_main_play_hwnd();
void invalidate_main_play_window(bool erase);
TTable* get_main_table();
TPCLine* get_main_control_line();
TPlayer* get_hand_window(int seat);
void invalidate_seat_display(int seat);
void enter_play_state();
void select_main_card(int seat, int card);
void deselect_main_card();
void reset_main_boxes();
void relayout_main_hands();
void set_main_result_trick(int n);
void refresh_main_result();
void update_main_contract_box();
void refresh_main_contract_box();
void refresh_main_dealer_box();
void refresh_main_boxes();
void draw_main_vulnerability();
void arrange_main_trump_first();
void note_card_flight_start(int seat, int card);
void clear_main_result();
void init_main_player_pos();
void rearrange_main_hand_windows(int force);
void update_main_ns_layout();
void fly_played_card(int seat, int card);
// The review of the finished deal on the main play window (commands 288
// start, 509 "==>", 517 "<==", 511 "=>", 519 "<=", 513 "===", 515 end).
void review_start();
void review_next_trick();
void review_prev_trick();
void review_next_card();
void review_prev_card();
void review_restart();
void review_end();
bool is_review_active();
// What the table, the hands and the boxes of the main play window offer the
// core's window hooks; each does nothing while the window is not open.
// `fill_table_window_hooks` puts them in the record (app/wiring.cpp and the
// table tests call it).
struct SuitRowEntry;
struct WindowHooks;
void fill_table_window_hooks(WindowHooks& h);
void hook_played_card(int seat, int card, bool show, bool winning);
void hook_reset_trick();
void hook_clear_trick();
void hook_update_suit_row(int seat, int suit, const SuitRowEntry* row, bool redraw);
void hook_repaint_hand(int seat);
void hook_redraw_trick(int seat);
void hook_player_boxes();
void hook_rearrange();
void hook_new_call(int index, bool show);
void hook_call_alert(int index);
void hook_call_explanation(int index);
void hook_repaint_table();
void hook_refresh_play_window();
void hook_trick_counts();
void hook_control_line(bool force);
void hook_refresh_all();
