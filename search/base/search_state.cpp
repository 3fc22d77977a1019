// Owner of the analysis record.
#include "search/base/search_state.h"

namespace {
search_control g_search;
}  // namespace

search_control& search_state() { return g_search; }
