// Start, reload and reset of the bidding engine.
#pragma once

// Why the last start or reload failed (names the file), "" when it did not.
const char* get_bidding_engine_error();
// Language change: reads the identifier names again (1 read, 0 not).
int reload_rule_identifiers();
// Switches to the compiled rule folder BIDRULE/CMP<suffix> after a complete
// check of its files; refused (false, the message through
// get_bidding_engine_error) with the engine keeping the system it had.
bool reload_rule_folder(const char* suffix);
// Frees what the engine holds (knowledge blocks, rule text and memory,
// situations, identifier table); the program ends or starts it again.
void stop_bidding_engine();
