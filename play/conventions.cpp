// Lead and signal convention records: token texts read at fixed positions,
// written in a fixed order, readable forms for logs and exports.
#include "play/conventions.h"

#include <cstdio>
#include <cstring>

#include "core/letters.h"
#include "play/strength.h"

namespace {

// Keeps the current lead records by side and contract kind and one signal record per side, all
// starting from the two defaults here. Records enter through the setters, which refuse a value
// without a token, or through the parsers, which fall back to the default for a field they cannot
// read. Both routes then raise a change flag, which the swap functions return and replace. The
// token writers serve the setters' counterpart, the log lines and the configuration lines. The
// parsers read by position, so the order and width of the tokens must match the positions they
// use.
const lead_conv kLeadDefault = {1, 1, 1, 0, 1};
// The values follow the struct, where pc comes last, while the token text puts pc before ds and
// dn. Written out, this record gives -ldA-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-.
const signal_conv kSignalDefault = {1, 0, 1, 0, 2, 1, 1, 0, 0, 1};
lead_conv leads[2][2] = {{kLeadDefault, kLeadDefault}, {kLeadDefault, kLeadDefault}};
signal_conv signals[2] = {kSignalDefault, kSignalDefault};
// Both start at 1, so the first swap reports a change even when no record has been set.
int lead_changed = 1, signal_changed = 1;

void lead_was_changed() {
  lead_changed = 1;
  reset_user_play_info();
}
void signal_was_changed() {
  signal_changed = 1;
  reset_user_play_info();
}

// Token of a value: nullptr when the value has none.
const char* token_of(const char* const* table, int count, int value) {
  return value >= 0 && value < count ? table[value] : nullptr;
}
// The field's value is the index, and nullptr marks a value without a token. Each token takes four
// characters, the last a dash, which puts the value letters of a text four positions apart.
const char* const kHi[] = {nullptr, "hiA-", "hiK-", "hiC-"};
const char* const kLo[] = {"lo1-", "lo2-"};
const char* const kLn[] = {"lnX-", "ln4-", "ln2-", "ln5-"};
const char* const kLw[] = {"lwN-", "lwY-"};
const char* const kTc[] = {nullptr, "3cH-", "3cM-", "3cL-"};
const char* const kLd[] = {"ldN-", "ldA-", "ldC-"};
const char* const kPa[] = {"paN-", "paA-", "paC-"};
const char* const kPw[] = {"pwN-", "pwY-"};
const char* const kDc[] = {"dcN-", nullptr, "dcC-", "dcS-"};
const char* const kMa[] = {nullptr, "maH-", "maL-", "maO-"};
const char* const kMc[] = {nullptr, "mcH-", "mcL-"};
const char* const kPc[] = {"pcN-", "pcY-"};
const char* const kDs[] = {"dsN-", "dsV-", "dsH-", "dsL-"};
const char* const kDn[] = {"dnN-", "dnV-", "dnH-", "dnL-"};
// The count comes from sizeof, so the argument must be the array itself, not a pointer to it.
#define TOKEN(table, value) token_of(table, (int)(sizeof table / sizeof table[0]), value)

void append_token(char* out, const char* token) {
  if (token) strcat(out, token);
}

// The letter at a fixed position; 0 past the end of the text.
char letter_at(const char* text, size_t length, size_t position) {
  return position < length ? text[position] : 0;
}

// Index of the letter in the value letters ('\0' entries have no letter).
int letter_value(const char* letters, char c, int keep) {
  // The 0 for a missing letter must be caught first: strchr would find the terminator of the value
  // letters and give an index one past the last value.
  if (!c) return keep;
  const char* p = strchr(letters, c);
  return p ? (int)(p - letters) : keep;
}

// Fails for hi 0 and tc 0, whose entries are nullptr, as well as for values outside the tables.
bool lead_has_tokens(const lead_conv* r) {
  return TOKEN(kHi, r->hi) && r->lo <= 1 && TOKEN(kLn, r->ln) && r->lw <= 1 && TOKEN(kTc, r->tc);
}
bool signal_has_tokens(const signal_conv* r) {
  return TOKEN(kLd, r->ld) && r->lw <= 1 && TOKEN(kPa, r->pa) && r->pw <= 1 && TOKEN(kDc, r->dc) &&
         TOKEN(kMa, r->ma) && TOKEN(kMc, r->mc) && r->pc <= 1 && TOKEN(kDs, r->ds) && TOKEN(kDn, r->dn);
}

char* lead_readable(const lead_conv* r, char* out) {
  char honour[3] = {lang_rank_letter(12), 0, 0};
  if (r->hi == 2) honour[0] = lang_rank_letter(11);
  if (r->hi == 3) honour[0] = '?', honour[1] = get_count_letter();
  static const char* const kLength[] = {"*", "4", "2/4", "3/5"};
  snprintf(out, PLAY_TEXT_SIZE, " %c%c:%s ; xxxx(x):%c ; %cxxx(x)(x):%s ; xxx:%d", lang_rank_letter(12),
           lang_rank_letter(11), honour, r->lo ? '2' : '1', get_honour_letter(),
           r->ln >= 0 && r->ln <= 3 ? kLength[r->ln] : "?", r->tc);
  return out;
}

char signal_kind_letter(int value) {
  return value == 0 ? get_none_letter() : value == 1 ? get_attitude_letter() : get_count_letter();
}

// Appends to out, which must already hold a terminated text such as the side prefix from
// format_signal_conv; lead_readable instead overwrites out.
char* signal_readable(const signal_conv* r, char* out) {
  char declarer[16];
  if (r->dc == 3)
    snprintf(declarer, sizeof declarer, "%s", get_contract_type_name_padded(0));
  else
    snprintf(declarer, sizeof declarer, "%c", r->dc == 0 ? get_none_letter() : get_count_letter());
  int n = (int)strlen(out);
  snprintf(out + n, PLAY_TEXT_SIZE - n, " %c:%c ; %c:%c ; %c:%s ; %c:%c=+ ; %c:8=%s", get_lead_letter(),
           signal_kind_letter(r->ld), get_partner_letter(), signal_kind_letter(r->pa), get_declarer_letter(),
           declarer, get_attitude_letter(), r->ma == 2 ? '2' : r->ma == 3 ? '5' : '8', get_count_letter(),
           r->mc == 2 ? "xxx" : "xx(xx)");
  return out;
}

}  // namespace

