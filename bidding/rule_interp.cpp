/*
 * Runs a rule pass over the token stream and turns the bid statements it meets into listed and
 * candidate calls. set_rule_context fixes the seats, relation, mode and call first; do_sit then
 * reads control tokens and starts their handlers, and situation calls do_sit again for a body
 * whose condition holds. Handlers that read one token too far push it back, so the loop meets the
 * next control token. Condition trees are cached by rule sequence and line, and after a hit the
 * position moves on by a jump instead of by parsing.
 */
#include "bidding/rule_interp.h"

#include <cstring>
#include <string>

#include "bidding/builtins.h"
#include "bidding/candidates.h"
#include "bidding/rule_calls.h"
#include "bidding/rule_decl.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_eval.h"
#include "bidding/rule_files.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_parser.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "bidding/rule_sets.h"
#include "bidding/rule_trace.h"
#include "bidding/selection.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/types.h"
#include "files/game_log.h"

namespace {

int ctx_bidder = 0;
int ctx_viewpoint = 0;
int ctx_relation = 0;
int ctx_mode = 0;
int ctx_call = 0;
// Round of the repeat loop being run, 0 outside one; do_gebot copies it into the count of its
// candidates.
int16_t ranking = 0;

// The cache owns the tree until clear_cond_tree_cache. The line is stored in 16 bits, so
// find_cached narrows its argument the same way before comparing.
struct CondEntry {
  int16_t line;
  long sequence;
  ausdruck* tree;
};
struct HandEntry {
  int16_t line;
  long sequence;
  ausdruck* tree;
  bid_scan scan;
};
CondEntry cond_cache[COND_CACHE_SIZE];
int cond_count = 0, cond_start = 0;
HandEntry hand_cache[HAND_CACHE_SIZE];
int hand_count = 0, hand_start = 0;

bool own_choice() { return ctx_relation == 0 && ctx_mode != 2 && ctx_mode != 3; }
bool interpreting() { return ctx_mode == 2 || ctx_mode == 3; }

// A negative val accepts whatever value the token has. A mismatch ends the program, so callers go
// on without a test.
void expect(int cls, int val, const char* routine) {
  next_token();
  if (current_token().cls != cls || (val >= 0 && current_token().val != val)) rule_syntax_error(routine);
}

const char* id_text(int id) { return id >= 0 && id < get_id_count() ? get_id(id) : "?"; }

// Searches in a ring that begins at the last hit: with count 8 and start 6 the order is 6, 7, then
// 0 up to 5. An empty cache returns -1 before the modulo is reached.
template <class Entry>
int find_cached(Entry* cache, int count, int* start, long sequence, long line) {
  for (int i = 0; i < count; i++) {
    int k = (*start + i) % count;
    if (cache[k].line == (int16_t)line && cache[k].sequence == sequence) {
      *start = k;
      return k;
    }
  }
  return -1;
}

// Reads an optional selector and an optional weight, then the condition, and runs the body only
// when the condition is exactly 1; any other value jumps past it. Without a selector the child
// inherits the parent's, and a written weight replaces the one the condition yields.
void situation(int child, int selector) {
  int child_selector = selector;
  bool weight_given = false;
  int weight = 0;
  next_token();
  if (is_token(TK_PARENT, 3)) {
    next_token();
    if (is_token(TK_RESVAR, 8)) child_selector = 8;
    else if (is_token(TK_RESVAR, 7)) child_selector = 0;
    expect(TK_PARENT, 4, "do_sit");
    next_token();
  }
  if (is_token(TK_PARENT, 1)) {
    expect(TK_INTC, -1, "do_sit");
    weight = current_token().val;
    weight_given = true;
    expect(TK_PARENT, 2, "do_sit");
    next_token();
  }
  push_token();
  long sequence, line;
  get_rule_origin(nullptr, &sequence, &line);
  int hit = find_cached(cond_cache, cond_count, &cond_start, sequence, line);
  ausdruck* tree = hit >= 0 ? cond_cache[hit].tree : do_ausdruck();
  rule_value v = eval_boolausdr(ctx_bidder, tree);
  if (hit < 0) {
    // The cache takes over the tree here; once it is full, the tree is freed after this single use
    // and parsed again next time.
    if (cond_count < COND_CACHE_SIZE)
      cond_cache[cond_count++] = CondEntry{(int16_t)line, sequence, tree};
    else
      free_ausdruck(tree);
  }
  if (v.value == 1) {
    // After a hit the condition's tokens are still unread, so they are skipped before the body
    // begins.
    if (hit >= 0) skip_to_control();
    do_sit(child, child_selector, weight_given ? weight : v.weight);
  } else {
    goto_sit_mark();
  }
}

// Option part of a bid statement; leaves the token after it pushed back.
void do_specif(gebot* g, bool skip, bool nested, int* priority) {
  // Skipping counts nested conditions so that an inner else or end is not taken for the outer one.
  // With one inner condition, depth goes to 1 and back to 0 at its end, which stays consumed;
  // without one, the else or end is pushed back for the caller.
  if (skip) {
    int depth = 0;
    for (;;) {
      next_token();
      if (current_token().cls == TK_CNTRL || current_token().cls == TK_EOF) break;
      if (current_token().cls != TK_STATEMENT) continue;
      if (current_token().val == 1) {
        depth++;
      } else if (current_token().val == 4) {
        depth--;
        if (nested && depth == 0) return;
        if (nested && depth < 0) break;
      } else if (nested && depth < 1) {
        break;
      }
    }
    push_token();
    return;
  }
  if (!nested) expect(TK_COLON, -1, "do_specif");
  next_token();
  while (is_token(TK_STATEMENT, 1)) {
    ausdruck* cond = do_ausdruck();
    rule_value c = eval_boolausdr(ctx_bidder, cond);
    free_ausdruck(cond);
    expect(TK_STATEMENT, 2, "do_specif");
    int p = 0;
    // Both branches are walked, one of them skipping. The first takes effect only on 1 and the
    // second on everything else, so an undefined condition selects the else branch.
    do_specif(g, c.value != 1, true, &p);
    if (p > 0) *priority = p;
    next_token();
    if (is_token(TK_STATEMENT, 3)) {
      p = 0;
      do_specif(g, c.value == 1, true, &p);
      if (p > 0) *priority = p;
      next_token();
    }
    if (!is_token(TK_STATEMENT, 4)) rule_syntax_error("do_specif");
    next_token();
    if (current_token().cls != TK_SEMI) break;
    next_token();
  }
  static const struct { int word; uint16_t bit; } kBits[] = {
      {9, 0x0002}, {10, 0x0004}, {11, 0x0010}, {12, 0x0020},
      {13, 0x0040}, {14, 0x0080}, {17, 0x0200}};
  for (int words = 0; words < 5 && current_token().cls == TK_RESVAR; words++) {
    int v = current_token().val;
    for (auto& b : kBits)
      if (b.word == v) g->flags |= b.bit;
    if (v == 16) {
      g->flags |= 0x0100;
      for (int k = 0; k < 2; k++) {
        ausdruck* e = do_ausdruck();
        rule_value c = eval_boolausdr(ctx_bidder, e);
        free_ausdruck(e);
        // The value must lie in 0 to 255 and pass check_call; a rejected one is dropped while
        // reading goes on. If only the second passes, it lands in call2 and call1 stays 255.
        bool legal = c.value != RULE_UNDEF && c.value >= 0 && c.value < 256 &&
                     check_call(ctx_bidder, call_level(c.value), call_strain(c.value), false) != 0;
        if (legal) {
          if (k == 0 && g->call1 == 255) g->call1 = (uint16_t)c.value;
          else g->call2 = (uint16_t)c.value;
        }
        if (k == 0) {
          next_token();
          if (current_token().cls != TK_COLON) {
            push_token();
            break;
          }
        }
      }
    }
    next_token();
  }
  if (current_token().cls != TK_CNTRL && current_token().cls != TK_STATEMENT && current_token().cls != TK_EOF &&
      current_token().cls != TK_HELP) {
    push_token();
    g->flags |= 0x0001;
    ausdruck* e = do_ausdruck();
    *priority = eval_boolausdr(ctx_bidder, e).value;
    free_ausdruck(e);
    next_token();
  }
  // These options imply 0x0002: a lone word 11 gives 0x0010 and leaves as 0x0012.
  if (g->flags & (0x0010 | 0x0020 | 0x0040 | 0x0100)) g->flags |= 0x0002;
  push_token();
}

// Handles one bid statement, whose optional parts must come in the order read here. In an own
// choice the hand condition decides and the bid expression yields the call. In other passes the
// bid expression only has to match ctx_call, and the hand condition is jumped over.
void do_gebot(int selector) {
  gebot g;
  memset(&g, 0, sizeof g);
  g.meaning_id = -1;
  g.target_id = -1;
  g.call1 = g.call2 = 255;
  bool own = own_choice();
  next_token();
  if (is_token(TK_RESVAR, 6)) {
    g.exemption = 2;
    next_token();
  } else if (is_token(TK_RESVAR, 5)) {
    g.exemption = 1;
    next_token();
  }
  if (current_token().cls != TK_INTC) rule_syntax_error("do_gebot");
  g.b_number = current_token().val;
  mark_recording_on();
  const char* file;
  long sequence, line;
  get_rule_origin(&file, &sequence, &line);
  next_token();
  if (current_token().cls == TK_ID) {
    g.meaning_id = current_token().val;
    next_token();
  }
  if (current_token().cls != TK_COLON) rule_syntax_error("do_gebot");
  // The scan brackets only the bid expression, so it tells which variable the bid itself uses, not
  // one from the hand condition parsed later.
  begin_bid_scan();
  ausdruck* bid = do_ausdruck();
  end_bid_scan();
  bid_scan scan = get_bid_scan();
  g.alert = 2;
  next_token();
  if (is_token(TK_CONSEQ, 2)) {
    expect(TK_BIDKIND, -1, "do_gebot");
    g.alert = current_token().val == 1 ? 3 : current_token().val;
    next_token();
    if (is_token(TK_INTOP, 1)) {
      expect(TK_BIDKIND, 1, "do_gebot");
      g.alert |= 1;
      next_token();
    }
  }
  if (is_token(TK_CONSEQ, 1)) {
    expect(TK_ID, -1, "do_gebot");
    g.target_id = current_token().val;
    next_token();
  }
  bereich* ranges = nullptr;
  if (is_token(TK_CNTRL, 10)) {
    ranges = do_bereich();
    next_token();
  }
  int matches = 0;
  int calls[5];
  if (own) {
    if (g.exemption != 1) {
      // calls holds at most five entries and ends early with 255. They are listed before the hand
      // is tested, so a bid that does not fit is listed as well.
      g.list_priority = (int16_t)eval_bid_expression(ctx_bidder, bid, 0, calls);
      for (int i = 0; i < 5 && calls[i] != 255; i++)
        get_rule_calls().add_listed_call(file, line, calls[i], g.list_priority, g.exemption);
    }
  } else if (ctx_call != 0) {
    matches = eval_bid_expression(ctx_bidder, bid, ctx_call, calls);
  }
  bool fits = own;
  int hand_priority = 0;
  if (is_token(TK_CNTRL, 11)) {
    fits = false;
    if (own) {
      long hseq, hline;
      get_rule_origin(nullptr, &hseq, &hline);
      int hit = find_cached(hand_cache, hand_count, &hand_start, hseq, hline);
      ausdruck* cond;
      bid_scan used = scan;
      bool keep = true;
      if (hit >= 0) {
        goto_list_mark();
        cond = hand_cache[hit].tree;
        used = hand_cache[hit].scan;
      } else {
        expect(TK_COLON, -1, "do_blatt");
        cond = do_ausdruck();
        if (hand_count < HAND_CACHE_SIZE)
          hand_cache[hand_count++] = HandEntry{(int16_t)hline, hseq, cond, scan};
        else
          keep = false;
      }
      // A witness variable of the bid is registered before the hand condition is evaluated;
      // variables of other kinds are not. After a hit the scan comes from the cache entry.
      if (used.var_seen && get_var_kind(used.var_ref) == 'w')
        set_witness_var(var_ref_id(used.var_ref));
      rule_value v = eval_boolausdr(ctx_bidder, cond);
      fits = v.value == 1;
      hand_priority = fits ? v.weight : 0;
      if (!keep) free_ausdruck(cond);
    } else {
      goto_list_mark();
    }
    next_token();
  }
  free_bereich(ranges);
  bool candidate = false;
  if (fits) {
    rule_value r = eval_boolausdr(ctx_bidder, bid);
    // The weights add up: a bid weight of 40 and a hand weight of 5 give priority 45. An undefined
    // bid makes no candidate.
    if (r.value != RULE_UNDEF) {
      g.call = (uint16_t)r.value;
      g.call_type = r.type;
      g.priority = (int16_t)(r.weight + hand_priority);
      candidate = true;
    }
  }
  if (!own && matches >= 1) {
    g.call_type = T_BID;
    g.priority = (int16_t)matches;
    g.call = (uint16_t)ctx_call;
    candidate = true;
  }
  // The call splits into level and strain: 0x35 gives 3 and 5. Both are set before the options and
  // definitions are read.
  set_rule_call_level(g.call / 16);
  set_rule_call_strain(g.call & 15);
  g.flags |= (uint16_t)selector;
  g.call1 = g.call2 = 255;
  int spec_priority = 0;
  if (is_token(TK_CNTRL, 12)) {
    // Options take effect only for a candidate of relation 0 outside interpretation; otherwise
    // their tokens are skipped.
    do_specif(&g, !candidate || interpreting() || ctx_relation != 0, false, &spec_priority);
    if (own && spec_priority > 0) g.priority = (int16_t)spec_priority;
    next_token();
  }
  if (is_token(TK_CNTRL, 13)) {
    g.defs = do_def(!candidate, true);
    next_token();
  }
  if (current_token().cls == TK_HELP) {
    g.naming = 1;
    next_token();
  }
  push_token();
  if (candidate) {
    g.count = ranking;
    int first_priority = g.priority;
    get_rule_calls().add_candidate(ctx_bidder, file, line, &g, 1);
    int16_t value;
    int diff;
    // Further witness values give more calls from the same bid expression, so bid is freed only
    // afterwards. With first priority 50 and diff -3 the priority is 46; a written priority of 60
    // gives 59 whatever diff is.
    for (int k = 1; next_witness(k, &value, &diff); k++) {
      rule_value r = eval_boolausdr(ctx_bidder, bid);
      if (r.value == RULE_UNDEF) continue;
      g.call = (uint16_t)r.value;
      g.call_type = r.type;
      g.priority = (int16_t)((spec_priority > 0 ? spec_priority : first_priority + diff) - 1);
      get_rule_calls().add_candidate(ctx_bidder, file, line, &g, 0);
    }
  }
  mark_recording_off();
  free_ausdruck(bid);
  clear_witness_var();
}

const char* first_factor_name(ausdruck* tree, faktor** first) {
  faktor* f = tree->op == OP_SINGLE ? &tree->fak : (tree->first ? &tree->first->fak : nullptr);
  *first = f;
  if (!f) return format_rule_pos();
  switch (faktor_kind(*f)) {
    case FA_VAR: return id_text(var_ref_id(f->v.word));
    case FA_ARRAY: return id_text(var_ref_id(((arrayvar*)f->v.rec)->ref));
    case FA_BUILTIN: return builtin_name(((builtin_call*)f->v.rec)->row);
    case FA_PRAED: case FA_FUNKT: return praed_funkt_name(((praed_call*)f->v.rec)->def);
    default: return format_rule_pos();
  }
}

void protocol_line() {
  // The expressions are parsed even when nothing is logged, as their tokens have to be consumed.
  ausdruck** table = do_ausdruck_tab(nullptr);
  if (is_game_logging_on() && !logging_on()) log_deal();
  if (is_log_channel_on(LOG_BID_PROT) && get_rule_calls().get_select_log_amount(LOG_BID_PROT, ctx_bidder) > 1) {
    std::string text;
    char head[64];
    snprintf(head, sizeof head, "%sx %c (%c): ", get_rule_calls().get_select_indent(),
             lang_seat_letter(ctx_bidder), lang_seat_letter(ctx_viewpoint));
    for (int i = 0; table[i]; i++) {
      text += i == 0 ? head : "    ";
      faktor* f;
      text += first_factor_name(table[i], &f);
      text += " ";
      ausdruck** args = nullptr;
      if (f && faktor_kind(*f) == FA_BUILTIN && ((builtin_call*)f->v.rec)->form == 2)
        args = ((builtin_call*)f->v.rec)->params;
      if (f && (faktor_kind(*f) == FA_PRAED || faktor_kind(*f) == FA_FUNKT))
        args = ((praed_call*)f->v.rec)->params;
      if (args && args[0]) {
        rule_value a = eval_boolausdr(ctx_bidder, args[0]);
        text += "(";
        text += format_value(a.value, a.type, false);
        if (args[1]) {
          a = eval_boolausdr(ctx_bidder, args[1]);
          text += ",";
          text += format_value(a.value, a.type, false);
        }
        text += "] ";
      }
      rule_value v = eval_boolausdr(ctx_bidder, table[i]);
      text += format_value(v.value, v.type, false);
    }
    // The line is cut to its buffer.
    if (text.size() > (size_t)PROTOCOL_LINE_MAX - 2) text.resize(PROTOCOL_LINE_MAX - 2);
    // At most 598 characters plus the newline and the terminator make 600 bytes, the limit set by
    // PROTOCOL_LINE_MAX.
    text += "\n";
    char* block = (char*)mem_alloc(text.size() + 1, "proto");
    memcpy(block, text.c_str(), text.size() + 1);
    log_message(LOG_BID_PROT, "%s", block);
    mem_free(block);
  }
  free_param_list(table);
}

}  // namespace

