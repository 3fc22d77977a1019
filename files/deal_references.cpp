// Deal references, generator numbering, previous deals, filtered drawing and
// rearranged hands.
#include "files/deal_references.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fileutil.h"
#include "core/log.h"

namespace {

// Start values for the dealing in redeal_kept_seats. An index must go on giving the same hands, so
// changing or reordering an entry changes the deals made with it; the entries are positive, which
// the first r % k there relies on.
const int32_t rearrange_seeds[REARRANGE_SEEDS] = {
    445566779, 774655221, 998333220, 412234444, 644563739, 883949578, 244869700, 483003576,
    387596289, 600562819, 910654017, 120934658, 192740564, 701536288, 444555522, 327183901,
    501111888, 910917201, 824172384, 219282888, 612837466, 508002263, 655521030, 330033332,
    446171717, 909098777, 331188999, 239292919, 335261729, 819981721, 955132998, 636155193};

// Indexed by the seat number used in the owner arrays; strain_letters goes by the suit number,
// card % 4.
const char seat_letters[] = "NESW";
const char strain_letters[] = "CDHS";


}  // namespace

int file_kind_from_letter(char letter) {
  switch (letter) {
    case 'C': return 5;
    case 'I': return 2;
    case 'T': return 3;
    case 'P': return 4;
    case 'S': return 6;
    default: return 1;
  }
}

// Kinds 2 and 5 share one key, so they also share one remembered position.
const char* remembered_position_key(int kind) {
  switch (kind) {
    case 1: return "deal_own";
    case 2:
    case 5: return "deal_imported";
    case 3: return "deal_team";
    case 4: return "deal_pair";
    case 6: return "deal_score";
    default: return nullptr;
  }
}

bool parse_deal_reference(const char* text, DealReference* out) {
  memset(out, 0, sizeof *out);
  if (!text) text = "";
  while (*text == ' ') text++;
  out->letter = text[0];
  const char* rest = text[0] ? text + 1 : text;
  int used = 0;
  bool ok = false;
  switch (out->letter) {
    case 'U': ok = true; break;
    case 'N': ok = sscanf(rest, "%d %d", &out->number, &out->series) == 2; break;
    // %n stores how many characters were read, and it is reached only after both values matched.
    // The blank before it skips the spaces, so rest + used is the start of the path, which may
    // itself contain blanks.
    case 'F': ok = sscanf(rest, " %c %d %n", &out->kind, &out->number, &used) == 2 && used > 0; break;
    case 'P': ok = sscanf(rest, "%d %d %n", &out->number, &out->count, &used) == 2 && used > 0; break;
    default: break;
  }
  // used stays 0 for 'U' and 'N', so their path stays empty and is not checked.
  if (ok && used > 0) {
    snprintf(out->path, sizeof out->path, "%s", rest + used);
    trim_blanks(out->path);
    if (strncmp(out->path, "./", 2) == 0 || strncmp(out->path, ".\\", 2) == 0)
      memmove(out->path, out->path + 2, strlen(out->path + 2) + 1);
    if (!accept_outside_path(nullptr, 0, "", out->path, OUTSIDE_RELATIVE)) {
      log_message(LOG_SYSERR, "deal reference refused (path outside the program folder): %s\n", text);
      return false;
    }
  }
  if (!ok) log_message(LOG_SYSERR, "deal reference not understood: %s\n", text);
  return ok;
}

void format_deal_reference(const DealReference* ref, char* out, int size) {
  switch (ref->letter) {
    case 'N': snprintf(out, size, "N %d %d", ref->number, ref->series); break;
    case 'F': snprintf(out, size, "F %c %d %s", ref->kind, ref->number, ref->path); break;
    case 'P': snprintf(out, size, "P %d %d %s", ref->number, ref->count, ref->path); break;
    default: snprintf(out, size, "U"); break;
  }
}

// 'N' comes back unadvanced, as its numbering belongs to step_generated_deal. With advance, "P 5 5
// set.pbn" becomes 6 of 5 and falls back to previous, which is then advanced in the same way. A
// null previous fails in the parser.
bool resolve_deal_reference(const char* text, const char* previous, bool advance,
                            DealReference* out) {
  // The previous reference is followed once; a second fallback would loop.
  for (int round = 0; round < 2; round++) {
    if (!parse_deal_reference(text, out)) return false;
    if (out->letter == 'F' && advance) out->number++;
    if (out->letter == 'P') {
      if (advance) out->number++;
      if (out->number <= out->count) return true;
    } else if (out->letter != 'U') {
      return true;
    }
    log_message(LOG_DEBUG, "... %s - reverting to prev\n", out->letter == 'P' ? "Param" : "User");
    text = previous;
  }
  log_message(LOG_SYSERR, "no deal reference to go back to\n");
  return false;
}

void step_generated_deal(int step, bool start, bool advance, int* series, int* number) {
  if (!start) {
    if (*series < 1)
      *series = *number = 0;
    else if (advance)
      (*number)++;
  } else if (*series > 0 && step != 0) {
    // Blocks end at 17, 33, 49 and so on: 18 gives 16 / 16 * 16 + 17 = 33, while 2 to 17 all give
    // 17. Numbers below 2 stay as they are.
    if (step == 2)
      (*number)++;
    else if (step == 1 && *number >= 2)
      *number = (*number - 2) / 16 * 16 + 17;
  } else {
    *series = *number = 0;
  }
  // Applies to both branches above: a block step from 994 gives 1009, which becomes number 0 of
  // the next series.
  if (step != 3 && *number > 999) {
    *number = 0;
    (*series)++;
  }
}

