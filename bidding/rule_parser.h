// Reading expressions, argument tables, sets, paths, range lists and
// definition lists from the rule text.
#pragma once
#include "bidding/rule_tree.h"

const int ARG_TABLE_MAX = 32;
const int MENGE_MODIF_MAX = 8;
const int PATH_IDS_MAX = 4;
const int PARSE_DEPTH_MAX = 64;

ausdruck* do_ausdruck();
void do_faktor(faktor* out);
ausdruck** do_ausdruck_tab(int* form);
menge* read_menge();
builtin_call* do_funktion_ruf(int id);
praed_call* do_praed_funkt_ruf(int id, int kind);
void do_strukt_id(int count, int16_t* path, int type);
bereich* do_bereich();
deflist* do_def(bool skip, bool colon_required);
// Tests: back to the start state after an interrupted parse.
void reset_parse_state();
