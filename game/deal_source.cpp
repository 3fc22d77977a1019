// The deal sources: the current source and its reference text, the next,
// previous and repeated deal, and the tools that work on the current deal.
#include "game/deal_source.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "files/deal_filter.h"
#include "files/deal_generator.h"
#include "files/deal_reader.h"
#include "files/deal_references.h"
#include "files/game_log.h"
#include "files/lessons.h"
#include "game/closed_room.h"
#include "game/deal_run.h"
#include "game/game_driver.h"
#include "game/play_start.h"
#include "game/score_sheet.h"
#include "game/startup.h"

namespace {

// What the dealing functions share about the source. A setter such as set_deal_bdl stores the
// source and raises the change mark without dealing; the next do_deal_next sees the mark and
// starts that source at its stored start deal. Without the mark the current source simply goes on
// to its following deal.
struct SourceState {
  int source = DSRC_GENERATOR;
  // Runs from 1 to 6 and doubles as the index into kind_letters.
  int file_kind = 1;
  int extra = 0;      // extra number of kind 5
  int param_count = 0;  // m of a start-parameter reference
  char prev_ref[256] = "";
  // A source was set but not dealt from yet. While it is up, the generator's reference is taken
  // from the start numbers, because the generator still holds those of its last deal.
  bool changed = false;
  // Tells do_deal_prev that the first step back starts from the end of the score sheet; cleared by
  // that step and raised again by the next fresh deal.
  bool new_deal = false;
  // Raised when let_computer_play_all took over the seats, so that give_back_temporary_kinds knows
  // there is something to undo.
  bool temp_kinds = false;
};
SourceState st;

// The first letter is a filler, so a kind indexes directly: 3 gives 'T', 6 gives 'S'.
const char kind_letters[] = "?OITPCS";

char kind_letter(int kind) { return kind >= 1 && kind <= 6 ? kind_letters[kind] : 'O'; }

// A path inside the program folder without the folder and one '/' or '\'.
const char* relative_path(const char* path) {
  const char* dir = get_install_dir();
  size_t len = dir ? strlen(dir) : 0;
  // The character after the folder must be a separator, otherwise a sibling folder whose name
  // merely begins the same would be cut. The result points into path and lives only as long as it
  // does.
  if (len > 0 && strncmp(path, dir, len) == 0 && (path[len] == '/' || path[len] == '\\')) return path + len + 1;
  return path;
}

// References read from files and messages name deal files and score sheets
// inside the DATA folder only ("###" is the score table in memory).
bool is_data_folder_path(const char* path) {
  if (strncmp(path, "###", 3) == 0) return true;
  const char* folder = "DATA";
  // Upper and lower case both match. A path shorter than four characters fails at its terminating
  // zero, so path[4] is read only after four matching letters.
  for (int i = 0; i < 4; i++)
    if (toupper((unsigned char)path[i]) != folder[i]) return false;
  return path[4] == '/' || path[4] == '\\';
}

bool is_file_source() { return st.source == DSRC_FILE || st.source == DSRC_PARAM_FILE; }

// Before the first deal is read the file has no current number; the start number then names the
// deal that is about to be read.
int current_file_number() {
  int n = get_current_fdn();
  return n > 0 ? n : (int)get_start_deal_number();
}

// In rubber scoring the vulnerability follows from the games won, not from the deal, so it is left
// as it stands.
void set_vulnerability_unless_rubber(int v) {
  if (get_scoring_kind() != SCORING_RUBBER) set_vulnerability(v);
}

// The next entry of the score sheet in memory as the next deal.
int deal_from_score_table() {
  if (!do_deal_score()) return 0;
  give_back_temporary_kinds();
  open_closed_room();
  return 1;
}

// A deal that the filter accepted.
int finish_accepted_deal() {
  if (get_gstat() == GSTAT_OVER) open_remark_window(4);
  count_new_deal();
  st.new_deal = true;
  return 1;
}

// The filter's verdict on the deal just made: shown, the next deal tried, or
// no deal.
int show_if_filter_accepts() {
  // A rejected deal hands over to do_deal_next, which must find the change mark already cleared:
  // otherwise it would start the source at the same deal again instead of moving on. Both callers
  // clear it first.
  reset_deal_filter_search();
  int verdict = check_deal_filter();
  if (verdict == 1) return finish_accepted_deal();
  if (verdict == 0) return do_deal_next();
  enter_gstat(GSTAT_NO_DEAL);
  return 0;
}

// Starts a source that was set but not dealt from yet.
int start_new_source() {
  switch (st.source) {
    case DSRC_ENTERED:
      accept_entered_deal();
      return 1;
    case DSRC_SCORE_TABLE:
      return deal_from_score_table();
    case DSRC_FILE:
    case DSRC_PARAM_FILE:
      return do_deal_bdl((int)get_start_deal_number(), st.file_kind);
    default:
      // do_deal_major comes back here when it gets 0 0 while the mark is up, so the mark must be
      // down before the call or the two would call each other without end.
      st.changed = false;
      return do_deal_major((int)get_start_deal_series(), (int)get_start_deal_number());
  }
}

// Reads the next deal of the file; at its end continues with the file that
// it named.
bool read_next_file_deal() {
  // Deal number 0 asks the reader for the deal after the current one; the continuation file is
  // opened anew at its deal 1.
  if (read_deal_run(get_deal_file_path(), 0)) return true;
  if (!get_next_deal_file_name()[0]) return false;
  make_next_deal_file_path();
  // Cleared after the path was built from it and before the new file is read, so that a name found
  // afterwards can only come from the new file. A file that names no successor thus ends the
  // chain.
  set_next_deal_file_name("");
  update_status_bar();
  return read_deal_run(get_deal_file_path(), 1) != 0;
}

// Makes one candidate deal for draw_accepted_deal. Entered deals and score tables are handled in
// do_deal_next itself, so the default case is the generator, which does not run out; a file
// returns false at its end.
bool draw_next(void*) {
  switch (st.source) {
    case DSRC_FILE:
    case DSRC_PARAM_FILE: {
      reset_deal(true, true, false);
      bool got = read_next_file_deal();
      set_deal_from_card_table(false);
      return got;
    }
    default:
      reset_deal(true, true, false);
      set_instruct_list(nullptr);
      deal_cards(0, false);
      set_deal_from_card_table(false);
      return true;
  }
}

int check_filter(void*) { return check_deal_filter(); }

// Puts the cards out from an owner table. Entries outside 0 to 3 leave their card in no hand, and
// the hands are checked only once all cards are placed.
void put_owners(const int8_t owner[52]) {
  reset_cards(false, NONE);
  reset_card_status();
  for (int card = 0; card < 52; card++)
    if (owner[card] >= 0 && owner[card] < 4) put_card_in_hand(owner[card], card, false);
  for (int seat = 0; seat < 4; seat++) check_hand(seat, true);
}

}  // namespace