int previous_deal_number(int number, int skipped) {
  int previous = number - 1 - (skipped > 0 ? skipped : 0);
  return previous < 1 ? 1 : previous;
}

bool resolve_deal_ref_path(const char* path, char* out, int size) {
  out[0] = 0;
  char inside[PATH_MAX_LEN];
  if (!accept_outside_path(inside, sizeof inside, "", path, OUTSIDE_RELATIVE)) {
    log_message(LOG_SYSERR, "deal file refused: %s\n", path ? path : "");
    return false;
  }
  // snprintf returns the full length needed, so n >= size means the path was cut; out is then
  // emptied rather than left naming another file.
  int n = snprintf(out, size, "%s/%s", get_install_dir(), inside);
  if (n < 0 || n >= size) {
    out[0] = 0;
    return false;
  }
  return true;
}

// Any verdict other than 1 or 9 draws again, without a limit of its own. The caller cannot tell
// running out of deals from a stop by the user, as both answer 0.
int draw_accepted_deal(bool (*draw)(void*), int (*check)(void*), void* context) {
  for (;;) {
    if (!draw(context)) return 0;
    int verdict = check(context);
    if (verdict == 1) return 1;
    if (verdict == 9) return 0;
  }
}

// Kept cards are counted first so that the 13-card limit includes them; -1 marks the cards still
// to be dealt. Passing the same seat twice keeps just that seat.
void redeal_kept_seats(int8_t owner[52], int keep1, int keep2, int seed_index) {
  int held[4] = {0, 0, 0, 0};
  for (int card = 0; card < 52; card++) {
    if (owner[card] == keep1 || owner[card] == keep2)
      held[owner[card]]++;
    else
      owner[card] = -1;
  }
  // The second modulo brings negative indexes into range: -1 gives 31.
  int32_t r = rearrange_seeds[((seed_index % REARRANGE_SEEDS) + REARRANGE_SEEDS) % REARRANGE_SEEDS];
  // Five passes in steps of 5 (51, 46, ... 1, then 50, 45, ... 0) visit each card once. The order
  // is part of the result, since r changes with each card dealt.
  for (int i = 0; i < 5; i++)
    for (int card = 51 - i; card >= 0; card -= 5) {
      if (owner[card] >= 0) continue;
      int open[4], k = 0;
      for (int seat = 0; seat < 4; seat++)
        if (held[seat] < 13) open[k++] = seat;
      // Without a seat that has room, the division by k below would be by zero.
      if (k == 0) return;
      // The remainder picks among the open seats and the quotient carries on as the next r. With
      // North and South kept full and index 0, card 51 sees 445566779 % 2 = 1, so West gets it,
      // and r becomes 222783389.
      int m = r % k;
      int32_t q = r / k;
      if (card % 3 == 1) q = (int32_t)((uint32_t)q * 5u);  // wraps as 32-bit
      // Dropping the sign keeps the next r % k within 0 to k - 1.
      r = q < 0 ? (int32_t)(0u - (uint32_t)q) : q;
      owner[card] = (int8_t)open[m];
      held[open[m]]++;
    }
}

void rearrange_owners(int8_t owner[52], const Rearrangement* steps, int seed_index) {
  if (steps->keep1 < 4)
    redeal_kept_seats(owner, steps->keep1, steps->keep2 < 4 ? steps->keep2 : steps->keep1, seed_index);
  if (steps->rotation >= 1 && steps->rotation <= 3)
    for (int card = 0; card < 52; card++)
      if (owner[card] >= 0) owner[card] = (int8_t)((owner[card] + steps->rotation) % 4);
  // Runs after the rotation, so the seat means the hand as it lies by then. West (3) exchanges
  // with North (0).
  if (steps->swap_seat < 4) {
    int a = steps->swap_seat, b = (a + 1) % 4;
    for (int card = 0; card < 52; card++)
      if (owner[card] == a)
        owner[card] = (int8_t)b;
      else if (owner[card] == b)
        owner[card] = (int8_t)a;
  }
  // Exchanges the owners of equal ranks in the two suits, so each hand keeps its number of cards.
  if (steps->suit_a < 4 && steps->suit_b < 4 && steps->suit_a != steps->suit_b)
    for (int rank = 0; rank < 13; rank++) {
      int8_t& a = owner[rank * 4 + steps->suit_a];
      int8_t& b = owner[rank * 4 + steps->suit_b];
      int8_t t = a;
      a = b;
      b = t;
    }
}

void rearrangement_letters(const Rearrangement* steps, char* out, int size) {
  // At most eight letters are written, two for each step, so 16 is enough.
  char text[16];
  int n = 0;
  if (steps->keep1 < 4) {
    text[n++] = seat_letters[steps->keep1];
    if (steps->keep2 < 4) text[n++] = seat_letters[steps->keep2];
  }
  if (steps->rotation >= 1 && steps->rotation <= 3) {
    text[n++] = 'R';
    text[n++] = (char)('0' + steps->rotation);
  }
  if (steps->swap_seat < 4) {
    text[n++] = 'X';
    text[n++] = seat_letters[steps->swap_seat];
  }
  if (steps->suit_a < 4 && steps->suit_b < 4) {
    text[n++] = strain_letters[steps->suit_a];
    text[n++] = strain_letters[steps->suit_b];
  }
  text[n] = 0;
  snprintf(out, size, "%s", text);
}
