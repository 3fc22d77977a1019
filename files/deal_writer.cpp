// Deal-file writers: a deal record in the own keyword form or as PBN tags.
#include "files/deal_writer.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "core/auction.h"
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/types.h"
#include "core/version.h"

namespace {

// Thirteen blanks and a colon, so continuation lines put their colon in the column where keyword()
// lines, padded to 13, put theirs.
const char* const CONTINUATION = "             :";

const char* keyword(int text) { return get_fixed_text_padded(text, 13); }

// A suit's rank letters from the ace down.
std::string suit_letters(const full_deal* d, int seat, int suit, bool file_letters) {
  std::string s;
  // hands[seat][suit] holds one flag per rank at indexes 0 to 12. Counting down from 12 puts the
  // ace first. Index 13 holds the suit's card count and must stay out of this loop.
  for (int rank = 12; rank >= 0; rank--)
    if (d->hands[seat][suit][rank]) s += file_letters ? rank_letter(rank) : lang_rank_letter(rank);
  return s;
}

// Own form: each rank letter followed by a blank, "- " when void.
std::string own_suit(const full_deal* d, int seat, int suit) {
  std::string s;
  // Two characters go out per card, and a void's "- " is also two wide. write_own_hands relies on
  // this width to line up its right-hand column.
  for (char c : suit_letters(d, seat, suit, false)) (s += c) += ' ';
  return s.empty() ? "- " : s;
}

// Suits go out from index 3 down to 0 with a dot between them. A void adds no letters, so its dots
// stand side by side, as in "AK5..QJ32.T98654" for a hand without the second suit.
std::string pbn_hand(const full_deal* d, int seat) {
  std::string s;
  for (int suit = 3; suit >= 0; suit--) {
    s += suit_letters(d, seat, suit, true);
    if (suit > 0) s += '.';
  }
  return s;
}

// The played cards as tricks: cards by seat, leader and winner.
struct Trick {
  // Indexed by seat, not by order of play; NONE where the seat has not played to the trick.
  int cards[4];
  int leader;
  // NONE while the trick has fewer than four cards.
  int winner;
};

// Splits the flat list of played cards into groups of four and replays who led to each. Answers
// the number of tricks filled, an unfinished last one included, or 0 without a declarer or cards.
// The later entries of the array stay unset, so callers must stop at the count.
int collect_tricks(const full_deal* d, Trick tricks[13]) {
  if (d->declarer == NONE || d->played_count == 0) return 0;
  // Strains 0 to 3 are suits; a higher strain means no trump suit, passed on as NONE.
  int trump = call_strain(d->contract) < 4 ? call_strain(d->contract) : NONE;
  int opening = next_seat(d->declarer);
  int leader = opening, count = 0;
  // The limit of 13 keeps count inside the caller's array. With 6 cards played the loop runs for i
  // = 0 and i = 4 and gives one full trick and one of two cards.
  for (int i = 0; i < d->played_count && count < 13; i += 4) {
    Trick& t = tricks[count++];
    t.leader = leader;
    for (int k = 0; k < 4; k++) t.cards[k] = NONE;
    for (int k = 0; k < 4 && i + k < d->played_count; k++) {
      // With play_order set, the cards are stored as they fell, so card k belongs to the seat k
      // places after the leader: leader 2 and k = 3 give 5 & 3 = seat 1. Otherwise each group of
      // four starts at the opening leader's seat, whoever led the trick.
      int seat = d->play_order ? (leader + k) & 3 : (opening + k) & 3;
      t.cards[seat] = d->played[i + k];
    }
    // A trick counts as won when its four cards are there. The winner then leads the next one,
    // which the seat calculation above needs; a short trick is the last, so its missing winner
    // misplaces no later card.
    t.winner = i + 4 <= d->played_count ? stored_trick_winner(t.cards, leader, trump) : NONE;
    if (t.winner != NONE) leader = t.winner;
  }
  return count;
}

ContractResult contract_of(const full_deal* d) {
  ContractResult c;
  c.declarer = d->declarer;
  c.level = call_level(d->contract);
  c.strain = call_strain(d->contract);
  c.double_state = d->double_state;
  c.tricks = d->tricks;
  return c;
}

// Call 7 is pass; as the contract it means that nobody bid. contract_given must be tested too, so
// that a record without a contract is not taken for a pass-out.
bool is_passed_out(const full_deal* d) { return d->contract_given && d->contract == 7; }

void write_own_board(std::string* out, const full_deal* d) {
  append_format(out, "\n%s:   %s", keyword(0), d->title);
  if (d->description[0]) append_format(out, "\n%s:   %s", keyword(4), d->description);
  if (d->dealer != NONE) append_format(out, "\n%s:   %s", keyword(5), get_seat_name(d->dealer));
  // A value outside 0 to 3 means the vulnerability is not known, and the line is left out rather
  // than looked up.
  if (d->vulnerability >= 0 && d->vulnerability <= 3)
    append_format(out, "\n%s:   %s", keyword(6), get_vulnerability_name(d->vulnerability, false));
}

// Draws the hands as a compass diagram: seat 0 on top, seats 3 and 1 side by side, seat 2 at the
// bottom, with one line per suit from index 3 down.
void write_own_hands(std::string* out, const full_deal* d) {
  append_format(out, "\n%s:%18s%s", keyword(21), "", own_suit(d, 0, 3).c_str());
  for (int suit = 2; suit >= 0; suit--) append_format(out, "\n%s%18s%s", CONTINUATION, "", own_suit(d, 0, suit).c_str());
  for (int suit = 3; suit >= 0; suit--) {
    // A void still prints one "- ", so it takes the width of one card.
    int m = d->hands[3][suit][13] ? d->hands[3][suit][13] : 1;
    // The left hand's text is 2 * m wide and the filler 2 * (15 - m), together 30, so the right
    // hand starts in the same column on all four lines. Four cards give 8 + 22, a void 2 + 28.
    append_format(out, "\n%s   %s%s%s", CONTINUATION, own_suit(d, 3, suit).c_str(), repeat_char(' ', 2 * (15 - m)),
        own_suit(d, 1, suit).c_str());
  }
  for (int suit = 3; suit >= 0; suit--) append_format(out, "\n%s%18s%s", CONTINUATION, "", own_suit(d, 2, suit).c_str());
  *out += "\n";
}

void write_own_auction(std::string* out, const full_deal* d) {
  bool first = true;
  for (int seat = 0; seat < 4; seat++) {
    // The keyword goes with the first seat that has a name, which need not be seat 0; that is why
    // a flag and not the seat number decides between keyword and continuation.
    if (!d->names[seat][0]) continue;
    if (first)
      append_format(out, "\n%s: ", keyword(30));
    else
      append_format(out, "\n%s ", CONTINUATION);
    append_format(out, " %c: %s", lang_seat_letter(seat), d->names[seat]);
    first = false;
  }
  if (!first) *out += "\n";
  // The calls carry no seats of their own. Their columns follow from the dealer, so without one
  // the table is left out.
  if (d->call_count > 0 && d->dealer != NONE) {
    append_format(out, "\n%s:   ", keyword(23));
    // The first column is the dealer's: dealer 3 gives the order 3, 0, 1, 2. Call i then falls
    // under column i % 4, and a new row begins at every fourth call.
    for (int i = 0; i < 4; i++) append_format(out, "%c    ", lang_seat_letter((d->dealer + i) & 3));
    append_format(out, "\n%s  ------------------", CONTINUATION);
    for (int i = 0; i < d->call_count; i++) {
      if (i % 4 == 0) append_format(out, "\n%s  ", CONTINUATION);
      append_format(out, "%s ", get_call_cell(d->calls[i], 'p', d->alerts[i] != 0));
    }
    append_format(out, "\n%s  ==================", CONTINUATION);
  }
  if (d->contract_given) {
    ContractResult c = contract_of(d);
    append_format(out, "\n%s:  %s", keyword(8), format_contract_text(1, &c));
  }
  *out += "\n";
}

void write_own_play(std::string* out, const full_deal* d) {
  // A passed-out board has no tricks, so one line stands for both play and result.
  if (is_passed_out(d)) {
    append_format(out, "\n%s:  %s %s\n", keyword(14), get_fixed_text(120), get_fixed_text(8));
    return;
  }
  Trick tricks[13];
  int count = collect_tricks(d, tricks);
  for (int i = 0; i < count; i++) {
    const Trick& t = tricks[i];
    if (i == 0)
      append_format(out, "\n%s: ", keyword(10));
    else
      append_format(out, "\n%s ", CONTINUATION);
    append_format(out, "%2d  %c    ", i + 1, lang_seat_letter(t.leader));
    for (int k = 0; k < 4; k++) {
      // The cards are stored by seat but printed in the order they fell, starting with the leader.
      int seat = (t.leader + k) & 3;
      int card = t.cards[seat];
      if (card == NONE) {
        *out += " %  ";
        continue;
      }
      char mark = ' ';
      // The winning card is marked "+" when the declaring side took the trick and "-" when the
      // defenders did.
      if (t.winner == seat) mark = side_of(seat) == side_of(d->declarer) ? '+' : '-';
      append_format(out, "%s%c  ", get_card_text(card), mark);
    }
    // Tricks of the defenders are shifted four places to the right, so the suit of the winning
    // card stands in one column for the declaring side and in another for the defenders.
    if (t.winner != NONE && side_of(t.winner) != side_of(d->declarer)) *out += "    ";
    if (t.winner == NONE)
      *out += "   +";
    else
      append_format(out, "   %s", get_strain_text(card_suit(t.cards[t.winner])));
  }
  if (count) *out += "\n";
  if (d->result_given && d->contract_given && d->declarer != NONE) {
    ContractResult c = contract_of(d);
    append_format(out, "\n%s:  %s    %5d      %s\n", keyword(14), format_contract_text(2, &c), d->score, d->title);
  }
}

void write_pbn_board(std::string* out, const full_deal* d, int board) {
  char value[64];
  *out += "\n";
  // The number comes from the caller, in the game log its count of boards; the record's own title
  // goes out as Dealid.
  snprintf(value, sizeof value, "%d", board);
  add_pbn_tag(out, "Board", value);
  add_pbn_tag(out, "Dealid", d->title);
  if (d->dealer != NONE) {
    snprintf(value, sizeof value, "%c", seat_letter(d->dealer));
    add_pbn_tag(out, "Dealer", value);
  }
  if (d->vulnerability >= 0 && d->vulnerability <= 3)
    add_pbn_tag(out, "Vulnerable", get_vulnerability_name(d->vulnerability, true));
  if (d->description[0]) add_pbn_tag(out, "Description", d->description);
}

void write_pbn_hands(std::string* out, const full_deal* d) {
  std::string hands = "N:";
  // Seats 0 to 3 follow "N:" in turn, which makes seat 0 North. A blank separates the hands.
  for (int seat = 0; seat < 4; seat++) hands += (seat ? " " : "") + pbn_hand(d, seat);
  add_pbn_tag(out, "Deal", hands.c_str());
}

// The contract with its double mark and the declarer (own form).
std::string contract_text(const full_deal* d, int style) {
  ContractResult c = contract_of(d);
  return format_contract_text(style, &c);
}

void write_own_play_start(std::string* out, const full_deal* d) {
  const TrickRecord& t = d->trick;
  append_format(out, "\n%s: %c ", keyword(9), lang_seat_letter(t.leader));
  // card_index is the number of cards already on the table. With leader 3 and card_index 2 the
  // cards of seats 3 and 0 are written.
  for (int k = 0; k < 4 && k < t.card_index; k++) {
    int card = t.card[(t.leader + k) & 3];
    if (card != NONE) append_format(out, " %s ", get_card_text(card));
  }
  append_format(out, "\n%s:  %s +%d\n", keyword(8), contract_text(d, 1).c_str(), d->tricks);
}

// PBN spells calls in English capitals whatever the file language: 1S, 3NT,
// X, XX, Pass.
std::string pbn_call(int call) {
  char text[16];
  // The text is copied to a local buffer because the capitals are put in place.
  snprintf(text, sizeof text, "%s", get_call_text(call, 'Q'));
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char* p = text; *p; p++) *p = (char)toupper((unsigned char)*p);
  return trim_blanks(text);
}