// ---------------------------------------------------------------- references

int get_deal_source(char* reference, int size) {
  // Without a buffer the call is just a query for the source kind.
  if (!reference || size <= 0) return st.source;
  int n = 0;
  switch (st.source) {
    case DSRC_GENERATOR: {
      unsigned series = get_deal_series(), number = get_deal_number_in_series();
      // Right after a start was set, the generator's own numbers still belong to the old deal. The
      // number is written before the series: start deal 5 of series 1234 gives "N 5 1234".
      if (st.changed || (series == 0 && number == 0)) {
        series = get_start_deal_series();
        number = get_start_deal_number();
      }
      n = snprintf(reference, size, "N %u %u", number, series);
      break;
    }
    case DSRC_FILE:
      // Deal 7 of a file of kind 3 gives "F T 7 " followed by the path, which is shortened when it
      // lies in the program folder.
      n = snprintf(reference, size, "F %c %d %s", kind_letter(st.file_kind), current_file_number(),
               relative_path(get_deal_file_path()));
      break;
    case DSRC_PARAM_FILE:
      n = snprintf(reference, size, "P %d %d %s", current_file_number(), st.param_count,
               relative_path(get_deal_file_path()));
      break;
    case DSRC_SCORE_TABLE: {
      const char* name = get_score_sheet_name();
      // Without a sheet name there is no file to refer to, so the source text kept with the score
      // deal is used instead.
      if (name && name[0])
        n = snprintf(reference, size, "F S %d %s", count_boards_second_result(), relative_path(get_deal_file_path()));
      else
        n = snprintf(reference, size, "%s", get_score_deal_source());
      break;
    }
    default:
      n = snprintf(reference, size, "U");
      break;
  }
  // A cut reference could name another deal: none rather than a wrong one.
  if (n < 0 || n >= size) {
    log_message(LOG_SYSERR, "deal reference longer than %d bytes dropped\n", size - 1);
    reference[0] = 0;
  }
  return st.source;
}