const lead_conv* get_lead_conv(int side, int kind) { return &leads[side & 1][kind & 1]; }
const signal_conv* get_signal_conv(int side) { return &signals[side & 1]; }

// The test comes before the store, so a refused record leaves both the old one and the change flag
// as they were.
int set_lead_conv(int side, int kind, const lead_conv* record) {
  if (!lead_has_tokens(record)) return 'N';
  leads[side & 1][kind & 1] = *record;
  lead_was_changed();
  return 'Y';
}

int set_signal_conv(int side, const signal_conv* record) {
  if (!signal_has_tokens(record)) return 'N';
  signals[side & 1] = *record;
  signal_was_changed();
  return 'Y';
}

void reset_conventions() {
  for (auto& side : leads) side[0] = side[1] = kLeadDefault;
  signals[0] = signals[1] = kSignalDefault;
  lead_changed = signal_changed = 1;
}

// A value without a token is left out and the later tokens move four places forward, so
// parse_lead_conv reads a text back correctly only when no token is missing.
char* format_lead_tokens(const lead_conv* r, char* out) {
  strcpy(out, "-");
  append_token(out, TOKEN(kHi, r->hi));
  append_token(out, TOKEN(kLo, r->lo ? 1 : 0));
  append_token(out, TOKEN(kLn, r->ln));
  append_token(out, TOKEN(kLw, r->lw ? 1 : 0));
  append_token(out, TOKEN(kTc, r->tc));
  return out;
}

char* format_signal_tokens(const signal_conv* r, char* out) {
  strcpy(out, "-");
  append_token(out, TOKEN(kLd, r->ld));
  append_token(out, TOKEN(kLw, r->lw ? 1 : 0));
  append_token(out, TOKEN(kPa, r->pa));
  append_token(out, TOKEN(kPw, r->pw ? 1 : 0));
  append_token(out, TOKEN(kDc, r->dc));
  append_token(out, TOKEN(kMa, r->ma));
  append_token(out, TOKEN(kMc, r->mc));
  append_token(out, TOKEN(kPc, r->pc ? 1 : 0));
  append_token(out, TOKEN(kDs, r->ds));
  append_token(out, TOKEN(kDn, r->dn));
  return out;
}

