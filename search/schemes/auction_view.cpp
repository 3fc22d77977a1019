// Where the suit schemes read what the auction showed of the players' cards
// (the bidding knowledge sets it; nothing is shown until then).
#include "search/search_request.h"

namespace {

auction_view shown_by_auction = {nullptr, nullptr};

}  // namespace

void set_auction_view(const auction_view& view) { shown_by_auction = view; }
const auction_view& get_auction_view() { return shown_by_auction; }