int format_deal_source_text(char* out, int size) {
  int n = snprintf(out, size, "%s : ", get_fixed_text(50));
  if (n < 0 || n >= size) return st.source;
  char* p = out + n;
  int left = size - n;
  switch (st.source) {
    case DSRC_FILE:
    case DSRC_PARAM_FILE: {
      int text = 392;
      switch (st.file_kind) {
        case 2: case 5: text = 393; break;
        case 3: text = 379; break;
        case 4: text = 378; break;
        case 6: text = 394; break;
        default: break;
      }
      int used = snprintf(p, left, "%s : %s", strip_ampersands(get_text_by_id(text)),
                          relative_path(get_deal_file_path()));
      int number = get_current_fdn();
      // The number is added only once a deal was read and only if the text before it was not cut;
      // used would otherwise point past the buffer.
      if (used >= 0 && used < left && number > 0) snprintf(p + used, left - used, " #%d", number);
      break;
    }
    case DSRC_GENERATOR:
      // Padded with zeros: series 7, deal 5 is shown as "07-005".
      snprintf(p, left, "%s %02u-%03u", strip_ampersands(get_text_by_id(380)), get_deal_series(),
               get_deal_number_in_series());
      break;
    case DSRC_ENTERED:
      snprintf(p, left, "%s", get_text_by_id(381));
      break;
    default:
      snprintf(p, left, "score tab");
      break;
  }
  return st.source;
}

int get_deal_file_kind() { return st.file_kind; }

void set_prev_deal_ref(const char* reference) {
  log_message(LOG_DEBUG, "..set_prev_deal_ref %s\n", reference ? reference : "");
  snprintf(st.prev_ref, sizeof st.prev_ref, "%s", reference ? reference : "");
}

const char* get_prev_deal_ref() { return st.prev_ref; }

// Stores where the current source stands, first in the record for its kind and then as reference
// text. It reads the source, path and numbers as they are, so callers that switch sources must
// call it before they overwrite these. Without force nothing is stored while there is no deal.
void save_prev_deal_ref(bool force) {
  if (!force && get_gstat() == GSTAT_NO_DEAL) return;
  if (st.source == DSRC_FILE) {
    char file[300];
    const char* path = relative_path(get_deal_file_path());
    // The extra number travels behind the file name, separated by '&'.
    if (st.file_kind == 5)
      snprintf(file, sizeof file, "%s&%d", path, st.extra);
    else
      snprintf(file, sizeof file, "%s", path);
    int number = current_file_number();
    switch (st.file_kind) {
      case 2: case 5: set_deal_imported(number, file); break;
      case 3: set_deal_team(number, file); break;
      case 4: set_deal_pair(number, file); break;
      case 6: set_deal_score_ref(number, file); break;
      default: set_deal_own(number, file); break;
    }
  } else if (st.source == DSRC_GENERATOR && (get_deal_series() || get_deal_number_in_series())) {
    set_deal_number((int)get_deal_series(), (int)get_deal_number_in_series());
  }
  // These sources leave the previous reference alone, so it keeps naming the last source of
  // another sort.
  if (st.source == DSRC_ENTERED || st.source == DSRC_PARAM_FILE || (st.source == DSRC_FILE && st.file_kind == 5))
    return;
  get_deal_source(st.prev_ref, sizeof st.prev_ref);
  log_message(LOG_DEBUG, "..save_prev_deal_ref %s\n", st.prev_ref);
}

