/*
 * Converts deals to and from one-line text, replays a recorded play trick by trick, and keeps
 * remark texts by phase. A deal line is parsed into local hands first and then goes either into a
 * record or into the card table of the game. A replay works out the winner of a trick to know who
 * leads the next, so the first trick that is not whole ends it. A remark list lives in one buffer,
 * which init_remark_list must set up first: entries grow up from the header, and an optional
 * showplay block sits at the end. The work list is a separate copy in blocks of its own.
 */
#include "core/deal_record.h"

#include <cstdio>
#include <cstring>

#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/texts.h"

namespace {

const int REMARK_PHASES = 6;
// Indexed by RemarkPhase, so the order must follow that enum.
const int PHASE_TEXT_IDS[REMARK_PHASES] = {167, 168, 169, 170, 171, 204};

// The file language for the duration of a deal line; a caller that already
// switched keeps its switch.
class FileLanguage {
 public:
  // Remembers whether this object made the switch, so that an inner one does not end the file
  // language while an outer user still needs it.
  FileLanguage() : own_(!is_file_language_active()) {
    if (own_) begin_file_language();
  }
  ~FileLanguage() {
    if (own_) end_file_language();
  }

 private:
  bool own_;
};

// --- deal line ---

void append_hand(char* out, size_t size, const byte hand[4][14]) {
  size_t n = strlen(out);
  // The dot is written before every suit but spades, even when a suit is empty. A hand without
  // hearts reads like "AKQ..JT9.5432", and the reader can still tell the suits apart by counting
  // dots.
  for (int suit = SPADES; suit >= CLUBS; suit--) {
    if (suit != SPADES && n + 1 < size) out[n++] = '.';
    for (int rank = 12; rank >= 0; rank--)
      if (hand[suit][rank] && n + 1 < size) out[n++] = lang_rank_letter(rank);
  }
  out[n] = 0;
}

// The hands of the current deal by the owners in the card table.
void current_hands(byte hands[4][4][14]) {
  // The size is spelled out because hands is a pointer here and sizeof would not give the whole
  // array.
  memset(hands, 0, 4 * 4 * 14);
  for (int card = 0; card < 52; card++) {
    int owner = get_card_owner(card);
    if (!valid_seat(owner)) continue;
    hands[owner][card_suit(card)][card_rank(card)] = 1;
    hands[owner][card_suit(card)][13]++;
  }
}

// A dot moves to the next lower suit, a blank to the next seat with spades again. Only surplus is
// refused: too few cards, dots or hands still answer DLE_OK.
int parse_hands(const char* p, int first, byte hands[4][4][14]) {
  memset(hands, 0, 4 * 4 * 14);
  bool seen[52] = {};
  int seat = first;
  int suit = SPADES;
  int count = 0;
  for (; *p; p++) {
    if (*p == '.') {
      if (suit == CLUBS) return DLE_SUITS;
      suit--;
    } else if (*p == ' ') {
      seat = next_seat(seat);
      // Back at the first seat means a fifth hand would begin. A blank after the fourth hand is
      // refused for the same reason.
      if (seat == first) return DLE_HANDS;
      suit = SPADES;
      count = 0;
    } else {
      int rank = lang_rank_letter_to_index((unsigned char)*p);
      if (rank > 12) return DLE_RANK;
      int card = card_code(rank, suit);
      // seen covers all four hands, so a card given to two seats is caught as well as one repeated
      // within a hand.
      if (seen[card]) return DLE_DUPLICATE;
      if (++count > 13) return DLE_HAND_SIZE;
      seen[card] = true;
      hands[seat][suit][rank] = 1;
      hands[seat][suit][13]++;
    }
  }
  return DLE_OK;
}

// Everything is parsed into local hands before anything is stored, so a syntax error leaves both
// the record and the card table as they were.
int parse_line(const char* text, full_deal* deal) {
  int dealer = lang_seat_letter_to_index((unsigned char)text[0]);
  if (!valid_seat(dealer)) return DLE_DEALER;
  // Dealer letter, blank, vulnerability word (may be empty), blank, first seat.
  const char* p = text + 1;
  if (*p) p++;
  char word[31] = "";
  // With an empty word the line has two blanks in a row, as in "N  N:". p then stands on the
  // second one, and word stays empty.
  if (*p != ' ') {
    // At most 30 characters are kept; the loop after this skips the rest of a longer word, so the
    // first seat is still found.
    size_t n = 0;
    while (*p && *p != ' ' && n < sizeof word - 1) word[n++] = *p++;
    word[n] = 0;
    while (*p && *p != ' ') p++;
  }
  int vulnerability = parse_vulnerability(word, false);
  if (*p) p++;
  int first = *p ? lang_seat_letter_to_index((unsigned char)*p) : NONE;
  // This test must come before the colon test: at the end of the text first is NONE, and p[1]
  // would lie beyond the closing zero.
  if (!valid_seat(first)) return DLE_FIRST_SEAT;
  if (p[1] != ':') return DLE_COLON;
  byte hands[4][4][14];
  int code = parse_hands(p + 2, first, hands);
  if (code != DLE_OK) return code;
  // The record takes the hands without a check that they are complete; only the card table path
  // below makes one.
  if (deal) {
    memcpy(deal->hands, hands, sizeof hands);
    deal->dealer = dealer;
    deal->vulnerability = vulnerability;
    return DLE_OK;
  }
  reset_cards(false, NONE);
  for (int seat = 0; seat < 4; seat++)
    for (int suit = 0; suit < 4; suit++)
      for (int rank = 0; rank < 13; rank++)
        if (hands[seat][suit][rank]) put_card_in_hand(seat, card_code(rank, suit), false);
  // By now the old cards are gone from the table. A failure answers 20 plus the seat, so seat 2
  // gives 22, and leaves the game's dealer and vulnerability unchanged.
  for (int seat = 0; seat < 4; seat++)
    if (!check_hand(seat, true)) return DLE_NORTH_HAND + seat;
  set_dealer_seat(dealer);
  // In game mode 2 the vulnerability of the line is parsed but not applied.
  if (get_game_mode() != 2) set_vulnerability(vulnerability);
  return DLE_OK;
}

// --- deal display ---

void mark_card(dsp_deal* dsp, int seat, int card, int state) {
  // The first NONE ends a row. A card that is not in its row, for example one already taken out,
  // is passed over without any mark.
  for (DspCard& entry : dsp->rows[seat][card_suit(card)]) {
    if (entry.card == NONE) return;
    if (entry.card == card) {
      entry.state = (int16_t)state;
      return;
    }
  }
}

// --- remark lists ---

// Entries hold pointers: each starts on a pointer boundary.
const size_t ENTRY_ALIGN = alignof(remark_entry);
// Rounds up to the next multiple; the mask works because an alignment is a power of two. With 8,
// 13 becomes (13 + 7) & ~7 = 16.
size_t align_entry(size_t n) { return (n + ENTRY_ALIGN - 1) & ~(ENTRY_ALIGN - 1); }
const size_t ENTRIES_START = align_entry(sizeof(remark_list));

// One entry with its text directly behind it and the closing zero. With 8-byte pointers the entry
// takes 24 bytes, so a text of 5 needs 30 and occupies 32.
size_t entry_bytes(size_t text_length) { return align_entry(sizeof(remark_entry) + text_length + 1); }

// Where the room for entries ends: the showplay block, else the buffer's end.
size_t entry_limit(const remark_list* list) {
  return list->showplay ? (size_t)((char*)list->showplay - list->base) : list->size;
}

size_t entries_end(const remark_list* list) {
  // Entries lie in the buffer in list order, so the end computed for the last one is the end of
  // all. An empty list ends where entries start.
  size_t end = ENTRIES_START;
  for (const remark_entry* e = list->first; e; e = e->next)
    end = (size_t)((char*)e - list->base) + entry_bytes(strlen(e->text));
  return end;
}

// Does not check the room: callers must have passed refuse for the new end first. Moves *end past
// the new entry.
void append_entry(remark_list* list, size_t* end, int phase, const char* a, const char* b) {
  remark_entry* entry = reinterpret_cast<remark_entry*>(list->base + *end);
  entry->phase = phase;
  entry->text = reinterpret_cast<char*>(entry + 1);
  entry->next = nullptr;
  strcpy(entry->text, a);
  if (b) strcat(entry->text, b);
  *end += entry_bytes(strlen(entry->text));
  // Linking at the tail keeps list order equal to buffer order, which entries_end relies on.
  remark_entry** link = &list->first;
  while (*link) link = &(*link)->next;
  *link = entry;
}

// The entries would end at new_end: refused (and logged) past the room.
bool refuse(const remark_list* list, size_t end, size_t length, size_t new_end) {
  size_t limit = entry_limit(list);
  if (new_end <= limit) return false;
  log_message(LOG_DEBUG, "remark_list too large %d + %d >= %d\n", (int)end, (int)length, (int)limit);
  return true;
}

// Rebuilds the entries with the phase's text replaced by (or extended with)
// text: a temporary list takes every entry with its new text, then the
// entries are set up again in the buffer. The showplay block stays.
bool rebuild_list(remark_list* list, const remark_entry* target, const char* text, bool append) {
  size_t old_end = entries_end(list);
  size_t new_end = ENTRIES_START;
  for (const remark_entry* e = list->first; e; e = e->next) {
    // The new size is added up before anything is changed, so a refusal leaves the list intact.
    size_t length = strlen(e->text);
    if (e == target) length = append ? length + strlen(text) : strlen(text);
    new_end += entry_bytes(length);
  }
  if (refuse(list, old_end, strlen(text), new_end)) return false;
  // The entries are packed without gaps, so a longer text would run into the next entry; hence the
  // detour. The copy is as large as the list, so the check above covers it too.
  remark_list* copy = init_remark_list(mem_alloc(list->size, "NRML"), list->size);
  size_t end = ENTRIES_START;
  for (const remark_entry* e = list->first; e; e = e->next) {
    if (e != target)
      append_entry(copy, &end, e->phase, e->text, nullptr);
    else if (append)
      append_entry(copy, &end, e->phase, e->text, text);
    else
      append_entry(copy, &end, e->phase, text, nullptr);
  }
  // Clears only up to the showplay block. All texts, the new one included, are in the copy by now,
  // so text may even point into this list.
  memset(list->base + ENTRIES_START, 0, entry_limit(list) - ENTRIES_START);
  list->first = nullptr;
  end = ENTRIES_START;
  for (const remark_entry* e = copy->first; e; e = e->next) append_entry(list, &end, e->phase, e->text, nullptr);
  mem_free(copy);
  return true;
}

struct WorkRemarks {
  remark_entry* first;
  showplay_block* showplay;
};
// Owns its blocks: each entry and the showplay block are allocated singly and released by
// clear_remark_list.
WorkRemarks work = {nullptr, nullptr};

}  // namespace

