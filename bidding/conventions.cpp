// The convention registry: the tree of named switches declared by the
// conventions file "bico", one switch per pair in every node; the pairs'
// bidding-system files switch them, the rules and the bid context ask them.
#include "bidding/conventions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "bidding/bid_context.h"
#include "bidding/bid_services.h"
#include "bidding/config_services.h"
#include "bidding/know_blocks.h"
#include "bidding/knowledge.h"
#include "bidding/rule_decl.h"
#include "bidding/rule_files.h"
#include "bidding/rule_scanner.h"
#include "core/fileutil.h"
#include "core/log.h"

namespace {

// Links are indices into nodes, with -1 for none: child is the first node one level down and next
// the following node of the same level. Roots are not chained through next; they are listed in
// roots.
struct conv_node {
  int16_t id;
  byte on[2];  // 0 N/S, 1 E/W
  int16_t parent, child, next;
};

conv_node nodes[CONVENTION_NODES_MAX];
int node_count = 0;
int16_t roots[CONVENTION_ROOTS_MAX];
int root_count = 0;
int cur = -1;
int bico_level = 0;
bool root_pending = false;
// Set when open_convention_level has already allocated the first child, so that the next item
// fills that node instead of adding a sibling.
bool child_opened = false;
bool declaration_failed = false;

// Hands out the next table slot with both switches off. A full table raises declaration_failed and
// gives -1, and declare_conventions then discards the whole tree.
int new_node(int parent) {
  if (node_count >= CONVENTION_NODES_MAX) {
    log_message(LOG_SYSERR, "Too many conventions, fatal\n");
    declaration_failed = true;
    return -1;
  }
  conv_node& n = nodes[node_count];
  n = conv_node{-1, {0, 0}, (int16_t)parent, -1, -1};
  return node_count++;
}

// Enters a root after its subtree is complete, which works because cur is back on the root once
// its levels are closed.
void append_pending_root() {
  if (!root_pending) return;
  root_pending = false;
  if (root_count >= CONVENTION_ROOTS_MAX) {
    log_message(LOG_SYSERR, "Too many conventions, fatal\n");
    declaration_failed = true;
    return;
  }
  roots[root_count++] = (int16_t)cur;
}

int find_root(int id) {
  for (int i = 0; i < root_count; i++)
    if (nodes[roots[i]].id == id) return roots[i];
  return -1;
}

void format_ids(char* out, size_t size, const int16_t path[4]) {
  out[0] = 0;
  for (int i = 0; i < 4 && path[i] >= 0; i++) {
    size_t n = strlen(out);
    snprintf(out + n, size - n, "%s%s", i ? "." : "", path[i] < get_id_count() ? get_id(path[i]) : "?");
  }
}

// The answer of a path for a pair, 255 when the root is unknown.
int path_value(int pair, const int16_t path[4]) {
  int root = find_root(path[0]);
  if (root < 0) return 255;
  // A path is on only when each switch on the way down is 1. For A.B with A off the walk stops at
  // A and answers 0 without looking at B.
  int level = root, answer = 1;
  for (int depth = 0; depth < 4; depth++) {
    // The switches passed so far were on, so a path that ends here, or goes deeper than the
    // declared tree, counts as on.
    if (level < 0 || path[depth] == -1) return 1;
    int node = level;
    while (node >= 0 && nodes[node].id != path[depth]) node = nodes[node].next;
    if (node < 0) {
      char text[160];
      format_ids(text, sizeof text, path);
      log_message(LOG_SYSERR, "%s %s - not enough conventions!\n%s\n", "eval_konventionenvergleich",
                  format_rule_pos(), text);
      return 0;
    }
    answer = nodes[node].on[pair];
    if (answer != 1) break;
    level = nodes[node].child;
  }
  return answer;
}

}  // namespace

void clear_convention_flags(int kind, int node) {
  if (kind != 0 && kind != 1) return;
  // The loop covers the siblings and the recursion the children; a root has no next, so starting
  // at one clears just its own tree.
  for (; node >= 0 && node < node_count; node = nodes[node].next) {
    nodes[node].on[kind] = 0;
    clear_convention_flags(kind, nodes[node].child);
  }
}

void add_convention_item(int id) {
  if (bico_level > 0) {
    if (!child_opened) {
      int n = new_node(cur >= 0 ? nodes[cur].parent : -1);
      if (n < 0) return;
      nodes[cur].next = (int16_t)n;
      cur = n;
    }
    child_opened = false;
  } else {
    append_pending_root();
    int n = new_node(-1);
    if (n < 0) return;
    cur = n;
    root_pending = true;
  }
  if (cur >= 0) nodes[cur].id = (int16_t)id;
}

void open_convention_level() {
  if (cur < 0) return;
  int n = new_node(cur);
  // The level is counted even if the table is full, so that the matching close still brings
  // bico_level back to 0.
  bico_level++;
  if (n < 0) return;
  nodes[cur].child = (int16_t)n;
  cur = n;
  child_opened = true;
}

void close_convention_level() {
  if (cur >= 0) cur = nodes[cur].parent;
  child_opened = false;
  bico_level--;
}

void reset_convention_registry() {
  node_count = root_count = 0;
  cur = -1;
  bico_level = 0;
  root_pending = child_opened = declaration_failed = false;
}

int declare_conventions(const char* bytes, long size) {
  reset_convention_registry();
  load_rule_text_from("bico", bytes, size);
  next_token();
  if (current_token().cls == TK_ID) {
    push_token();
    do_strukt_id_dekl(12);
  }
  // The last root has no successor to enter it, so it is entered here.
  append_pending_root();
  free_rule_text();
  // A missing close leaves a positive level, a surplus one a negative level; both fail.
  if (bico_level != 0) {
    log_message(LOG_SYSERR, "end_conv: bico_level not 0 (%d), fatal\n", bico_level);
    declaration_failed = true;
  }
  if (declaration_failed) {
    reset_convention_registry();
    return -1;
  }
  return root_count;
}

