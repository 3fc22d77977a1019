// Card-play inference's configuration keys.
#pragma once
#include "files/config_keys.h"

extern const ConfigKeyTable play_config_keys;
