// Player boxes: the label of a seat (letter and name, or a role word), its
// role picture and the arrow of the direction of play.
#include "table/player_box.h"
#include <algorithm>
#include <cstring>
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/network_hooks.h"
#include "core/texts.h"
#include "core/types.h"
#include "files/config_record.h"
#include "platform/system.h"
#include "table/draw_calls.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "table/player_edit.h"
#include "winkit/card_size.h"
#include "winkit/cards.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

namespace {

const wchar_t* const ARROWS[4] = {L"\u21E8", L"\u21E9", L"\u21E6", L"\u21E7"};  // right down left up
const char* const COMPUTER_NAME = "Zentor";

// The arrow of a role word by the seat v shown at the place numbered like
// the player's seat.
const wchar_t* role_arrow(int v, int place) {
  // Only v = 0 looks at place: it gives the right arrow at place 0 and a blank anywhere else. The
  // other seats have a fixed arrow, for example v = 3 gives ARROWS[1], down.
  switch (v) {
    case 0: return place == 0 ? ARROWS[0] : L" ";
    case 1: return ARROWS[3];
    case 2: return ARROWS[2];
    case 3: return ARROWS[1];
    default: return L" ";
  }
}

// The picture of a remote seat: in a client session the kind the server
// reported for it, as the server a connected slot is a remote person.
int extern_role(int seat) {
  // The numbers returned here are even, because Paint adds 1 to a role to get the picture of the
  // same player as dummy.
  if (is_net_client_session()) {
    int kind = net_play::network_player_kind(seat);
    return kind == KIND_HUMAN ? 6 : kind == KIND_COMPUTER ? 8 : 4;
  }
  if (is_net_server() && net_play::server_player_status(seat) == 2) return 6;
  return 4;
}

}  // namespace

const wchar_t* player_arrow(int place) { return ARROWS[place & 3]; }

// Drops one char at a time and measures again after each, so the result is the longest prefix that
// fits, or empty if none does. With 10 units per char and a maximum of 35, "ABCDE" becomes "ABC".
std::string fit_label(const std::string& label, int max_width, int (*width)(const std::string&)) {
  std::string s = label;
  while (!s.empty() && width(s) > max_width) s.pop_back();
  return s;
}

// The members set in the initializer list must be in place before the body runs, since Layout and
// GetInsideRect read view, place and turned from this half-built box. An inside box at an odd
// place still takes its rectangle from the layout.
TPlayerBox::TPlayerBox(owl::TWindow* parent, TPlayWindow* box_owner, full_deal* view_deal, int box_place,
                       bool is_turned, bool is_inside)
    : owl::TWindow(parent), place(box_place), turned(is_turned), inside(is_inside), owner(box_owner),
      view(view_deal) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
  owl::TRect r;
  if (inside && (place & 1) == 0) {
    GetInsideRect(r, this);
  } else {
    const frame_rect& f = Layout().player_box_rect[place & 3];
    r = owl::TRect(f.left, f.top, f.right, f.bottom);
  }
  Attr.X = r.left;
  Attr.Y = r.top;
  Attr.W = r.Width();
  Attr.H = r.Height();
  ResponseTable();
}

void TPlayerBox::ResponseTable() {}

void TPlayerBox::SetupWindow() {
  owl::TWindow::SetupWindow();
  // A caller may clear WS_VISIBLE in Attr.Style after construction; the box is then hidden as soon
  // as it exists.
  if (!(Attr.Style & WS_VISIBLE)) Show(SW_HIDE);
}

const play_layout& TPlayerBox::Layout() const { return view ? layout_view() : layout_main(); }

