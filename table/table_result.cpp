// The table's result box: "bidding finished" under the calls, the contract
// and its result after the play, the match line of a team or pairs match
// and the result button that opens the other room's board or the pairs.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/match_table.h"
#include "core/preferences.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/types.h"
#include "platform/controls.h"
#include "table/draw_calls.h"
#include "table/score_hooks.h"
#include "table/table_window.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

ScoreHooks score_hooks = {};

// The sign is written for a gain as well as a loss, as in "+5" or "-5". Zero is handled apart,
// because %+d would give "+0".
void format_team_match_line(char* out, size_t size, const char* board_word, const char* for_word,
                            const char* side_name, int value) {
  char v[16];
  if (value)
    snprintf(v, sizeof v, "%+d", value);
  else
    snprintf(v, sizeof v, "0");
  snprintf(out, size, " %s: Imps %s %s: %s ", board_word, for_word, side_name, v);
}

// compared counts the other results, so 1 is added for the pair's own: place 3 with 8 compared
// reads "3. (9)". The number of pairs in the match is printed as given.
void format_pairs_match_line(char* out, size_t size, const char* side_name, const char* board_word,
                             int board_place, int compared, const char* match_word, int match_place,
                             int pairs) {
  snprintf(out, size, "%s: %s %d. (%d) - %s %d. (%d)", side_name, board_word, board_place, compared + 1,
           match_word, match_place, pairs);
}

namespace {

owl::TColor named(int index) { return owl::TColor(get_named_color(index)); }

// The board entry that holds the current deal's result (the match's last
// result number), searched from the last board; room is 0 or 1.
MatchBoard* current_board_entry(MatchTable* m, int* room) {
  // Stops before the search when no result is counted yet, since a result numbered 0 would
  // otherwise match a counter of 0. room is written just when an entry is found.
  int number = m->result_counter;
  if (number <= 0) return nullptr;
  for (int b = m->board_count - 1; b >= 0; b--)
    for (int r = 0; r < 2; r++)
      if (m->boards[b].result[r].number == number) {
        *room = r;
        return &m->boards[b];
      }
  return nullptr;
}

}  // namespace

// Builds the box text first and then the match line with its board and button. In state 5 it
// returns after the text, and in other states before the end of play it changes nothing. A viewed
// deal without play or a given result keeps its former text.
void TTable::UpdateResultText() {
  int state = get_gstat();
  if (!view) {
    if (state == 5) {
      snprintf(result_text, sizeof result_text, " %s ", get_fixed_text(34));
      Invalidate(true);
      return;
    }
    if (state != 7 && state != 8) return;
    // The double line break leaves an empty line between the label and the contract, as
    // DrawResultBox splits the text at line breaks.
    const char* label = get_fixed_text_label(get_declarer() == 255 ? 34 : 36);
    snprintf(result_text, sizeof result_text, "%s\n\n%s", label, format_contract_text(4, nullptr));
  } else if (view->played_count > 0 || view->result_given) {
    ContractResult r;
    r.declarer = view->declarer;
    // A contract holds the level in the upper bits and the strain in the lower four: 52 is 3 * 16
    // + 4, so level 3 and strain 4.
    r.strain = view->contract & 15;
    r.level = view->contract >> 4;
    r.double_state = view->double_state;
    r.tricks = view->tricks;
    snprintf(result_text, sizeof result_text, "%s", format_contract_text(4, &r));
  }
  // Cleared before the new search and before the return for a viewed deal, so that the button
  // can't open the board of an earlier result.
  match_line[0] = 0;
  board_entry = nullptr;
  result_kind = 0;
  if (view) {
    Invalidate(true);
    return;
  }
  MatchTable* m = get_match_table();
  int kind = get_scoring_kind();
  int room = 0;
  // A client in a net session gets no match line, nor does scoring other than MP or IMP.
  MatchBoard* entry = m && !is_net_client_session() && (kind == SCORING_MP || kind == SCORING_IMP)
                          ? current_board_entry(m, &room)
                          : nullptr;
  if (entry) {
    const MatchResult& own = entry->result[room];
    const MatchResult& other = entry->result[1 - room];
    bool ew = get_score_for_ew();
    // The pairs line needs at least 8 compared results; with fewer, neither line nor button is
    // offered.
    if (kind == SCORING_MP && own.compared >= 8) {
      int count = 0;
      int rank = get_match_rank(0, &count);
      format_pairs_match_line(match_line, sizeof match_line, get_side_name(ew ? 1 : 0), get_fixed_text(18),
                              ew ? own.rank_ew : own.rank_ns, own.compared, get_fixed_text(19), rank, count);
      board_entry = entry;
      result_kind = 9;
    } else if (kind == SCORING_IMP && other.contract) {
      // The points stand on one side or the other, so a zero for North-South means taking the
      // East-West points with the sign turned. With 3 for East-West ns is -3, which an East-West
      // view turns back to +3.
      int ns = own.points_ns ? own.points_ns : -own.points_ew;
      int value = ew ? -ns : ns;
      format_team_match_line(match_line, sizeof match_line, get_fixed_text(18), get_fixed_text(118),
                             get_side_name(ew ? 1 : 0), value);
      board_entry = entry;
      // Remembers the room of the current result, 1 or 2, so that CmResultButton can open the
      // opposite one.
      result_kind = room == 0 ? 1 : 2;
    }
  }
  // Shows the button but doesn't hide an old one; that is left to ClearResultText and
  // HideResultButton.
  if (board_entry && result_button) {
    const char* caption = get_text_by_id(result_kind == 9 ? 56 : 55);
    if (caption) result_button->SetCaption(caption);
    result_button->Show(SW_SHOW);
  }
  Invalidate(true);
}