void set_default_next_deal(const char* reference, int advance, int start) {
  log_message(LOG_DEBUG, "..set_default_next_deal %s (p %d s %d)\n", reference ? reference : "", advance, start);
  // A deal file given on the command line takes precedence over any reference.
  if (get_command_line().deal_file[0]) {
    log_message(LOG_DEBUG, "- have already command line file\n");
    return;
  }
  char previous[256];
  snprintf(previous, sizeof previous, "%s", st.prev_ref);
  DealReference ref;
  if (!resolve_deal_reference(reference, previous, advance != 0, &ref)) return;
  // Refusing and resolving come before the first change of state, so a bad reference leaves the
  // current source as it was.
  if ((ref.letter == 'F' || ref.letter == 'P') && !is_data_folder_path(ref.path)) {
    log_message(LOG_SYSERR, "deal reference refused (not in the DATA folder): %s\n", ref.path);
    return;
  }
  char path[PATH_MAX_LEN];
  if (ref.letter == 'F' || ref.letter == 'P') {
    // "###" stands for the table in memory, so there is no file path to resolve.
    if (strncmp(ref.path, "###", 3) == 0)
      snprintf(path, sizeof path, "%s", ref.path);
    else if (!resolve_deal_ref_path(ref.path, path, sizeof path))
      return;
  }
  switch (ref.letter) {
    case 'P':
      st.extra = 0;
      if (ref.number == 0) save_prev_deal_ref(true);
      st.changed = true;
      set_deal_from_card_table(false);
      st.source = DSRC_PARAM_FILE;
      st.file_kind = 1;
      st.param_count = ref.count;
      set_deal_file_path(path);
      set_start_deal(0, (unsigned)ref.number);
      break;
    case 'N': {
      int series = ref.series, number = ref.number;
      // Works on copies of the reference's numbers; the stepped values become the start deal
      // below.
      step_generated_deal(get_number_step(), start != 0, advance != 0, &series, &number);
      st.extra = 0;
      save_prev_deal_ref(false);
      st.source = DSRC_GENERATOR;
      st.changed = st.new_deal = true;
      set_start_deal((unsigned)series, (unsigned)number);
      set_comparison(2, 'P');
      break;
    }
    case 'F':
      // For a score sheet the number is an entry of the sheet, not a deal of a deal file, and
      // set_deal_score does all the switching.
      if (ref.kind == 'S') {
        set_deal_score(path, ref.number);
        break;
      }
      clear_filein_state();
      if (file_kind_from_letter(ref.kind) != 5) st.extra = 0;
      set_deal_bdl(path, ref.number, file_kind_from_letter(ref.kind));
      set_file_read_mode(0);
      // Kind 'P' is scored in matchpoints, the other deal files reaching this point in IMPs.
      set_scoring_kind(ref.kind == 'P' ? SCORING_MP : SCORING_IMP, 'P');
      set_comparison(1, 'P');
      break;
    default:
      break;
  }
}

void set_generated_deal_start(int series, int number) {
  // Comes first because the reference of the old source is built from the source and start numbers
  // that the next lines replace.
  save_prev_deal_ref(false);
  set_start_deal((unsigned)series, (unsigned)number);
  st.source = DSRC_GENERATOR;
  st.changed = st.new_deal = true;
}

// Only notes the file; nothing is opened here, so a wrong path shows up when the deal is read. The
// start number set here is the one start_new_source passes on to do_deal_bdl.
int set_deal_bdl(const char* path, int number, int kind) {
  save_prev_deal_ref(false);
  log_message(LOG_DEBUG, "..set_deal_bdl file %s number %d\n", path ? path : "", number);
  char full[PATH_MAX_LEN];
  // A leading "./" or ".\" means the program folder; path + 2 drops these two characters.
  if (path && (strncmp(path, "./", 2) == 0 || strncmp(path, ".\\", 2) == 0))
    snprintf(full, sizeof full, "%s\\%s", get_install_dir(), path + 2);
  else
    snprintf(full, sizeof full, "%s", path ? path : "");
  set_deal_file_path(full);
  st.source = DSRC_FILE;
  st.file_kind = kind;
  set_start_deal(0, (unsigned)number);
  st.changed = st.new_deal = true;
  return 1;
}