std::string pbn_contract(const full_deal* d) {
  std::string mark = get_double_mark(d->double_state);
  for (char& c : mark) c = (char)toupper((unsigned char)c);
  char value[32];
  snprintf(value, sizeof value, "%s%s", pbn_call(d->contract).c_str(), mark.c_str());
  return trim_blanks(value);
}

void write_pbn_play_start(std::string* out, const full_deal* d) {
  const TrickRecord& t = d->trick;
  // This tag holds a varying number of quoted values, so it is built by hand; add_pbn_tag writes
  // exactly one.
  append_format(out, "\n[%s \"%c\" ", get_fixed_text(9), seat_letter(t.leader));
  for (int k = 0; k < 4 && k < t.card_index; k++) {
    int card = t.card[(t.leader + k) & 3];
    if (card != NONE) append_format(out, "\"%s\" ", get_card_text(card));
  }
  *out += "]\n";
  char value[64];
  snprintf(value, sizeof value, "%c", seat_letter(d->declarer));
  add_pbn_tag(out, "Declarer", value);
  append_format(out, "[Contract \"%s\" \"+%d\"]\n", pbn_contract(d).c_str(), d->tricks);
}

// The notes that explain calls, by number, each once.
void write_pbn_call_notes(std::string* out, const full_deal* d) {
  int last = 0;
  for (;;) {
    int next = 0;
    const char* text = nullptr;
    for (int i = 0; i < d->call_count; i++) {
      int number = d->call_notes[i];
      const char* note = get_deal_call_note(d, i);
      if (note && number > last && (next == 0 || number < next)) {
        next = number;
        text = note;
      }
    }
    if (!next) return;
    // The extra eight bytes make room for the number and the colon before the text.
    char value[DEAL_NOTE_SIZE + 8];
    snprintf(value, sizeof value, "%d:%s", next, text);
    add_pbn_tag(out, "Note", value);
    last = next;
  }
}

