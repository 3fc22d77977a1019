#include "search/search_session.h"

namespace search_session_detail {

__thread search_session* bound __attribute__((tls_model("initial-exec"))) = nullptr;
__thread void* bound_parts[PART_COUNT] __attribute__((tls_model("initial-exec")));

void bind(search_session* s) {
  bound = s;
  for (int id = 0; id < PART_COUNT; id++) bound_parts[id] = s ? s->part((session_part_id)id) : nullptr;
}

// A thread that binds no session of its own analyses in one made for it,
// kept to the end of the thread (the main thread's analyses of a deal go on
// from one call to the next) and freed with it.
search_session& bind_thread_session() {
  static thread_local search_session own;
  bind(&own);
  return own;
}

}  // namespace search_session_detail

search_session::~search_session() {
  if (search_session_detail::bound == this) search_session_detail::bind(nullptr);
  for (owned_part& p : parts_)
    if (p.data) p.drop(p.data);
}

void* search_session::add_part(session_part_id id, void* data, void (*drop)(void*)) {
  parts_[id] = {data, drop};
  return data;
}
