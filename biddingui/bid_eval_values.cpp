/*
 * Converts between the engine's records and the texts of the bid evaluation form. Points, lengths
 * and honour counts are held in tenths, so 125 stands for 12.5; filling prints them whole or with
 * one decimal and storing parses them back. Filling leaves out what is too uncertain or too low to
 * tell anything, unless the full view is asked for, while storing marks many typed numbers as
 * sure. Fields are found by dialog id, and the suits share one set of offsets from bid_eval_row.
 * After an edit, explanation_differs tells whether the result departs from the standard.
 */
#include "biddingui/bid_eval_values.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "bidding/call_meaning.h"
#include "bidding/know_types.h"
#include "bidding/rule_files.h"
#include "bidding/value_texts.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"

namespace {

// Only this many characters of a field are parsed; the rest is ignored.
const int FIELD_CHARS = 9;
const int KIND_ARTIFICIAL = 4;
const int FORCING_ONE_ROUND = 1;
const int OPEN_POINTS = 200, OPEN_POINTS_SPAN = 51;  // a points maximum this high and far is open
const int OPEN_LENGTH = 61, OPEN_LENGTH_SPAN = 30;
const int RANK_QUEEN = 10, RANK_KING = 11, RANK_ACE = 12;

// False, with value untouched, when the text is null or has no digit. Otherwise atof takes the
// leading number: "12+" gives 12, while "x5" passes the digit test and gives 0.
bool read_field(const char* text, double* value) {
  char field[FIELD_CHARS + 1];
  snprintf(field, sizeof field, "%s", text ? text : "");
  if (!strpbrk(field, "0123456789")) return false;
  *value = atof(field);
  return true;
}

bool has_number(const char* text) {
  double v;
  return read_field(text, &v);
}

// Rounds half up: 125 tenths print as 13, 124 as 12.
void put_whole(bid_eval_form* f, int id, int tenths) { snprintf(bid_eval_field(f, id), BID_EVAL_FIELD_SIZE, "%d", (tenths + 5) / 10); }
// Prints 125 as "12.5"; the split into quotient and remainder expects a value that is not
// negative.
void put_tenths(bid_eval_form* f, int id, int tenths) {
  snprintf(bid_eval_field(f, id), BID_EVAL_FIELD_SIZE, "%d.%d", tenths / 10, tenths % 10);
}
void put_int(bid_eval_form* f, int id, int value) { snprintf(bid_eval_field(f, id), BID_EVAL_FIELD_SIZE, "%d", value); }
// A suit letter followed by a rank letter; nothing for "no suit".
void put_suit_rank(bid_eval_form* f, int id, int suit, int rank) {
  // The field stays empty, since the form was cleared before filling.
  if (suit < 0 || suit > 3) return;
  snprintf(bid_eval_field(f, id), BID_EVAL_FIELD_SIZE, "%c%c", get_strain_text(suit)[0], lang_rank_letter(rank));
}

// True when a maximum says nothing: at least 20 points and at least 5.1 above the minimum. A range
// of 120 to 370 is open and its maximum left blank; 180 to 220 is not, and 22 is shown.
bool open_points(int min, int max) { return max >= OPEN_POINTS && max - min >= OPEN_POINTS_SPAN; }

int tenths(const bid_eval_form* f, int id) { return parse_tenths_field(bid_eval_field(f, id)); }

// 4 for an empty field or a strain letter that is no suit.
int suit_of(const char* text) {
  if (!text[0] || text[0] == ' ') return 4;
  int s = lang_strain_letter_to_index((unsigned char)text[0]);
  return s >= 0 && s <= 3 ? s : 4;
}

// Uses five ids in a row: two plus honours, the minus honour, the count and the alternative count.
// The ace answer starts at 140 with kings as plus and an ace as minus honour; the king answer
// starts at 150, one rank lower.
void fill_honours(bid_eval_form* f, const honour_response& r, int first_id, int plus_rank, int minus_rank) {
  for (int i = 0; i < 2; i++) put_suit_rank(f, first_id + i, r.plus_suit[i], plus_rank);
  put_suit_rank(f, first_id + 2, r.minus_suit, minus_rank);
  put_whole(f, first_id + 3, r.count);
  if (r.alt_count != 0 && r.alt_count != r.count) put_whole(f, first_id + 4, r.alt_count);
}

void store_honours(const bid_eval_form* f, honour_response* r, byte* cert, int first_id) {
  // The count decides: without a number there, the old response and its certainty stay untouched.
  if (!has_number(bid_eval_field(f, first_id + 3))) return;
  r->count = (uint16_t)tenths(f, first_id + 3);
  *cert = CERT_SURE;
  int alt = tenths(f, first_id + 4);
  // An empty or smaller alternative becomes the count itself, which fill_honours then leaves out
  // as a duplicate.
  r->alt_count = (uint16_t)(alt > r->count ? alt : r->count);
  // Only the suit letter is read back; the rank follows from which field it stands in.
  for (int i = 0; i < 2; i++) r->plus_suit[i] = (byte)suit_of(bid_eval_field(f, first_id + i));
  r->minus_suit = (byte)suit_of(bid_eval_field(f, first_id + 2));
}

// Offsets from the row: 10 to 12 are the minimum, expected and maximum length, 20 the suit's
// points, 21 to 23 the chances of ace, king and queen.
void fill_suit(bid_eval_form* f, const suit_know& s, int suit, bool full_view) {
  int row = bid_eval_row(suit);
  if (full_view) {
    put_tenths(f, row + 11, s.exp_len);
    put_tenths(f, row + 20, s.suit_dyn_points);
    for (int i = 0; i < 3; i++) put_int(f, row + 21 + i, s.card_prob[RANK_ACE - i]);
  } else {
    if (s.min_len > 0) put_whole(f, row + 10, s.min_len);
    if (s.len_cert >= CERT_KNOWN) put_tenths(f, row + 11, s.exp_len);
    // In tenths: with a minimum of 50, a maximum of 80 is shown as 8, but 90 lies more than 30
    // above it and is left blank as open.
    bool open = s.max_len >= OPEN_LENGTH && s.max_len - s.min_len > OPEN_LENGTH_SPAN;
    if (!open && s.len_cert != 0) put_whole(f, row + 12, s.max_len);
    if (s.dyn_cert >= CERT_KNOWN) put_tenths(f, row + 20, s.suit_dyn_points);
    // Outside the full view a chance appears only from 75 up.
    for (int i = 0; i < 3; i++)
      if (s.card_prob[RANK_ACE - i] > 74) put_int(f, row + 21 + i, s.card_prob[RANK_ACE - i]);
  }
  // A control that is not known well enough is shown with the text of value 7, whatever the record
  // holds.
  snprintf(f->control[suit], BID_EVAL_FIELD_SIZE, "%s", get_control_text(s.controls_cert < CERT_KNOWN ? 7 : s.controls));
  snprintf(f->stopper[suit], BID_EVAL_FIELD_SIZE, "%s", get_stopper_text(s.stopper));
}

// An empty number field stores 0. A number in the expected length or the suit's points raises that
// certainty to sure, and an empty field leaves it as it was; a blank control sets its certainty to
// 0.
void store_suit(const bid_eval_form* f, suit_know* s, int suit) {
  int row = bid_eval_row(suit);
  s->min_len = (int16_t)tenths(f, row + 10);
  s->exp_len = (int16_t)tenths(f, row + 11);
  if (has_number(bid_eval_field(f, row + 11))) s->len_cert = CERT_SURE;
  s->max_len = (int16_t)tenths(f, row + 12);
  s->suit_dyn_points = (int16_t)tenths(f, row + 20);
  // The fine value counts tenths of a tenth: 35 becomes 350.
  s->suit_dyn_fine = (int16_t)(10 * s->suit_dyn_points);
  if (has_number(bid_eval_field(f, row + 20))) s->dyn_cert = CERT_SURE;
  for (int i = 0; i < 3; i++) s->card_prob[RANK_ACE - i] = (byte)parse_percent_field(bid_eval_field(f, row + 21 + i));
  const char* control = f->control[suit];
  if (!control[0] || control[0] == ' ') {
    s->controls_cert = 0;
  } else {
    s->controls = (byte)parse_control_text(control);
    s->controls_cert = CERT_SURE;
  }
  s->stopper = (byte)parse_stopper_text(f->stopper[suit]);
}

// A convention's name as the form shows it: none for unknown identifiers and
// names that begin with '-' or '_'.
const char* shown_convention(int id) {
  if (id < 0 || id >= get_id_count()) return "";
  const char* name = get_id(id);
  if (!name || name[0] == '-' || name[0] == '_') return "";
  return name;
}

// Skips leading blanks, cuts to size and then removes trailing blanks from the end; a text of
// blanks only becomes empty.
void trim_copy(char* out, int size, const char* text) {
  while (*text == ' ') text++;
  snprintf(out, size, "%s", text);
  for (int n = (int)strlen(out); n > 0 && out[n - 1] == ' '; n--) out[n - 1] = 0;
}

}  // namespace