void TTable::DrawResultBox(owl::TDC& dc) {
  if (!result_text[0] || claim_active) return;
  const play_layout& L = view ? layout_view() : layout_main();
  int fh = char_height(), extra = nt_tall_screen() ? 1 : 0, sc = ScreenClass();
  int W = Attr.W, H = Attr.H;
  owl::TBrush brush(named(BG_TABLE_BID));
  owl::TPen black(owl::TColor::Black);
  dc.SelectObject(black);
  dc.SelectObject(brush);
  dc.SetBkColor(named(BG_TABLE_BID));
  dc.SetBkMode(owl::TRANSPARENT);
  int state = TableState();
  if (!view && state == 5) {
    int dealer = get_dealer();
    // The offset must be found as in grid_of, or the box could cover the last row of calls.
    int off = bid_column_offset(valid_seat(dealer) ? dealer : 0, is_pref_flag(0, PF_BIDDING_START_WEST),
                                is_pref_flag(0, PF_BIDDING_START_SOUTH));
    int row = bid_finished_box_row(get_last_call_index(), off, visible_rows);
    box_top = first_row_top + row * row_height;
    box_line_height = row_height - (sc == 0 ? 2 : 0);
    box_lines = 1;
    int tw = dc.GetTextExtent(result_text).cx;
    int bw = tw + 2 * L.pad_x;
    int x = W / 2 - bw / 2;
    dc.RoundRect(x, box_top, x + bw, box_top + box_line_height + extra, 6, 6);
    dc.TextOut(x + 2 + L.pad_x - 2, box_top + extra + (box_line_height - fh) / 2, result_text);
    dc.RestorePen();
    dc.RestoreBrush();
    return;
  }
  // Pen and brush are already selected here, so leaving early has to restore them as well.
  if (!(view || state == 7 || state == 8) || review_active) {
    dc.RestorePen();
    dc.RestoreBrush();
    return;
  }
  std::vector<std::string> lines;
  int mark_line = -1, mark_col = 0;
  {
    // Splits the text at line breaks. A form feed marks where the contract is drawn as a bid: a
    // space takes its place and its column is kept, so "A\fB" becomes "A B" with column 1, and the
    // parts before and after it are "A" and "B".
    std::string all = result_text, cur;
    for (char ch : all) {
      if (ch == '\n') {
        lines.push_back(cur);
        cur.clear();
      } else if (ch == '\f') {
        mark_line = (int)lines.size();
        mark_col = (int)cur.size();
        cur += ' ';
      } else {
        cur += ch;
      }
    }
    lines.push_back(cur);
  }
  if (lines.size() > 6) lines.resize(6);
  box_lines = (int)lines.size();
  box_line_height = row_height;
  std::vector<int> widths;
  int widest = 0;
  for (int i = 0; i < box_lines; i++) {
    // The marked line reserves four character widths for the bid, which isn't part of the measured
    // text.
    int w = dc.GetTextExtent(lines[i].c_str()).cx + 2 + (i == mark_line ? 4 * char_width() : 0);
    widths.push_back(w);
    widest = std::max(widest, w);
  }
  int bw = widest + (sc + 1) * L.pad_x;
  // A text with the bid mark is centred in the height; other text starts two rows below the first
  // call row. A match line moves the box up by half a row.
  box_top = mark_line >= 0 ? H / 2 - box_lines * row_height / 2 : first_row_top + 2 * row_height;
  if (match_line[0]) box_top -= row_height / 2;
  int gap = L.pad_y;
  int bx = W / 2 - bw / 2;
  dc.RoundRect(bx, box_top - gap, bx + bw, box_top + box_lines * row_height + extra + gap, 6, 6);
  // The viewed deal has its contract in packed form already; the running game's is put together
  // from level and strain.
  int call = view ? view->contract : make_call(get_contract_level(), get_contract_strain());
  for (int i = 0; i < box_lines; i++) {
    int x = W / 2 - widths[i] / 2;
    int y = box_top + extra + (row_height - fh) / 2 + i * row_height;
    const std::string& line = lines[i];
    if (i != mark_line) {
      dc.TextOut(x, y, line.c_str());
      continue;
    }
    std::string before = line.substr(0, mark_col), after = line.substr(mark_col + 1);
    dc.TextOut(x, y, before.c_str());
    // The bid's width is known once it is drawn, so draw_bid's return value places the rest of the
    // line.
    int bx2 = x + dc.GetTextExtent(before.c_str()).cx + 2;
    int cw = draw_bid(dc, call, bx2, y, 0, 0, 'B');
    // Font and background mode are set again, so that the text after the bid and the lines below
    // match the measured widths.
    select_text_font(dc, 0, KIND_UNKNOWN);
    dc.SetBkMode(owl::TRANSPARENT);
    dc.TextOut(bx2 + cw, y, after.c_str());
  }
  if (match_line[0]) {
    int tw = dc.GetTextExtent(match_line).cx + sc + 3;
    // The frame is limited to the table's width: a text of 320 on a table of 300 gets a frame of
    // 300 from x 0, with the inset cut to 1.
    int mw = std::min(tw, W);
    int mx = W / 2 - mw / 2;
    int yb = H - 3 - sc - L.button_height;
    dc.SelectObject(black);
    dc.SelectObject(brush);
    dc.RoundRect(mx, yb - 2 - fh, mx + mw, yb + 2, 6, 6);
    int inset = tw <= W ? (sc + 3) / 2 : 1;
    draw_formatted_line(dc, 1, match_line, 0, 0, mx + inset, W, yb - fh);
  }
  dc.RestorePen();
  dc.RestoreBrush();
}

