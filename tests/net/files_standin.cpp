// Stand-ins for what the link reads of the configuration and writes to the
// game log.
#include "files/config_record.h"
#include "files/game_log.h"

bool has_own_ip_address() { return false; }
const char* get_own_ip_address() { return ""; }
bool write_to_game_log(const char*) { return true; }
