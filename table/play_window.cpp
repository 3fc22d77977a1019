// The play window: its size, its children and their places, the seat
// markers or vulnerability bars, turning the hands, and the services the
// rest of the program calls on the main play window.
#include "table/play_window.h"
#include <algorithm>
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/driver_state.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "platform/system.h"
#include "table/card_choice.h"
#include "table/card_flight.h"
#include "table/contract_box.h"
#include "table/control_line.h"
#include "table/dealer_box.h"
#include "table/draw_calls.h"
#include "table/ew_hand.h"
#include "table/game_box.h"
#include "table/ns_hand.h"
#include "table/player_box.h"
#include "table/result_box.h"
#include "table/table_window.h"
#include "winkit/card_size.h"
#include "winkit/cards.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"

namespace {

// Set by the constructor of a window without a view deal and cleared by its destructor. The
// service functions below test it, so they can be called while no main window exists.
TPlayWindow* main_play_window = nullptr;

// Sides are seat & 1. The value acts as two bits: 1 is side 0, 2 is side 1, 3 is both and 0 is
// neither.
bool side_vulnerable(int vulnerability, int side) {
  return side == 0 ? (vulnerability == 1 || vulnerability == 3) : (vulnerability == 2 || vulnerability == 3);
}

}  // namespace

// --- pure values -------------------------------------------------------------

int side_marker_size(int sc, int sh) {
  // The result is both the size of the markers and the switch for them: ComputeSize turns 0 into
  // side_boxes = 0, and Paint then draws vulnerability bars instead.
  if (sc > 3) return 30;
  if (sc == 3 && sh >= 900) return 28;
  return 0;
}

int clamp_play_window_width(int w, int card_width, int card_max_width) {
  // Keeps room for 9 cards side by side and stops at 13 of the widest. With widths 70 and 80 the
  // range is 630 to 1040. The upper limit is applied last, so it wins if the two ever cross.
  w = std::max(w, 9 * card_width);
  return std::min(w, 13 * card_max_width);
}

// Seat 2 lands on position sp and the others follow in order: sp = 1 sends seats 0, 1, 2, 3 to
// positions 3, 0, 1, 2. Adding 8 keeps the left side of % from going negative when sp and seat are
// both 0.
int seat_position_for_south(int seat, int sp) { return (sp + seat - 2 + 8) % 4; }

// Starts from the main frame's width less five frame borders. When e is not 1, side_width is taken
// off as well: a frame 1280 wide with cx = 4 and side_width = 300 gives 1260 + 8 - 300 = 968.
int play_window_start_width(const frame_rect& f, int cx, int e, int side_width, int sc, int sh) {
  int w = f.right - f.left - 5 * cx;
  if (e == 1) {
    if (sc >= 2) w -= cx;
    if (sc == 2 && sh < 700) w -= 4 * cx;
  } else {
    w += 2 * cx - side_width;
    if (w >= 1200) w -= 2 * cx;
  }
  return w;
}

// --- the window --------------------------------------------------------------

TPlayWindow::TPlayWindow(owl::TWindow* parent, full_deal* view) : owl::TWindow(parent), ViewDeal(view) {
  if (!view) main_play_window = this;
  Attr.Style = WS_CHILD | WS_VISIBLE;
  // The order matters: ComputeSize reads the card sizes, the layout follows from the size, and the
  // hands work out their frames from the layout in their constructors. Creating a child earlier
  // would give it places from an unfilled or old layout.
  load_card_sets();
  ComputeSize();
  compute_play_window_layout(view ? 0 : 1);
  Table = new TTable(this, view);
  const play_layout& L = Layout();
  ControlLine = new TPCLine(this, L.button_spacing, L.button_width, 0, 0);
  GameBox = new TGameBox(this, view);
  DealerBox = new TDealerBox(this, view);
  ContractBox = new TContractBox(this, view);
  ResultBox = new TResultBox(this, view);
  for (int seat = 0; seat < 4; seat++) {
    PlayerBox[seat] = new TPlayerBox(this, this, view, seat, false, false);
    CreateHand(seat, seat, false);
  }
  ResponseTable();
}

