// Stand-in for the rule language's settings as the configuration and the
// start-up set them, for tests that do not link the rule language.
#include "bidding/config_services.h"
#include "tests/fakes/fake_journal.h"

void set_max_rule_vars(int count) { fake_note("set_max_rule_vars %d", count); }
void set_max_rule_states(int count) { fake_note("set_max_rule_states %d", count); }
void set_bidrule_suffix(const char* suffix, int lock) { fake_note("set_bidrule_suffix %s %d", suffix, lock); }
void set_lang_bidid(char letter) { fake_note("set_lang_bidid %c", letter); }
void set_rule_file_name(const char* name) { fake_note("set_rule_file_name %s", name); }
