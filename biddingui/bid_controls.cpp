/*
 * Paints the owner-drawn call and card buttons and turns typed text into calls and cards. Draw
 * notifications arrive in TFaceButton, which reduces the item flags to its State number and passes
 * it to the subclass's DrawFace. A face is built in a fixed order: background, text and suit
 * symbol, then the bevel over the edge. The typed fields keep no number of their own; the call or
 * card is parsed from the text whenever it is asked for.
 */
#include "biddingui/bid_controls.h"

#include <cstdio>
#include <cstring>

#include "biddingui/call_entry.h"
#include "core/letters.h"
#include "files/config_record.h"
#include "platform/dc.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"
#include "winkit/named_colors.h"

using namespace owl;

namespace {

const TColor FACE(192, 192, 192), WHITE(255, 255, 255), GREY(128, 128, 128), BLACK(0, 0, 0);
const int NOTRUMP_COLOR = 23;
const int TEXT_BAD_CALL = 67, TEXT_BAD_CARD = 83;
const int CALL_TEXT_MAX = 23, CARD_TEXT_MAX = 31;

// The layout's font size in points (the dialog font grows with the screen).
int layout_font_size() { return 9 + font_step(); }

// Also leaves the text colour and transparent background mode set in dc; the DrawFace methods
// print on top without setting them again.
void fill_face(TDC& dc, const TRect& r, int state) {
  dc.FillSolidRect(r, FACE);
  dc.SelectObject(TPen(WHITE));
  dc.SelectObject(TBrush(FACE));
  dc.Rectangle(r);
  dc.SetBkColor(FACE);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(state == 2 ? GREY : BLACK);
}

void draw_bevel(TDC& dc, const TRect& r, int state) {
  // The rectangle's right and bottom lie just outside it, so the last visible pixel is one less.
  int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
  if (state == 1) {
    dc.SelectObject(TPen(GREY));
    dc.MoveTo(l, b);
    dc.LineTo(l, t);
    dc.LineTo(rr, t);
    dc.SelectObject(TPen(WHITE));
    dc.MoveTo(l, b);
    // LineTo leaves out its end point; going to rr + 1 paints the corner pixel at rr.
    dc.LineTo(rr + 1, b);
  } else {
    dc.SelectObject(TPen(GREY));
    dc.MoveTo(rr, t);
    dc.LineTo(rr, b);
    dc.LineTo(l - 1, b);
    dc.SelectObject(TPen(WHITE));
    dc.MoveTo(l, t);
    dc.LineTo(rr, t);
  }
}

// The disabled flag wins over the kept state. A kept 2 falls back to 0 once the flag is gone, so
// only a pressed 1 survives a full redraw.
int state_for_draw(const TDrawItem& di, int state) {
  if (di.itemState & ODS_DISABLED) return 2;
  return state == 1 ? 1 : 0;
}

}  // namespace

// Without an L or S preference, screen classes above 2 get the large layout, and class 2 gets it
// only while the font size is below 10, that is while font_step() adds nothing to the 9.
char get_bidbox_layout() {
  char c = get_bidbox_size();
  if (c == 'L' || c == 'S') return c;
  return (screen_class() > 2 || (screen_class() == 2 && layout_font_size() < 10)) ? 'L' : 'S';
}

// ---------------------------------------------------------------- TFaceButton

TFaceButton::TFaceButton(TWindow* parent, int id) : TButton(parent, id) { Attr.Style |= BS_OWNERDRAW; }

void TFaceButton::ODADrawEntire(TDrawItem& di) {
  State = state_for_draw(di, State);
  DrawFace(*di.dc, di.rcItem, State);
}

void TFaceButton::ODASelect(TDrawItem& di) {
  TButton::ODASelect(di);
  State = (di.itemState & ODS_SELECTED) ? 1 : 0;
  DrawFace(*di.dc, di.rcItem, State);
}

// ---------------------------------------------------------------- TBidButton

TBidButton::TBidButton(TWindow* parent, int id, int code) : TFaceButton(parent, id), Code(code) {}