TPlayWindow::~TPlayWindow() {
  // Closing a view window must not free the card sets the main window is drawing with, so only the
  // main window releases them and clears the pointer.
  if (main_play_window == this) {
    free_card_sets();
    main_play_window = nullptr;
  }
}

void TPlayWindow::ResponseTable() {
  OnMessage(WM_CARD_CHOSEN, [this](WPARAM wp, LPARAM lp) { return EvCardChosen(wp, lp); });
  OnMessage(WM_PLAY_CONTINUE, [this](WPARAM wp, LPARAM lp) { return EvContinue(wp, lp); });
  OnMessage(WM_PLAY_SELECTED, [this](WPARAM wp, LPARAM lp) { return EvPlaySelected(wp, lp); });
}

LRESULT TPlayWindow::EvCardChosen(WPARAM wp, LPARAM lp) { return play_window_card_chosen(*this, wp, lp); }
LRESULT TPlayWindow::EvContinue(WPARAM wp, LPARAM lp) { return play_window_continue(*this, wp, lp); }
LRESULT TPlayWindow::EvPlaySelected(WPARAM wp, LPARAM lp) { return play_window_play_selected(*this, wp, lp); }
void TPlayWindow::EvLButtonUp(UINT keys, const owl::TPoint& p) { play_window_button_up(*this, keys, p); }
void TPlayWindow::EvKeyDown(UINT key, UINT repeat, UINT flags) { play_window_key_down(*this, key, repeat, flags); }
void TPlayWindow::EvKeyUp(UINT key, UINT repeat, UINT flags) { play_window_key_up(*this, key, repeat, flags); }

// A null ViewDeal selects the main layout. The reference is to the shared screen layout, not a
// copy, so what ComputeSize writes here is seen by the hands and boxes that read the same layout,
// and windows of one kind share one set of places.
play_layout& TPlayWindow::Layout() const {
  screen_layout& s = edit_screen_layout();
  return ViewDeal ? s.layout_view : s.layout_main;
}
const card_size& TPlayWindow::CardSize() const { return ViewDeal ? view_card_size() : main_card_size(); }

// The main play window refuses to close; view windows may be closed freely.
bool TPlayWindow::CanClose() { return !IsMain(); }

// Fills both the window attributes and the shared layout, and must run before
// compute_play_window_layout. The arc and the marker size are settled first because the height
// depends on them.
void TPlayWindow::ComputeSize() {
  play_layout& L = Layout();
  const card_size& c = CardSize();
  int cx = get_system_metrics(SM_CXFRAME), cy = get_system_metrics(SM_CYFRAME);
  int caption = get_system_metrics(SM_CYCAPTION), border = get_system_metrics(SM_CYBORDER);
  int w = play_window_start_width(main_frame_rect(), cx, expl_pos(), expl_box_width(), screen_class(), screen_height());
  L.arc = is_pref_flag(0, PF_DISPLAY_NS_HANDS_AS_ARC) && screen_class() > 1 && screen_height() >= 700 ? 1 : 0;
  int m = side_marker_size(screen_class(), screen_height());
  L.side_boxes = m ? 1 : 0;
  L.side_gap_x = L.side_gap_y = m;
  w = clamp_play_window_width(w, c.card_width, c.card_max_width);
  int h = L.control_line_height + 5 * L.green_y + 4 * c.card_max_height + 2 * (m + L.client_frame_y) +
          (L.arc ? 2 * c.arc_height : L.line_height);
  int x = IsMain() ? 0 : 40, y = IsMain() ? 0 : 33;
  StartWidth = w;
  StartHeight = h;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
  L.client_rect = frame_rect{0, 0, w, h};
  // An estimate from the system metrics, used until SetupWindow stores the rectangle the window
  // really got.
  L.window_rect = frame_rect{x, y, x + w + 2 * cx, y + h + 2 * cy + caption - border};
}