void write_pbn_auction(std::string* out, const full_deal* d) {
  char value[64];
  for (int seat = 0; seat < 4; seat++)
    if (d->names[seat][0]) add_pbn_tag(out, get_seat_name(seat), d->names[seat]);
  if (d->contract_given) {
    // A passed-out board has no declarer, so it gets a Contract tag of "Pass" and no Declarer tag.
    if (!is_passed_out(d) && d->declarer != NONE) {
      snprintf(value, sizeof value, "%c", seat_letter(d->declarer));
      add_pbn_tag(out, "Declarer", value);
    }
    add_pbn_tag(out, "Contract", is_passed_out(d) ? "Pass" : pbn_contract(d).c_str());
  }
  if (d->call_count > 0 && d->dealer != NONE) {
    append_format(out, "[Auction \"%c\"]\n\t", seat_letter(d->dealer));
    for (int i = 0; i < d->call_count; i++) {
      if (i > 0 && i % 4 == 0) *out += "\n\t";
      // Pass is written directly because pbn_call would put it in capitals.
      if (d->calls[i] == 7)
        *out += "Pass ";
      else
        append_format(out, "%s  ", pbn_call(d->calls[i]).c_str());
      if (d->alerts[i]) *out += "! ";
      // The number between the equals signs refers to the Note tag of the same number, which
      // write_pbn_call_notes adds after the calls.
      if (get_deal_call_note(d, i)) append_format(out, "=%d= ", d->call_notes[i]);
    }
    *out += "\n";
    write_pbn_call_notes(out, d);
  }
}

