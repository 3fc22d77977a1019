/*
 * Writes one deal as an HTML page: a heading table, the four hands and, as the caller chooses,
 * bidding, play and remarks. An HtmlDeal is filled first, from the running game or from a deal
 * record, and write_html_deal then works from that alone. The section writers share a Page, which
 * carries the file, the style and the deal; their output goes through out, which notes a failed
 * write and carries on, so the result is known only when the page is closed. Hand pictures are
 * drawn by a callback that has to be set before a page in picture style is written.
 */
#include "files/html_export.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "core/auction.h"
#include "core/card_table.h"
#include "core/deal_record.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/version.h"

namespace {

const int TEXT_DEAL = 0, TEXT_DEALER = 5, TEXT_VULN = 6, TEXT_CONTRACT = 8, TEXT_TRICKS = 10,
          TEXT_RESULT = 14, TEXT_BIDS = 23, TEXT_REMARK = 25;
// These two are looked up with get_text_by_id and format_text_with_name, the numbers above with
// get_fixed_text, so the two groups are not interchangeable.
const int TEXT_FOOTER = 293, TEXT_TITLE = 294;
const int FIRST_ROW_WIDTH = 30, HAND_TABLE_WIDTH = 200;
const int DECLARER_GREY[3] = {160, 160, 160}, DEFENDER_GOLD[3] = {240, 192, 51};

HandPictureWriter picture_writer = nullptr;

// The page being written: every failed write is remembered.
struct Page {
  FILE* file;
  bool failed;
  int style;
  // Borrowed from the caller; it must stay alive until the page is closed.
  const HtmlDeal* deal;
};

// The format is used as it stands, so text from a deal must come in as an argument, escaped by
// text() first; a percent sign in it would otherwise be read as a conversion.
void out(Page& p, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (vfprintf(p.file, format, args) < 0) p.failed = true;
  va_end(args);
}

void tag(Page& p, const char* text) { out(p, "<%s>\n", text); }
void inline_tag(Page& p, const char* text) { out(p, "<%s>", text); }

void text(Page& p, const char* t) {
  // Escaped text beyond 1023 characters is cut off here; a null text is written as an empty one.
  char buffer[1024];
  out(p, "%s", escape_html_text(buffer, sizeof buffer, t ? t : ""));
}

void bold(Page& p, const char* t) {
  inline_tag(p, "b");
  text(p, t);
  tag(p, "/b");
}

void tt(Page& p, const char* t) {
  inline_tag(p, "tt");
  text(p, t);
  inline_tag(p, "/tt");
}

const char* colour(char* buffer, const int rgb[3]) {
  // Needs 8 bytes: the hash sign, six hex digits and the closing zero. DEFENDER_GOLD 240,192,51
  // gives #f0c033.
  snprintf(buffer, 8, "#%02x%02x%02x", rgb[0] & 255, rgb[1] & 255, rgb[2] & 255);
  return buffer;
}

// "td" with the width of the first row and a background when given.
void cell_start(Page& p, bool later_row, const int* rgb) {
  out(p, "<td");
  if (!later_row) out(p, " width=\"%d\"", FIRST_ROW_WIDTH);
  if (rgb) {
    char c[8];
    out(p, " bgcolor=\"%s\"", colour(c, rgb));
  }
  out(p, ">");
}

// Picture style counts as symbols too: only its hands are pictures, while its bidding, play and
// remarks show suit symbols.
bool symbols(const Page& p) { return p.style != HTML_LETTERS; }

// The suit as its symbol, or in letter style as its strain text.
void suit_mark(Page& p, int suit) {
  if (symbols(p)) {
    // The symbol is ready markup, so it goes straight to out; text() would escape it and the
    // reader would see the entity's name.
    out(p, "%s", get_html_suit_symbol(suit));
  } else {
    char letters[8];
    snprintf(letters, sizeof letters, "%s", get_strain_text(suit));
    if (letters[1] == ' ') letters[1] = 0;
    text(p, letters);
  }
}

// A contract-like text whose first character is the level of a suit
// contract: level, symbol, the rest from the third character on.
void contract_text(Page& p, const char* t, int strain, bool has_contract) {
  // The second character is the suit letter that the symbol replaces: with strain 3 the text 4Sx
  // becomes 4, the spade symbol and x. A strain above 3, a missing contract or a text of one
  // character is written unchanged.
  if (has_contract && symbols(p) && strain >= 0 && strain <= 3 && strlen(t) >= 2) {
    char level[2] = {t[0], 0};
    tt(p, level);
    suit_mark(p, strain);
    tt(p, t + 2);
  } else {
    tt(p, t);
  }
}

bool seat_vulnerable(const HtmlDeal& d, int seat) {
  int v = d.vulnerability;
  if (v < 0 || v > 3) return false;
  // Value 1 makes the even seats vulnerable and 2 the odd ones: for 2 the shift gives 1, and 1 xor
  // seat has a clear low bit only for seats 1 and 3. Value 3 covers all seats, 0 none.
  return v == 3 || (v != 0 && (((v >> 1) ^ seat) & 1) == 0);
}

bool has_contract(const HtmlDeal& d) { return valid_seat(d.contract.declarer); }

bool open_html_page(Page& p, const char* path, const HtmlDeal* deal, int style) {
  p = Page{nullptr, false, style, deal};
  // On failure nothing has been written and there is no file to close, so the caller must not go
  // on to close_html_page.
  if (!open_file(&p.file, path, "w", false)) return false;
  tag(p, "html");
  tag(p, "head");
  tag(p, "meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"");
  inline_tag(p, "title");
  char title[512];
  text(p, format_text_with_name(title, TEXT_TITLE, deal->title, sizeof title));
  tag(p, "/title");
  tag(p, "/head");
  const int grey[3] = {192, 192, 192}, black[3] = {0, 0, 0};
  char bg[8], fg[8];
  out(p, "<body bgcolor=\"%s\" text=\"%s\">\n", colour(bg, grey), colour(fg, black));
  return true;
}

int close_html_page(Page& p) {
  tag(p, "br");
  tag(p, "hr");
  tag(p, "address");
  text(p, get_text_by_id(TEXT_FOOTER));
  out(p, " ");
  text(p, PRODUCT_NAME);
  tag(p, "/address");
  tag(p, "/body");
  tag(p, "/html");
  // Buffered output may fail only when it is flushed here, so the result of fclose counts like any
  // failed write. A page that failed stays on disk; the caller learns of it from the -1.
  if (fclose(p.file) != 0) p.failed = true;
  p.file = nullptr;
  return p.failed ? -1 : 1;
}

void write_html_hand_table(Page& p, int seat) {
  static const char* const ALIGN[4] = {"center", "right", "center", "left"};
  const int green[3] = {192, 240, 192};
  char bg[8];
  out(p, "<table border width=\"%d\" align=%s bgcolor=\"%s\">\n", HAND_TABLE_WIDTH, ALIGN[seat],
      colour(bg, green));
  inline_tag(p, "caption");
  bool vulnerable = seat_vulnerable(*p.deal, seat);
  if (vulnerable) inline_tag(p, "font color=\"#F00000\"");
  inline_tag(p, "b");
  text(p, get_seat_name(seat));
  inline_tag(p, "/b");
  if (vulnerable) inline_tag(p, "/font");
  tag(p, "/caption");
  for (int suit = 3; suit >= 0; suit--) {
    tag(p, "tr");
    // With symbols, suit and cards share one cell. In letter style the suit gets a cell of its
    // own, closed before a second one is opened for the cards, so the single closing tag after the
    // loop fits both cases.
    if (symbols(p)) {
      inline_tag(p, "td");
      suit_mark(p, suit);
    } else {
      inline_tag(p, "td WIDTH=\"10%\"");
      char letters[8];
      snprintf(letters, sizeof letters, "%s", get_strain_text(suit));
      bold(p, letters);
      tag(p, "/td");
      inline_tag(p, "td");
    }
    bool any = false;
    // Goes through the owner table from the highest rank down, so the cards come out sorted
    // whatever order they were dealt in.
    for (int rank = 12; rank >= 0; rank--) {
      if (p.deal->owner[card_code(rank, suit)] != seat) continue;
      char card[4];
      snprintf(card, sizeof card, "%c ", lang_rank_letter(rank));
      tt(p, card);
      any = true;
    }
    // A void suit still gets a blank, so that its cell is not empty.
    if (!any) out(p, "&nbsp;");
    tag(p, "/td");
    tag(p, "/tr");
  }
  tag(p, "/table");
}

void write_html_hand(Page& p, int seat, const char* page_path) {
  if (p.style == HTML_PICTURES) {
    char gif[PATH_MAX_LEN];
    make_hand_picture_path(gif, sizeof gif, page_path, seat);
    // Without a writer the page still names the picture, but no picture file is made by this call.
    if (picture_writer) picture_writer(seat, gif);
    // The page refers to the picture by its bare file name, because make_hand_picture_path puts it
    // in the page's own folder. Page and pictures have to be moved together.
    const char* name = gif;
    for (const char* c = gif; *c; c++)
      if (*c == '/' || *c == '\\') name = c + 1;
    char escaped[PATH_MAX_LEN];
    out(p, "<img src=\"%s\" alt=\"\">\n", escape_html_text(escaped, sizeof escaped, name));
    tag(p, "br");
    inline_tag(p, "i");
    text(p, get_seat_name(seat));
    tag(p, "/i");
  } else if (p.style == HTML_SYMBOLS || p.style == HTML_LETTERS) {
    write_html_hand_table(p, seat);
  } else {
    // An unknown style leaves the hand's cell empty; the rest of the page is still written and the
    // return value does not show it.
    log_message(LOG_SYSERR, "HTML : unexpected export mode\n");
  }
}

// A bordered table whose first row starts with the heading in bold.
void open_headed_table(Page& p, const char* heading) {
  // Table and first row are left open: the caller adds the remaining cells of that row and closes
  // both.
  tag(p, "table border");
  tag(p, "tr");
  inline_tag(p, "td width=\"75\"");
  bold(p, heading);
  tag(p, "/td");
}

void write_html_bidding_table(Page& p) {
  const HtmlDeal& d = *p.deal;
  open_headed_table(p, get_fixed_text(TEXT_BIDS));
  // The columns start with the dealer, not with a fixed seat, so call i belongs in column i % 4
  // and no filler cells are needed before the first call.
  int seat = d.dealer;
  for (int i = 0; i < 4; i++, seat = next_seat(seat)) {
    out(p, "<td width=\"%d\" align=%s>", FIRST_ROW_WIDTH, "middle");
    char letter[2] = {lang_seat_letter(seat), 0};
    tt(p, letter);
    tag(p, "/td");
  }
  tag(p, "/tr");
  int last = d.call_count - 1;
  for (int i = 0; i <= last; i++) {
    // Each fourth call closes the row before it and opens a new one, with an empty cell under the
    // heading. Six calls give one row of four and one of two, and the last row is closed after the
    // loop.
    if (i % 4 == 0) {
      if (i > 0) tag(p, "/tr");
      tag(p, "tr");
      out(p, "<td></td>\n");
    }
    inline_tag(p, "td align=middle");
    int call = d.calls[i];
    int strain = call_strain(call);
    // Only suit bids are split into level and symbol; every other call is written as the text
    // get_call_text returns.
    if (symbols(p) && call_level(call) >= 1 && call_level(call) <= 7 && strain <= 3) {
      char level[4];
      snprintf(level, sizeof level, "%d", call_level(call));
      tt(p, level);
      suit_mark(p, strain);
    } else {
      tt(p, get_call_text(call, 'q'));
    }
    if (d.alerted[i]) tt(p, "~");
    tag(p, "/td");
  }
  // Without calls the loop opened no row, so there is none to close.
  if (last >= 0) tag(p, "/tr");
  tag(p, "tr");
  inline_tag(p, "td");
  bold(p, get_fixed_text(TEXT_CONTRACT));
  tag(p, "/td");
  inline_tag(p, "td colspan=\"4\"");
  contract_text(p, format_contract_text(1, &d.contract), d.contract.strain, has_contract(d));
  tag(p, "/td");
  tag(p, "/tr");
  tag(p, "/table");
}

void write_html_trick_row(Page& p, int t, const TrickRecord& r, bool first_row) {
  // The first trick continues the row that open_headed_table began; later ones open their own row
  // and leave the heading column blank.
  if (!first_row) {
    tag(p, "tr");
    out(p, "<td></td>\n");
  }
  bool later = !first_row;
  int declarer = p.deal->contract.declarer;
  int declaring_side = valid_seat(declarer) ? side_of(declarer) : NONE;
  bool declarer_won = valid_seat(r.winner) && side_of(r.winner) == declaring_side;
  const int* winner_colour = !valid_seat(r.winner) ? nullptr
                             : declarer_won        ? DECLARER_GREY
                                                   : DEFENDER_GOLD;
  char number[8];
  snprintf(number, sizeof number, "%d", t + 1);
  cell_start(p, later, nullptr);
  tt(p, number);
  tag(p, "/td");
  char leader[2] = {valid_seat(r.leader) ? lang_seat_letter(r.leader) : '?', 0};
  cell_start(p, later, nullptr);
  tt(p, leader);
  tag(p, "/td");
  // Cards are stored by seat but shown in playing order, beginning with the leader. Without a
  // valid leader the seat is only a starting point for the loop: each card is then NONE and four
  // blank cells are written.
  int seat = valid_seat(r.leader) ? r.leader : 0;
  for (int i = 0; i < 4; i++, seat = next_seat(seat)) {
    int card = valid_seat(r.leader) ? r.card[seat] : NONE;
    bool won = valid_seat(r.winner) && seat == r.winner;
    cell_start(p, later, won && symbols(p) ? winner_colour : nullptr);
    if (!is_card_code(card)) {
      out(p, "&nbsp;");
    } else if (symbols(p)) {
      suit_mark(p, card_suit(card));
      char rank[2] = {lang_rank_letter(card_rank(card)), 0};
      tt(p, rank);
    } else {
      char c[8];
      // Letter style has no background colours, so the winning card carries the mark instead: plus
      // when declarer's side took the trick, minus otherwise.
      snprintf(c, sizeof c, "%s%c", get_card_text(card), !won ? ' ' : declarer_won ? '+' : '-');
      tt(p, c);
    }
    tag(p, "/td");
  }
  int win_card = valid_seat(r.winner) ? r.card[r.winner] : NONE;
  cell_start(p, later, symbols(p) ? winner_colour : nullptr);
  if (is_card_code(win_card))
    suit_mark(p, card_suit(win_card));
  else
    tt(p, "+");
  tag(p, "/td");
  tag(p, "/tr");
}

void write_html_play_table(Page& p) {
  const HtmlDeal& d = *p.deal;
  open_headed_table(p, get_fixed_text(TEXT_TRICKS));
  // All 13 rows are written even if play stopped early; a trick without a leader shows a question
  // mark and blank cells.
  for (int t = 0; t < 13; t++) write_html_trick_row(p, t, d.tricks[t], t == 0);
  tag(p, "tr");
  inline_tag(p, "td");
  bold(p, get_fixed_text(TEXT_RESULT));
  tag(p, "/td");
  inline_tag(p, "td colspan=\"8\"");
  char result[300];
  // Contract and score are joined before contract_text, which replaces only the second character
  // and passes the rest through, score included.
  snprintf(result, sizeof result, "%s : %5d", format_contract_text(2, &d.contract), d.score);
  contract_text(p, result, d.contract.strain, has_contract(d));
  tag(p, "/td");
  tag(p, "/tr");
  tag(p, "/table");
}

// A suit code of a remark: the symbol (or the strain text in letter style).
void remark_suit(Page& p, int suit) { suit_mark(p, suit); }

// One line of a remark (up to end), with its backslash codes.
void write_remark_line(Page& p, const char* line, const char* end) {
  bool colour_open = false;
  inline_tag(p, "tt");
  auto close_colour = [&] {
    if (colour_open) inline_tag(p, "/font");
    colour_open = false;
  };
  char plain[2] = {0, 0};
  // Ordinary characters go out one by one through text(), which escapes them. A backslash
  // introduces a code: a capital suit letter, s or e with a suit letter, or c with a colour
  // letter. Any other character after a backslash stands for itself, so a doubled backslash prints
  // one.
  for (const char* c = line; c < end; c++) {
    if (*c != '\\') {
      plain[0] = *c;
      text(p, plain);
      continue;
    }
    if (++c >= end) break;  // a backslash at the end is dropped
    int suit = lang_strain_letter_to_index((unsigned char)*c);
    // Only capitals are taken as suits here, which leaves the small letters s, e and c free to
    // introduce the longer codes.
    if (*c >= 'A' && *c <= 'Z' && suit >= 0 && suit <= 3) {
      remark_suit(p, suit);
    } else if ((*c == 's' || *c == 'e') && c + 1 < end) {
      int s = *c == 's' ? lang_strain_letter_to_index((unsigned char)c[1])
                        : suit_letter_to_index(c[1] >= 'a' && c[1] <= 'z' ? c[1] - 'a' + 'A' : c[1]);
      if (s >= 0 && s <= 3) {
        remark_suit(p, s);
        // The suit letter is consumed only when it named a suit. Otherwise the s or e is printed
        // and the next character is treated as ordinary input, which may itself be a backslash.
        c++;
      } else {
        plain[0] = *c;
        text(p, plain);
      }
    } else if (*c == 'c' && c + 1 < end) {
      c++;
      const char* rgb = nullptr;
      switch (*c) {
        case 'b': case 'B': rgb = "#0000ff"; break;
        case 'g': case 'G': rgb = "#00ff00"; break;
        case 'r': case 'R': rgb = "#ff0000"; break;
        case 'y': case 'Y': rgb = "#ffff00"; break;
        default: break;
      }
      // The old colour ends before a new one starts, so font tags never nest. An unknown colour
      // letter is swallowed and simply returns to the default colour.
      close_colour();
      if (rgb) {
        out(p, "<font color=\"%s\">", rgb);
        colour_open = true;
      }
    } else {
      plain[0] = *c;
      text(p, plain);
    }
  }
  // A colour does not carry over to the next line; it has to end inside the tt element in which it
  // was opened.
  close_colour();
  inline_tag(p, "/tt");
}

void write_html_remarks(Page& p) {
  // The percent sign is doubled because this string is itself the format; strings handed to tag
  // are arguments and keep a single one.
  out(p, "<table border width=\"100%%\">\n");
  for (int phase = 0; phase <= 5; phase++) {
    const char* remark = p.deal->remarks[phase];
    if (!remark || !remark[0]) continue;
    tag(p, "tr");
    inline_tag(p, "td valign=top width=\"20%\"");
    char head[200];
    snprintf(head, sizeof head, "%s - %s", get_fixed_text(TEXT_REMARK), get_remark_phase_name(phase));
    bold(p, head);
    tag(p, "/td");
    inline_tag(p, "td valign=top");
    const char* line = remark;
    bool first = true;
    while (*line) {
      const char* end = line + strcspn(line, "\r\n");
      // The break comes before each line but the first, so a line end that closes the remark adds
      // no empty line, while blank lines inside it are kept.
      if (!first) tag(p, "br");
      write_remark_line(p, line, end);
      first = false;
      // A carriage return with a line feed is one line end, and either of them alone is one as
      // well.
      if (end[0] == '\r' && end[1] == '\n')
        line = end + 2;
      else
        line = *end ? end + 1 : end;
    }
    tag(p, "/td");
    tag(p, "/tr");
  }
  tag(p, "/table");
}

}  // namespace

void set_hand_picture_writer(HandPictureWriter writer) { picture_writer = writer; }

char* escape_html_text(char* out, size_t size, const char* text) {
  if (!size) return out;
  size_t n = 0;
  for (const char* c = text; *c; c++) {
    const char* entity = *c == '&' ? "&amp;" : *c == '<' ? "&lt;" : *c == '>' ? "&gt;"
                       : *c == '"' ? "&quot;" : nullptr;
    size_t len = entity ? strlen(entity) : 1;
    // Keeps room for the closing zero and stops before an entity that would not fit whole. With
    // size 6, a&b yields just a, since 1 + 5 already reaches 6.
    if (n + len >= size) break;
    if (entity)
      memcpy(out + n, entity, len);
    else
      out[n] = *c;
    n += len;
  }
  out[n] = 0;
  return out;
}

const char* get_html_suit_symbol(int suit) {
  // Both red suits share this buffer, so a result must be used before the next call: after asking
  // for 1 and then 2, both pointers read as hearts.
  static char buffer[64];
  switch (suit) {
    case 0: return "&clubs;";
    case 3: return "&spades;";
    case 1:
    case 2:
      snprintf(buffer, sizeof buffer, "<font color=\"#FF0000\">%s</font>",
               suit == 1 ? "&diams;" : "&hearts;");
      return buffer;
    default: return "?";
  }
}

char* make_hand_picture_path(char* out, size_t size, const char* page_path, int seat) {
  const char* base = page_path;
  for (const char* c = page_path; *c; c++)
    if (*c == '/' || *c == '\\') base = c + 1;
  // The dot is sought only after the last slash, so a dot in a folder name is not taken for the
  // extension. For out/deal.htm the stem is 8 characters long and the picture becomes out/deal-,
  // the seat letter and .gif.
  const char* dot = strrchr(base, '.');
  size_t stem = dot ? (size_t)(dot - page_path) : strlen(page_path);
  size_t name = stem - (size_t)(base - page_path);
  // Shortens the file name part to 253 characters and leaves the folder whole: a name of 260 loses
  // its last 7.
  if (name > 253) stem -= name - 253;
  snprintf(out, size, "%.*s-%c.gif", (int)stem, page_path, lang_seat_letter(seat));
  return out;
}

char* make_html_export_name(char* out, size_t size, const char* title) {
  // The title is used up to its first slash, which would otherwise act as a folder separator:
  // 12/24 gives D-12.htm. A null title gives D-.htm.
  snprintf(out, size, "D-%.*s.htm", (int)strcspn(title ? title : "", "/"), title ? title : "");
  return out;
}

void fill_html_deal_from_game(HtmlDeal* d) {
  snprintf(d->title, sizeof d->title, "%s", get_deal_title());
  d->dealer = get_dealer();
  d->vulnerability = get_vulnerability();
  for (int card = 0; card < 52; card++) {
    const CardEntry* e = get_card_entry(card);
    d->owner[card] = e ? e->owner : NONE;
  }
  int last = get_last_call_index();
  // In game mode 2 at most the first four calls are shown.
  if (get_game_mode() == 2 && last > 3) last = 3;
  // Turns the last index into a count within the arrays' size: -1 becomes 0, 5 becomes 6, and
  // anything from DEAL_CALLS_MAX on becomes DEAL_CALLS_MAX.
  d->call_count = last < 0 ? 0 : last >= DEAL_CALLS_MAX ? DEAL_CALLS_MAX : last + 1;
  for (int i = 0; i < d->call_count; i++) {
    d->calls[i] = get_call(i);
    d->alerted[i] = is_call_alerted(i);
  }
  int declarer = get_declarer();
  bool contract = declarer != NONE;
  d->contract = ContractResult{declarer, get_contract_strain(), get_contract_level(), get_double_state(),
                               contract ? count_declarer_tricks() : 0};
  // Testing contract first keeps is_seat_vulnerable from being asked about NONE when there is no
  // declarer.
  d->score = enter_to_match_table(contract && is_seat_vulnerable(declarer), d->contract.tricks, false);
  for (int t = 0; t < 13; t++) d->tricks[t] = *get_trick_record(t);
  for (int phase = 0; phase < 6; phase++) {
    const remark_entry* r = find_remark(phase, nullptr);
    // Only the pointer is stored, so the HtmlDeal must be used while the remark entries still
    // exist unchanged.
    d->remarks[phase] = r ? r->text : nullptr;
  }
}

void fill_html_deal_from_record(HtmlDeal* d, const full_deal* record) {
  snprintf(d->title, sizeof d->title, "%s", record->title);
  d->dealer = record->dealer;
  d->vulnerability = record->vulnerability;
  for (int card = 0; card < 52; card++) {
    d->owner[card] = NONE;
    for (int seat = 0; seat < 4; seat++)
      if (record->hands[seat][card_suit(card)][card_rank(card)]) d->owner[card] = seat;
  }
  d->call_count = record->call_count < 0 ? 0 : record->call_count > DEAL_CALLS_MAX ? DEAL_CALLS_MAX
                                                                                  : record->call_count;
  for (int i = 0; i < d->call_count; i++) {
    d->calls[i] = record->calls[i];
    d->alerted[i] = record->alerts[i] != 0;
  }
  int declarer = valid_seat(record->declarer) ? record->declarer : NONE;
  int trump = call_strain(record->contract);
  // Missing tricks are taken from the return value of full_deal_to_dsp_deal, whereas a missing
  // score is not worked out and stays 0.
  int tricks = record->result_given ? record->tricks : full_deal_to_dsp_deal(record, nullptr, NONE);
  d->contract = ContractResult{declarer, trump, call_level(record->contract), record->double_state, tricks};
  d->score = record->score_given ? record->score : 0;
  int opening_leader = valid_seat(declarer) ? next_seat(declarer) : NONE;
  int leader = opening_leader;
  // The played cards are a flat list with four places a trick, so trick t begins at t * 4. The
  // leader of each trick is the winner of the one before, which is why the tricks must be rebuilt
  // in order, from the seat after declarer.
  for (int t = 0; t < 13; t++) {
    TrickRecord& r = d->tricks[t];
    r = TrickRecord{{NONE, NONE, NONE, NONE}, NONE, NONE, 0};
    if (!valid_seat(leader) || t * 4 >= record->played_count || !is_card_code(record->played[t * 4])) {
      // Once a trick cannot be read, the leader stays NONE, so all later tricks are left empty as
      // well.
      leader = NONE;
      continue;
    }
    bool whole = read_trick(record, t, leader, opening_leader, r.card);
    r.leader = leader;
    r.winner = stored_trick_winner(r.card, leader, trump);
    int given = 0;
    for (int card : r.card) given += is_card_code(card) ? 1 : 0;
    // Index of the last card given: three cards give 2, and both one card and none give 0.
    r.card_index = given > 0 ? given - 1 : 0;
    // An incomplete trick is still shown, but it decides no lead, so the play ends with it.
    leader = whole ? r.winner : NONE;
  }
  for (int phase = 0; phase < 6; phase++) {
    // A null list is what the game version passes for its own lookup, so a record without remarks
    // must not reach find_remark.
    const remark_entry* r = record->remarks ? find_remark(phase, record->remarks) : nullptr;
    d->remarks[phase] = r ? r->text : nullptr;
  }
}

int write_html_export(const char* path, int style, int parts) {
  HtmlDeal deal;
  fill_html_deal_from_game(&deal);
  return write_html_deal(path, &deal, style, parts);
}

// Returns 0 when the file could not be opened, -1 when a write or the closing failed and 1 on
// success.
int write_html_deal(const char* path, const HtmlDeal* deal, int style, int parts) {
  Page p;
  if (!open_html_page(p, path, deal, style)) return 0;
  out(p, "<table WIDTH=\"200\">\n");
  const char* rows[3][2] = {{get_fixed_text(TEXT_DEAL), deal->title},
                            {get_fixed_text(TEXT_DEALER), get_seat_name(deal->dealer)},
                            {get_fixed_text(TEXT_VULN), get_vulnerability_name(deal->vulnerability, false)}};
  for (auto& row : rows) {
    char label[64];
    snprintf(label, sizeof label, "%s", row[0]);
    tag(p, "tr");
    inline_tag(p, "td");
    bold(p, label);
    tag(p, "/td");
    inline_tag(p, "td");
    text(p, row[1]);
    tag(p, "/td");
    tag(p, "/tr");
  }
  tag(p, "/table");
  tag(p, "hr");

  out(p, "<table width=\"100%%\">\n");
  tag(p, "tr");
  tag(p, "td colspan=\"2\" align=middle");
  write_html_hand(p, NORTH, path);
  tag(p, "/td");
  tag(p, "/tr");
  tag(p, "tr");
  tag(p, "td align=left");
  write_html_hand(p, WEST, path);
  tag(p, "/td");
  tag(p, "td align=right");
  write_html_hand(p, EAST, path);
  tag(p, "/td");
  tag(p, "/tr");
  tag(p, "tr");
  tag(p, "td colspan=\"2\" align=middle");
  write_html_hand(p, SOUTH, path);
  tag(p, "/td");
  tag(p, "/tr");
  tag(p, "/table");

  bool bidding = parts & HTML_BIDDING, play = parts & HTML_PLAY, remarks = parts & HTML_REMARKS;
  if (bidding || play || remarks) tag(p, "hr");
  // Bidding shares an outer table of two columns with play or, without play, with the remarks.
  // Play and remarks without bidding are simply written one below the other.
  bool shared = (bidding && play) || (bidding && remarks);
  if (shared) {
    out(p, "<table width=\"100%%\">\n");
    tag(p, "tr");
  }
  if (bidding) {
    if (shared) tag(p, "td valign=top");
    write_html_bidding_table(p);
    if (shared) tag(p, "/td");
  }
  if (play) {
    if (shared) tag(p, bidding ? "td align=right valign=top" : "td");
    write_html_play_table(p);
    if (shared) tag(p, "/td");
  }
  if (remarks && shared && !play) {
    tag(p, "td align=right valign=top");
    write_html_remarks(p);
    tag(p, "/td");
  }
  if (shared) {
    tag(p, "/tr");
    tag(p, "/table");
  }
  // The exact complement of the case above, so requested remarks are written once: below the
  // shared table when play took the right column, or on their own when nothing is shared.
  if (remarks && (!shared || play)) {
    if (shared) tag(p, "hr");
    write_html_remarks(p);
  }
  return close_html_page(p);
}
