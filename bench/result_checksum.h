// A running checksum of search results (FNV-1a over the values' bytes), for
// the benches that show a faster search gives the same results.
#pragma once
#include <cstdint>
#include "search/search.h"

struct result_checksum {
  uint64_t h = 1469598103934665603ull;
  void add(int64_t v) {
    for (int i = 0; i < 8; i++) {
      h ^= (uint64_t)(v >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  }
  void add(const search_result& r) {
    for (int32_t v : {r.sum_ns, r.sum_ew, r.local_ns, r.local_ew, r.winner, r.score, r.tree_node}) add(v);
  }
};