bool set_deal_score(const char* path, int entry) {
  log_message(LOG_DEBUG, "..set_deal_score file %s number %d\n", path ? path : "", entry);
  if (!path) return false;
  // The sheet is loaded before the source is switched, so a failure returns with source, path and
  // marks unchanged. The table in memory needs no loading.
  if (strncmp(path, "###", 3) != 0) {
    FILE* file = nullptr;
    bool ok = open_file(&file, path, "r", true);
    if (ok) {
      ok = retrieve_scoretab(file, path, false, 0);
      fclose(file);
    }
    log_message(LOG_DEBUG, "..retrieve_scoretab %d\n", ok ? 1 : 0);
    if (!ok) return false;
  }
  save_prev_deal_ref(false);
  set_deal_file_path(path);
  st.source = DSRC_SCORE_TABLE;
  st.file_kind = 6;
  set_score_deal_entry(entry);
  st.changed = st.new_deal = true;
  return true;
}

void set_next_bdlfile(const char* name) {
  log_message(LOG_DEBUG, "...set_next_bdlfile: %s\n", name ? name : "");
  set_next_deal_file_name(name);
}

// The mark makes the next do_deal_next accept the entered deal rather than deal again. The old
// source's reference is saved while st.source still names it.
void set_deal_source_user() {
  st.changed = st.new_deal = true;
  save_prev_deal_ref(true);
  st.source = DSRC_ENTERED;
}

// ---------------------------------------------------------------- dealing

void accept_entered_deal() {
  end_silent_replay();
  st.changed = false;
  // A deal with a play start keeps exactly the cards it was entered with; any other has its
  // remaining cards dealt.
  if (!has_play_start()) complete_entered_deal();
  set_deal_from_card_table(false);
  // When set_deal_source_user has already made this the source, the call keeps the earlier
  // reference, since an entered deal writes none.
  save_prev_deal_ref(true);
  st.source = DSRC_ENTERED;
  if (has_play_start()) apply_play_start_contract();
  count_new_deal();
  give_back_temporary_kinds();
}

// Has two ways: a newly set source is started through start_new_source, while a running one takes
// its following deal. Only the second way ends in the common steps below, as the functions behind
// the first do their own.
int do_deal_next() {
  log_message(LOG_DEBUG, "..do_deal_next (ref %d, source %d)\n", st.changed ? 1 : 0, st.source);
  clear_play_start();
  end_silent_replay();
  if (st.changed) {
    st.changed = false;
    reset_deal(true, true, true);
    int result = start_new_source();
    return result != 1 ? result : 1;
  }
  if (get_gstat() != GSTAT_NO_DEAL) enter_gstat(GSTAT_DEAL_SHOWN);
  refresh_all_windows();
  int result;
  switch (st.source) {
    case DSRC_SCORE_TABLE:
      reset_deal(true, true, false);
      result = deal_from_score_table();
      break;
    case DSRC_ENTERED:
      // An entered deal has no successor, so the same cards are dealt again from the card table.
      reset_deal(false, true, false);
      redeal_from_card_table();
      set_deal_from_card_table(true);
      result = 1;
      break;
    default:
      // draw_next supplies the deals and check_filter the verdicts on them; files and the
      // generator share this way.
      result = draw_accepted_deal(draw_next, check_filter, nullptr);
      break;
  }
  // Done before the result is looked at, so the seats get their kinds back even when no deal was
  // found.
  give_back_temporary_kinds();
  if (result != 1) {
    enter_gstat(GSTAT_NO_DEAL);
    return 0;
  }
  if (get_gstat() == GSTAT_OVER) open_remark_window(4);
  st.new_deal = true;
  count_new_deal();
  redraw_table_trick(get_dealer());
  return 1;
}

int do_deal_bdl(int number, int kind) {
  log_message(LOG_DEBUG, "..do_deal_bdl number %d\n", number);
  clear_play_start();
  end_silent_replay();
  reset_deal(true, true, true);
  // Dealer and vulnerability get their start values before the reading, so that they cannot
  // overwrite what the deal read sets.
  set_dealer_seat(0);
  set_vulnerability_unless_rubber(0);
  set_next_deal_file_name("");
  // A number below 1 becomes 1, because 0 would ask the reader for the next deal instead of
  // opening the file anew.
  bool got = read_deal_run(get_deal_file_path(), number < 1 ? 1 : number) != 0;
  st.changed = false;
  // The file had no such deal but named a successor: that one is tried once, from its first deal.
  if (!got && get_next_deal_file_name()[0]) {
    make_next_deal_file_path();
    set_next_deal_file_name("");
    update_status_bar();
    got = read_deal_run(get_deal_file_path(), 1) != 0;
  }
  if (!got) {
    enter_gstat(GSTAT_NO_DEAL);
    return 0;
  }
  save_prev_deal_ref(false);
  // A start-parameter file is read by the same code but must stay its own source, or its reference
  // would be written as "F" instead of "P".
  if (st.source != DSRC_PARAM_FILE) st.source = DSRC_FILE;
  st.file_kind = kind;
  set_deal_from_card_table(false);
  give_back_temporary_kinds();
  return show_if_filter_accepts();
}