// Even positions get a horizontal hand with a player box inside it, odd ones a vertical hand
// without. The inner box is a child of the hand, so whoever replaces a hand must come through here
// to renew both pointers; InnerPlayerBox is null for odd positions.
void TPlayWindow::CreateHand(int seat, int position, bool turned) {
  if ((position & 1) == 0) {
    Hand[seat] = new TNSPlayer(this, ViewDeal, seat, position);
    InnerPlayerBox[seat] = new TPlayerBox(Hand[seat], this, ViewDeal, position, turned, true);
    // Without the arc the inner box still exists but starts hidden. PlaceChildren shows or hides
    // it later, so the arc preference can change without building the hands again.
    if (!Layout().arc) InnerPlayerBox[seat]->Attr.Style &= ~WS_VISIBLE;
  } else {
    Hand[seat] = new TEWPlayer(this, ViewDeal, seat, position);
    InnerPlayerBox[seat] = nullptr;
  }
}

void TPlayWindow::SetupWindow() {
  owl::TWindow::SetupWindow();
  owl::TRect r = GetWindowRect();
  Layout().window_rect = frame_rect{r.left, r.top, r.right, r.bottom};
  log_message(LOG_DEBUG, IsMain() ? "- KO (main): Playw W-corr %d %d %d %d\n" : "- KO (view): Playw W-corr %d %d %d %d\n",
              r.left, r.top, r.right, r.bottom);
  SetFocus();
}

bool TPlayWindow::EvEraseBkgnd(owl::TDC& dc) {
  fill_rect_named_color(dc, GetClientRect(), BG_PLAYW);
  // True tells Windows that the background is done, which stops the default erase from painting
  // over it.
  return true;
}

void TPlayWindow::Paint(owl::TDC& dc, bool, owl::TRect&) {
  if (Layout().side_boxes) {
    for (int s = 0; s < 4; s++) DrawSeatMarker(dc, s);
  } else {
    DrawVulnerabilityBars(dc);
  }
}

// Maps a seat to where its hand now lies, which differs from the seat number once hands are
// turned. 255, meaning no seat, passes through, and a seat without a hand window counts as its own
// position.
int TPlayWindow::SeatPosition(int seat) const {
  if (seat == 255) return 255;
  if (valid_seat(seat) && Hand[seat]) return Hand[seat]->position;
  return seat;
}

void TPlayWindow::DrawSeatMarker(owl::TDC& dc, int seat) {
  if (!valid_seat(seat)) {
    log_message(LOG_SYSERR, "invalid player number %d", seat);
    return;
  }
  const play_layout& L = Layout();
  const frame_rect& t = L.table_rect;
  // Each marker is a triangle with its base 4 pixels off the table edge and its tip pointing away.
  // For position 0 with centre x 400, table top 150 and s = 28 the base runs from 372 to 428 at y
  // 146 and the tip is at y 118.
  int cx = t.left + (t.right - t.left) / 2, cy = t.top + (t.bottom - t.top) / 2;
  int s = L.side_gap_x, p = SeatPosition(seat);
  owl::TPoint pts[4], text;
  switch (p) {
    case 0:
      pts[0] = {cx - s, t.top - 4}; pts[1] = {cx + s, t.top - 4}; pts[2] = {cx, t.top - 4 - s};
      text = {cx - 6, t.top - s + s / 3 - 4};
      break;
    case 1:
      pts[0] = {t.right + 4, cy - s}; pts[1] = {t.right + 4, cy + s}; pts[2] = {t.right + 4 + s, cy};
      text = {t.right + s / 3, cy - s + 2 * s / 3 + 2};
      break;
    case 2:
      pts[0] = {cx - s, t.bottom + 4}; pts[1] = {cx + s, t.bottom + 4}; pts[2] = {cx, t.bottom + 4 + s};
      text = {cx - 6, t.bottom + s / 3 - 1};
      break;
    default:
      pts[0] = {t.left - 4, cy + s}; pts[1] = {t.left - 4, cy - s}; pts[2] = {t.left - 4 - s, cy};
      text = {t.left - s + s / 3 - 2, cy - s + 2 * s / 3 + 2};
      break;
  }
  pts[3] = pts[0];
  int v = IsMain() ? get_vulnerability() : ViewDeal->vulnerability;
  // The colour follows the seat, not the position, so a turned hand keeps the vulnerability of its
  // own side.
  int colour = side_vulnerable(v, seat & 1) ? VULN_ARROW_RED : VULN_WHITE;
  owl::TPen pen(get_named_color(colour));
  owl::TBrush brush(get_named_color(colour));
  dc.SelectObject(pen);
  dc.SelectObject(brush);
  dc.Polygon(pts, 4);
  // The pen and brush are local objects and must be out of the device context before they are
  // destroyed at the end of the method.
  dc.RestorePen();
  dc.RestoreBrush();
  // Painting the three corner pixels in the background colour blunts the points of the triangle.
  for (int k = 0; k < 3; k++) dc.SetPixel(pts[k].x, pts[k].y, owl::TColor(get_named_color(BG_PLAYW)));
  dc.SetBkMode(owl::TRANSPARENT);
  select_text_font(dc, 0, KIND_UNKNOWN);
  char letter[2] = {lang_seat_letter(seat), 0};
  dc.TextOut(text.x, text.y, letter);
}

