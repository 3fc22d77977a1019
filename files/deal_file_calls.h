// The calls of the current file deal, as the deal-file reader keeps them.
#pragma once
#include "core/deal_record.h"

// The current file deal when its calls serve as the reference for the
// auction (usable file calls), else null.
const full_deal* get_dealfile_bids();
