// The one syntax of calls and cards typed by the user: the readers behind
// the typed-call and typed-card fields and the tests of their validators.
// Plain C++ over the game core's letters of the current language.
#pragma once

// The seat to call states points (Mini bridge, first bidding round).
bool is_point_phase();

// The call a typed text stands for (level * 16 + strain, 7 pass, 5 double,
// 6 redouble; in the point phase a point code); 255 when it is none. At most
// the first 23 characters are read.
int read_typed_call(const char* text);
// What the call field's validator lets stand. It looks at the first letter
// of the strain only, so it passes a few texts read_typed_call refuses.
bool is_typed_call_acceptable(const char* text);

// The card a typed text stands for (rank * 4 + suit); 255 when it is none.
int read_typed_card(const char* text);
bool is_typed_card_acceptable(const char* text);

// The call of bid button 0..34: columns clubs..notrump, rows level 7..1.
int bid_button_call(int index);
// The same button in the point phase: 1..35 points.
int bid_button_points_code(int index);
// The contract calls that Mini bridge's second round offers.
bool is_mini_contract_call(int call);
