// The dealer box: the dealer's seat name and the vulnerability.
#include "table/dealer_box.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

TDealerBox::TDealerBox(TPlayWindow* parent, full_deal* view) : TBox(parent, BOX_DEALER, view) {}

// Takes the values from the viewed deal if there is one, otherwise from the current game. In game
// state 1 both become 255, which DrawBox shows as blanks. Painting uses these stored copies, so a
// change of deal shows after the next call.
void TDealerBox::UpdateBox() {
  if (view) {
    dealer = view->dealer;
    vulnerability = view->vulnerability;
  } else if (get_gstat() == 1) {
    dealer = vulnerability = 255;
  } else {
    dealer = get_dealer();
    vulnerability = get_vulnerability();
  }
  Invalidate(true);
}

void TDealerBox::DrawBox(owl::TDC& dc) {
  select_text_font(dc, 0, KIND_UNKNOWN);
  // B is 6.5 character widths, rounded: 52 for a width of 8. Values start there, behind their
  // labels.
  int F = char_width(), B = (65 * F + 5) / 10;
  std::string seat = valid_seat(dealer) ? get_seat_name_padded(dealer) : "?";
  std::string vul = vulnerability == 0 ? "---  " : vulnerability >= 1 && vulnerability <= 3
                                                       ? get_vulnerability_name(vulnerability, true)
                                                       : "?";
  if (seat.empty() || seat[0] == '?') seat = "  ";
  if (vul.empty() || vul[0] == '?') vul = "  ";
  char label[32];
  box_label(label, sizeof label, 5);
  int x1 = anchor[0].x, y1 = anchor[0].y;
  if (get_language() == LANG_POLISH) {
    std::string all = std::string(label) + " " + seat;
    dc.TextOut(x1, y1, all.c_str());
  } else {
    dc.TextOut(x1, y1, label);
    int len = (int)strlen(label);
    // A label this long reaches past B, so just the seat's first letter is drawn, moved right by
    // len - 6 characters, or by one in Italian.
    if (len >= 8) {
      int k = get_language() == LANG_ITALIAN ? 1 : len - 6;
      dc.TextOut(x1 + B + k * F, y1, seat.substr(0, 1).c_str());
    } else {
      dc.TextOut(x1 + B, y1, seat.c_str());
    }
  }
  if (get_game_mode() != 2) {
    box_label(label, sizeof label, 7);
    dc.TextOut(anchor[1].x, anchor[1].y, label);
    dc.TextOut(anchor[1].x + B, anchor[1].y, vul.c_str());
  }
}