// --- full deal ---

bool read_trick(const full_deal* deal, int t, int leader, int opening_leader, int cards[4]) {
  for (int i = 0; i < 4; i++) {
    int index = t * 4 + i;
    int card = index < deal->played_count ? deal->played[index] : NONE;
    if (!is_card_code(card)) return false;
    // Take card index 5, the second of trick 1, with opening leader 1. Stored by trick it belongs
    // to seat 2, whoever led; in playing order with leader 3 it belongs to seat 0.
    int seat = deal->play_order ? (leader + i) & 3 : (opening_leader + i) & 3;
    cards[seat] = card;
  }
  return true;
}

// The leader's card is the first to beat and the others challenge it in playing order, so a wrong
// leader can give a wrong winner.
int stored_trick_winner(const int cards[4], int leader, int trump) {
  int best = leader;
  for (int i = 1; i < 4; i++) {
    int seat = (leader + i) & 3;
    if (card_beats_with_trump(cards[best], cards[seat], trump)) best = seat;
  }
  return best;
}

void init_full_deal(full_deal* deal) {
  // Zero is a real seat, card and call, so those fields get NONE afterwards. Zeroed note_numbers
  // mark the note places as free.
  memset(deal, 0, sizeof *deal);
  deal->dealer = NONE;
  deal->vulnerability = 4;
  for (int& kind : deal->kinds) kind = NONE;
  for (int& card : deal->trick.card) card = NONE;
  deal->trick.leader = NONE;
  deal->trick.winner = NONE;
  for (int16_t& call : deal->calls) call = NONE;
  deal->declarer = NONE;
  for (int16_t& card : deal->played) card = NONE;
}