void TPlayWindow::DrawVulnerabilityBars(owl::TDC& dc) {
  if (!is_pref_flag(0, PF_SHOW_VULN) || screen_class() == 0) return;
  if (IsMain() && get_gstat() == 1) return;
  // d moves the bars off the table and thickens them: with 0 they are 4 pixels thick at a distance
  // of 2, with 1 they are 5 thick at a distance of 3. The quarters qx and qy limit each bar to the
  // middle half of its edge.
  int d = (screen_height() > 800 || (screen_height() >= 701 && char_height() <= 19)) ? 1 : 0;
  const frame_rect& t = Layout().table_rect;
  int qx = (t.right - t.left) / 4, qy = (t.bottom - t.top) / 4;
  int v = IsMain() ? get_vulnerability() : ViewDeal->vulnerability;
  // When North sits at an odd position the two sides have changed places, so the upper and lower
  // bars must show side 1 instead of side 0.
  int top_side = (Hand[NORTH] && (Hand[NORTH]->position & 1)) ? 1 : 0;
  int vertical = side_vulnerable(v, top_side) ? VULN_RED : VULN_WHITE;
  int horizontal = side_vulnerable(v, 1 - top_side) ? VULN_RED : VULN_WHITE;
  fill_rect_named_color(dc, owl::TRect(t.left + qx, t.top - 6 - 2 * d, t.right - qx, t.top - 2 - d), vertical);
  fill_rect_named_color(dc, owl::TRect(t.left + qx, t.bottom + 2 + d, t.right - qx, t.bottom + 6 + 2 * d), vertical);
  fill_rect_named_color(dc, owl::TRect(t.left - 6 - 2 * d, t.top + qy, t.left - 2 - d, t.bottom - qy), horizontal);
  fill_rect_named_color(dc, owl::TRect(t.right + 2 + d, t.top + qy, t.right + 6 + 2 * d, t.bottom - qy), horizontal);
}

// Paints straight to the window instead of invalidating it, so the new colours show at once and
// the children are not redrawn. The dealer box is updated even while the window does not exist
// yet.
void TPlayWindow::DrawVulnerability() {
  if (DealerBox) DealerBox->UpdateBox();
  if (!IsWindow()) return;
  owl::TWindowDC dc(*this);
  owl::TRect all = GetClientRect();
  Paint(dc, false, all);
}

void TPlayWindow::InvalidateSeat(int seat) {
  if (!valid_seat(seat)) return;
  if (Layout().arc && (seat & 1) == 0 && InnerPlayerBox[seat] && InnerPlayerBox[seat]->IsWindow())
    InnerPlayerBox[seat]->Invalidate(true);
  PlayerBox[seat]->Invalidate(true);
  PlayerBox[next_seat(seat)]->Invalidate(true);
  // The marker lies on the play window itself, outside the boxes invalidated above, so it is drawn
  // directly.
  if (Layout().side_boxes && IsWindow()) {
    owl::TWindowDC dc(*this);
    DrawSeatMarker(dc, seat);
  }
}

void TPlayWindow::RefreshBoxes() {
  GameBox->UpdateBox();
  DealerBox->UpdateBox();
  DrawVulnerability();
  ResultBox->SetScore();
  int state = get_gstat();
  // The game state belongs to the main game, so a view window leaves its table text alone.
  if (IsMain() && (state == 7 || state == 8)) Table->UpdateResultText();
}

void TPlayWindow::RefreshContractBox() { ContractBox->UpdateBox(); }
void TPlayWindow::SetResultTrick(int n) { ResultBox->SetTricks(n); }