// Seats are reduced to 0 to 3, so 5 becomes 1. Set this before do_sit; a call of 0 leaves bid
// statements unmatched in a pass that is not an own choice.
void set_rule_context(int bidder, int viewpoint, int relation, int mode, int call) {
  ctx_bidder = bidder & 3;
  ctx_viewpoint = viewpoint & 3;
  ctx_relation = relation;
  ctx_mode = mode;
  ctx_call = call;
}

int get_rule_mode() { return ctx_mode; }
int get_rule_relation() { return ctx_relation; }
int get_repeat_count() { return ranking; }

// Runs one situation's body until its end token or the end of the text. open_sit and close_sit
// must stay paired, and ranking is put back so that a loop in a nested body does not disturb the
// caller's round.
void do_sit(int number, int selector, int weight) {
  int16_t saved = ranking;
  bool own = own_choice();
  bool from_store = open_sit(number, weight);
  allow_include_after_pushback();
  int child = 1;
  long repeat_pos = -1, repeat_line = 0;
  for (;;) {
    next_token();
    if (current_token().cls == TK_EOF) break;
    if (current_token().cls != TK_CNTRL) rule_syntax_error("do_sit_body");
    int v = current_token().val;
    if (v == 2) break;
    switch (v) {
      case 1: situation(child++, selector); break;
      case 3: do_var_dekl_list('m'); break;
      case 4: do_var_dekl_list('w'); break;
      case 5:
        do_strukt_id_dekl(4);
        end_zust();
        break;
      case 6: do_symbol(); break;
      case 7: do_praed_funct_dekl(8); break;
      case 8: do_praed_funct_dekl(10); break;
      case 9: do_gebot(selector); break;
      case 17: {
        deflist* defs = do_def(false, true);
        make_def(ctx_bidder, defs);
        free_def(defs);
        break;
      }
      case 18: protocol_line(); break;
      case 19:
        // When open_sit reports stored declarations, the position jumps to the mark behind them;
        // otherwise the situation is marked as declared here.
        if (from_store) {
          goto_decl_end_mark();
        } else {
          mark_sit_declared();
          allow_include_next();
        }
        break;
      case 21:
        if (own) {
          get_rule_pos(&repeat_pos, &repeat_line);
          ranking = 1;
        }
        break;
      case 22: {
        // The test is parsed in other passes too, to consume its tokens, but only an own choice
        // repeats. A result of 0 goes back to the saved position; any other value ends the loop.
        // Rounds count from 1 and stop at 100, so the body runs at most 100 times.
        ausdruck* test = do_ausdruck();
        if (!own) {
          free_ausdruck(test);
          ranking = saved;
          break;
        }
        rule_value r = eval_boolausdr(ctx_bidder, test);
        free_ausdruck(test);
        if (r.value == 0 && repeat_pos >= 0 && ranking < REPEAT_ROUNDS_MAX) {
          set_rule_pos(repeat_pos, repeat_line);
          ranking++;
          break;
        }
        if (r.value == 0 && repeat_pos >= 0)
          log_message(LOG_SYSERR, "%s %s: repeat loop stopped after %d rounds\n", "do_sit",
                      format_rule_pos(), (int)ranking);
        // A finished loop is not entered again without its start.
        repeat_pos = -1;
        ranking = saved;
        break;
      }
      default: break;
    }
  }
  close_sit(number);
  ranking = saved;
}

