/*
 * Turns a full_deal into marked-up text and shows it in an MDI child window. The heading and the
 * hands go straight to the output, while the auction and the tricks are built as two separate
 * columns and then joined line by line. Tab codes depend on the current font step, so a text suits
 * the font in force when it was built.
 */
#include "app/deal_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/texts.h"
#include "core/types.h"
#include "platform/frame.h"
#include "scores/score_child.h"
#include "winkit/layout.h"
#include "winkit/text_window.h"

namespace {

const int SUIT_ORDER[4] = {3, 2, 1, 0};  // spades, hearts, diamonds, clubs

bool is_red(int suit) { return suit == 1 || suit == 2; }

// Lines of a text as separate strings (the last one without its line feed).
std::vector<std::string> split_lines(const char* text) {
  // Empty lines are kept, so rows stay in step, but a closing line feed adds none: "a\n\nb\n"
  // gives "a", "" and "b".
  std::vector<std::string> lines;
  const char* p = text;
  while (*p) {
    const char* end = strchr(p, '\n');
    if (!end) {
      lines.emplace_back(p);
      break;
    }
    lines.emplace_back(p, end - p);
    p = end + 1;
  }
  return lines;
}

int call_strain_of(int call) { return call & 15; }
// A call of 52 is 3 * 16 + 4, so level 3 in strain 4; values below 16 carry no level.
bool is_level_call(int call) { return call >= 16 && call_strain_of(call) <= 4; }

// The card that seat s played to trick t, by the deal's placement rule.
int played_card(const full_deal& d, int t, int s, int leader) {
  // With play_order set, the four cards of a trick are stored from its leader on; otherwise each
  // trick starts at the seat after the declarer. In the first case trick 2, leader 1 and seat 0
  // give 4 * 2 + 3 = 11. A card beyond the stored play comes back as 255.
  int first = d.play_order ? leader : next_seat(d.declarer);
  int index = 4 * t + ((s - first + 4) & 3);
  return index < d.played_count ? d.played[index] : 255;
}

// The line count covers two heading lines, the full rows of four and one more line, either a part
// row or the empty line left by the last line feed. Both eight and nine calls give 2 + 2 + 1 = 5.
void auction_column(const full_deal& d, BoundedText& col, int* lines) {
  *lines = 0;
  if (d.call_count <= 0) return;
  for (int k = 0, s = d.dealer & 3; k < 4; k++, s = next_seat(s)) col.add("%s\\b\\b%c    ", column_tab(), lang_seat_letter(s));
  col.add("\n\\ff\\3%s\\fn\n", repeat_char('-', 23));
  for (int i = 0; i < d.call_count; i++) {
    col.add("%s\\b\\b", column_tab());
    if (get_game_mode() == 2 && i == 4) col.add("   %c:   ", lang_seat_letter(d.declarer));
    if (is_level_call(d.calls[i])) col.put("\\b");
    col.add("%s%s", get_call_text(d.calls[i], 'f'), (d.alerts[i] & 1) ? "~  " : "   ");
    if (i % 4 == 3) col.put("\n");
  }
  col.put("\n");
  *lines = 2 + d.call_count / 4 + 1;
}

// Replays the tricks in order, since the winner of one leads the next. A part trick is still
// shown: six cards give two lines, the second with two cards missing. The column then stops,
// because no next leader is known.
void trick_column(const full_deal& d, BoundedText& col, int* lines) {
  *lines = 0;
  if (d.declarer == 255 || d.played_count <= 0) return;
  int trump = call_strain_of(d.contract);
  int leader = next_seat(d.declarer);
  for (int t = 0; t < 13 && 4 * t < d.played_count; t++) {
    TrickRecord trick;
    trick.leader = leader;
    trick.card_index = 0;
    for (int s = 0; s < 4; s++) trick.card[s] = played_card(d, t, s, leader);
    int winner = leader;
    // The card led is the first to beat, and each later card is compared with the best so far. 255
    // stands for a winner that cannot be told.
    for (int k = 1, s = next_seat(leader); k < 4 && winner != 255; k++, s = next_seat(s)) {
      if (trick.card[s] == 255 || trick.card[winner] == 255) {
        winner = 255;
        break;
      }
      if (card_beats_with_trump(trick.card[s], trick.card[winner], trump)) winner = s;
    }
    if (trick.card[leader] == 255) winner = 255;
    trick.winner = winner;
    col.add("%c  ", t % 4 == 3 ? '.' : ' ');
    format_trick_line(col, trick, d.declarer, true);
    col.put("\n");
    ++*lines;
    if (winner == 255) break;
    leader = winner;
  }
}

}  // namespace

const char* column_tab() { return font_step() >= 1 ? "\\7" : "\\6"; }

// Returns the number of cards so that the caller can pad the column. An empty suit writes "- ", as
// wide as one card, yet returns 0.
int append_suit_cards(BoundedText& text, const unsigned char* ranks, int suit) {
  if (is_red(suit)) text.put("\\cr");
  int n = 0;
  for (int r = 12; r >= 0; r--) {
    if (!ranks[r]) continue;
    text.add("%c ", lang_rank_letter(r));
    n++;
  }
  if (n == 0) text.put("- ");
  if (is_red(suit)) text.put("\\cn");
  return n;
}