// Deletes and rebuilds the four hands, half a turn round if asked: seat 0 goes to position 2, seat
// 1 to 3. A view window, or sp = 0, is never turned. The new hands have no layout and no screen
// window yet; the caller must call LayoutHand and Create.
void TPlayWindow::init_players(int turn) {
  int sp = get_south_player();
  bool turned = sp != 0 && turn && IsMain();
  log_message(LOG_DEBUG, "- PW: init_players sp %d, ns %d\n", sp, turned ? 1 : 0);
  for (int seat = 0; seat < 4; seat++) {
    if (Hand[seat]) {
      Hand[seat]->Destroy();
      delete Hand[seat];
      Hand[seat] = nullptr;
    }
    CreateHand(seat, turned ? (seat + 2) % 4 : seat, turned);
  }
}

void TPlayWindow::InitPlayerPos() {
  int sp = get_south_player();
  log_message(LOG_DEBUG, "- InitPlayerPos sp %d\n", sp);
  // A turn made by RearrangeHands is undone first, and the flag is cleared so that a second call
  // does not rebuild the hands again.
  if (HandsTurned) {
    HandsTurned = 0;
    init_players(0);
    for (int s = 0; s < 4; s++) {
      Hand[s]->LayoutHand(0);
      if (IsWindow()) Hand[s]->Create();
    }
  }
  // For sp = 2 seat_position_for_south gives every seat its own number, so no hand has to move.
  if (sp == 2) return;
  for (int k = 0; k < 4; k++) {
    int seat = (2 + k) % 4, position = seat_position_for_south(seat, sp);
    if (Hand[seat]) {
      Hand[seat]->Destroy();
      // The pointer is stale only until CreateHand stores the new hand; nothing that reads
      // Hand[seat] may come in between.
      delete Hand[seat];
    }
    CreateHand(seat, position, false);
    Hand[seat]->LayoutHand(0);
    if (IsWindow()) Hand[seat]->Create();
  }
}

// Acts from state 5 on, and not when a human sits East or West. It is wanted when the human's
// computer partner is declarer, or when the declarer type is lent.
void TPlayWindow::RearrangeHands(int force) {
  if (get_gstat() < 5) return;
  if (get_player_type(EAST) == KIND_HUMAN || get_player_type(WEST) == KIND_HUMAN) return;
  int sp = get_south_player(), d = get_declarer();
  bool wanted = (sp == 2 && d == NORTH && get_player_type(SOUTH) == KIND_HUMAN && get_player_type(NORTH) == KIND_COMPUTER) ||
                (sp == 0 && d == SOUTH && get_player_type(NORTH) == KIND_HUMAN && get_player_type(SOUTH) == KIND_COMPUTER) ||
                is_declarer_type_lent();
  bool switch_hands = is_pref_flag(0, PF_SWITCH_NS_HANDS);
  if (!wanted || !(switch_hands || force)) return;
  // Force without the preference still rebuilds the hands, but at their unturned places.
  init_players(switch_hands ? 1 : 0);
  for (int seat = 0; seat < 4; seat++) {
    // The flag is raised only around redraw_hand and put back to its former value, not simply to
    // false, in case a caller has already set it.
    bool before = is_hands_redrawing();
    set_hands_redrawing(true);
    redraw_hand(HOOK_TRICK_CURRENT, seat, false);
    set_hands_redrawing(before);
    Hand[seat]->ClearFaceDownFlags();
    Hand[seat]->LayoutHand(0);
    if (IsWindow()) Hand[seat]->Create();
    InvalidateSeat(seat);
  }
  // InitPlayerPos reads this to know whether there is a turn to undo.
  HandsTurned = switch_hands ? 1 : 0;
  GameBox->UpdateBox();
  ContractBox->UpdateBox();
  DealerBox->UpdateBox();
  ResultBox->UpdateBox();
}