// Null also covers a call that names a note whose text was not kept.
const char* get_deal_call_note(const full_deal* deal, int i) {
  if (i < 0 || i >= deal->call_count || deal->call_notes[i] <= 0) return nullptr;
  for (int k = 0; k < DEAL_NOTES_MAX; k++)
    if (deal->note_numbers[k] == deal->call_notes[i]) return deal->notes[k];
  return nullptr;
}

bool set_deal_note(full_deal* deal, int number, const char* text) {
  bool named = false;
  // Number 0 must not match: it stands for a call without a note and for a free place.
  for (int i = 0; i < deal->call_count && !named; i++) named = number > 0 && deal->call_notes[i] == number;
  if (!named) return false;
  // A second note of the same number replaces the first.
  int place = -1;
  for (int k = 0; k < DEAL_NOTES_MAX && place < 0; k++)
    if (deal->note_numbers[k] == number) place = k;
  // Free places are tried only after the whole array was searched for the number, otherwise one
  // note could end up stored twice.
  for (int k = 0; k < DEAL_NOTES_MAX && place < 0; k++)
    if (deal->note_numbers[k] == 0) place = k;
  if (place < 0) return false;
  deal->note_numbers[place] = (int16_t)number;
  snprintf(deal->notes[place], DEAL_NOTE_SIZE, "%s", text);
  return true;
}