int parse_lead_conv(int side, int kind, const char* codes) {
  lead_conv r = kLeadDefault;
  const char* t = codes ? codes : "";
  size_t n = strlen(t);
  // The \x01 fills index 0, so that A gives 1, K 2 and C 3. The literal is split because the A
  // would otherwise be read as part of the hex escape.
  r.hi = letter_value("\x01" "AKC", letter_at(t, n, 3), r.hi);
  size_t shift = 0;
  char o = letter_at(t, n, 6);
  // The lo token may be absent. In -hiA-lo2-ln4- position 6 is the o and the length letter stands
  // at 11; in -hiA-ln4- position 6 is an n and the length letter stands at 7.
  if (o == 'o' || o == 'O') {
    char lo = letter_at(t, n, 7);
    if (lo) r.lo = lo != '1';
    shift = 4;
  }
  char length = letter_at(t, n, 7 + shift);
  // Only in a text without the lo token does 3 count as 5, giving ln 3; with the token, 3 is
  // unknown and the default stays.
  if (length == '3' && shift == 0) length = '5';
  r.ln = letter_value("X425", length, r.ln);
  r.lw = (uint8_t)letter_value("NY", letter_at(t, n, 11 + shift), r.lw);
  r.tc = letter_value("\x01" "HML", letter_at(t, n, 15 + shift), r.tc);
  leads[side & 1][kind & 1] = r;
  lead_was_changed();
  return 1;
}

int parse_signal_conv(int side, const char* codes) {
  signal_conv r = kSignalDefault;
  const char* t = codes ? codes : "";
  size_t n = strlen(t);
  r.ld = letter_value("NAC", letter_at(t, n, 3), r.ld);
  r.lw = (uint8_t)letter_value("NY", letter_at(t, n, 7), r.lw);
  r.pa = letter_value("NAC", letter_at(t, n, 11), r.pa);
  r.pw = (uint8_t)letter_value("NY", letter_at(t, n, 15), r.pw);
  r.dc = letter_value("N\x01" "CS", letter_at(t, n, 19), r.dc);
  r.ma = letter_value("\x01" "HLO", letter_at(t, n, 23), r.ma);
  r.mc = letter_value("\x01" "HL", letter_at(t, n, 27), r.mc);
  // Anything but N, a missing letter included, gives 1, which is also the default.
  r.pc = letter_at(t, n, 31) == 'N' ? 0 : 1;
  r.ds = letter_value("NVHL", letter_at(t, n, 35), r.ds);
  r.dn = letter_value("NVHL", letter_at(t, n, 39), r.dn);
  signals[side & 1] = r;
  signal_was_changed();
  return 1;
}

char* format_lead_conv(int side, int kind, char* out, int readable) {
  const lead_conv* r = get_lead_conv(side, kind);
  if (readable) return lead_readable(r, out);
  char tokens[PLAY_TEXT_SIZE];
  snprintf(out, PLAY_TEXT_SIZE, "%s.%s: %s", get_side_name(side), get_contract_type_name_padded(kind & 1),
           format_lead_tokens(r, tokens));
  return out;
}

char* format_signal_conv(int side, char* out, int readable) {
  const signal_conv* r = get_signal_conv(side);
  snprintf(out, PLAY_TEXT_SIZE, "%s:", get_side_name(side));
  if (readable) return signal_readable(r, out);
  char tokens[PLAY_TEXT_SIZE];
  int n = (int)strlen(out);
  snprintf(out + n, PLAY_TEXT_SIZE - n, " %s", format_signal_tokens(r, tokens));
  return out;
}

void write_lead_conv_config(const char* key, char* out, bool all) {
  // Pairs of side and kind: both sides for kind 0 come first, then both for kind 1.
  static const int kOrder[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  char tokens[PLAY_TEXT_SIZE], defaults[PLAY_TEXT_SIZE];
  format_lead_tokens(&kLeadDefault, defaults);
  for (const auto& o : kOrder) {
    format_lead_tokens(get_lead_conv(o[0], o[1]), tokens);
    if (!all && strcmp(tokens, defaults) == 0) continue;
    // Each line is added at the current end of out, so the caller must pass a terminated text with
    // room for up to four lines.
    sprintf(out + strlen(out), "%s.%s.%s = %s\n", key, get_side_name(o[0]), get_contract_type_name(o[1]), tokens);
  }
}

void write_signal_conv_config(const char* key, char* out, bool all) {
  char tokens[PLAY_TEXT_SIZE], defaults[PLAY_TEXT_SIZE];
  format_signal_tokens(&kSignalDefault, defaults);
  for (int side = 0; side < 2; side++) {
    format_signal_tokens(get_signal_conv(side), tokens);
    if (!all && strcmp(tokens, defaults) == 0) continue;
    sprintf(out + strlen(out), "%s.%s = %s\n", key, get_side_name(side), tokens);
  }
}

// Reads and replaces the flag in one call; passing 0 takes note of a change and clears it.
int swap_lead_conv_changed(int value) {
  int old = lead_changed;
  lead_changed = value;
  return old;
}

int swap_signal_conv_changed(int value) {
  int old = signal_changed;
  signal_changed = value;
  return old;
}