int end_conv() {
  char dir[80];
  get_rule_dir(dir);
  std::string path = std::string(get_install_dir()) + "/" + dir + "/bico.rl";
  FILE* f = nullptr;
  if (!open_file(&f, path.c_str(), "rb", true)) {
    log_message(LOG_SYSERR, "cannot open rule_file %s\n", path.c_str());
    reset_convention_registry();
    return -1;
  }
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  fclose(f);
  return declare_conventions(text.data(), (long)text.size());
}

// Switches the node at the end of the path and re-derives the nodes above it on the way back. With
// B and C under A both on, turning A.B off leaves A on because of C; turning A.C off as well turns
// A off.
void set_unter_convention(int node, int pair, int value, const int16_t path[4], int depth) {
  while (node >= 0 && nodes[node].id != path[depth]) node = nodes[node].next;
  if (node < 0) {
    char text[160];
    format_ids(text, sizeof text, path);
    log_message(LOG_SYSERR, "set_unter_convention: - convention not sufficiently specified!\n%s\n", text);
    return;
  }
  conv_node& n = nodes[node];
  // The path holds four entries: deeper levels are never read.
  if (path[depth] != -1 && depth < 3 && n.child >= 0) {
    // A path that stops at a node with children looks for id -1 among them, finds none, and is
    // logged as not sufficiently specified.
    set_unter_convention(n.child, pair, value, path, depth + 1);
    for (int p = 0; p < 2; p++) {
      n.on[p] = 0;
      for (int c = n.child; c >= 0; c = nodes[c].next)
        if (nodes[c].on[p] == 1) n.on[p] = 1;
    }
  } else if (pair == 0 || pair == 1) {
    n.on[pair] = (byte)value;
  }
}

void set_convention(int pair, int value, const int16_t path[4]) {
  int root = find_root(path[0]);
  if (root < 0) {
    char text[160];
    format_ids(text, sizeof text, path);
    log_message(LOG_SYSERR, "set_convention: no convention found to:%s\n", text);
    return;
  }
  set_unter_convention(root, pair, value, path, 0);
}

// Clears the pair's switches first, so a convention that the file does not mention ends up off. A
// line holds the flag, one separator and a dotted path that runs to the first blank, as in "Y
// A.B"; text after the blank is ignored.
void make_convention(int pair, FILE* file) {
  if (pair != 0 && pair != 1) return;
  for (int i = 0; i < root_count; i++) clear_convention_flags(pair, roots[i]);
  set_simpler_counting(pair, 0);
  char line[260];
  while (fgets(line, 256, file)) {
    int value;
    switch (line[0]) {
      case '1': case 'Y': case 'y': value = 1; break;
      case '0': case 'N': case 'n': value = 0; break;
      default: continue;
    }
    // A lone flag character has no position 2 to read from.
    if (!line[1]) continue;
    const char* text = line + 2;
    size_t end = strcspn(text, " \r\n");
    int16_t path[4] = {-1, -1, -1, -1};
    const char* part = text;
    for (int depth = 0; depth < 4 && part < text + end; depth++) {
      size_t len = strcspn(part, ". \r\n");
      if (part + len > text + end) len = text + end - part;
      char name[32];
      snprintf(name, sizeof name, "%.*s", (int)(len < 31 ? len : 31), part);
      int kind = 0, type = 0;
      int id = find_id_by_name(&kind, &type, name);
      if (id < 0 || kind != 'a' || type != 12) {
        char whole[260];
        snprintf(whole, sizeof whole, "%.*s", (int)end, text);
        log_message(LOG_SYSERR, "make_convention: invalid convention <%s> of <%s>\n", name, whole);
        break;
      }
      path[depth] = (int16_t)id;
      part += len;
      if (*part != '.') break;
      part++;
    }
    if (path[0] < 0) continue;
    if (strncmp(text, "U-simpler-counting", 18) == 0) set_simpler_counting(pair, value);
    set_convention(pair, value, path);
  }
}

int convention_state(int pair, const int16_t path[4]) {
  int answer = path_value(pair & 1, path);
  return answer == 255 ? 1 : answer;
}

void eval_konventionenvergleich(rule_value* out, int seat, const zustandsvergleich* detail) {
  *out = rule_value{1, T_BOOL, (int16_t)(detail->mode == 5 ? 80 : 10)};
  // The low bit of a seat is its pair, so a nonzero slot, which moves one seat on, asks about the
  // other pair.
  int pair = (detail->slot ? seat + 1 : seat) & 1;
  int answer = path_value(pair, detail->path);
  // An unknown root leaves the preset value 1, in mode 10 as well, where a known answer would be
  // inverted.
  if (answer == 255) {
    char text[160];
    format_ids(text, sizeof text, detail->path);
    log_message(LOG_SYSERR, "%s no convention found to:%s\n", "eval_konventionenvergleich", text);
    return;
  }
  out->value = (int16_t)(detail->mode == 10 ? (answer == 1 ? 0 : 1) : answer);
}

// An invalid seat answers false, but an unknown root answers true through the preset of
// eval_konventionenvergleich.
bool is_convention_on(int seat, const int ids[4]) {
  if (!valid_seat(seat)) return false;
  zustandsvergleich query{5, 0, {(int16_t)ids[0], (int16_t)ids[1], (int16_t)ids[2], (int16_t)ids[3]}};
  rule_value answer;
  eval_konventionenvergleich(&answer, seat, &query);
  return answer.value == 1;
}