// The position in this table is the index into the form's fields. The call's id must stay first,
// since the dialog creates edit controls only from index 1 on.
const int bid_eval_field_ids[BID_EVAL_FIELD_COUNT] = {
    110, 120, 121, 122, 123, 124, 125, 126, 127, 128, 140, 141, 142, 143, 144, 145, 150, 151, 152, 153, 154, 155, 160,
    210, 211, 212, 220, 221, 222, 223, 310, 311, 312, 320, 321, 322, 323,
    410, 411, 412, 420, 421, 422, 423, 510, 511, 512, 520, 521, 522, 523};

// The dialog adds its choices in the order of these two tables.
const int bid_eval_control_values[4] = {7, 0, 15, 20};
const int bid_eval_stopper_grades[5] = {0, 32, 38, 30, 40};

// Rounds to tenths, "12.5" to 125. A typed 0 becomes 1, so it stays distinct from an empty field,
// which gives 0; printed whole, that 1 reads as 0 again.
int parse_tenths_field(const char* text) {
  double v;
  if (!read_field(text, &v)) return 0;
  int tenths = (int)(v * 10 + 0.5);
  return tenths < 1 ? 1 : tenths;
}

// Rounds to a whole number; unlike the tenths, a typed 0 and an empty field both give 0.
int parse_percent_field(const char* text) {
  double v;
  return read_field(text, &v) ? (int)(v + 0.5) : 0;
}