// A call code holds the level above the low four bits and the strain in them: 50 is 3 * 16 + 2,
// level 3 in strain 2. Strains from 4 up print as notrump; a code in neither range gets a blank,
// bevelled face.
void TBidButton::DrawFace(TDC& dc, const TRect& r, int state) {
  bool large = get_bidbox_layout() == 'L';
  int size = layout_font_size();
  fill_face(dc, r, state);
  select_text_font(dc, 0, 0);
  // A pressed face shifts its text one pixel right and down.
  int x = r.left + (state == 1 ? 5 : 4);
  int y = r.top + (state == 1 ? 2 : 1) + (size > 9 ? 3 : 2);
  char text[8];
  if (is_points_call_code(Code)) {
    snprintf(text, sizeof text, "%2d", call_code_to_points(Code));
    dc.TextOut(x + (large ? 2 : 1), y, text);
  } else if (Code >= 16 && Code < 128) {
    int level = Code >> 4, strain = Code & 15;
    snprintf(text, sizeof text, "%d", level);
    if (strain < 4) {
      if (large) x += size / 2;
      dc.TextOut(x, y, text);
      draw_suit_symbol(dc, strain, x + size + (large ? 1 : 0), y - 1, 0, 0, state == 2, 0, false);
    } else {
      dc.TextOut(x, y, text);
      // A disabled button keeps the grey that fill_face set. The mask keeps the three colour
      // bytes.
      if (state != 2) dc.SetTextColor(TColor(get_named_color(NOTRUMP_COLOR) & 0xffffff));
      dc.TextOut(x + size + (large ? 1 : 0), y, get_strain_text(4));
    }
  }
  draw_bevel(dc, r, state);
}

// ---------------------------------------------------------------- TCardButton

TCardButton::TCardButton(TWindow* parent, int id, int card) : TFaceButton(parent, id), Card(card) {}

void TCardButton::SetupWindow() {
  TButton::SetupWindow();
  // Set only after the base set-up, so that SetCard before then just stores the number and does
  // not invalidate a window that is not there yet.
  Created = true;
}

void TCardButton::SetCard(int card) {
  if (card == Card) return;
  Card = card;
  if (Created) Invalidate(true);
}

void TCardButton::DrawFace(TDC& dc, const TRect& r, int state) {
  if (Card == 255) {
    dc.FillSolidRect(r, FACE);
    dc.SelectObject(TPen(FACE));
    dc.SelectObject(TBrush(FACE));
    dc.Rectangle(r);
    return;
  }
  fill_face(dc, r, state);
  select_text_font(dc, 0, 0);
  // The card number is rank * 4 + suit: 51 gives rank 12 and suit 3. Ranks 0 to 8 print as 2 to
  // 10, higher ones as a letter.
  int rank = Card >> 2, suit = Card & 3;
  int x = r.left + 4 + (state == 1 ? 1 : 0), y = r.top + 2 + (state == 1 ? 1 : 0);
  char text[12];
  if (rank >= 9)
    snprintf(text, sizeof text, "%c", lang_rank_letter(rank));
  else
    snprintf(text, sizeof text, "%d", rank + 2);
  // Rank 8 prints as "10", the one text of two characters, and starts further left to leave room
  // for the suit symbol.
  if (rank == 8) x -= 3;
  dc.TextOut(x, y, text);
  TSize extent = dc.GetTextExtent(text, (int)strlen(text));
  draw_suit_symbol(dc, suit, x + extent.cx + 1, y, 0, 0, state == 2, 0, false);
  draw_bevel(dc, r, state);
}

// ---------------------------------------------------------------- typed fields

bool TBidTextValidator::Lookup(const char* text) { return is_typed_call_acceptable(text); }
void TBidTextValidator::Error() { show_message_box(nullptr, 3, MB_OK, TEXT_BAD_CALL); }

TBidText::TBidText(TWindow* parent, int id) : TEdit(parent, id, CALL_TEXT_MAX) {
  SetValidator(new TBidTextValidator);
}

int TBidText::GetCall() { return read_typed_call(GetText().c_str()); }

bool TBidText::SetCall(int call) {
  // No call leaves the text as it is, whereas TCardText::SetCard empties the field for 255.
  if (call == 255) return false;
  // Compares the parsed call and not the text, so another spelling of the same call stays as
  // typed.
  if (GetCall() == call) return true;
  SetText(get_call_name(call));
  return false;
}

bool TCardTextValidator::Lookup(const char* text) { return is_typed_card_acceptable(text); }
void TCardTextValidator::Error() { show_message_box(nullptr, 3, MB_OK, TEXT_BAD_CARD); }

TCardText::TCardText(TWindow* parent, int id) : TEdit(parent, id, CARD_TEXT_MAX) {
  SetValidator(new TCardTextValidator);
}

int TCardText::GetCard() { return read_typed_card(GetText().c_str()); }

bool TCardText::SetCard(int card) {
  if (GetCard() == card) return true;
  SetText(card == 255 ? "" : get_card_text(card));
  return false;
}