// The comparison includes the suit counts in slot 13, so both records must have them filled in the
// same way.
bool is_same_deal(const full_deal* a, const full_deal* b) {
  return a->dealer == b->dealer && a->vulnerability == b->vulnerability &&
         memcmp(a->hands, b->hands, sizeof a->hands) == 0;
}

// Works in two passes. The first takes the cards of the tricks before n out of a copy of the
// hands; the second replays from the start, counts the tricks won and sets the marks. Without a
// display record only the count matters.
int full_deal_to_dsp_deal(const full_deal* deal, dsp_deal* dsp, int n) {
  log_message(LOG_DEBUG, "--> full_deal_to_dsp_deal tr %d \n", n);
  byte hands[4][4][14];
  memcpy(hands, deal->hands, sizeof hands);
  int declarer = deal->declarer;
  bool has_play = valid_seat(declarer) && deal->played_count > 0;
  int trump = call_strain(deal->contract);
  int opening_leader = valid_seat(declarer) ? next_seat(declarer) : NONE;
  if (n != NONE && has_play) {
    int leader = opening_leader;
    // n = 3 takes out tricks 0 to 2. The cards of trick 3 stay in the rows, where the second pass
    // marks them.
    for (int t = 0; t < n && t < 13; t++) {
      int cards[4];
      if (!read_trick(deal, t, leader, opening_leader, cards)) break;
      for (int seat = 0; seat < 4; seat++) hands[seat][card_suit(cards[seat])][card_rank(cards[seat])] = 0;
      leader = stored_trick_winner(cards, leader, trump);
    }
  }
  if (dsp) {
    for (int seat = 0; seat < 4; seat++)
      for (int suit = 0; suit < 4; suit++) {
        int i = 0;
        for (int rank = 12; rank >= 0; rank--)
          if (hands[seat][suit][rank]) dsp->rows[seat][suit][i++] = {(int16_t)card_code(rank, suit), 0};
        // The rest of the row is filled with NONE, which mark_card needs as its end mark.
        for (; i < 13; i++) dsp->rows[seat][suit][i] = {(int16_t)NONE, 0};
      }
    for (int32_t& card : dsp->trick_cards) card = NONE;
    dsp->trick_leader = NONE;
    dsp->trick_winner = NONE;
  }
  int won = 0;
  if (valid_seat(declarer)) {
    int leader = opening_leader;
    // Runs on past trick n, because the answer counts the whole recorded play and not just the
    // part before the position shown.
    for (int t = 0; t < 13; t++) {
      int cards[4];
      if (!read_trick(deal, t, leader, opening_leader, cards)) break;
      int winner = stored_trick_winner(cards, leader, trump);
      if (side_of(winner) == side_of(declarer)) won++;
      if (dsp && t == n) {
        for (int seat = 0; seat < 4; seat++) {
          dsp->trick_cards[seat] = cards[seat];
          mark_card(dsp, seat, cards[seat], 2);
        }
        dsp->trick_leader = leader;
        dsp->trick_winner = winner;
      }
      // With n as NONE no cards were taken out, so each winning card is still in its row to be
      // marked.
      if (dsp && n == NONE) mark_card(dsp, winner, cards[winner], 1);
      leader = winner;
    }
  }
  log_message(LOG_DEBUG, "<-- full_deal_to_dsp_deal tr %d won(dcl) %d\n", n, won);
  return won;
}