// Trees are matched by sequence and line alone, so they must go before a different rule text is
// run, or an old tree could answer for a new condition.
void clear_cond_tree_cache() {
  for (int i = 0; i < cond_count; i++) free_ausdruck(cond_cache[i].tree);
  cond_count = cond_start = 0;
}

void clear_hand_tree_cache() {
  for (int i = 0; i < hand_count; i++) free_ausdruck(hand_cache[i].tree);
  hand_count = hand_start = 0;
}

// Declared noreturn like the three below, so exit_program must not come back here.
void rule_syntax_error(const char* routine) {
  log_message(LOG_SYSERR, "%s unexpected in %s:\n", routine, format_rule_pos());
  print_token(LOG_SYSERR, current_token());
  exit_program(9);
}

void rule_undeclared_error(const char* routine, int id) {
  log_message(LOG_SYSERR, "%s: Id %s undeclared in %s\n", routine, id_text(id), format_rule_pos());
  exit_program(9);
}

void rule_kind_error(const char* routine, int id, char kind) {
  log_message(LOG_SYSERR, "%s: Id %s must be of kind %c in %s\n", routine, id_text(id), kind,
              format_rule_pos());
  exit_program(9);
}

void rule_limit_error(const char* what) {
  log_message(LOG_SYSERR, "%s %s: %s, fatal\n", "rule", format_rule_pos(), what);
  exit_program(9);
}