void TPlayWindow::ArrangeTrumpFirst() {
  if (!is_pref_flag(0, PF_SUIT_SEQ_TRUMP_FIRST)) return;
  int strain;
  if (ViewDeal) {
    if (!ViewDeal->contract_given) return;
    // The strain is the low four bits of the contract: 52 & 15 gives 4. A view deal without a
    // contract has returned before this.
    strain = ViewDeal->contract & 15;
  } else {
    strain = get_contract_strain();
  }
  if (strain == SPADES || strain == NOTRUMP) return;
  // Hands whose display value is 0 are repainted at once. The others only get new places and rows
  // marked dirty for a later redraw.
  for (int s = 0; s < 4; s++)
    if (Hand[s]) Hand[s]->LayoutHand(get_hand_display(s) == 0 ? 1 : 0);
}

// Moves every child to the current layout without repainting, so the caller has to invalidate the
// window afterwards. Each hand computes its frame afresh, since that depends on the arc as well as
// on the layout.
void TPlayWindow::PlaceChildren() {
  const play_layout& L = Layout();
  ControlLine->MoveToBottom();
  TBox* boxes[4] = {GameBox, DealerBox, ContractBox, ResultBox};
  for (TBox* b : boxes) {
    owl::TRect r;
    b->GetLayoutRect(r);
    b->MoveWindow(r.left, r.top, r.Width(), r.Height(), false);
  }
  const frame_rect& t = L.table_rect;
  Table->MoveWindow(t.left, t.top, t.right - t.left, t.bottom - t.top, false);
  for (int s = 0; s < 4; s++) {
    owl::TRect r = Hand[s]->ComputeFrame();
    Hand[s]->SetFrame(r);
    const frame_rect& p = L.player_box_rect[s];
    PlayerBox[s]->MoveWindow(p.left, p.top, p.right - p.left, p.bottom - p.top, false);
    if (InnerPlayerBox[s]) {
      if (L.arc) {
        owl::TRect ir;
        TPlayerBox::GetInsideRect(ir, InnerPlayerBox[s]);
        InnerPlayerBox[s]->MoveWindow(ir.left, ir.top, ir.Width(), ir.Height(), false);
        InnerPlayerBox[s]->Show(SW_SHOW);
      } else {
        InnerPlayerBox[s]->Show(SW_HIDE);
      }
    }
  }
}

// Size, layout, parent, own window and children are brought up to date in this order, since each
// step uses values left by the one before. The single Invalidate at the end stands in for the
// repaints that the moves suppress.
void TPlayWindow::UpdateNSLayout() {
  log_message(LOG_DEBUG, "- UpdateNSLayout\n");
  ComputeSize();
  compute_play_window_layout(IsMain() ? 1 : 0);
  owl::TWindow* child = GetParent();
  if (child) {
    owl::TPoint at = child->GetPosition();
    int cx = get_system_metrics(SM_CXFRAME), cy = get_system_metrics(SM_CYFRAME);
    // The parent must hold the client size plus its own frame and caption: a StartWidth of 900
    // with cx = 4 makes it 908 wide. It keeps its position, its place in the window order and its
    // activation.
    child->SetWindowPos(at.x, at.y, StartWidth + 2 * cx, StartHeight + 2 * cy + get_system_metrics(SM_CYCAPTION),
                        owl::SWP_NOZORDER | owl::SWP_NOACTIVATE);
  }
  MoveWindow(Attr.X, Attr.Y, StartWidth, StartHeight, false);
  PlaceChildren();
  Invalidate(true);
}

// --- services on the main play window ---------------------------------------

TPlayWindow* create_main_play_window(owl::TWindow* parent) {
  if (main_play_window) {
    // The old window goes first, because its destructor frees the card sets and clears
    // main_play_window; the constructor of the new one then loads and sets them again.
    TPlayWindow* old = main_play_window;
    old->Destroy();
    delete old;
  }
  return new TPlayWindow(parent, nullptr);
}

TPlayWindow* get_main_play_window() { return main_play_window; }
owl::TWindow* get_main_play_hwnd() { return main_play_window && main_play_window->IsWindow() ? main_play_window : nullptr; }

void invalidate_main_play_window(bool erase) {
  if (main_play_window) main_play_window->Invalidate(erase);
}

TTable* get_main_table() { return main_play_window ? main_play_window->Table : nullptr; }
TPCLine* get_main_control_line() { return main_play_window ? main_play_window->ControlLine : nullptr; }

TPlayer* get_hand_window(int seat) {
  return main_play_window && valid_seat(seat) ? main_play_window->Hand[seat] : nullptr;
}

