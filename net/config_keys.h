// The network module's configuration keys.
#pragma once
#include "files/config_keys.h"

extern const ConfigKeyTable net_config_keys;