// Deals a given deal of a series by running through the series up to it, so the work grows with
// the number. Called with 0 0 while a new source is waiting, it starts that source instead,
// whatever its kind.
int do_deal_major(int series, int number) {
  log_message(LOG_DEBUG, "..do_deal_major %d %d (ref %d, source %d)\n", series, number, st.changed ? 1 : 0,
              st.source);
  clear_play_start();
  end_silent_replay();
  if (series == 0 && number == 0 && st.changed) {
    st.changed = false;
    return start_new_source();
  }
  save_prev_deal_ref(false);
  st.changed = false;
  set_dealer_seat(0);
  set_vulnerability_unless_rubber(0);
  deal_cards((unsigned)series, false);
  // The first deal is already made and the last is made below, hence number - 2. For deal 5 the
  // loop makes deals 2, 3 and 4; for deals 1 and 2 it does not run.
  for (int i = 0; i < number - 2; i++) {
    advance_dealer();
    if (get_scoring_kind() != SCORING_RUBBER) advance_vulnerability();
    deal_cards(0, true);
  }
  if (number >= 2) {
    enter_gstat(GSTAT_DEAL_SHOWN);
    reset_deal(true, true, false);
    deal_cards(0, false);
  }
  st.source = DSRC_GENERATOR;
  set_instruct_list(nullptr);
  give_back_temporary_kinds();
  set_deal_from_card_table(false);
  return show_if_filter_accepts();
}

// Without a filter, files and the generator go back by dealing afresh at a lower number. With an
// active filter that number might name a rejected deal, so the step back goes through the score
// sheet, as it does for the remaining sources.
int do_deal_prev() {
  end_silent_replay();
  // Read before the state is overwritten; the score sheet branch needs to know whether the deal
  // was finished.
  int before = get_gstat();
  enter_gstat(GSTAT_DEAL_SHOWN);
  refresh_all_windows();
  int result = 0;
  bool filter = is_deal_filter_active();
  if (!filter && is_file_source()) {
    int number = previous_deal_number(get_current_fdn(), was_same_deal_skipped() ? 1 : 0);
    reset_deal(true, true, false);
    result = do_deal_bdl(number, st.file_kind);
  } else if (!filter && st.source == DSRC_GENERATOR) {
    int number = (int)get_deal_number_in_series();
    reset_deal(true, true, false);
    // At the first deal of the series it stays there and deals it again.
    result = do_deal_major((int)get_deal_series(), number > 1 ? number - 1 : 1);
  } else {
    int entry;
    if (st.new_deal) {
      st.new_deal = false;
      // A finished deal is itself the last board of the sheet and is passed over: with 8 boards
      // the step goes to entry 7, but to entry 8 while the current deal is still unfinished.
      entry = count_boards_first_result() - (before == GSTAT_OVER ? 1 : 0);
    } else {
      // The stored entry already names the deal to come, so one back from the current deal is two
      // back from it: stored 8, shown 7, wanted 6.
      entry = get_score_deal_entry() - 2;
    }
    // Before the first entry nothing is dealt; result stays 0 and the game enters the no-deal
    // state.
    if (entry > 0) {
      set_score_deal_entry(entry);
      reset_deal(true, true, false);
      result = deal_from_score_table();
    }
  }
  if (result == 0) enter_gstat(GSTAT_NO_DEAL);
  return result;
}

void show_new_deal(bool force) {
  if (!force && is_file_source() && !is_deal_from_card_table()) return;
  refresh_play_window();
  enter_gstat(GSTAT_DEAL_SHOWN);
  // The hands take the new deal's rows and are laid out for them: the suits'
  // places depend on their lengths.
  refresh_hand_windows(false);
  // In this mode only one hand is logged, that of the first seat not of the extern kind, instead
  // of the whole deal.
  if (get_game_mode() == 1) {
    for (int seat = 0; seat < 4; seat++)
      if (get_player_type(seat) != KIND_EXTERN) {
        log_hand(seat);
        break;
      }
  } else {
    log_deal();
  }
  if (has_play_start()) {
    log_play_start();
    start_from_play_position();
  }
  reload_remark_window();
}

