// A search session: all the working state of the card-play search (both
// engines, the decision store, the schemes' working tables, the suit and
// position tables, the trace). Two analyses on two threads need two
// sessions; an analysis works in the session bound to its thread.
#pragma once

// The parts of a session, one per owning file of the search.
enum session_part_id {
  // base/
  PART_SEARCH_STATE, PART_SEARCH_TRACE, PART_SUIT_TABLE, PART_SUIT_EVAL, PART_DISCARD_EVAL, PART_BOUND_STACK,
  PART_ALPHA_SEARCH, PART_POSITION_TABLES,
  // schemes/
  PART_SCHEME_COMPILER, PART_SCHEME_MATCH, PART_SCHEME_TAB, PART_SCHEME_CHOICES,
  // pq/
  PART_SEARCH_CONTROL, PART_SCENARIOS, PART_FOLLOW_CHOICES, PART_LEAD_CHOICES, PART_SIMUL, PART_SIMUL_RULES,
  PART_TRICK_ESTIMATES, PART_TRICK_PLAN, PART_DECISION_TREE,
  // r/
  PART_ALGO_R, PART_ALGO_R_ANALYSIS, PART_R_CHOICES, PART_R_CHOICE_WORK, PART_R_CHOICE_HEADER, PART_R_POSITIONS,
  PART_SUIT_MEMORY, PART_SUIT_MEMORY_TABLES, PART_DECISION_STORE,
  // the request
  PART_REQUEST,
  PART_COUNT
};

class search_session {
 public:
  search_session() = default;
  ~search_session();
  search_session(const search_session&) = delete;
  search_session& operator=(const search_session&) = delete;

  void* part(session_part_id id) const { return parts_[id].data; }
  // Takes over a part made by its owner; `drop` deletes it with the session.
  void* add_part(session_part_id id, void* data, void (*drop)(void*));

 private:
  struct owned_part {
    void* data = nullptr;
    void (*drop)(void*) = nullptr;
  };
  owned_part parts_[PART_COUNT];
};

namespace search_session_detail {
// The calling thread's session and, for the accesses of the search's inner
// loops, its parts (plain thread-local records: one read, no call).
// Initial-exec: the search is linked into programs, never loaded late, so
// a part's address is the thread pointer plus a fixed offset (no call).
extern __thread search_session* bound __attribute__((tls_model("initial-exec")));
extern __thread void* bound_parts[PART_COUNT] __attribute__((tls_model("initial-exec")));
search_session& bind_thread_session();
void bind(search_session* s);

// A part not made yet: made in the current session.
template <class T>
__attribute__((noinline)) T& make_part(session_part_id id) {
  search_session* s = bound ? bound : &bind_thread_session();
  void* p = s->part(id);
  if (!p) p = s->add_part(id, new T(), [](void* q) { delete static_cast<T*>(q); });
  bound_parts[id] = p;
  return *static_cast<T*>(p);
}
}  // namespace search_session_detail

// The session the calling thread analyses in: the one bound by a
// `search_session_scope`, else the thread's own.
inline search_session& current_search_session() {
  search_session* s = search_session_detail::bound;
  return s ? *s : search_session_detail::bind_thread_session();
}

// Binds a session to the calling thread for the scope's lifetime.
class search_session_scope {
 public:
  explicit search_session_scope(search_session& s) : saved_(search_session_detail::bound) {
    search_session_detail::bind(&s);
  }
  ~search_session_scope() { search_session_detail::bind(saved_); }
  search_session_scope(const search_session_scope&) = delete;
  search_session_scope& operator=(const search_session_scope&) = delete;

 private:
  search_session* saved_;
};

// The owning file's part of the current session, made on first use.
template <class T>
inline T& session_part(session_part_id id) {
  void* p = search_session_detail::bound_parts[id];
  return __builtin_expect(p != nullptr, 1) ? *static_cast<T*>(p) : search_session_detail::make_part<T>(id);
}