// Writes four cells, starting at the leader. A leader of 255 means the trick has not been led: the
// cells then start at seat 0 and missing cards show a colon instead of a question mark.
void format_trick_line(BoundedText& text, const TrickRecord& trick, int declarer, bool narrow) {
  bool led = trick.leader != 255;
  text.add("%c", led ? lang_seat_letter(trick.leader) : '?');
  for (int k = 0, s = led ? trick.leader : 0; k < 4; k++, s = next_seat(s)) {
    text.put(column_tab());
    if (narrow) text.put("\\b\\b");
    int card = trick.card[s];
    if (card != 255) {
      text.add("\\s%s", get_strain_text(card_suit(card)));
      // The winning card gets a plus for the declarer's side and a minus for the other. Partners
      // sit two seats apart, so an even difference means the same side: winner 3 and declarer 1
      // give a plus. A winner of 255 matches no seat and marks nothing.
      if (s == trick.winner)
        text.add("\\cb%c %c\\cn", lang_rank_letter(card_rank(card)), ((s - declarer) & 1) == 0 ? '+' : '-');
      else
        text.add("%c  ", lang_rank_letter(card_rank(card)));
    } else {
      text.put(led ? "   ?   " : "   :   ");
    }
    text.put(" ");
  }
}

void build_deal_text(const full_deal& d, char* out, int size, char* title, int title_size) {
  BoundedText text(out, size);
  text.add("\\ff%s  %s   &   ", get_fixed_text(5), get_seat_name(d.dealer & 3));
  text.add("%s %s\n", get_fixed_text(7), get_vulnerability_name(d.vulnerability & 3, false));
  // North.
  for (int k = 0; k < 4; k++) {
    int suit = SUIT_ORDER[k];
    if (k == 0)
      text.add("%s:                  ", get_fixed_text_padded(21, 10));
    else
      text.add("%s:%s", repeat_char(' ', 10), repeat_char(' ', 18));
    append_suit_cards(text, d.hands[0][suit], suit);
    text.put("\n");
  }
  // West and East side by side.
  for (int k = 0; k < 4; k++) {
    int suit = SUIT_ORDER[k];
    text.add("%s:   ", repeat_char(' ', 10));
    int n = append_suit_cards(text, d.hands[3][suit], suit);
    // Each card takes two characters, so West's cards are filled up to thirty: five cards use 10
    // and get 20 spaces. An empty suit counts as one card because of its dash.
    text.put(repeat_char(' ', 2 * (15 - std::max(n, 1))));
    append_suit_cards(text, d.hands[1][suit], suit);
    text.put("\n");
  }
  // South.
  for (int k = 0; k < 4; k++) {
    int suit = SUIT_ORDER[k];
    text.add("%s:%s", repeat_char(' ', 10), repeat_char(' ', 18));
    append_suit_cards(text, d.hands[2][suit], suit);
    text.put("\n");
  }
  text.put("\n\\fn\n");
  bool named = false;
  for (int s = 0; s < 4; s++) {
    if (!d.names[s][0]) continue;
    text.add("%c: %s  ", lang_seat_letter(s), d.names[s]);
    named = true;
  }
  if (!named) text.put(get_text_by_id(116));
  text.put("\n\n");

  char auction[DEAL_COLUMN_SIZE], tricks[DEAL_COLUMN_SIZE];
  BoundedText a(auction, sizeof auction), t(tricks, sizeof tricks);
  int auction_lines, trick_lines;
  auction_column(d, a, &auction_lines);
  trick_column(d, t, &trick_lines);
  // The extra line feed is left out only when the auction has at least six lines and is also
  // longer than the trick column.
  if (auction_lines < 6 || auction_lines <= trick_lines) a.put("\n");
  if (d.declarer == 255) {
    a.add("\\ff%s %s\\fn\n", get_fixed_text(120), get_fixed_text(8));
  } else {
    // The contract is unpacked like a call: 52 gives strain 4 and level 3.
    ContractResult r{d.declarer, call_strain_of(d.contract), d.contract >> 4, d.double_state, d.tricks};
    a.add("\\ff%s :%5d\\fn\n", format_contract_text(5, &r), d.score);
  }
  // Both columns were built whole but must share output lines, so they are cut up and paired; the
  // shorter one is filled with empty cells.
  std::vector<std::string> left = split_lines(auction), right = split_lines(tricks);
  size_t rows = std::max(left.size(), right.size());
  for (size_t j = 0; j < rows; j++)
    text.add("%s\\p30%s\n", j < left.size() ? left[j].c_str() : "", j < right.size() ? right[j].c_str() : "");
  snprintf(title, title_size, "%s %s %s", get_text_by_id(3), get_fixed_text(0), d.title);
}

void open_deal_text_window(const full_deal& d) {
  char text[DEAL_TEXT_SIZE], title[80];
  build_deal_text(d, text, sizeof text, title, sizeof title);
  open_text_child_window(title, text);
}

void open_text_child_window(const char* title, const char* text) {
  owl::TMDIClient* client = find_mdi_client();
  if (!client) return;
  TMultiTextWindow* window = create_text_window(TW_DEAL_TEXT, true, title, text);
  auto* child = new owl::TMDIChild(*client, title, window, true);
  child->Attr.Style &= ~WS_MAXIMIZEBOX;
  // Starts ten units left of the table but not beyond the client's edge: a table at 6 gives 0, not
  // -4. The attributes have to be set before Create, which uses them.
  child->Attr.X = std::max(0, layout_main().table_rect.left - 10);
  child->Attr.Y = 12;
  child->SetIconFile("LIB/ICON-2.png");
  child->Create();
}
