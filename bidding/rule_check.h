// The complete check of a compiled rule folder before the engine uses it:
// the identifier list reads, every token of the rule texts scans, every jump
// mark lands inside its file and every identifier is in the list.
#pragma once

const int RULE_CHECK_MESSAGE_MAX = 320;

// Checks BIDRULE/CMP<suffix>/ below the installation folder; the rule texts
// "<name>.rl" and "bico.rl" (when present) against "<name>.idx". False with a
// message naming the file and the position when something fails.
bool check_rule_folder(const char* suffix, const char* name, char message[RULE_CHECK_MESSAGE_MAX]);
// Checks one compiled rule text in memory against an identifier count.
bool check_rule_text(const char* file, const char* text, long size, int id_count,
                     char message[RULE_CHECK_MESSAGE_MAX]);