// Null for an id outside the table. Callers write through the result unchecked, so they must pass
// only listed ids.
char* bid_eval_field(bid_eval_form* f, int id) {
  for (int i = 0; i < BID_EVAL_FIELD_COUNT; i++)
    if (bid_eval_field_ids[i] == id) return f->fields[i];
  return nullptr;
}

// Casts const away only to share the search; the result is const again.
const char* bid_eval_field(const bid_eval_form* f, int id) { return bid_eval_field(const_cast<bid_eval_form*>(f), id); }

void fill_bid_eval_form(bid_eval_form* f, const player_mem* m, const player_know* k, bool full_view) {
  memset(f, 0, sizeof *f);
  bool mini = get_game_mode() == 2;
  // In game mode 2 the contract takes the place of the call: level 3 in strain 4 gives 3 * 16 + 4
  // = 52.
  int call = mini ? get_contract_level() * 16 + get_contract_strain() : m->call;
  // Only levels 1 to 7 with strains 0 to 4 are written; other codes leave the field empty.
  if (call >= 16 && call < 8 * 16 && (call & 15) <= 4) snprintf(f->fields[0], BID_EVAL_FIELD_SIZE, "%s", get_call_text(call, 'l'));
  int s = mini ? get_contract_strain() : m->trump;
  f->strain = s >= 0 && s <= 3 ? s : 4;
  f->artificial = m->kind == KIND_ARTIFICIAL;
  f->forcing = (m->forcing & FORCING_ONE_ROUND) != 0;
  snprintf(f->convention, sizeof f->convention, "%s", shown_convention(m->name));

  if (full_view) {
    put_tenths(f, 121, k->dyn_points);
    put_tenths(f, 124, k->nt_sum);
    if (f->strain <= 3) put_tenths(f, 127, k->suits[f->strain].total_points);
  } else {
    // Minimum points show from 50 tenths, that is 5 points, upward. The expected value needs
    // CERT_KNOWN, while the maximum needs just some certainty and a range that is not open.
    if (k->min_points > 49) put_whole(f, 120, k->min_points);
    if (k->dyn_cert >= CERT_KNOWN) put_tenths(f, 121, k->dyn_points);
    if (!open_points(k->min_points, k->max_points) && k->dyn_cert != 0) put_whole(f, 122, k->max_points);
    if (k->total_min > 49) put_whole(f, 123, k->total_min);
    // total_points belongs to total_strain. Only when that is 4 is it the notrump figure;
    // otherwise nt_sum holds it.
    if (k->total_cert >= CERT_KNOWN) put_tenths(f, 124, k->total_strain == 4 ? k->total_points : k->nt_sum);
    if (!open_points(k->total_min, k->total_max) && k->total_cert != 0) put_whole(f, 125, k->total_max);
    if (f->strain <= 3) {
      const suit_know& t = k->suits[f->strain];
      if (t.range_min > 49) put_whole(f, 126, t.range_min);
      // The common total is used if it was worked out for this strain, else the suit's own.
      put_tenths(f, 127, f->strain == k->total_strain ? k->total_points : t.total_points);
      if (!open_points(t.range_min, t.range_max) && k->total_cert != 0) put_whole(f, 128, t.range_max);
    }
  }
  if (full_view || k->aces_cert >= CERT_KNOWN) put_tenths(f, 145, k->aces);
  if (full_view || k->kings_cert >= CERT_KNOWN) put_tenths(f, 155, k->kings);
  if (full_view || k->controls_min > 9) put_tenths(f, 160, k->controls_min);
  // The alternative marks and the ace and king answers are left out of the full view.
  if (!full_view) {
    f->any0 = k->alt_value[0] && k->alt_cert[0] >= CERT_KNOWN;
    f->any1 = k->alt_value[1] && k->alt_cert[1] >= CERT_KNOWN;
    if (k->ace_response_cert >= CERT_KNOWN) fill_honours(f, k->ace_response, 140, RANK_KING, RANK_ACE);
    if (k->king_response_cert >= CERT_KNOWN) fill_honours(f, k->king_response, 150, RANK_QUEEN, RANK_KING);
  }
  for (int suit = 3; suit >= 0; suit--) fill_suit(f, k->suits[suit], suit, full_view);
}

