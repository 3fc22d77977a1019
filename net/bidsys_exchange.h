// What the bidding-system editor hands to the exchange: its selected system
// sent under the user's account, and another user's system fetched by that
// user's number into the bidding-system folder.
#pragma once
#include <string>

#include "net/web_exchange.h"

// The system's upload: its name and its file.
BidsysUpload bidsys_export_request(const std::string& system_name);
// Checks what the user typed for an import: the number (blanks trimmed, a
// leading 'U' or 'u' dropped) must be five digits (else 409), the name
// (trimmed) longer than two characters (else 407). 0 and the request when
// both are right.
int bidsys_import_request(const std::string& number_text, const std::string& name_text, BidsysRequest* request);
