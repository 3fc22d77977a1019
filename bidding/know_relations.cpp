/*
 * Holds three stores that go with the knowledge records: the lists of suit relations, the penalty
 * scenes and the message texts already given for a seat. A relation tree is counted by reference:
 * add_rel_item_to makes it, copy_rel_items lets further lists share it, and free_rel_items deletes
 * it with its last node. Scenes sit in a fixed array and are known outside by pointer or by number
 * until reset_penalty_scenes makes their places free again.
 */
#include "bidding/know_relations.h"

#include <cstdio>
#include <cstring>

#include "bidding/know_blocks.h"
#include "bidding/know_handover.h"
#include "bidding/rule_files.h"
#include "bidding/rule_trace.h"
#include "bidding/rule_tree.h"
#include "bidding/value_texts.h"
#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"

// A relation tree shared by the nodes of saved and live lists: the count
// keeps it alive until its last node goes.
struct rel_tree {
  set_relation* relation;
  int refs;
};

namespace {

int live_trees = 0;

rel_tree* tree_of(const rel_item* node) { return node->tree; }

rel_item* new_node(const rel_item* from) {
  // Tagged blocks, not pool elements: the element pools are emptied at every
  // new deal while the saved blocks keep their lists.
  rel_item* n = (rel_item*)mem_alloc(sizeof(rel_item), "rel_item");
  *n = *from;
  n->next = nullptr;
  // Adding and copying both come through here, so the count equals the number of nodes that point
  // to the tree.
  tree_of(n)->refs++;
  return n;
}

penalty_scene scenes[PENALTY_SCENE_MAX];
int scene_count = 0;

const int WARNINGS_PER_SEAT = 10;
char* warnings[4][WARNINGS_PER_SEAT];
int warning_count[4];

void clear_warnings(int seat) {
  for (int i = 0; i < warning_count[seat]; i++) mem_free(warnings[seat][i]);
  warning_count[seat] = 0;
}

}  // namespace

void add_rel_item_to(rel_item** head, int player, set_relation* relation) {
  if (!relation) return;
  rel_item node{};
  node.stamp = get_know_stamp();
  // Partner's lengths are noted when the stamp is no later than that of the last call; otherwise
  // they stay zero. The cap of 120 makes them fit a byte.
  if (get_last_call_index() + 1 >= node.stamp) {
    player_know* partner = get_mirr_record(get_know_viewpoint(), partner_of(player & 3));
    for (int s = 0; s < 4; s++) {
      node.partner_min[s] = (byte)(partner->suits[s].min_len > 120 ? 120 : partner->suits[s].min_len);
      node.partner_exp[s] = (byte)(partner->suits[s].exp_len > 120 ? 120 : partner->suits[s].exp_len);
    }
  }
  rel_tree* tree = (rel_tree*)mem_alloc(sizeof(rel_tree), "rel_tree");
  tree->relation = relation;
  // Starts at 0 because new_node below takes the first reference.
  tree->refs = 0;
  live_trees++;
  node.tree = tree;
  rel_item* n = new_node(&node);
  rel_item** tail = head;
  while (*tail) tail = &(*tail)->next;
  *tail = n;
}

void free_rel_items(rel_item** head) {
  rel_item* n = *head;
  while (n) {
    // The link is read first, as the node is gone by the end of the pass.
    rel_item* next = n->next;
    rel_tree* tree = tree_of(n);
    if (--tree->refs == 0) {
      free_ausdruck(tree->relation->expr);
      rule_delete(tree->relation);
      mem_free(tree);
      live_trees--;
    }
    mem_free(n);
    n = next;
  }
  *head = nullptr;
}

// Without free_old the old pointer is simply overwritten, which suits a record copied byte by byte
// whose pointer still belongs to another list. With free_old the source must not be the
// destination's own list, since its nodes are freed before they are read.
void copy_rel_items(const rel_item* source, rel_item** dest, bool free_old) {
  if (free_old) free_rel_items(dest);
  *dest = nullptr;
  rel_item** tail = dest;
  for (const rel_item* s = source; s; s = s->next) {
    *tail = new_node(s);
    tail = &(*tail)->next;
  }
}

int count_rel_items(const rel_item* list) {
  int n = 0;
  for (; list; list = list->next) n++;
  return n;
}

int get_live_relation_count() { return live_trees; }