// Centres the box across its parent and puts it against the top or bottom edge. It depends on the
// parent's size, so the result goes stale when the parent is resized.
void TPlayerBox::GetInsideRect(owl::TRect& r, const TPlayerBox* box) {
  const play_layout& L = box->Layout();
  const frame_rect& f = L.player_box_rect[box->place & 3];
  int F = char_width();
  // Eight characters wider than the layout's box: 100 wide with F = 8 gives 164, and with side
  // boxes the minimum of 30 * F raises that to 240.
  int w = (f.right - f.left) + 8 * F;
  if (L.side_boxes) w = std::max(w, 30 * F);
  const card_size& c = box->view ? view_card_size() : main_card_size();
  int h = std::max<int>(c.role_height, L.line_height + L.pad_y_small);
  owl::TRect parent = box->GetParent() ? box->GetParent()->GetClientRect() : owl::TRect();
  // A parent that has no client area yet still has its planned size in Attr, which keeps x and y
  // meaningful.
  if (parent.IsEmpty() && box->GetParent())
    parent = owl::TRect(0, 0, box->GetParent()->Attr.W, box->GetParent()->Attr.H);
  int x = parent.Width() / 2 - w / 2;
  // Turning swaps places 0 and 2, so a turned box of place 2 gets p = 0 and lies at the top edge.
  int p = box->turned ? (box->place + 2) & 3 : box->place;
  int y = p == 0 ? 0 : parent.Height() - h;
  r = owl::TRect(x, y, x + w, y + h);
}

// Finds the seat whose hand window stands at this box's place; without an owner or a matching hand
// the place number itself serves as the seat. Painting, label and click handling all go through
// this, so they agree after the hands are moved.
int TPlayerBox::ShownSeat() const {
  if (!owner) return place;
  int seat = place;
  for (int s = 0; s < 4; s++)
    if (owner->Hand[s] && owner->Hand[s]->position == place) seat = s;
  if ((place & 1) == 0 && turned && Layout().arc) seat = partner_of(seat);
  return seat;
}

// Sets the text colour and remembers it in name_colour_, which Paint also uses for the frame. Call
// it before drawing either. A player type outside the three cases keeps the colour of the previous
// call, black at first.
void TPlayerBox::SetNameColor(owl::TDC& dc, int seat, bool highlighted) {
  dc.SetBkMode(owl::TRANSPARENT);
  int colour = -1;
  if (highlighted) {
    colour = FG_DECLARER;
  } else if (view) {
    colour = is_net_session() ? FG_PLAYER_REMOTE : FG_PLAYER_EXT;
  } else {
    switch (get_player_type(seat)) {
      case KIND_HUMAN: colour = FG_PLAYER_HUMAN; break;
      case KIND_EXTERN: colour = is_net_session() ? FG_PLAYER_REMOTE : FG_PLAYER_EXT; break;
      case KIND_COMPUTER: colour = FG_PLAYER_ADV; break;
      default: break;
    }
  }
  if (colour >= 0) name_colour_ = owl::TColor(get_named_color(colour));
  dc.SetTextColor(name_colour_);
}