void write_pbn_play(std::string* out, const full_deal* d) {
  char value[64];
  if (d->result_given) {
    snprintf(value, sizeof value, "%d", d->tricks);
    add_pbn_tag(out, "Result", value);
  }
  if (d->score_given) {
    snprintf(value, sizeof value, "%+d", d->score);
    add_pbn_tag(out, "Score", value);
  }
  Trick tricks[13];
  int count = collect_tricks(d, tricks);
  if (count > 0) {
    // In PBN the columns belong to seats for the whole play: the opening leader's seat comes first
    // on every line, even when another seat led the trick. The own form starts its lines with the
    // trick's leader instead.
    int opening = next_seat(d->declarer);
    append_format(out, "[Play \"%c\"]", seat_letter(opening));
    for (int i = 0; i < count; i++) {
      *out += "\n\t";
      for (int k = 0; k < 4; k++) {
        int card = tricks[i].cards[(opening + k) & 3];
        // The dash is padded to four characters, the width of a card entry, so the columns stay in
        // line.
        if (card == NONE)
          *out += "-   ";
        else
          append_format(out, "%c%c  ", strain_letter(card_suit(card)), rank_letter(card_rank(card)));
      }
    }
    *out += "\n";
  }
}

}  // namespace

void add_pbn_tag(std::string* out, const char* tag, const char* value) {
  *out += '[';
  *out += tag;
  *out += " \"";
  for (const char* p = value; *p; p++) {
    // A backslash goes before a quote or backslash, so the value cannot end the tag early. Line
    // ends are dropped, which keeps the tag on one line. The value must not be null; an empty one
    // gives "".
    if (*p == '"' || *p == '\\') *out += '\\';
    if (*p != '\n' && *p != '\r') *out += *p;
  }
  *out += "\"]\n";
}

