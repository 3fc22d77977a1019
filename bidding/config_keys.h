// The bidding engine's configuration keys.
#pragma once
#include "files/config_keys.h"

extern const ConfigKeyTable bidding_config_keys;