// The match data goes and the button is hidden even when the box text is already empty; just the
// repaint depends on there having been a text.
void TTable::ClearResultText() {
  if (result_text[0]) {
    result_text[0] = 0;
    Invalidate(true);
  }
  match_line[0] = 0;
  board_entry = nullptr;
  result_kind = 0;
  if (result_button) result_button->Show(SW_HIDE);
}

// board_entry is kept, which lets EndDealRefresh show the button again without a new search.
void TTable::HideResultButton() {
  if (board_entry && result_button) result_button->Show(SW_HIDE);
  Invalidate(true);
}

void TTable::EndDealRefresh() {
  int state = get_gstat();
  if (!view && (state == 7 || state == 8)) {
    // The stored seat is needed for drawing, so turn_seat may go to 255, meaning no seat, just
    // after the call to DrawTurnMark.
    if (turn_seat != 255 && IsWindow()) {
      owl::TWindowDC dc(*this);
      select_program_palette(dc);
      DrawTurnMark(dc, turn_seat, true);
      restore_default_palette(dc);
    }
    turn_seat = 255;
    if (board_entry && result_button) result_button->Show(SW_SHOW);
  }
  Invalidate(true);
}

// Kind 9 opens the pairs dialog, while 1 and 2 name the room of the current result and open the
// other: 1 asks for room 2, and 2 for room 1. Without a board, or with a null hook, the click has
// no effect.
void TTable::CmResultButton() {
  if (!board_entry) return;
  if (result_kind == 9 && score_hooks.open_pair_results)
    score_hooks.open_pair_results(this, board_entry);
  else if ((result_kind == 2 || result_kind == 1) && score_hooks.show_board_of_room)
    score_hooks.show_board_of_room(board_entry, result_kind == 2 ? 1 : 2);
}
