// The table view's configuration keys.
#pragma once
#include "files/config_keys.h"

extern const ConfigKeyTable table_config_keys;