void write_deal_file_header(std::string* out, const char* text, bool pbn) {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  if (pbn) {
    // begin_file_language and end_file_language must stay paired, so the PBN branch ends the
    // switch before it returns early.
    begin_file_language();
    *out += "% PBN 2.0\n%\n";
    add_pbn_tag(out, "Event", text && text[0] ? text : "local session");
    add_pbn_tag(out, "Site", "###");
    add_pbn_tag(out, "Date", format_date(&local, 'L'));
    char generator[64];
    snprintf(generator, sizeof generator, "%s %s", PRODUCT_NAME, PROGRAM_VERSION);
    add_pbn_tag(out, "Generator", generator);
    *out += "%\n";
    end_file_language();
    return;
  }
  append_format(out, "DOCTYPE: BDL %s\n", PROGRAM_VERSION);
  std::string description;
  if (text && text[0]) {
    // The description stands between quotes on a single line and this form has no escapes, so
    // quotes and line ends are left out of it.
    for (const char* p = text; *p; p++)
      if (*p != '"' && *p != '\n' && *p != '\r') description += *p;
  } else {
    description = std::string(get_fixed_text(129)) + " " + format_date(&local, 'L');
  }
  append_format(out, ".description.%s = \"%s\"\n\n", get_language_key(get_language()), description.c_str());
}

// Sends a part to the writer of the chosen form. The board number matters for the PBN board header
// alone. Cases must leave by break, not return, so that end_file_language is reached for PBN.
void write_deal_part(std::string* out, const full_deal* deal, int board, bool pbn, int part) {
  if (pbn) begin_file_language();
  switch (part) {
    case DEAL_PART_HEAD:
      pbn ? write_pbn_board(out, deal, board) : write_own_board(out, deal);
      pbn ? write_pbn_hands(out, deal) : write_own_hands(out, deal);
      break;
    case DEAL_PART_HANDS:
      pbn ? write_pbn_hands(out, deal) : write_own_hands(out, deal);
      break;
    case DEAL_PART_BOARD:
      pbn ? write_pbn_board(out, deal, board) : write_own_board(out, deal);
      break;
    case DEAL_PART_PLAY_START:
      pbn ? write_pbn_play_start(out, deal) : write_own_play_start(out, deal);
      break;
    case DEAL_PART_AUCTION:
      pbn ? write_pbn_auction(out, deal) : write_own_auction(out, deal);
      break;
    case DEAL_PART_PLAY:
      pbn ? write_pbn_play(out, deal) : write_own_play(out, deal);
      break;
    // Takes DEAL_PART_END and any unlisted value: a line of stars as the separator, in PBN behind
    // "%" to make it a comment.
    default:
      if (pbn)
        append_format(out, "%% %s\n", repeat_char('*', 59));
      else
        append_format(out, "\n%s\n\n", repeat_char('*', 60));
      break;
  }
  if (pbn) end_file_language();
}

void write_deal_hand(std::string* out, const full_deal* deal, int seat, bool pbn) {
  if (seat < 0 || seat > 3) return;
  if (pbn) {
    begin_file_language();
    // The letter before the colon names the seat whose hand comes first. Three dashes stand for
    // the other hands, as in "S:" followed by the hand and " - - -" for seat 2.
    std::string hand = std::string(1, seat_letter(seat)) + ":" + pbn_hand(deal, seat) + " - - -";
    add_pbn_tag(out, "Deal", hand.c_str());
    end_file_language();
    return;
  }
  append_format(out, "\n%s %-8s :   %s", get_fixed_text_padded(20, 6), get_seat_name(seat),
      own_suit(deal, seat, 3).c_str());
  for (int suit = 2; suit >= 0; suit--) append_format(out, "\n%s   %s", CONTINUATION, own_suit(deal, seat, suit).c_str());
  *out += "\n\n";
}

void write_scoring_line(std::string* out, int kind, bool pbn) {
  if (pbn) {
    begin_file_language();
    add_pbn_tag(out, get_fixed_text(13), get_scoring_name(kind, false));
    end_file_language();
    return;
  }
  append_format(out, "%s:  %s\n", keyword(13), get_scoring_name(kind, false));
}

void write_full_deal(std::string* out, const full_deal* deal, int board, bool pbn) {
  // The loop relies on the enum order: HEAD, AUCTION, PLAY and END are 0 to 3. The parts above END
  // are pieces of the head or the play start, and a new one placed below END would be written here
  // as well.
  for (int part = DEAL_PART_HEAD; part <= DEAL_PART_END; part++) write_deal_part(out, deal, board, pbn, part);
}

bool save_deal_text(const char* path, const std::string& text) {
  return write_file_atomic(path, text.data(), text.size());
}