// Fills label and returns the base number of the role picture, or 255 for no picture. The dummy's
// variant is not chosen here but in Paint.
int TPlayerBox::BuildLabel(std::string& label, int seat) const {
  std::string prefix = std::string(1, lang_seat_letter(seat)) + ": ";
  label = prefix;
  int role = 255;
  // A stored deal passes -1 so that the player types of the running game have no influence; its
  // role follows from the stored name below.
  switch (view ? -1 : get_player_type(seat)) {
    case KIND_HUMAN: role = 0; break;
    case KIND_COMPUTER: role = 2; break;
    case KIND_EXTERN: role = extern_role(seat); break;
    default: break;
  }
  const char* declarer_word = get_fixed_text(27);
  const char* dummy_word = get_fixed_text(28);
  if (view) {
    if (view->names[seat][0]) {
      // The length is capped at 25, so a name that fills its field without a terminating zero is
      // not read past the end.
      label += std::string(view->names[seat], strnlen(view->names[seat], 25));
      role = 0;
    } else {
      label += COMPUTER_NAME;
      role = 2;
    }
    if (Layout().side_boxes && view->contract_given && valid_seat(view->declarer)) {
      if (seat == partner_of(view->declarer)) label += std::string(" / ") + dummy_word;
      if (seat == view->declarer) label += std::string(" / ") + declarer_word;
    }
    return role;
  }
  int state = get_gstat();
  int declarer = get_declarer();
  bool known = state >= 5 && valid_seat(declarer);
  // Without arcs the dummy's name gives way to the role word, but the picture role is still
  // returned.
  if (known && !Layout().arc && seat == partner_of(declarer)) {
    label = prefix + dummy_word;
    return role;
  }
  // The last fallback replaces the whole label, so the seat name appears without the letter
  // prefix.
  if (is_player_name_set(seat))
    label = prefix + get_player_name(seat, false);
  else if (get_player_type(seat) == KIND_COMPUTER)
    label = prefix + COMPUTER_NAME;
  else
    label = get_seat_name(seat);
  if (Layout().side_boxes && known) {
    // Reached for the dummy only in the arc form, since the early return above has handled the
    // other one.
    if (seat == partner_of(declarer)) label += std::string(" / ") + dummy_word;
    if (seat == declarer) label += std::string(" / ") + declarer_word;
  }
  return role;
}

bool TPlayerBox::EvEraseBkgnd(owl::TDC& dc) {
  fill_rect_named_color(dc, GetClientRect(), BG_PLAYW);
  return true;
}