void invalidate_seat_display(int seat) {
  if (main_play_window && valid_seat(seat)) main_play_window->InvalidateSeat(seat);
}

// Clears the table, then shows the cards of the current trick again and marks whose turn it is.
// When a computer seat is to play it stops after the clearing, without cards or turn mark.
void enter_play_state() {
  if (!main_play_window) return;
  int s = get_seat_to_play();
  set_gstat(GSTAT_PLAY);
  TTable* t = main_play_window->Table;
  t->ClearTrickCards();
  if (valid_seat(s) && get_player_type(s) == KIND_COMPUTER) return;
  for (int k = 0; k < 4; k++) {
    int card = get_current_trick_card(k);
    if (is_card_code(card)) t->SetTrickCard(k, card, false);
  }
  t->ShowTurnMark(s, false);
}

void select_main_card(int seat, int card) {
  TPlayWindow* w = main_play_window;
  // The card is checked before the old selection is dropped, so a request for a card the hand does
  // not hold leaves the present selection as it was.
  if (!w || !valid_seat(seat) || !w->Hand[seat] || !w->Hand[seat]->HasCard(card)) return;
  deselect_main_card();
  w->Hand[seat]->MarkCard(card, true);
  w->SelectedSeat = seat;
  w->SelectedCard = card;
}

void deselect_main_card() {
  TPlayWindow* w = main_play_window;
  if (!w) return;
  if (valid_seat(w->SelectedSeat) && w->Hand[w->SelectedSeat]) w->Hand[w->SelectedSeat]->MarkCard(w->SelectedCard, false);
  // 255 stands for no seat and no card; valid_seat then skips the unmarking on a repeated call.
  w->SelectedCard = w->SelectedSeat = 255;
}

void reset_main_boxes() {
  TPlayWindow* w = main_play_window;
  if (!w) return;
  w->ResultBox->ClearResult();
  w->Table->ClearResultText();
  if (w->ContractBox->changed) {
    w->ContractBox->changed = 0;
    w->ContractBox->UpdateBox();
  }
  // Only places are computed and rows marked dirty here; relayout_main_hands is the variant that
  // repaints at once.
  for (TPlayer* h : w->Hand) h->LayoutHand(0);
}

void relayout_main_hands() {
  if (main_play_window)
    for (TPlayer* h : main_play_window->Hand) h->LayoutHand(1);
}

void set_main_result_trick(int n) {
  if (main_play_window) main_play_window->SetResultTrick(n);
}

void refresh_main_result() {
  if (!main_play_window) return;
  main_play_window->ResultBox->SetScore();
  int state = get_gstat();
  if (state == 7 || state == 8) main_play_window->Table->UpdateResultText();
}

// Does the update postponed by hook_new_call, and does nothing when no call has come since the
// last one. refresh_main_contract_box updates without asking the flag.
void update_main_contract_box() {
  if (!main_play_window || !main_play_window->ContractBox->changed) return;
  main_play_window->ContractBox->changed = 0;
  main_play_window->ContractBox->UpdateBox();
}

void refresh_main_contract_box() {
  if (main_play_window) main_play_window->ContractBox->UpdateBox();
}
void refresh_main_dealer_box() {
  if (main_play_window) main_play_window->DealerBox->UpdateBox();
}
void refresh_main_boxes() {
  if (main_play_window) main_play_window->RefreshBoxes();
}
void draw_main_vulnerability() {
  if (main_play_window) main_play_window->DrawVulnerability();
}
void arrange_main_trump_first() {
  if (main_play_window) main_play_window->ArrangeTrumpFirst();
}

// Must run while the card is still in its hand, because its place is looked up there.
// fly_played_card later uses the stored point; if the card was not found, FlightPending stays 0
// and there is no flight.
void note_card_flight_start(int seat, int card) {
  TPlayWindow* w = main_play_window;
  if (!w || !valid_seat(seat) || !w->Hand[seat]) return;
  w->FlightPending = w->Hand[seat]->GetCardScreenPos(card, w->FlightStart) ? 1 : 0;
}

void clear_main_result() {
  if (!main_play_window) return;
  main_play_window->ResultBox->ClearResult();
  main_play_window->Table->ClearResultText();
}

