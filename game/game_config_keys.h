// The configuration keys of the deal sources and the start-up.
#pragma once
#include "files/config_keys.h"

extern const ConfigKeyTable game_config_keys;