// --- deal line ---

char* format_deal_line(char* out, const full_deal* deal) {
  // Stays in force until the return, so seat letters, rank letters and the vulnerability name all
  // come out in the file language.
  FileLanguage file_language;
  byte current[4][4][14];
  int dealer, vulnerability;
  const byte(*hands)[4][14];
  if (deal) {
    dealer = deal->dealer;
    vulnerability = deal->vulnerability;
    hands = deal->hands;
  } else {
    dealer = get_dealer();
    vulnerability = get_vulnerability();
    // Goes by owner and not by status, so cards count for their owner whatever their status.
    current_hands(current);
    hands = current;
  }
  snprintf(out, DEAL_LINE_SIZE, "%c %s %c:", lang_seat_letter(dealer),
           get_vulnerability_name(vulnerability, true), lang_seat_letter(NORTH));
  // Hands are written from North on, whoever deals, to match the first seat letter in the line's
  // head.
  for (int seat = 0; seat < 4; seat++) {
    if (seat > 0) strcat(out, " ");
    append_hand(out, DEAL_LINE_SIZE, hands[seat]);
  }
  return out;
}

int parse_deal_line(const char* text, full_deal* deal) {
  if (!text || !text[0]) return DLE_EMPTY;
  FileLanguage file_language;
  return parse_line(text, deal);
}

// --- remark phases ---

const char* get_remark_phase_name(int phase) {
  if (phase < 0 || phase >= REMARK_PHASES) return "?RQ?";
  return get_fixed_text(PHASE_TEXT_IDS[phase]);
}

// An unknown name also answers REMARK_PLAY_END, so callers cannot tell it from a true match.
int parse_remark_phase_name(const char* text) {
  for (int phase = 0; phase < REMARK_PHASES; phase++)
    if (compare_nocase(text, get_remark_phase_name(phase)) == 0) return phase;
  return REMARK_PLAY_END;
}

// Blanks become underscores, so the phase name is one word in a file. The static buffer is
// overwritten by the next call.
const char* get_remark_phase_keyword(int phase) {
  static char buffer[64];
  snprintf(buffer, sizeof buffer, "%s", get_remark_phase_name(phase));
  return replace_char(buffer, ' ', '_');
}

int parse_remark_phase_keyword(const char* text) {
  for (int phase = 0; phase < REMARK_PHASES; phase++)
    if (compare_nocase(text, get_remark_phase_keyword(phase)) == 0) return phase;
  return REMARK_PLAY_END;
}

// --- remark lists ---

remark_list* init_remark_list(void* buffer, size_t size) {
  // The header is the start of the buffer itself, so the list pointer and the buffer are the same
  // address, and freeing one frees the other. Only the header is cleared.
  remark_list* list = static_cast<remark_list*>(buffer);
  memset(list, 0, sizeof *list);
  list->base = static_cast<char*>(buffer);
  list->size = size;
  return list;
}