const set_relation* rel_item_relation(const rel_item* node) { return node->tree->relation; }

char* format_rel_item(char* out, int size, const rel_item* node, bool with_source, bool with_line) {
  const set_relation* r = tree_of(node)->relation;
  int n = 0;
  out[0] = 0;
  if (with_source && with_line) n += snprintf(out + n, size - n, "src:");
  if (with_source) n += snprintf(out + n, size - n, "%s", format_stamp_text(node->stamp));
  // snprintf returns the length it wanted, not what it wrote, so n can pass size; the test keeps
  // size - n from turning negative.
  if (with_line && n < size) n += snprintf(out + n, size - n, " l:%d", r->number);
  if (r->id > 0 && r->id < get_id_count() && n < size) n += snprintf(out + n, size - n, " id:%s", get_id(r->id));
  char expr[512];
  format_ausdruck(expr, r->expr);
  if (n < size) snprintf(out + n, size - n, " %s", expr);
  return out;
}

void log_suit_relations(int channel, const char* title, const rel_item* list, int filter) {
  if (!list || !is_log_channel_on(channel)) return;
  log_message(channel, "%s suit relations: ", title);
  int printed = 0;
  for (const rel_item* n = list; n; n = n->next) {
    // Filter 0 lists every node with its source; another value lists the nodes with that stamp and
    // leaves the source out, as it is the same for all.
    if (filter != 0 && n->stamp != filter) continue;
    char text[640];
    log_message(channel, "\n%s %s", title, format_rel_item(text, sizeof text, n, filter == 0, true));
    printed++;
  }
  if (!printed) log_message(channel, "none");
  log_message(channel, "\n");
}

// Pointers and numbers handed out before no longer stand for their scenes, because the places are
// filled again from the start.
void reset_penalty_scenes() { scene_count = 0; }

penalty_scene* new_penalty_scene() {
  if (scene_count == PENALTY_SCENE_MAX) {
    log_message(LOG_SYSERR, "- too many penalty scences\n");
    return nullptr;
  }
  penalty_scene* s = &scenes[scene_count++];
  // The place may still hold a scene from before the last reset.
  memset(s, 0, sizeof *s);
  return s;
}

void log_penalty_scene(int channel, const penalty_scene* scene) {
  if (!scene) return;
  log_message(channel, "l:%d, %c: ", scene->level, seat_letter(0));
  for (int p = 0; p < 4; p++) {
    // Layout as record_penalty_scene fills it: 0-3 minimum, 4-7 expected and 8-11 maximum lengths,
    // 12-15 suit totals, then minimum points, expected points, total points and strain.
    const int16_t* v = scene->seats[p];
    if (p > 0) log_message(channel, "\t\t%c: ", seat_letter(p));
    log_message(channel, "ds %c tps %d hcp min %d exp %d\n", strain_letter(v[19] & 7), v[18], v[16], v[17]);
    for (int s = 3; s >= 0; s--)
      log_message(channel, "\t\t  %c: l %2d - %3d e %d, tps %d\n", strain_letter(s), v[s], v[8 + s],
                  v[4 + s], v[12 + s]);
  }
}

int32_t get_penalty_scene_number(const penalty_scene* scene) {
  // Numbers are index + 1, so 0 is left for a null pointer or a scene past the current count.
  return scene >= scenes && scene < scenes + scene_count ? (int32_t)(scene - scenes) + 1 : 0;
}

const penalty_scene* get_penalty_scene(int32_t number) {
  return number >= 1 && number <= scene_count ? &scenes[number - 1] : nullptr;
}

void log_penalty_scene(int channel, int32_t number) { log_penalty_scene(channel, get_penalty_scene(number)); }

int remember_warning_text(int seat, const char* text) {
  if (!text) {
    for (int s = 0; s < 4; s++) clear_warnings(s);
    return 0;
  }
  seat &= 3;
  for (int i = 0; i < warning_count[seat]; i++)
    if (strcmp(warnings[seat][i], text) == 0) return 0;
  // A full seat is emptied before the eleventh text goes in, so its earlier texts count as new
  // again.
  if (warning_count[seat] == WARNINGS_PER_SEAT) clear_warnings(seat);
  size_t len = strlen(text) + 1;
  char* copy = (char*)mem_alloc(len, "CUM");
  memcpy(copy, text, len);
  warnings[seat][warning_count[seat]++] = copy;
  return 1;
}
