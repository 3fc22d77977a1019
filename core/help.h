// Help files (HLZ): topics of the general help, call-help templates and the
// six-language convention descriptions, and the help words (%-names) that
// explanation texts are written with.
#pragma once
#include <cstdint>

// The help record of a call: its topic and the strains that its template
// names (255 none).
enum HelpStrain { HELP_TRUMP = 0, HELP_OPP_TRUMP, HELP_OWN_1, HELP_OWN_2, HELP_PARTNER_1,
                  HELP_PARTNER_2, HELP_OPP_1, HELP_OPP_2, HELP_STRAINS };
struct HelpRecord {
  char topic[80];
  int16_t strains[HELP_STRAINS];
};

// Topic of the file (empty file name: "BRIDGE") shown in a text window.
void show_help_topic(const char* topic, const char* file);
// Whether the seat plays the convention named by up to four rule names
// joined by '.': 1 on, 0 off, -1 when the rules know no such name.
typedef int (*HelpConventionTest)(int seat, const char* names);
// The record's topic of "BIDDING" for the call with the index in the auction;
// the template's "$convention" conditions ask the test (none: never on). The
// bidding engine's show_call_help (bidding/call_help.h) asks its conventions.
void show_call_template(int seat, int call, int call_index, const HelpRecord* record,
                        HelpConventionTest convention_on);
// The convention's description from "BID-CNV" in the current language.
void show_convention_help(const char* topic);
// Copies the text with each %-name replaced by its help word; "%%" is '%'.
char* expand_help_vars(char* out, int size, const char* text);
void set_help_dir(const char* value);
const char* get_help_dir();
// Strain of a context name of the call help ("suit", "partner_suit", ...).
bool get_help_var_suit(const char* name, int* strain);
// Arguments of a suit function from its '(' on: up to three $-names; answers
// their number.
int parse_help_fn_args(const char* text, int strains[3]);

// Back to the start state (tests).
void reset_help_state();