// A null text counts as an empty one: setting it keeps the phase's entry with no text rather than
// removing it.
bool add_remark_text(remark_list* list, int phase, const char* text, bool append) {
  if (!text) text = "";
  remark_entry* entry = nullptr;
  for (remark_entry* e = list->first; e; e = e->next)
    if (e->phase == phase) entry = e;
  if (entry) {
    // Setting the same text again needs no rebuild. With append it does, since the text is then
    // added a second time.
    if (!append && strcmp(entry->text, text) == 0) return true;
    return rebuild_list(list, entry, text, append);
  }
  size_t end = entries_end(list);
  size_t length = strlen(text);
  if (refuse(list, end, length, end + entry_bytes(length))) return false;
  append_entry(list, &end, phase, text, nullptr);
  return true;
}

const remark_entry* find_remark(int phase, const remark_list* list) {
  for (const remark_entry* e = list ? list->first : work.first; e; e = e->next)
    if (e->phase == phase) return e;
  return nullptr;
}

showplay_block* get_remark_showplay_block(remark_list* list) {
  if (list->showplay) return list->showplay;
  // Without this test the subtraction below would wrap around to a huge offset in a small buffer.
  if (list->size < sizeof(showplay_block)) return nullptr;
  // Rounds down to a multiple of 8. The block takes 110 bytes, so a buffer of 1000 gives 890 and
  // then 888.
  size_t start = (list->size - sizeof(showplay_block)) & ~(size_t)7;
  if (start < entries_end(list)) {
    log_message(LOG_DEBUG, "remark_list: no room for the showplay block\n");
    return nullptr;
  }
  // From here on entry_limit answers the start of this block, so later entries cannot grow into
  // it.
  list->showplay = reinterpret_cast<showplay_block*>(list->base + start);
  memset(list->showplay, 0, sizeof(showplay_block));
  return list->showplay;
}

// --- work remark list ---

void free_linked_list(remark_entry* first) {
  // The chain has links in one direction only, so it is turned round first; that frees the last
  // entry first without recursion.
  remark_entry* reversed = nullptr;
  while (first) {
    remark_entry* next = first->next;
    first->next = reversed;
    reversed = first;
    first = next;
  }
  while (reversed) {
    remark_entry* next = reversed->next;
    mem_free(reversed);
    reversed = next;
  }
}

void clear_remark_list() {
  log_message(LOG_DEBUG, "-- clear_remark_list\n");
  free_linked_list(work.first);
  // Both pointers are reset so that a second clear does not free the same blocks again.
  work.first = nullptr;
  mem_free(work.showplay);
  work.showplay = nullptr;
}

void store_work_remark_list(const remark_list* list) {
  log_message(LOG_DEBUG, "--> store_work_remark_list\n");
  // The old list goes first, so a null list simply leaves the work list empty. The entries passed
  // in must not be the work chain itself, which is freed here.
  clear_remark_list();
  if (!list) return;
  // A deal may store its play without any remark text: the showplay block
  // is copied on its own then.
  remark_entry** link = &work.first;
  for (const remark_entry* e = list->first; e; e = e->next) {
    size_t length = strlen(e->text);
    // Entry and text share one block, as free_linked_list expects: one mem_free releases both.
    remark_entry* node = static_cast<remark_entry*>(mem_alloc(entry_bytes(length), "RML"));
    node->phase = e->phase;
    // Points at the node's own copy, so the caller's buffer may go away afterwards.
    node->text = reinterpret_cast<char*>(node + 1);
    memcpy(node->text, e->text, length + 1);
    *link = node;
    link = &node->next;
  }
  if (list->showplay) {
    work.showplay = static_cast<showplay_block*>(mem_alloc(sizeof(showplay_block), "RMSP"));
    *work.showplay = *list->showplay;
  }
  log_message(LOG_DEBUG, "<-- store_work_remark_list\n");
}

const showplay_block* get_work_showplay_block() { return work.showplay; }
// Looks at the texts only: a deal stored with just a showplay block answers false.
bool has_work_remarks() { return work.first != nullptr; }
