// Lesson instructions: the two stores, reading IF blocks, the lookups for the
// next call or card, the editor's copies and the written form.
#include "files/lessons.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/texts.h"
#include "core/types.h"

namespace {

// get_instruct_bid asks it when no item of the list fits the auction; while it is null there is no
// such fallback.
dealfile_bids_source dealfile_bids = nullptr;

// A store hands out zeroed blocks in order and starts again at its beginning
// when a block does not fit before the end, but never over live space: the
// live space runs from `tail` to `head`. Positions count on past the size
// (the physical offset is the position modulo the size) and every block
// begins with its own position.
struct Store {
  // Should be a multiple of 8: the offset of a block is its position modulo this, and blocks hold
  // pointers.
  int size;
  const char* name;
  // Null until the first store_alloc, and again after reset_lessons.
  unsigned char* base;
  uint64_t head;
  // store_alloc keeps head - tail at or below size. Moving tail forward is what frees space;
  // single blocks are not given back, except for the unused end that shrink_last returns.
  uint64_t tail;
};
// Room for the 64-bit position in front of a block; 8 bytes also keep the data behind it aligned.
const int BLOCK_HEADER = 8;
// One range per card of the deck.
const int RANGES_MAX = 52;

Store main_store{INSTRUCT_STORE_SIZE, "instruction", nullptr, 0, 0};
Store edit_store{INSTRUCT_EDITOR_STORE_SIZE, "instruction editor", nullptr, 0, 0};
// Pool memory, not store memory, so these need freeing one by one in clear_instruct_editor_store.
std::vector<char*> action_texts;  // texts of the editor's copies
// Head of the list that the lookups scan. The list does not own its blocks: they last as long as
// the tail of the main store stays behind them.
instruction_item* current_list = nullptr;

// Blocks hold pointers: whole multiples of 8 bytes.
uint64_t round8(uint64_t n) { return (n + 7) & ~uint64_t(7); }

// Worked case for a size of 4096, head 4080 and n 20: need is 8 + 24 = 32, which does not fit in
// the last 16 bytes, so start moves to 4096 (offset 0) and head becomes 4128. A request of 0 bytes
// still takes a header and gives a non-null pointer, so callers may read null as a refusal.
void* store_alloc(Store& s, int n) {
  if (n < 0) return nullptr;
  if (!s.base) s.base = (unsigned char*)mem_alloc(s.size, "instr");
  uint64_t need = BLOCK_HEADER + round8(n);
  uint64_t size = s.size;
  uint64_t start = s.head;
  if (start % size + need > size) start = (start / size + 1) * size;
  // Live space would exceed the size, so the new block would run over the oldest live one. head is
  // not changed yet, so a refusal leaves the store as it was. A block larger than the whole store
  // ends here too.
  if (start + need - s.tail > size) {
    log_message(LOG_SYSERR, "%s store full: %d bytes refused\n", s.name, n);
    return nullptr;
  }
  unsigned char* p = s.base + start % size;
  memset(p, 0, need);
  // The position goes in after the clearing; block_position reads it back to tell the age of a
  // block.
  memcpy(p, &start, sizeof start);
  s.head = start + need;
  return p + BLOCK_HEADER;
}

// Tells store memory from pool memory and constants. The lower bound skips the first header, as no
// data begins before it.
bool in_store(const Store& s, const void* p) {
  const unsigned char* c = (const unsigned char*)p;
  return s.base && c >= s.base + BLOCK_HEADER && c < s.base + s.size;
}

// p must be exactly the pointer store_alloc returned; a pointer into the middle of a block would
// read data as a position.
uint64_t block_position(const void* p) {
  uint64_t position;
  memcpy(&position, (const unsigned char*)p - BLOCK_HEADER, sizeof position);
  return position;
}

// Gives back the unused end of the last block handed out.
void shrink_last(Store& s, void* block, int size, int used) {
  uint64_t start = block_position(block);
  // Works only while head still stands at the end of this block. Once another block follows,
  // nothing is given back, as that would free the newer block. Both sizes are rounded as in
  // store_alloc, or the comparison would miss.
  if (s.head == start + BLOCK_HEADER + round8(size)) s.head = start + BLOCK_HEADER + round8(used);
}

// Gives the address of the list head, not the head itself, so that read_case_line can append to an
// empty list. Null for an item whose kind or detail is not set yet.
instruction_case** cases_of(const instruction_item* item) {
  if (!item || !item->detail) return nullptr;
  switch (item->kind) {
    case INSTRUCT_BIDS: return &((bid_sequence_detail*)item->detail)->cases;
    case INSTRUCT_LEAD: return &((lead_position_detail*)item->detail)->cases;
    case INSTRUCT_CARDS: return &((card_sequence_detail*)item->detail)->cases;
  }
  return nullptr;
}

instruction_case* first_case(const instruction_item* item) {
  instruction_case** cases = cases_of(item);
  return cases ? *cases : nullptr;
}

// Number of calls or ranges (kinds 1 and 3), else 0.
int length_of(const instruction_item* item) {
  if (!item->detail) return 0;
  if (item->kind == INSTRUCT_BIDS) return ((bid_sequence_detail*)item->detail)->count;
  if (item->kind == INSTRUCT_CARDS) return ((card_sequence_detail*)item->detail)->count;
  return 0;
}

// The oldest block of the main store that an item uses.
void note_block(uint64_t* oldest, const void* p) {
  // Blocks of the editor store and pool texts are passed over: their positions say nothing about
  // the main store.
  if (p && in_store(main_store, p) && block_position(p) < *oldest) *oldest = block_position(p);
}

// Each block reachable from the item must be noted, not just the item: a copied case may share a
// text much older than itself. A new pointer in a detail needs a line here, or its block can be
// overwritten while in use.
void note_item(uint64_t* oldest, const instruction_item* item) {
  note_block(oldest, item);
  if (!item->detail) return;
  note_block(oldest, item->detail);
  if (item->kind == INSTRUCT_BIDS) note_block(oldest, ((bid_sequence_detail*)item->detail)->calls);
  if (item->kind == INSTRUCT_CARDS) note_block(oldest, ((card_sequence_detail*)item->detail)->ranges);
  for (const instruction_case* c = first_case(item); c; c = c->next) {
    note_block(oldest, c);
    note_block(oldest, c->text);
  }
}

// The first argument must already be in capitals. The English word is accepted in any language,
// next to the word of the current one.
bool is_word(const char* upper, const char* english, int text) {
  return strcmp(upper, english) == 0 || strcmp(upper, get_fixed_text_upper(text)) == 0;
}

// Cuts to size - 1 characters and ends the text in every case. The cast matters for accented
// letters, since toupper is undefined for negative values.
void upper_copy(char* out, const char* in, int size) {
  int i = 0;
  for (; in[i] && i < size - 1; i++) out[i] = (char)toupper((unsigned char)in[i]);
  out[i] = 0;
}

// Tokens of instruction lines end at a separator; separators and '-' are
// skipped before a token.
const char* const kSeparators = "\t ,/;=";
const char* const kLeadSeparators = "\t (,;=)";

// Moves p behind the token and returns null at the end of the line. Only leading dashes are
// skipped, so "-S[2-5]" gives "S[2-5]". A token longer than the buffer is cut, but p still passes
// all of it. The test of *p comes before strchr because strchr also finds the closing zero.
const char* next_token(const char*& p, char* out, int size, const char* separators, bool skip_dash) {
  while (*p && (strchr(separators, *p) || (skip_dash && *p == '-'))) p++;
  if (!*p) return nullptr;
  int n = 0;
  for (; *p && !strchr(separators, *p); p++)
    if (n < size - 1) out[n++] = *p;
  out[n] = 0;
  return out;
}

// Returns 0 for an unknown word, which read_case_line takes as an error. Letter case does not
// matter, so the lower-case words of classification_text are accepted.
int parse_verdict(const char* token) {
  char upper[64];
  upper_copy(upper, token, sizeof upper);
  if (strcmp(upper, "OK") == 0) return VERDICT_OK;
  if (strcmp(upper, "OK-2") == 0) return VERDICT_OK2;
  if (strcmp(upper, get_fixed_text_upper(208)) == 0) return VERDICT_WARNING;
  if (strcmp(upper, get_fixed_text_upper(207)) == 0) return VERDICT_WRONG;
  return 0;
}

// A contract call (level 1..7, strain 0..4) or a pass, double, redouble;
// 255 when the text is no call.
int parse_call(const char* text) {
  int level, strain, alert;
  return parse_call_text(text, false, &level, &strain, &alert);
}

// --- reading a block ---

struct BlockState {
  int if_lines;
  bool failed;
  instruction_item* item;
  // Set for bid sequences, card_case for the other kinds; following text lines belong to whichever
  // is set.
  instruction_case* call_case;
  instruction_case* card_case;
  char* text;  // open text block of INSTRUCT_TEXT_SIZE bytes
};
BlockState block;

struct LineInfo {
  int number;
  const char* line;
  const char* file_name;
};

// Logs without failing the block, so a text line that is too long is dropped while the rest of the
// lesson is kept.
void report(const LineInfo& at, const char* reason, const char* text) {
  log_message(LOG_SYSERR, "Filein %s %s at line %d\n", reason, text, at.number);
  log_message(LOG_SYSERR, "%s\n", at.line);
  if (at.file_name[0]) log_message(LOG_SYSERR, "Filein file %s\n", at.file_name);
}

void fail(const LineInfo& at, const char* reason, const char* text) {
  report(at, reason, text);
  block.failed = true;
}

// Cuts the open block from INSTRUCT_TEXT_SIZE down to the text and its closing zero. It has to run
// before anything else is allocated, as shrink_last can shorten only the newest block.
void close_text() {
  if (!block.text) return;
  shrink_last(main_store, block.text, INSTRUCT_TEXT_SIZE, (int)strlen(block.text) + 1);
  block.text = nullptr;
}

// Fills block.item in steps: kind and detail are set last, when all parts have been read and
// stored. An error on the way leaves kind 0, and such an item takes no cases and is not put in a
// list.
void read_first_line(const char* value, const LineInfo& at) {
  const char* p = value;
  char word[64];
  int n = 0;
  while (*p == ' ' || *p == '\t') p++;
  for (; *p && *p != ' ' && *p != '\t' && *p != '='; p++)
    if (n < (int)sizeof word - 1) word[n++] = (char)toupper((unsigned char)*p);
  word[n] = 0;
  bool bids = is_word(word, "BID-SEQUENCE", 161);
  if (!bids && !is_word(word, "CARD-SEQUENCE", 162)) return fail(at, "unexpected condition", word);
  while (*p == ' ' || *p == '\t') p++;
  if (*p != '=') return fail(at, "= needed", p);
  // Both "=" and "==" are accepted.
  p += p[1] == '=' ? 2 : 1;
  instruction_item* item = (instruction_item*)store_alloc(main_store, sizeof(instruction_item));
  if (!item) return fail(at, "store full", "");
  // Recorded at once so that set_instruct_list counts the unfinished item as live.
  block.item = item;
  char token[64];
  // Looks ahead with a second pointer: the first token is consumed only if it is the start word or
  // the lead word, otherwise it is read again as a call or range.
  const char* q = p;
  const char* first = next_token(q, token, sizeof token, kSeparators, true);
  char upper[64] = "";
  if (first) upper_copy(upper, first, sizeof upper);
  // With nothing behind the word the loops below find no token and the sequence is empty, which
  // stands for the beginning of the auction or play.
  if (first && strcmp(upper, "START") == 0) p = q;
  if (bids) {
    // Collected locally first, because the store needs the final count in one request and a bad
    // call should not use up space.
    int calls[INSTRUCT_CALLS_MAX];
    int count = 0;
    while (next_token(p, token, sizeof token, kSeparators, true)) {
      int call = parse_call(token);
      if (call == NONE) return fail(at, "call", token);
      if (count == INSTRUCT_CALLS_MAX) return fail(at, "too many calls", token);
      calls[count++] = call;
    }
    auto* d = (bid_sequence_detail*)store_alloc(main_store, sizeof(bid_sequence_detail));
    // For an empty sequence this asks for 0 bytes and still gets a pointer, so the null test below
    // catches just a full store.
    auto* list = (int32_t*)store_alloc(main_store, count * (int)sizeof(int32_t));
    if (!d || !list) return fail(at, "store full", "");
    for (int i = 0; i < count; i++) list[i] = calls[i];
    d->calls = list;
    d->count = count;
    item->kind = INSTRUCT_BIDS;
    item->detail = d;
    return;
  }
  // Lead form: contract, optional double, declarer. "(4S X W)" with English letters splits into
  // "4S", "X" and "W", as the brackets count as separators here, and gives level 4, double state 2
  // and the seat of W.
  if (first && strcmp(upper, get_fixed_text_upper(44)) == 0) {
    p = q;
    const char* contract = next_token(p, token, sizeof token, kLeadSeparators, false);
    int call = contract ? parse_call(contract) : NONE;
    if (call == NONE || call_level(call) < 1 || call_level(call) > 7 || call_strain(call) > 4)
      return fail(at, "contract", contract ? contract : "");
    int double_state = 1;
    const char* next = next_token(p, token, sizeof token, kLeadSeparators, false);
    if (next && toupper((unsigned char)next[0]) == 'X') {
      // 1 undoubled, 2 doubled, 4 redoubled; item_applies_to_play compares the value with
      // get_double_state.
      double_state = toupper((unsigned char)next[1]) == 'X' ? 4 : 2;
      next = next_token(p, token, sizeof token, kLeadSeparators, false);
    }
    // Only the first letter counts, so a seat name written in full is read by its initial.
    int seat = next ? lang_seat_letter_to_index(toupper((unsigned char)next[0])) : NONE;
    if (seat > 3) return fail(at, "declarer", next ? next : "");
    auto* d = (lead_position_detail*)store_alloc(main_store, sizeof(lead_position_detail));
    if (!d) return fail(at, "store full", "");
    d->declarer = (int16_t)seat;
    d->strain = (int16_t)call_strain(call);
    d->level = (int16_t)call_level(call);
    d->double_state = (int16_t)double_state;
    item->kind = INSTRUCT_LEAD;
    item->detail = d;
    return;
  }
  card_range ranges[RANGES_MAX];
  int count = 0;
  while (next_token(p, token, sizeof token, kSeparators, true)) {
    const char* reason = parse_card_range(token, &ranges[count]);
    if (reason) return fail(at, reason, token);
    // Stops before &ranges[count] would point past the array; tokens behind the last range are not
    // read.
    if (++count == RANGES_MAX) break;
  }
  auto* d = (card_sequence_detail*)store_alloc(main_store, sizeof(card_sequence_detail));
  auto* list = (card_range*)store_alloc(main_store, count * (int)sizeof(card_range));
  if (!d || !list) return fail(at, "store full", "");
  memcpy(list, ranges, count * sizeof(card_range));
  d->ranges = list;
  d->count = count;
  item->kind = INSTRUCT_CARDS;
  item->detail = d;
}

void read_text_line(const char* text, const LineInfo& at) {
  instruction_case* c = block.call_case ? block.call_case : block.card_case;
  if (!c) return fail(at, "isolated text", text);
  size_t have = c->text ? strlen(c->text) : 0;
  // The 1 is the newline added below; >= leaves room for the closing zero. With a size of 100 and
  // 60 characters stored, a line of 38 fits (99 is below 100) and one of 39 does not.
  if (have + strlen(text) + 1 >= (size_t)INSTRUCT_TEXT_SIZE) return report(at, "total text too long", text);
  // Lines are appended in place only while the text is the open block with its full size. A text
  // already closed may have been cut to its length, so it is moved to a fresh block before it
  // grows.
  if (!c->text || c->text != block.text) {
    close_text();
    char* fresh = (char*)store_alloc(main_store, INSTRUCT_TEXT_SIZE);
    if (!fresh) return fail(at, "store full", "");
    if (c->text) memcpy(fresh, c->text, have + 1);
    c->text = block.text = fresh;
  }
  // A fresh block is zeroed and so begins as an empty string. The newline ends each line;
  // write_instruct_list splits the text there again.
  strcat(c->text, text);
  strcat(c->text, "\n");
}

void read_case_line(const char* value, const LineInfo& at) {
  // The text of the previous case ends here. Closing it before the new case is allocated lets
  // shrink_last give back its unused end.
  close_text();
  const char* p = value;
  char token[64], word[64];
  if (!next_token(p, token, sizeof token, kSeparators, true)) return fail(at, "unexpected", value);
  upper_copy(word, token, sizeof word);
  // 0 stands for a CASE line, whose verdict is read below; BEFORE and AFTER lines are complete
  // with the word alone.
  int verdict = 0;
  if (is_word(word, "BEFORE", 165))
    verdict = VERDICT_BEFORE;
  else if (is_word(word, "AFTER", 166))
    verdict = VERDICT_AFTER;
  else if (!is_word(word, "CASE", 160))
    return fail(at, "unexpected", token);
  instruction_item* item = block.item;
  // Without a kind cases_of would give null, and the append below would have no list to walk.
  if (!item || !item->kind) return fail(at, "isolated case", token);
  auto* c = (instruction_case*)store_alloc(main_store, sizeof(instruction_case));
  if (!c) return fail(at, "store full", "");
  bool bids = item->kind == INSTRUCT_BIDS;
  if (bids)
    c->call = NONE;
  else
    c->range = card_range{NONE, 0, 0};
  if (!verdict) {
    if (!next_token(p, token, sizeof token, kSeparators, true)) return fail(at, bids ? "call" : "card range", "");
    if (bids) {
      c->call = parse_call(token);
      if (c->call == NONE) return fail(at, "call", token);
    } else {
      const char* reason = parse_card_range(token, &c->range);
      if (reason) return fail(at, reason, token);
    }
    // The verdict word may hold a '-' ("OK-2"): it runs to the next blank.
    while (*p == ' ' || *p == '\t') p++;
    int n = 0;
    for (; *p && *p != ' ' && *p != '\t' && n < (int)sizeof word - 1; p++) word[n++] = *p;
    word[n] = 0;
    verdict = parse_verdict(word);
    if (!verdict) return fail(at, "unknown classification", word);
  }
  c->verdict = verdict;
  // Linked only after the whole line was understood, and at the end: the lookups take the first
  // case that fits, so the order in the file decides between overlapping cases.
  instruction_case** tail = cases_of(item);
  while (*tail) tail = &(*tail)->next;
  *tail = c;
  if (bids)
    block.call_case = c;
  else
    block.card_case = c;
}

// --- the game state ---

int cards_played() {
  int n = 0;
  for (int t = 0; t < 13; t++) {
    const TrickRecord* r = get_trick_record(t);
    if (!r || r->leader > 3) break;
    for (int seat = 0; seat < 4; seat++)
      if (is_card_code(r->card[seat])) n++;
  }
  return n;
}

// The number of ranges must equal the number of cards played, so a sequence speaks for one moment
// of the play and not for later ones. An empty one fits before the first card without a call to
// the matcher.
bool item_applies_to_play(const instruction_item* item, int played) {
  if (item->kind == INSTRUCT_CARDS) {
    auto* d = (const card_sequence_detail*)item->detail;
    if (d->count != played) return false;
    return played == 0 || match_card_sequence(d->ranges, d->count, false, true) == 1;
  }
  if (item->kind == INSTRUCT_LEAD) {
    auto* d = (const lead_position_detail*)item->detail;
    // A lead position fits only before the opening lead, and the contract must agree in level,
    // strain, declarer and doubling.
    return played == 0 && get_contract_strain() == d->strain && get_contract_level() == d->level &&
           get_declarer() == d->declarer && get_double_state() == d->double_state;
  }
  return false;
}

bool range_holds(const card_range& r, int card) {
  // Suit 4 is the "X" of parse_card_range: any real card, whatever the ranks say.
  if (r.suit == 4) return is_card_code(card);
  return r.suit < 4 && card_suit(card) == r.suit && card_rank(card) >= r.low_rank && card_rank(card) <= r.high_rank;
}

// Not symmetric for cards: the wanted range may be narrower than the listed one. A listed range of
// ranks 2 to 8 accepts a wanted 4 to 6, but not the other way round. Calls and lead positions must
// be equal.
bool same_content(const instruction_item* listed, const instruction_item* wanted) {
  if (listed->kind != wanted->kind || !listed->detail || !wanted->detail) return false;
  switch (listed->kind) {
    case INSTRUCT_BIDS: {
      auto* a = (const bid_sequence_detail*)listed->detail;
      auto* b = (const bid_sequence_detail*)wanted->detail;
      if (a->count != b->count) return false;
      for (int i = 0; i < a->count; i++)
        if (a->calls[i] != b->calls[i]) return false;
      return true;
    }
    case INSTRUCT_LEAD: {
      auto* a = (const lead_position_detail*)listed->detail;
      auto* b = (const lead_position_detail*)wanted->detail;
      return a->declarer == b->declarer && a->strain == b->strain && a->level == b->level &&
             a->double_state == b->double_state;
    }
    case INSTRUCT_CARDS: {
      auto* a = (const card_sequence_detail*)listed->detail;
      auto* b = (const card_sequence_detail*)wanted->detail;
      if (a->count != b->count) return false;
      for (int i = 0; i < a->count; i++)
        if (a->ranges[i].suit != b->ranges[i].suit || b->ranges[i].low_rank < a->ranges[i].low_rank ||
            b->ranges[i].high_rank > a->ranges[i].high_rank)
          return false;
      return true;
    }
  }
  return false;
}

// --- copies ---

char* copy_text(const char* text, bool editor) {
  if (!text) return nullptr;
  size_t len = strlen(text);
  if (editor) {
    char* copy = (char*)mem_alloc(len + 1, "action-text");
    memcpy(copy, text, len + 1);
    action_texts.push_back(copy);
    return copy;
  }
  // A text already in the main store is shared, not copied. Two items may then point to the same
  // text, so it must not be changed in place through one of them.
  if (in_store(main_store, text)) return (char*)text;
  char* copy = (char*)store_alloc(main_store, (int)len + 1);
  if (copy) memcpy(copy, text, len + 1);
  return copy;
}

// Appends through the address of the last next field, which keeps the order of the cases; the
// zeroed blocks end the list. On a refusal the cases copied so far stay linked, so the caller must
// drop the whole copy.
bool copy_cases(Store& s, const instruction_case* from, instruction_case** to, bool editor) {
  for (; from; from = from->next) {
    auto* c = (instruction_case*)store_alloc(s, sizeof(instruction_case));
    if (!c) return false;
    c->verdict = from->verdict;
    c->range = from->range;
    c->call = from->call;
    c->text = copy_text(from->text, editor);
    if (from->text && !c->text) return false;
    *to = c;
    to = &c->next;
  }
  return true;
}

// Removes spaces only, not tabs; a text of nothing but spaces becomes empty.
std::string trimmed(const char* text) {
  std::string s = text;
  size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The caller must pass an item with a detail and a kind from INSTRUCT_BIDS to INSTRUCT_CARDS,
// since whatever is not bids or lead is read as a card sequence.
std::string item_condition_line(const instruction_item* item) {
  std::string line = std::string(get_fixed_text(158)) + " ";
  if (item->kind == INSTRUCT_BIDS) {
    auto* d = (const bid_sequence_detail*)item->detail;
    line += std::string(get_fixed_text(161)) + " = ";
    // read_first_line skips this word, so an empty sequence is read back as empty.
    if (d->count == 0) line += "start";
    for (int i = 0; i < d->count; i++) line += std::string(i ? "," : "") + trimmed(get_call_text(d->calls[i], 'q'));
  } else if (item->kind == INSTRUCT_LEAD) {
    auto* d = (const lead_position_detail*)item->detail;
    char text[80];
    line += std::string(get_fixed_text(162)) + " = " + get_fixed_text(44) + " ";
    std::string strain = trimmed(get_strain_text(d->strain));
    // Without a double the mark is empty and two blanks stand before the seat; the reader skips
    // them as separators.
    std::string mark = d->double_state > 1 ? trimmed(get_double_mark(d->double_state)) : "";
    snprintf(text, sizeof text, "(%d%s %s %s)", d->level, strain.c_str(), mark.c_str(), get_seat_name(d->declarer));
    line += text;
  } else {
    auto* d = (const card_sequence_detail*)item->detail;
    line += std::string(get_fixed_text(162)) + " = ";
    if (d->count == 0) line += "start";
    for (int i = 0; i < d->count; i++) line += std::string(i ? "," : "") + card_range_text(d->ranges[i]);
  }
  return line;
}

}  // namespace

instruction_item* get_instruct_list() { return current_list; }

// Besides choosing the list this frees store space: the tail moves up to the oldest block the list
// or the open block still uses. An older list that is not part of this one may be overwritten
// afterwards. With nothing in use the tail reaches head and the whole store is free.
void set_instruct_list(instruction_item* head) {
  current_list = head;
  if (!main_store.base) return;
  // Lists read after this one and the block being read stay live as well.
  uint64_t oldest = main_store.head;
  for (const instruction_item* item = head; item; item = item->next) note_item(&oldest, item);
  if (block.item) note_item(&oldest, block.item);
  // The tail may not lie more than one size behind head, or store_alloc would refuse every
  // request. With size 4096, head 10000 and an oldest position of 3000 the tail becomes 5904.
  uint64_t floor = main_store.head > (uint64_t)main_store.size ? main_store.head - main_store.size : 0;
  main_store.tail = oldest > floor ? oldest : floor;
}

// Works in two directions. With *call NONE it looks for the case with the given *verdict and fills
// in the call; otherwise it judges the given call and fills in *verdict. The first item that fits
// the auction decides, and the result is true even if none of its cases fits: *call then stays
// NONE, or the verdict is VERDICT_NOT_COVERED.
bool get_instruct_bid(int* call, int* verdict, const char** text) {
  if (text) *text = nullptr;
  for (const instruction_item* item = current_list; item; item = item->next) {
    if (item->kind != INSTRUCT_BIDS || !item->detail) continue;
    auto* d = (const bid_sequence_detail*)item->detail;
    if (!is_bid_seq(d->count, d->calls)) continue;
    const instruction_case* c = d->cases;
    if (*call == NONE) {
      while (c && c->verdict != *verdict) c = c->next;
      // Asking for VERDICT_BEFORE or VERDICT_AFTER gives the text alone, as the call of such a
      // case is NONE.
      if (c) *call = c->call;
    } else {
      while (c && (c->verdict >= VERDICT_BEFORE || c->call != *call)) c = c->next;
      *verdict = c ? c->verdict : VERDICT_NOT_COVERED;
    }
    if (c && text) *text = c->text;
    return true;
  }
  const full_deal* file = dealfile_bids ? dealfile_bids() : nullptr;
  if (!file) return false;
  int k = get_last_call_index();
  // The file must hold a call after the last one made: with k 2, calls 0 to 2 are compared and
  // call 3 is the one proposed.
  if (k + 1 >= file->call_count || k + 1 >= DEAL_CALLS_MAX) return false;
  for (int i = 0; i <= k; i++)
    if (file->calls[i] != get_call(i)) return false;
  int next = file->calls[k + 1];
  if (*call == NONE)
    *call = next;
  else
    *verdict = *call == next ? VERDICT_OK : VERDICT_DIFFERENT;
  return true;
}

// Same two directions as get_instruct_bid, for a card. Returns 1 once an item with cases fits the
// play, even if no case matches; there is no fallback to the deal file.
int is_instruct_play(int* card, int* verdict, const char** text) {
  if (text) *text = nullptr;
  int played = cards_played();
  int rc = 0;
  for (const instruction_item* item = current_list; item && !rc; item = item->next) {
    const instruction_case* c = first_case(item);
    if (!c || !item_applies_to_play(item, played)) continue;
    rc = 1;
    if (*card == NONE) {
      while (c && c->verdict != *verdict) c = c->next;
      // Proposes the lowest card of the range; whether a hand holds it is not tested here. For "X"
      // the card stays NONE, though the text is still handed out.
      if (c && c->range.suit < 4) *card = card_code(c->range.low_rank, c->range.suit);
    } else {
      while (c && (c->verdict >= VERDICT_BEFORE || !range_holds(c->range, *card))) c = c->next;
      *verdict = c ? c->verdict : VERDICT_NOT_COVERED;
    }
    if (c && text) *text = c->text;
  }
  log_message(LOG_DEBUG, "- is_instruct_play rc=%d\n", rc);
  return rc;
}

// Puts a copy in the main store, so the caller keeps its item. If the store is full the list is
// unchanged.
bool add_instruct_item(const instruction_item* item) {
  log_message(LOG_DEBUG, "--> add_instruct_item\n");
  auto* copy = (instruction_item*)store_alloc(main_store, sizeof(instruction_item));
  bool done = copy && copy_instruct_content(item, copy, false);
  if (done) {
    int length = length_of(copy);
    instruction_item** at = &current_list;
    // Sorted by kind, then length; <= goes past equal items, so the earlier one stays first and
    // wins the lookup. Adding length 2 to lengths 0, 2, 5 puts it before the 5. The existing list
    // is not sorted here: the walk stops at the first larger item.
    while (*at && ((*at)->kind < copy->kind || ((*at)->kind == copy->kind && length_of(*at) <= length)))
      at = &(*at)->next;
    copy->next = *at;
    *at = copy;
  }
  log_message(LOG_DEBUG, "<-- add_instruct_item\n");
  return done;
}

instruction_item* find_instruct_item(instruction_item* record) {
  for (instruction_item* item = current_list; item; item = item->next)
    if (same_content(item, record)) return copy_instruct_content(item, record, true) ? item : nullptr;
  return nullptr;
}

// Takes the target first, the reverse of copy_instruct_content, and copies into the main store.
bool copy_instruct_item(instruction_item* target, const instruction_item* source) {
  return copy_instruct_content(source, target, false);
}

// The target is written only at the end, so a refusal leaves it untouched. Its next field is not
// set: linking is up to the caller. A source without a known kind or detail gives an empty target
// and still counts as success.
bool copy_instruct_content(const instruction_item* source, instruction_item* target, bool editor_store) {
  Store& s = editor_store ? edit_store : main_store;
  void* detail = nullptr;
  instruction_case** cases = nullptr;
  if (source->kind == INSTRUCT_BIDS && source->detail) {
    auto* from = (const bid_sequence_detail*)source->detail;
    auto* d = (bid_sequence_detail*)store_alloc(s, sizeof(bid_sequence_detail));
    auto* calls = (int32_t*)store_alloc(s, from->count * (int)sizeof(int32_t));
    if (!d || !calls) return false;
    memcpy(calls, from->calls, from->count * sizeof(int32_t));
    d->calls = calls;
    d->count = from->count;
    detail = d;
    cases = &d->cases;
  } else if (source->kind == INSTRUCT_LEAD && source->detail) {
    auto* d = (lead_position_detail*)store_alloc(s, sizeof(lead_position_detail));
    if (!d) return false;
    *d = *(const lead_position_detail*)source->detail;
    // The struct copy also took the pointer to the source's cases; clearing it keeps the two lists
    // apart until copy_cases builds the new one.
    d->cases = nullptr;
    detail = d;
    cases = &d->cases;
  } else if (source->kind == INSTRUCT_CARDS && source->detail) {
    auto* from = (const card_sequence_detail*)source->detail;
    auto* d = (card_sequence_detail*)store_alloc(s, sizeof(card_sequence_detail));
    auto* ranges = (card_range*)store_alloc(s, from->count * (int)sizeof(card_range));
    if (!d || !ranges) return false;
    memcpy(ranges, from->ranges, from->count * sizeof(card_range));
    d->ranges = ranges;
    d->count = from->count;
    detail = d;
    cases = &d->cases;
  }
  if (cases && !copy_cases(s, first_case(source), cases, editor_store)) return false;
  target->kind = detail ? source->kind : 0;
  target->detail = detail;
  return true;
}

// The space is zeroed and lasts until clear_instruct_editor_store; null when the store is full.
void* alloc_instr_space(int n) { return store_alloc(edit_store, n); }

// Ends the life of all editor copies at once: their texts are freed and their blocks may be
// overwritten by the next allocations. The memory of the store itself is kept.
void clear_instruct_editor_store() {
  for (char* text : action_texts) mem_free(text);
  action_texts.clear();
  edit_store.tail = edit_store.head;
}

// Returns null on success, else the reason for the log; the suit then remains NONE. With S a suit
// letter, "S5" and "S[5]" are one card, and "S2-5", "S25", "S[2-5]" and "S[25]" the same range.
// Ranks run from 0 to 12, both ends included.
const char* parse_card_range(const char* text, card_range* range) {
  range->suit = NONE;
  range->low_rank = range->high_rank = 0;
  // Tested before the suit letters, so X means any card in every language.
  if (toupper((unsigned char)text[0]) == 'X') {
    if (text[1]) return "wrong syntax";
    *range = card_range{4, 0, 12};
    return nullptr;
  }
  int suit = lang_strain_letter_to_index(toupper((unsigned char)text[0]));
  if (!text[0] || suit > 3) return "card range suit";
  const char* p = text + 1;
  bool bracket = *p == '[';
  if (bracket) p++;
  int low = *p ? lang_rank_letter_to_index(toupper((unsigned char)*p)) : NONE;
  if (low > 12) return "card range v1";
  p++;
  int high = low;
  if (!*p) {
    if (bracket) return "expecting ']'";
  } else if (!(bracket && p[0] == ']' && !p[1])) {
    if (*p == '-') p++;
    high = *p ? lang_rank_letter_to_index(toupper((unsigned char)*p)) : NONE;
    if (high > 12) return "card range v2";
    p++;
    // Equal ends are refused as well; a single card is written with one rank.
    if (high <= low) return "right val must be higher";
    if (bracket && *p++ != ']') return "expecting ']'";
    if (*p) return "wrong syntax";
  }
  *range = card_range{(int16_t)suit, (uint8_t)low, (uint8_t)high};
  return nullptr;
}

// The buffer is shared, so the text must be used or copied before the next call.
const char* card_range_text(card_range range) {
  static char buffer[16];
  if (range.suit == 4) return "X";
  if (range.suit > 3 || range.low_rank > 12 || range.high_rank > 12) return "?";
  char suit = (char)toupper((unsigned char)get_strain_text(range.suit)[0]);
  if (range.low_rank == range.high_rank)
    snprintf(buffer, sizeof buffer, "%c%c", suit, lang_rank_letter(range.low_rank));
  else
    snprintf(buffer, sizeof buffer, "%c[%c-%c]", suit, lang_rank_letter(range.low_rank),
             lang_rank_letter(range.high_rank));
  return buffer;
}

const char* classification_text(int verdict) {
  switch (verdict) {
    case VERDICT_OK: return "ok";
    case VERDICT_OK2: return "ok-2";
    case VERDICT_WARNING: return get_fixed_text(208);
    case VERDICT_WRONG: return get_fixed_text(207);
  }
  return "??";
}

// Called once for each line of a block, then with end_if, which puts the finished item at the end
// of *list. Store space used by a failed block is not returned at once; it comes free when the
// tail moves past it.
void read_instruct_line(bool end_if, const char* value, int line_number, const char* line,
                        const char* file_name, instruction_item** list) {
  LineInfo at{line_number, line ? line : "", file_name ? file_name : ""};
  if (end_if) {
    close_text();
    // An end without a beginning, a failed block or an item without a kind adds nothing.
    if (block.if_lines > 0 && !block.failed && block.item && block.item->kind) {
      instruction_item** tail = list;
      while (*tail) tail = &(*tail)->next;
      *tail = block.item;
    }
    block = BlockState{};
    return;
  }
  while (*value == ' ' || *value == '\t') value++;
  // Counted before the test for failure, so the line after a bad condition is not taken for a new
  // condition.
  bool first = block.if_lines++ == 0;
  if (block.failed) return;
  if (first)
    read_first_line(value, at);
  else if (value[0] == '"')
    read_text_line(value + 1, at);
  else
    read_case_line(value, at);
}

void write_instruct_list(std::string* out, const instruction_item* list, bool pbn, char comment) {
  if (!list) return;
  *out += pbn ? std::string(1, comment) + "\n" : "\n";
  for (const instruction_item* item = list; item; item = item->next) {
    // item_condition_line needs a detail and would treat an unknown kind as cards.
    if (!item->detail || item->kind < INSTRUCT_BIDS || item->kind > INSTRUCT_CARDS) continue;
    std::string line = item_condition_line(item);
    *out += pbn ? "[" + line + "]\n" : line + "\n";
    for (const instruction_case* c = first_case(item); c; c = c->next) {
      if (c->verdict == 0 || c->verdict == VERDICT_NOT_COVERED) continue;
      char text[120];
      if (c->verdict == VERDICT_BEFORE || c->verdict == VERDICT_AFTER) {
        snprintf(text, sizeof text, "    %s\n", get_fixed_text(c->verdict == VERDICT_BEFORE ? 165 : 166));
      } else {
        std::string what = item->kind == INSTRUCT_BIDS ? trimmed(get_call_text(c->call, 'q')) : card_range_text(c->range);
        snprintf(text, sizeof text, "    %s %-3s %s\n", get_fixed_text(160), what.c_str(), classification_text(c->verdict));
      }
      *out += text;
      if (!c->text) continue;
      // One quoted line for each stored line: "a\nb\n" gives two, as the newline at the end is
      // stepped over and does not open an empty third.
      for (const char* p = c->text; *p;) {
        *out += "      \"";
        for (; *p && *p != '\n'; p++)
          if (*p != '\r') *out += *p;
        *out += "\n";
        if (*p) p++;
      }
    }
    *out += pbn ? std::string("[") + get_fixed_text(159) + "]\n\n" : std::string(get_fixed_text(159)) + "\n\n";
  }
}

void set_dealfile_bids_source(dealfile_bids_source source) {
  dealfile_bids = source;
}

// All items, cases and texts handed out before become invalid. The editor texts are freed first,
// through their own list, as the stores know nothing of them; the next store_alloc fetches new
// memory.
void reset_lessons() {
  clear_instruct_editor_store();
  for (Store* s : {&main_store, &edit_store}) {
    if (s->base) mem_free(s->base);
    s->base = nullptr;
    s->head = s->tail = 0;
  }
  current_list = nullptr;
  // An unfinished block would still point into the freed store.
  block = BlockState{};
}

// The lookups scan the current list from its head every time, so a new deal
// has no position to rewind.
void reset_instruct_position() {}
