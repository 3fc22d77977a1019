// Stand-in for the reader's file calls: the deal a test sets, or none.
#include "files/deal_file_calls.h"

const full_deal* fake_dealfile_deal = nullptr;

const full_deal* get_dealfile_bids() { return fake_dealfile_deal; }