void TPlayerBox::Paint(owl::TDC& dc, bool, owl::TRect&) {
  row_order = 1;
  select_text_font(dc, 0, KIND_UNKNOWN);
  const play_layout& L = Layout();
  int declarer = view ? view->declarer : (get_gstat() >= 5 ? get_declarer() : 255);
  int W = GetClientRect().Width();
  int F = char_width(), h = char_height(), g = L.pad_y, r = L.line_height, m = L.pad_x;
  int s = ShownSeat();
  bool arc = L.arc, markers = L.side_boxes;
  bool even = (place & 1) == 0;
  // Turns the hands' positions round into a table from position to seat. A position without a hand
  // keeps its own number.
  int seat_shown[4];
  for (int p = 0; p < 4; p++) seat_shown[p] = p;
  if (owner)
    for (int k = 0; k < 4; k++)
      if (owner->Hand[k]) seat_shown[owner->Hand[k]->position & 3] = k;

  if (arc && (s & 1) == 0 && !inside) {
    // Role-word form: "Declarer" or "Dummy" with the arrow of that player.
    if (markers || !valid_seat(declarer)) return;
    SetNameColor(dc, s, true);
    // The box at place 0 speaks for positions 0 and 3, the other one for positions 1 and 2.
    // Whichever pair holds the declarer gets the declarer word, the other the dummy word.
    bool is_declarer = place == 0 ? (seat_shown[0] == declarer || seat_shown[3] == declarer)
                                  : (seat_shown[1] == declarer || seat_shown[2] == declarer);
    const char* word = get_fixed_text(is_declarer ? 27 : 28);
    int player = is_declarer ? declarer : partner_of(declarer);
    const wchar_t* arrow = role_arrow(seat_shown[player & 3], place);
    // Chooses the row by the declarer's parity: declarer 3 puts the word at place 0 on the second
    // row, and declarer 0 does so at place 2.
    if ((place == 0 && (declarer & 1)) || (place == 2 && !(declarer & 1))) row_order = 2;
    int y = row_order == 2 ? g + r : g;
    if (place == 0) {
      dc.TextOut(0, y, word);
      dc.TextOutW(dc.GetTextExtent(word).cx + F, y, arrow);
    } else {
      dc.TextOutW(0, y, arrow);
      dc.TextOut(2 * F + 1, y, word);
    }
    return;
  }

  std::string label;
  int role = BuildLabel(label, s);
  bool dummy = valid_seat(declarer) && s == partner_of(declarer);
  SetNameColor(dc, s, false);
  int pw = 0, ph = 0;
  // A human has role 0, so picture 0 normally and picture 1 as dummy; 255 must stay untouched
  // because it means no picture.
  int picture = role == 255 ? 255 : role + (dummy ? 1 : 0);
  if (picture != 255) {
    if (view)
      get_role_picture_size(picture, &pw, &ph);
    else
      get_role_picture_size_main(picture, &pw, &ph);
  }
  while (!label.empty() && dc.GetTextExtent(label.c_str()).cx > W - 3 * F) label.pop_back();
  // Measured after the label was shortened, as all positions below build on this width.
  int tw = dc.GetTextExtent(label.c_str()).cx;
  auto draw_picture = [&](int x, int y) {
    if (picture == 255) return;
    if (view)
      draw_role_picture(dc, picture, x, y);
    else
      draw_role_picture_main(dc, picture, x, y);
  };

  if (arc && (markers || even)) {
    // Framed form: picture, then the label in a rounded frame.
    int P = std::max(ph, h + 4);
    int free_w = W - tw;
    // Odd places keep the label near the left with just enough room for the picture; even places
    // centre it.
    int s0 = (place & 1) ? std::min(free_w / 2, pw + 2 * F) : free_w / 2;
    int lx = s0 + 2 * F;
    int rest = free_w - F - pw;
    // The frame's padding shrinks with the free space. With F = 8, W = 240, tw = 100 and pw = 32,
    // rest is 100 and gap 8; at an even place lx is 86, the frame runs from 78 to 194 and the
    // picture starts at 38.
    int gap = rest <= 2 * F ? 2 : rest <= 4 * F ? F / 2 + 1 : F & ~1;
    owl::TPen pen(name_colour_);
    dc.SelectObject(pen);
    dc.SelectObject(owl::TBrush::Null());
    dc.RoundRect(lx - gap, 0, lx + tw + gap, P, 6, 6);
    dc.RestorePen();
    dc.RestoreBrush();
    dc.TextOut(lx, (P - h) / 2, label.c_str());
    draw_picture(lx - gap - pw - F, 0);
    return;
  }
  int ax, tx;
  if (place == 0 || place == 3) {
    // Places 0 and 3 are laid out from the right edge, the arrow outermost. With W = 200, m = 4, F
    // = 8 and tw = 60, the arrow is at 183 and the label starts at 115.
    ax = W - 5 - m - F;
    tx = ax - tw - F;
  } else {
    ax = m;
    tx = m + 1 + 2 * F;
  }
  int d = place == 1 ? 1 : place == 3 ? -1 : 0;
  // Row order 2 puts the name on the lower row and the picture above it at 0; row order 1 has the
  // picture below the name.
  if ((place == 1 && !markers) || (place == 2 && !arc)) row_order = 2;
  int name_y = row_order == 2 ? g + r : g;
  dc.TextOutW(ax, name_y + d, player_arrow(place));
  dc.TextOut(tx, name_y, label.c_str());
  draw_picture(tx, row_order == 1 ? g + r + d : 0);
}

void TPlayerBox::EvLButtonUp(UINT, const owl::TPoint&) {
  if (view) return;
  int s = ShownSeat();
  // Refuses the outer boxes that show a role word instead of a name, and seats played by the
  // computer.
  if ((!inside && (s & 1) == 0 && Layout().arc) || get_player_type(s) == KIND_COMPUTER) {
    message_beep(MB_OK);
    return;
  }
  std::string name = is_player_name_set(s) ? get_player_name(s, false) : get_seat_name(s);
  // The dialog edits the local copy, so a cancel leaves the stored name as it was.
  if (edit_player_name(this, &name)) {
    set_player_name(s, name.c_str(), 'U');
    Invalidate(true);
  }
}
