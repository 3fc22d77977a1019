// Remark lists of the current deal.
#pragma once

void clear_remark_list();

// The deal line (dealer, vulnerability and hands) of the record, or of the
// current deal when the record is null; out holds 256 bytes.
struct full_deal;
char* format_deal_line(char* out, const full_deal* deal);