// Writes into m and k in place. The convention is settled first: an unknown name is copied to
// unknown_name, which must hold BID_EVAL_NAME_SIZE characters, and false is returned before k is
// touched.
bool store_bid_eval_form(const bid_eval_form* f, player_mem* m, player_know* k, char* unknown_name) {
  if (f->artificial) m->kind = KIND_ARTIFICIAL;
  if (f->forcing) m->forcing |= FORCING_ONE_ROUND;
  char name[BID_EVAL_NAME_SIZE];
  trim_copy(name, sizeof name, f->convention);
  if (name[0]) {
    m->name = find_id_by_name(nullptr, nullptr, name);
    if (m->name < 0) {
      m->name = -1;
      snprintf(unknown_name, BID_EVAL_NAME_SIZE, "%s", name);
      return false;
    }
  }
  int s = f->strain;
  if (s >= 0 && s <= 3) m->trump = s;

  k->min_points = (int16_t)tenths(f, 120);
  k->dyn_points = (int16_t)tenths(f, 121);
  k->dyn_points_fine = (int16_t)(10 * k->dyn_points);
  if (has_number(bid_eval_field(f, 121))) k->dyn_cert = CERT_SURE;
  k->max_points = (int16_t)tenths(f, 122);
  k->total_min = (int16_t)tenths(f, 123);
  k->nt_sum = (int16_t)tenths(f, 124);
  if (has_number(bid_eval_field(f, 124))) k->total_cert = CERT_SURE;
  k->total_max = (int16_t)tenths(f, 125);
  // With a suit chosen, its total goes into total_points and the suit into total_strain, the pair
  // that fill_bid_eval_form reads back. A number there raises the same total_cert as one in the
  // notrump field.
  if (s >= 0 && s <= 3) {
    suit_know& t = k->suits[s];
    k->total_strain = (int16_t)s;
    t.range_min = (int16_t)tenths(f, 126);
    k->total_points = (int16_t)tenths(f, 127);
    if (has_number(bid_eval_field(f, 127))) k->total_cert = CERT_SURE;
    t.range_max = (int16_t)tenths(f, 128);
  }
  k->controls_min = (byte)tenths(f, 160);
  k->alt_value[0] = f->any0;
  k->alt_value[1] = f->any1;
  k->aces = (byte)tenths(f, 145);
  if (has_number(bid_eval_field(f, 145))) k->aces_cert = CERT_SURE;
  k->kings = (byte)tenths(f, 155);
  if (has_number(bid_eval_field(f, 155))) k->kings_cert = CERT_SURE;
  store_honours(f, &k->ace_response, &k->ace_response_cert, 140);
  store_honours(f, &k->king_response, &k->king_response_cert, 150);
  for (int suit = 3; suit >= 0; suit--) store_suit(f, &k->suits[suit], suit);
  return true;
}