// ---------------------------------------------------------------- tools

void restart_deal(int keep) {
  // The cards stay the same. With keep 0 the deal is neither counted again nor are its file
  // remarks shown.
  reset_deal(false, false, true);
  if (is_file_source() && keep) show_deal_remarks();
  redeal_from_card_table();
  set_deal_from_card_table(true);
  if (keep) count_new_deal();
  give_back_temporary_kinds();
}

void let_computer_play_all(int restart) {
  for (int seat = 0; seat < 4; seat++) set_player_type(seat, KIND_COMPUTER, 'T');
  show_all_hands(false);
  // Raised even without a restart, so that the next deal gives the seats back.
  st.temp_kinds = true;
  if (!restart) return;
  reset_deal(false, false, true);
  redeal_from_card_table();
  set_deal_from_card_table(true);
  count_new_deal();
  // Set once more so that the kinds and the open hands hold whatever the re-deal did to them.
  for (int seat = 0; seat < 4; seat++) set_player_type(seat, KIND_COMPUTER, 'T');
  show_all_hands(false);
}

void give_back_temporary_kinds() {
  if (!st.temp_kinds) return;
  // The lent kinds go back first and the configured ones are applied on top. Clearing the mark
  // makes repeated calls harmless, which is why the dealing functions call this freely.
  restore_lent_player_types();
  restore_config_player_types();
  reset_show_all_hands();
  st.temp_kinds = false;
}

// Collects the wanted steps in a fixed order (keep, rotate, swap, suits) and then carries them out
// one after the other. Arguments out of range drop their step: seats 0 and 2, suits 1 and 3,
// rotation 1 and swap seat 255 give three steps.
void rearrange_deal(int seat1, int seat2, int suit_a, int suit_b, int rotation, int swap_seat) {
  const uint8_t off = 255;
  Rearrangement steps[4] = {
      {off, off, 0, off, off, off}, {off, off, 0, off, off, off},
      {off, off, 0, off, off, off}, {off, off, 0, off, off, off}};
  int count = 0;
  if (seat1 >= 0 && seat1 < 4) {
    steps[count].keep1 = (uint8_t)seat1;
    // The count rises only with the second field, so both seats land in the same step; the suits
    // below work alike.
    steps[count++].keep2 = seat2 >= 0 && seat2 < 4 ? (uint8_t)seat2 : off;
  }
  if (rotation >= 1 && rotation <= 3) steps[count++].rotation = (uint8_t)rotation;
  if (swap_seat >= 0 && swap_seat < 4) steps[count++].swap_seat = (uint8_t)swap_seat;
  // Exchanging a suit with itself would change nothing and gets no step.
  if (suit_a >= 0 && suit_a < 4 && suit_b >= 0 && suit_b < 4 && suit_a != suit_b) {
    steps[count].suit_a = (uint8_t)suit_a;
    steps[count++].suit_b = (uint8_t)suit_b;
  }
  char letters[32] = "";
  for (int i = 0; i < count; i++) {
    char step_letters[16];
    rearrangement_letters(&steps[i], step_letters, sizeof step_letters);
    strncat(letters, step_letters, sizeof letters - strlen(letters) - 1);
    // The owners are read anew in each round, so a step works on the result of the one before.
    // They are copied first because put_owners clears the card table before it places them.
    int8_t owner[52];
    for (int card = 0; card < 52; card++) {
      int o = get_card_owner(card);
      owner[card] = (int8_t)(o >= 0 && o < 4 ? o : -1);
    }
    reset_deal(false, false, true);
    // The letters have grown by this step's, so the title after the last round names all steps.
    int index = make_rearranged_title(letters);
    rearrange_owners(owner, &steps[i], index);
    put_owners(owner);
  }
  set_deal_from_card_table(true);
  st.new_deal = true;
  count_new_deal();
  give_back_temporary_kinds();
}

void reset_deal_source_state() {
  st = SourceState();
  clear_play_start();
}