void init_main_player_pos() {
  if (main_play_window) main_play_window->InitPlayerPos();
}
void rearrange_main_hand_windows(int force) {
  if (main_play_window) main_play_window->RearrangeHands(force);
}
void update_main_ns_layout() {
  if (main_play_window) main_play_window->UpdateNSLayout();
}

void fly_played_card(int seat, int card) {
  TPlayWindow* w = main_play_window;
  if (!w) return;
  if (w->FlightPending && is_pref_flag(0, PF_MOVED_CARDS)) {
    owl::TPoint end;
    w->Table->GetTrickScreenPoint(seat, end);
    move_card_animated(card, w->FlightStart, end);
  }
  // Cleared even when no flight took place, so that an old starting point is not used for a later
  // card.
  w->FlightPending = 0;
}

// --- what the table offers the core's window hooks ------------------------------
// Each does nothing while the main play window is not open.

namespace {
TTable* table() { return get_main_table(); }
}  // namespace

void hook_played_card(int seat, int card, bool show, bool winning) {
  // 255 empties the seat's place on the table, so the same call both shows and removes a card.
  if (table()) table()->SetTrickCard(seat, show ? card : 255, winning);
}
void hook_reset_trick() {
  if (table()) table()->ResetTrickCards();
}
void hook_clear_trick() {
  if (table()) table()->ClearTrickCards();
}
void hook_update_suit_row(int seat, int suit, const SuitRowEntry* row, bool redraw) {
  static_assert(sizeof(SuitRowEntry) == sizeof(card_entry), "one entry layout");
  // The row is passed on without conversion, and the assert compares only sizes. A change to the
  // fields of either struct must be made in the other in the same order.
  if (TPlayer* h = get_hand_window(seat)) h->UpdateSuit(suit, reinterpret_cast<const card_entry*>(row), redraw);
}
void hook_repaint_hand(int seat) { invalidate_hand_window(get_hand_window(seat)); }
void hook_redraw_trick(int) {
  if (!table()) return;
  // All four places are set, with 255 for seats that have not played, so that cards of an earlier
  // trick do not remain.
  for (int k = 0; k < 4; k++) {
    int card = get_current_trick_card(k);
    table()->SetTrickCard(k, is_card_code(card) ? card : 255, false);
  }
}
void hook_player_boxes() {
  if (TPlayWindow* w = get_main_play_window())
    for (int s = 0; s < 4; s++) w->InvalidateSeat(s);
}
void hook_rearrange() { rearrange_main_hand_windows(0); }
void hook_new_call(int index, bool) {
  if (!table()) return;
  // Only marks the contract box as out of date; update_main_contract_box or reset_main_boxes
  // redraws it later. The window pointer needs no test here, since a table exists only with its
  // play window.
  get_main_play_window()->ContractBox->changed = 1;
  table()->DrawNewBid(index);
}
void hook_call_alert(int index) {
  if (table()) table()->RedrawCallIfMarked(index);
}
void hook_call_explanation(int index) {
  if (table()) table()->RedrawCallIfNotAlerted(index);
}
void hook_repaint_table() { invalidate_table_window(table()); }
void hook_refresh_play_window() {
  refresh_main_boxes();
  invalidate_main_play_window(true);
}
void hook_trick_counts() { set_main_result_trick(255); }
// Every change of the game state: the control line's row, and the deal and
// dealer boxes when a deal comes or goes.
void hook_control_line(bool force) {
  TPlayWindow* w = get_main_play_window();
  if (!w) return;
  w->ControlLine->MakeControlLine(force, "IS");
  const int state = get_gstat();
  if (state == GSTAT_NO_DEAL || state == GSTAT_DEAL_SHOWN) {
    w->GameBox->UpdateBox();
    w->DealerBox->UpdateBox();
  }
}
// After a new deal: no trick cards, the hands, the table and the boxes anew.
void hook_refresh_all() {
  TPlayWindow* w = get_main_play_window();
  if (!w) return;
  w->Table->ClearTrickCards();
  for (TPlayer* h : w->Hand) invalidate_hand_window(h);
  w->RefreshBoxes();
  // RefreshBoxes leaves out the contract box, so a new deal has to refresh it separately.
  w->RefreshContractBox();
}

