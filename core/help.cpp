// Help files, call-help templates and help words.
#include "core/help.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bidding/bid_services.h"
#include "bidding/rule_services.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/texts.h"
#include "core/types.h"
#include "core/window_hooks.h"

namespace {

const int LANGUAGES = 6;

// A name and its text in English, German, French, Italian, Danish and
// Polish; null takes the English text.
struct HelpWord {
  const char* name;
  const char* text[LANGUAGES];
};

const HelpWord help_words[] = {
    {"S", {"S", "P", "P", "P", "S", "P"}},
    {"H", {"H", "C", "C", "C", "H", "C"}},
    {"D", {"D", "K", "K", "Q", "R", "K"}},
    {"C", {"C", "T", "T", "F", "K", "T"}},
    {"NT", {"NT", "SA", "SA", "SA", "UT", "BA"}},
    {"pass", {"pass", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"dbl", {"dbl", "ktr", "ctr", "ctr", "dbl", "ktr"}},
    {"double", {"double", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"redbl", {"redbl", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"as", {"as", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"is", {"is", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"and1", {"and", "und", nullptr, nullptr, nullptr, nullptr}},
    {"and2", {"and", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"for", {"for", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"in", {"in", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"only", {"only", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"or1", {"or", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"or2", {"or", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"to", {"to", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"with", {"with", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"without", {"without", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"After", {"After", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"after", {"after", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"shows", {"shows", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"promises", {"promises", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"denies", {"denies", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"asks_for", {"asks for", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"frequently", {"frequently", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"usually", {"usually", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"artificial", {"artificial", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"semi_artificial", {"semi-artificial", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"natural", {"natural", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"take_out", {"take out", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"penalty", {"penalty", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"forcing", {"forcing", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"game_forcing", {"game forcing", "forcierend zum Vollspiel", "forcing de manche", "forzante a manche", "krav til udgang", "forsuje do dogranej"}},
    {"forcing_to", {"forcing to", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"at_least", {"at least", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"at_most", {"at most", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"or_more", {"or more", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"or_less", {"or less", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"longer", {"longer", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"weak", {"weak", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"strong", {"strong", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"clubs", {"clubs", "Treffs", nullptr, nullptr, nullptr, nullptr}},
    {"diamonds", {"diamonds", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"hearts", {"hearts", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"spades", {"spades", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"of_a_major", {"of a major", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"of_a_minor", {"of a minor", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_major", {"a major", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_minor", {"a minor", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"the_majors", {"the majors", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"the_minors", {"the minors", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"1_suiter", {"1-suiter", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"2_suiter", {"2-suiter", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_two_suiter", {"a two-suiter", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_three_suiter", {"a three-suiter", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_second_suit", {"a second suit", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_good_suit", {"a good suit", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_poor_suit", {"a poor suit", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"in_a_major", {"in a major", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"in_a_minor", {"in a minor", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"in_the_majors", {"in the majors", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"in_the_minors", {"in the minors", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"in_the_suits", {"in the suits", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_transfer_to", {"a transfer to", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_relay", {"a relay", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"an_invitation_for", {"an invitation for", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_slam_invitation", {"a slam invitation", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_game_try", {"a game try", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_general_trial_bid", {"a general trial bid", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_trial_bid_for", {"a trial bid for", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_waiting_bid", {"a waiting bid", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"pass_or_correct", {"pass or correct", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"length", {"length", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"extra_length", {"extra length", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"strength", {"strength", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"extra_strength", {"extra strength", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"values", {"values", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"the_values_for", {"the values for", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"extra_values", {"extra values", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"promises_no_values", {"promises no values", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"without_side_values", {"without side values", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"support", {"support", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"some_support", {"some support", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"good_support", {"good support", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"excellent_support", {"excellent support", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"3_card_support", {"3-card support", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"4_card_support", {"4-card support", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"5_card_support", {"5-card support", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_4_card_major", {"a 4 card major", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"cards", {"cards", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"hcp", {"hcp", "FP", "H", "PO", "hp", "PC"}},
    {"points", {"points", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"total_points", {"total points", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"playing_tricks", {"playing tricks", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_stopper4", {"a stopper", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_half_stopper4", {"a half stopper", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"stopper", {"stopper", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"the_lowest_stopper", {"the lowest stopper", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"half_stopper", {"half stopper", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"stoppers", {"stoppers", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_top_honour", {"a top honour", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"top_honours", {"top honours", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"all_3_top_honours", {"all 3 top honours", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"without_a_top_honour", {"without a top honour", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"outside_of", {"outside of", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_stopper3", {"a stopper", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"the_ace_of", {"the ace of", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"the_king_of", {"the king of", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"aces", {"aces", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"no_ace", {"no ace", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"no_other_aces", {"no other aces", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_relatively_strong_hand", {"a relatively strong hand", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_strong_hand", {"a strong hand", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_very_strong_hand", {"a very strong hand", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_good_hand", {"a good hand", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_relatively_weak_hand", {"a relatively weak hand", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_medium_hand", {"a medium hand", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_weak_hand", {"a weak hand", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_very_weak_hand", {"a very weak hand", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_balanced_hand", {"a balanced hand", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_strong_balanced_hand", {"a strong balanced hand", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_maximum", {"a maximum", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_minimum", {"a minimum", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"slam_interest", {"slam interest", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_first_round_control", {"a first round control", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_second_round_control", {"a second round control", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_shortage", {"a shortage", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_void", {"a void", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"a_singleton", {"a singleton", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"singleton", {"singleton", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"partner", {"partner", "Partner", "partenaire", "compagno", "makker", "partner"}},
    {"Partner", {"Partner", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"bids", {"bids", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"of_partner", {"of partner", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"asks_partner", {"asks partner", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"to_bid1", {"to bid", "", nullptr, nullptr, nullptr, nullptr}},
    {"to_bid9", {"", "zu bieten", nullptr, nullptr, nullptr, nullptr}},
    {"his_best_suit", {"his best suit", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"his_long_suit", {"his long suit", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"his_major", {"his major", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"his_better_major", {"his better major", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"his_minor", {"his minor", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"his_better_minor", {"his better minor", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"his_lowest_4_card_suit", {"his lowest 4-card suit", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"his_lowest_3_card_suit", {"his lowest 3-card suit", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"his_singleton", {"his singleton", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"the_unbid_suit", {"the unbid suit", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"the_unbid_suits", {"the unbid suits", nullptr, nullptr, nullptr, nullptr, nullptr}},
};

const int HELP_LINE = 160;
const int PLAIN_LIMIT = 9989;
const int TEMPLATE_LIMIT = 9999;
const int TEXT_BLOCK = 10000;
const int TITLE_MAX = 256;
const int IF_LEVELS = 8;

struct HelpContext {
  int mode;
  int seat;
  int call;
  int partner_call;
  int rho_call;
  int lho_call;
  int opp_strain;
  int round;
  int call_index;
  HelpRecord record;
};

HelpContext context;
char* help_dir = nullptr;

// The text of a topic as it is collected.
struct HelpText {
  char title[TITLE_MAX];
  char* text;
  int length;
  int limit;
};

void append_text(HelpText* t, const char* line) {
  int n = (int)strlen(line);
  if (t->length + n > t->limit) return;
  memcpy(t->text + t->length, line, n + 1);
  t->length += n;
}

int strain_of_call(int call) { return call == NONE ? NONE : call_strain(call); }

bool is_bid(int call) {
  return call != NONE && call_level(call) >= 1 && call_level(call) <= 7 && call_strain(call) <= NOTRUMP;
}

// Reads a line of at most HELP_LINE - 1 characters; the rest is passed over.
bool read_help_line(FILE* f, char* line) {
  if (!fgets(line, HELP_LINE, f)) return false;
  size_t n = strlen(line);
  if (n == HELP_LINE - 1 && line[n - 1] != '\n') {
    int c;
    while ((c = fgetc(f)) != EOF && c != '\n') {
    }
  }
  return true;
}

// Title of a topic head: formatting escapes dropped.
void parse_title(const char* p, char* title) {
  while (*p == ' ' || *p == '"' || *p == '=') p++;
  int n = 0;
  while (*p && *p != '"' && *p != '\n' && *p != '\r' && n < TITLE_MAX - 1) {
    if (*p == '\\') {
      if (!p[1]) break;
      p += p[1] == 'c' && p[2] ? 3 : 2;
      continue;
    }
    title[n++] = *p++;
  }
  title[n] = 0;
}

void quoted_text(const char* p, char* out, int size) {
  out[0] = 0;
  const char* start = strchr(p, '"');
  if (!start) return;
  start++;
  const char* end = strchr(start, '"');
  int n = end ? (int)(end - start) : (int)strcspn(start, "\r\n");
  if (n >= size) n = size - 1;
  memcpy(out, start, n);
  out[n] = 0;
}

void help_path(char* out, const char* file, int mode) {
  if (mode == 2)
    snprintf(out, PATH_MAX_LEN, "%s/%s/%s.HLZ", get_install_dir(), get_help_dir(), file);
  else
    snprintf(out, PATH_MAX_LEN, "%s/%s/%s/%s.HLZ", get_install_dir(), get_help_dir(),
             get_language_folder(get_language()), file);
}

void append_suit(char* out, int* used, int limit, int strain) {
  char text[16];
  snprintf(text, sizeof text, "\\s%s", get_strain_text(strain));
  int n = (int)strlen(text);
  if (*used + n > limit) return;
  memcpy(out + *used, text, n + 1);
  *used += n;
}

bool in_args(const int* args, int count, int suit) {
  for (int i = 0; i < count; i++) {
    if (args[i] == suit) return true;
  }
  return false;
}

// The n-th lowest (or highest) suit that is none of the arguments.
int free_suit(const int* args, int count, int n, bool highest) {
  for (int i = 0; i < 4; i++) {
    int suit = highest ? 3 - i : i;
    if (in_args(args, count, suit)) continue;
    if (n-- == 0) return suit;
  }
  return NONE;
}

// Value of a suit function; -1 for an unknown function.
int suit_function(const char* name, const int* args, int count) {
  int a = count > 0 && args[0] >= 0 && args[0] <= 3 ? args[0] : NONE;
  if (strcmp(name, "lower_suit") == 0) return a == NONE ? NONE : (a + 3) % 4;
  if (strcmp(name, "higher_suit") == 0) return a == NONE ? NONE : (a + 1) % 4;
  if (strcmp(name, "two_higher_suit") == 0 || strcmp(name, "two_lower_suit") == 0)
    return a == NONE ? NONE : (a + 2) % 4;
  if (strcmp(name, "other_major") == 0) return a == HEARTS ? SPADES : a == SPADES ? HEARTS : NONE;
  if (strcmp(name, "other_minor") == 0)
    return a == CLUBS ? DIAMONDS : a == DIAMONDS ? CLUBS : NONE;
  if (strcmp(name, "other_lowest_suit") == 0 || strcmp(name, "fourth_suit") == 0)
    return free_suit(args, count, 0, false);
  if (strcmp(name, "other_second_lowest_suit") == 0) return free_suit(args, count, 1, false);
  if (strcmp(name, "other_highest_suit") == 0) return free_suit(args, count, 0, true);
  if (strcmp(name, "other_second_highest_suit") == 0) return free_suit(args, count, 1, true);
  return -1;
}

// An output line of a template with its $-names replaced.
void replace_names(const char* line, char* out, int* used, int limit) {
  for (const char* p = line; *p && *used < limit;) {
    if (*p != '$') {
      out[(*used)++] = *p++;
      out[*used] = 0;
      continue;
    }
    if (p[1] == '$') {
      out[(*used)++] = '$';
      out[*used] = 0;
      p += 2;
      continue;
    }
    const char* start = ++p;
    int depth = 0;
    while (*p) {
      if (depth == 0 && strchr(" -.;\t\r\n,)", *p)) break;
      if (*p == '(') depth++;
      if (*p == ')' && --depth == 0) {
        p++;
        break;
      }
      p++;
    }
    char name[96];
    int n = (int)(p - start) < (int)sizeof name - 1 ? (int)(p - start) : (int)sizeof name - 1;
    memcpy(name, start, n);
    name[n] = 0;
    char* paren = strchr(name, '(');
    int strain;
    if (paren) {
      int args[3];
      int count = parse_help_fn_args(paren, args);
      *paren = 0;
      int value = suit_function(name, args, count);
      if (value >= 0) append_suit(out, used, limit, value);
    } else if (get_help_var_suit(name, &strain)) {
      append_suit(out, used, limit, strain);
    } else if (strcmp(name, "bid") == 0 || strcmp(name, "level") == 0) {
      char text[32];
      if (name[0] == 'b')
        snprintf(text, sizeof text, "%s", get_call_text(context.call, 'g'));
      else
        snprintf(text, sizeof text, "%d", call_level(context.call));
      int length = (int)strlen(text);
      if (*used + length <= limit) {
        memcpy(out + *used, text, length + 1);
        *used += length;
      }
    }
  }
}

int bid_step_index(int call) { return (call_level(call) - 1) * 5 + call_strain(call); }

bool condition_equal(const char* variable, const char* value) {
  int call = context.call;
  if (strcmp(variable, "$suit") == 0)
    return value[0] && lang_strain_letter_to_index((unsigned char)value[0]) == strain_of_call(call);
  if (strcmp(variable, "$level") == 0) {
    int level = is_bid(call) ? call_level(call) : get_call_prev_level(context.call_index);
    return isdigit((unsigned char)value[0]) && !value[1] && value[0] - '0' == level;
  }
  if (strcmp(variable, "$bid") == 0) {
    if (strncmp(value, "step(", 5) == 0) {
      int n = atoi(value + 5);
      return is_bid(call) && is_bid(context.partner_call) &&
             bid_step_index(call) == bid_step_index(context.partner_call) + n;
    }
    if (!isdigit((unsigned char)value[0]) || !value[1]) return false;
    int strain = lang_strain_letter_to_index((unsigned char)value[1]);
    return strain <= NOTRUMP && make_call(value[0] - '0', strain) == call;
  }
  return false;
}

// Condition of a "$if" line; false for any unknown operator.
bool eval_condition(const char* variable, const char* op, const char* value) {
  bool negate = strcmp(op, "<>") == 0;
  if (!negate && strcmp(op, "=") != 0) return false;
  if (strcmp(variable, "$convention") == 0) {
    int ids[4] = {-1, -1, -1, -1};
    char names[128];
    snprintf(names, sizeof names, "%s", value);
    int n = 0;
    for (char* part = strtok(names, "."); part && n < 4; part = strtok(nullptr, "."), n++) {
      ids[n] = find_id_by_name(nullptr, nullptr, part);
      if (ids[n] < 0) return false;
    }
    bool on = is_convention_on(context.seat, ids);
    return negate ? !on : on;
  }
  bool known = strcmp(variable, "$suit") == 0 || strcmp(variable, "$level") == 0 ||
               strcmp(variable, "$bid") == 0;
  bool equal = known && condition_equal(variable, value);
  return negate ? !equal : equal;
}

// The template of a call-help topic.
struct Template {
  bool conditions[IF_LEVELS];
  int depth;
  int skipped;  // "$if" levels inside a false part

  bool holds() const {
    if (skipped > 0) return false;
    for (int i = 0; i < depth; i++) {
      if (!conditions[i]) return false;
    }
    return true;
  }
};

void template_line(Template* t, const char* line, HelpText* out) {
  char first[32] = "", variable[64] = "", op[8] = "", value[128] = "";
  sscanf(line, "%31s %63s %7s %127s", first, variable, op, value);
  if (strcmp(first, "$if") == 0) {
    if (!t->holds() || t->depth >= IF_LEVELS) {
      if (t->depth >= IF_LEVELS) log_message(LOG_SYSERR, "- help: $if nested too deep\n");
      t->skipped++;
    } else {
      t->conditions[t->depth++] = eval_condition(variable, op, value);
    }
  } else if (strcmp(first, "$then") == 0) {
  } else if (strcmp(first, "$else") == 0) {
    if (t->skipped == 0 && t->depth > 0) {
      bool outer = true;
      for (int i = 0; i < t->depth - 1; i++) outer = outer && t->conditions[i];
      if (outer) t->conditions[t->depth - 1] = !t->conditions[t->depth - 1];
    }
  } else if (strcmp(first, "$fi") == 0) {
    if (t->skipped > 0)
      t->skipped--;
    else if (t->depth > 0)
      t->depth--;
  } else if (t->holds()) {
    replace_names(line, out->text, &out->length, out->limit);
  }
}

// Finds the topic in the file and collects its title and text by the mode.
void collect_topic(FILE* f, const char* topic, int mode, HelpText* out) {
  char line[HELP_LINE];
  bool in_topic = false;
  bool section_active = true;  // the default text before the first section
  char language = get_language_letter(get_language());
  Template t = Template();
  char expanded[2 * TEXT_BLOCK];
  while (read_help_line(f, line)) {
    if (line[0] == '.' || line[0] == '@') {
      if (in_topic) break;
      if (line[0] != '.') continue;
      char name[80];
      int n = 0;
      const char* p = line + 1;
      while (*p && !strchr(" \t\r\n=", *p) && n < 79) name[n++] = *p++;
      name[n] = 0;
      if (compare_nocase(name, topic) != 0) continue;
      in_topic = true;
      if (mode == 2) {
        char raw[TITLE_MAX];
        quoted_text(p, raw, sizeof raw);
        expand_help_vars(out->title, sizeof out->title, raw);
      } else {
        parse_title(p, out->title);
      }
      continue;
    }
    if (!in_topic) continue;
    if (mode == 1) {
      template_line(&t, line, out);
    } else if (mode == 2) {
      if (line[0] == '&') {
        section_active = toupper((unsigned char)line[1]) == language;
        if (section_active) {
          out->length = 0;
          out->text[0] = 0;
          char raw[TITLE_MAX];
          quoted_text(line + 2, raw, sizeof raw);
          if (raw[0]) expand_help_vars(out->title, sizeof out->title, raw);
        }
        continue;
      }
      if (section_active) {
        expand_help_vars(expanded, sizeof expanded, line);
        append_text(out, expanded);
      }
    } else {
      append_text(out, line);
    }
  }
}

void show_topic(const char* topic, const char* file, int mode) {
  char path[PATH_MAX_LEN];
  help_path(path, file, mode);
  FILE* f;
  if (!open_file(&f, path, "r", false)) {
    log_message(LOG_SYSERR, "helpfile <%s> missing\n", path);
    return;
  }
  HelpText out = HelpText();
  out.text = (char*)mem_alloc(TEXT_BLOCK, "help");
  out.limit = mode == 1 ? TEMPLATE_LIMIT : PLAIN_LIMIT;
  collect_topic(f, topic, mode, &out);
  fclose(f);
  if (mode == 1) {
    char seat[32];
    snprintf(seat, sizeof seat, "%s", get_seat_name(context.seat));
    char call[64];
    snprintf(call, sizeof call, "%s", get_call_name(context.call));
    snprintf(out.title, sizeof out.title, "%s %d: %s %s %s %s", get_fixed_text(33), context.round,
             get_fixed_text(24), call, get_fixed_text(119), seat);
  } else if (!out.title[0]) {
    snprintf(out.title, sizeof out.title, "%s", topic);
  }
  show_text_window(0, out.title, out.text);
  mem_free(out.text);
}

const HelpWord* find_help_word(const char* name) {
  for (const HelpWord& w : help_words) {
    if (strcmp(w.name, name) == 0) return &w;
  }
  return nullptr;
}

}  // namespace

void show_help_topic(const char* topic, const char* file) {
  context.mode = 0;
  show_topic(topic, file && *file ? file : "BRIDGE", 0);
}

void show_call_help(int seat, int call, int call_index, const HelpRecord* record) {
  context = HelpContext();
  context.mode = 1;
  context.seat = seat;
  context.call = call;
  context.call_index = call_index;
  context.partner_call = call_index >= 2 ? get_call(call_index - 2) : NONE;
  context.rho_call = call_index >= 1 ? get_call(call_index - 1) : NONE;
  context.lho_call = call_index >= 3 ? get_call(call_index - 3) : NONE;
  int opp = context.rho_call;
  if (opp == NONE || !is_bid(opp)) opp = context.lho_call;
  if (opp == NONE || !is_bid(opp)) opp = call_index >= 5 ? get_call(call_index - 5) : NONE;
  context.opp_strain = opp == NONE ? NONE : call_strain(opp);
  context.round = call_index / 4 + 1;
  if (record) {
    context.record = *record;
  } else {
    for (int16_t& s : context.record.strains) s = NONE;
  }
  show_topic(context.record.topic, "BIDDING", 1);
}

void show_convention_help(const char* topic) {
  context.mode = 2;
  show_topic(topic, "BID-CNV", 2);
}

char* expand_help_vars(char* out, int size, const char* text) {
  if (size <= 0) return out;
  int used = 0;
  auto put = [&](const char* s, int n) {
    if (n > size - 1 - used) n = size - 1 - used;
    memcpy(out + used, s, n);
    used += n;
  };
  const int lang = get_language() >= 0 && get_language() < LANGUAGES ? get_language() : 0;
  for (const char* p = text; *p && used < size - 1;) {
    if (*p != '%') {
      put(p++, 1);
      continue;
    }
    if (p[1] == '%') {
      put("%", 1);
      p += 2;
      continue;
    }
    const char* start = ++p;
    while (isalnum((unsigned char)*p) || *p == '_') p++;
    char name[64];
    int n = (int)(p - start) < 63 ? (int)(p - start) : 63;
    memcpy(name, start, n);
    name[n] = 0;
    if (n == 0) {
      put("%", 1);
      continue;
    }
    const HelpWord* w = find_help_word(name);
    if (!w) {
      log_message(LOG_SYSERR, "- help var <%s> missing\n", name);
      put(name, n);
      continue;
    }
    const char* word = w->text[lang] ? w->text[lang] : w->text[0];
    put(word, (int)strlen(word));
  }
  out[used] = 0;
  return out;
}

void set_help_dir(const char* value) {
  if (help_dir) mem_free(help_dir);
  help_dir = nullptr;
  if (!value || !*value) return;
  help_dir = (char*)mem_alloc(strlen(value) + 1, "lhdir");
  strcpy(help_dir, value);
}

const char* get_help_dir() { return help_dir ? help_dir : "MANUAL"; }

bool get_help_var_suit(const char* name, int* strain) {
  static const char* const record_names[HELP_STRAINS] = {
      "trump_suit",     "opp_trump_suit", "own_call_1", "own_call_2",
      "partner_call_1", "partner_call_2", "opp_call_1", "opp_call_2"};
  int value;
  if (strcmp(name, "suit") == 0) {
    value = strain_of_call(context.call);
  } else if (strcmp(name, "partner_suit") == 0) {
    value = strain_of_call(context.partner_call);
  } else if (strcmp(name, "lho_suit") == 0) {
    value = strain_of_call(context.lho_call);
  } else if (strcmp(name, "rho_suit") == 0) {
    value = strain_of_call(context.rho_call);
  } else if (strcmp(name, "opp_suit") == 0) {
    value = context.opp_strain;
  } else {
    int i = 0;
    while (i < HELP_STRAINS && strcmp(name, record_names[i]) != 0) i++;
    if (i == HELP_STRAINS) return false;
    value = context.record.strains[i];
  }
  *strain = value;
  return true;
}

int parse_help_fn_args(const char* text, int strains[3]) {
  const char* p = text;
  if (*p == '(') p++;
  int count = 0;
  while (count < 3) {
    while (*p && strchr(",; .-", *p)) p++;
    if (*p != '$') break;
    const char* start = ++p;
    while (isalnum((unsigned char)*p) || *p == '_') p++;
    char name[64];
    int n = (int)(p - start) < 63 ? (int)(p - start) : 63;
    memcpy(name, start, n);
    name[n] = 0;
    int strain;
    if (!get_help_var_suit(name, &strain)) break;
    strains[count++] = strain;
    if (*p == ')') break;
  }
  return count;
}

void reset_help_state() {
  set_help_dir(nullptr);
  context = HelpContext();
}
