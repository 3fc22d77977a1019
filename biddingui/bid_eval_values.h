// The bid evaluation's form without its window: the texts of its fields,
// filled from a call meaning and a knowledge record, and stored back into
// the user's meaning and record; the numbers typed into its fields. Plain
// C++ over the bidding engine's records.
#pragma once

struct player_mem;
struct player_know;

// A field holding a digit: its decimal number in tenths, rounded, at least
// 1; a field without a digit: 0. At most 9 characters are read.
int parse_tenths_field(const char* text);
// The same as a whole number (per cent), without the lower bound.
int parse_percent_field(const char* text);

// Control ids of the form (x00 of a suit row: 200 spades, 300 hearts, 400
// diamonds, 500 clubs).
enum BidEvalId {
  BIDEVAL_TEMPLATE = 11,
  IDC_BIDEVAL_HELP = 9,
  IDC_BIDEVAL_CALL = 110,
  IDC_BIDEVAL_CONVENTION = 111,
  IDC_BIDEVAL_ARTIFICIAL = 112,
  IDC_BIDEVAL_FORCING = 113,
  IDC_BIDEVAL_POINTS = 120,   // 120..122 points, 123..125 total, 126..128 with the suit as trump
  IDC_BIDEVAL_STRAIN = 130,
  IDC_BIDEVAL_ACE_KINGS = 140,  // 140, 141 plus suits, 142 minus suit, 143 count, 144 alternative
  IDC_BIDEVAL_ACES = 145,
  IDC_BIDEVAL_KING_QUEENS = 150,
  IDC_BIDEVAL_KINGS = 155,
  IDC_BIDEVAL_CONTROLS = 160,
  IDC_BIDEVAL_ANY0 = 162,
  IDC_BIDEVAL_ANY1 = 164,
  IDC_BIDEVAL_RELATIONS = 181,
  IDC_BIDEVAL_SUIT = 200,      // + 100 per suit from spades: icon; +10..12 lengths, +20 strength,
                               // +21..23 ace, king, queen per cent, +24 control, +25 stopper
  IDC_BIDEVAL_RESET = 999,
};

// The suit row of a suit (0 clubs .. 3 spades): 200 for spades .. 500 for clubs.
inline int bid_eval_row(int suit) { return 200 + 100 * (3 - suit); }

const int BID_EVAL_FIELD_SIZE = 16;
const int BID_EVAL_FIELD_COUNT = 51;
const int BID_EVAL_NAME_SIZE = 128;

struct bid_eval_form {
  // The value fields (ids in bid_eval_field_ids order); "" empty.
  char fields[BID_EVAL_FIELD_COUNT][BID_EVAL_FIELD_SIZE];
  bool artificial, forcing, any0, any1;
  char convention[BID_EVAL_NAME_SIZE];  // "" none
  int strain;                           // 0..4
  char control[4][BID_EVAL_FIELD_SIZE]; // by suit 0 clubs .. 3 spades: the control box's text
  char stopper[4][BID_EVAL_FIELD_SIZE]; // the stopper box's text
};

// The ids of the value fields, in the form's order.
extern const int bid_eval_field_ids[BID_EVAL_FIELD_COUNT];
// The text of a value field by id (null for an id that is no value field).
char* bid_eval_field(bid_eval_form* f, int id);
const char* bid_eval_field(const bid_eval_form* f, int id);

// The choice lists of the edit mode: control values and stopper grades.
extern const int bid_eval_control_values[4];
extern const int bid_eval_stopper_grades[5];

// Fills the form from a meaning and a record. Full view shows the engine's
// expected values without their certainty tests. In Mini bridge the call and
// the strain are the contract's.
void fill_bid_eval_form(bid_eval_form* f, const player_mem* meaning, const player_know* know, bool full_view);

// Stores the form into the user's meaning and record (the record's relation
// list is the caller's). False when the convention's name is unknown: its
// name is copied to unknown_name (size BID_EVAL_NAME_SIZE) and the meaning's
// convention is -1.
bool store_bid_eval_form(const bid_eval_form* f, player_mem* meaning, player_know* know, char* unknown_name);

// Whether a user's explanation differs from the standard one: strain, kind,
// the honour-count answers and marks, the suits' minimum lengths, and the
// points more than one point apart. Reads the records only; "_e! no diff to
// standard" goes to the explanation log when it does not.
bool explanation_differs(const player_mem* standard_meaning, const player_know* standard_know,
                         const player_mem* user_meaning, const player_know* user_know);