// Compares only what is listed here; a change of the convention or the forcing mark alone does not
// count as a difference.
bool explanation_differs(const player_mem* sm, const player_know* sk, const player_mem* um, const player_know* uk) {
  // Treats every value outside 0 to 3 as the same "no suit", so different codes for it do not
  // count.
  auto strain = [](const player_mem* m) { return m->trump >= 0 && m->trump <= 3 ? m->trump : 4; };
  // A single hit adds 100 and passes the test against 99. Minimum lengths of 45 and 54 both round
  // to 5 cards and are equal, 44 and 45 differ; points of 120 and 130 are equal, 120 and 131
  // differ.
  int d = 0;
  if (strain(sm) != strain(um) || sm->kind != um->kind) d += 100;
  // Only a rise in certainty counts, as when an answer was typed that the standard explanation did
  // not have.
  if (uk->ace_response_cert > sk->ace_response_cert || uk->king_response_cert > sk->king_response_cert) d += 100;
  if (uk->alt_value[0] != sk->alt_value[0] || uk->alt_value[1] != sk->alt_value[1]) d += 100;
  // Suit lengths in whole cards, as the form shows them.
  for (int s = 0; s < 4; s++)
    if ((uk->suits[s].min_len + 5) / 10 != (sk->suits[s].min_len + 5) / 10) d += 100;
  // Points: more than one point apart at the minimum, the expectation or the maximum.
  for (int16_t player_know::*p : {&player_know::min_points, &player_know::dyn_points, &player_know::max_points})
    if (abs(uk->*p - sk->*p) > 10) d += 100;
  if (d > 99) return true;
  log_message(LOG_BID_EXPL, "_e! no diff to standard\n");
  return false;
}
