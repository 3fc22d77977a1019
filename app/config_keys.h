// The application shell's configuration keys.
#pragma once
#include "files/config_keys.h"

extern const ConfigKeyTable app_config_keys;
