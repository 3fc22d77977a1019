/*
 * Gathers the key tables of seven folders and registers them, together with the convention reader,
 * with the configuration file code.
 */
#include "app/config_tables.h"

#include "app/config_keys.h"
#include "bidding/config_keys.h"
#include "bidding/config_services.h"
#include "files/bidding_systems.h"
#include "files/config_keys.h"
#include "game/game_config_keys.h"
#include "net/config_keys.h"
#include "play/config_keys.h"
#include "table/config_keys.h"

namespace {

// Holds only addresses, so it does not depend on when the tables themselves are initialised.
const ConfigKeyTable* const kTables[] = {
    &files_config_keys, &game_config_keys, &bidding_config_keys, &play_config_keys,
    &table_config_keys, &net_config_keys,  &app_config_keys,
};

}  // namespace

void connect_configuration() {
  set_config_tables(kTables, sizeof kTables / sizeof kTables[0]);
  set_convention_reader(make_convention);
}
