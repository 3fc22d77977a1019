// The contract box: declarer and contract, the double state under the call,
// and the information picture that opens the bidding and play record.
#include "table/contract_box.h"
#include <cstring>
#include <string>
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "table/draw_calls.h"
#include "winkit/cards.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

TContractBox::TContractBox(TPlayWindow* parent, full_deal* view) : TBox(parent, BOX_CONTRACT, view) {}

// Until this has run, DrawBox shows only the label.
void TContractBox::UpdateBox() {
  contract_shown = 1;
  Invalidate(true);
}

void TContractBox::DrawBox(owl::TDC& dc) {
  select_text_font(dc, 0, KIND_UNKNOWN);
  click_edge = 0;
  char label[32];
  box_label(label, sizeof label, 8);
  dc.TextOut(anchor[0].x, anchor[0].y, label);
  if (!contract_shown) return;
  int call, double_state, declarer;
  // A deal view reads its own record; otherwise the running game supplies the values, but only
  // from state 4 on and with a valid declarer.
  if (view) {
    if (!view->contract_given) return;
    call = view->contract;
    double_state = view->double_state;
    declarer = view->declarer;
  } else {
    if (get_gstat() < 4 || !valid_seat(get_declarer())) return;
    call = make_call(get_contract_level(), get_contract_strain());
    double_state = get_double_state();
    declarer = get_declarer();
    int w = 0, h = 0;
    get_role_picture_size(12, &w, &h);
    // The picture sits 2 pixels from the right edge. click_edge keeps its left border, and stays 0
    // when no picture is drawn.
    int x = GetClientRect().right - 2 - w;
    draw_role_picture(dc, 12, x, 1);
    click_edge = x;
  }
  if (!valid_seat(declarer)) return;
  // State 1 has no word below the call, so the line moves down 4 pixels.
  int lower = double_state == 1 ? 4 : 0;
  std::string name = get_seat_name(declarer);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  name += "  ";
  int x2 = anchor[1].x, y2 = anchor[1].y + lower;
  dc.TextOut(x2, y2, name.c_str());
  int nw = dc.GetTextExtent(name.c_str()).cx;
  int cw = draw_bid(dc, call, x2 + nw, y2, 0, 0, 'B');
  if (double_state == 2 || double_state == 4) {
    // Selects the text font again so that the word's width does not depend on the font draw_bid
    // left behind.
    select_text_font(dc, 0, KIND_UNKNOWN);
    const char* word = get_doubled_word(double_state);
    int ww = dc.GetTextExtent(word).cx;
    // Right-aligns the word with the end of the call: with widths 60, 20 and 50 it starts 30
    // pixels right of the anchor.
    dc.TextOut(anchor[2].x + nw + cw - ww, anchor[2].y, word);
  }
}
