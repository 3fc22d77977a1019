// Card-meaning texts in the interface languages, signal-mark texts and the
// readable sentence about a signal.
#include "play/meaning_texts.h"

#include <cstdio>
#include <cstring>

#include "core/card_table.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/types.h"

namespace {

// English (also for Polish), German, French, Italian, Danish.
struct meaning_text {
  // The sign does not reliably negate a code: 81 is the fourth from length but -82 its denial, and
  // -36 has nothing to do with 36. Look a code up, never derive it from another.
  int code;
  // The position in this array is the number language_column() returns, so a new language needs a
  // column here and a row in get_verdict_word().
  const char* text[5];
};

// Accented letters are single bytes, such as \xF6 for the o umlaut, not UTF-8. Some literals are
// split after such a byte because a hex escape runs on through every hex digit that follows: in
// one piece, the c of "chste" or the d of "diaire" would become part of the escape. Keep the split
// when editing, and add one where a letter from a to f follows.
const meaning_text kMeanings[] = {
    {-113, {"not higher of equiv. card", "nicht h\xF6here von gleichwert. Karten", "pas la plus forte de cartes \xE9quiv.", "non la pi\xF9 alta da una carta equivalente", "ikke h\xF8jeste af nabokort"}},
    {-112, {"not lower of equiv. card", "nicht niedrigere von gleichwert. Karten", "pas la plus petite de cartes \xE9quiv.", "non la pi\xF9 piccola da una carta equivalente", "ikke laveste af nabokort"}},
    {-97, {"low - denies orig. odd", "niedrig - verneint urspr\xFCnglich ungerade", "petit - d\xE9nie \xE0 l'origine impair", "piccola - nega originar. un numero dispari", "lav - ben\xE6gter ulige fra start"}},
    {-96, {"high - denies orig. even", "hoch - verneint urspr\xFCnglich gerade", "gros - d\xE9nie \xE0 l'origine pair", "alta - nega originar. un numero pari", "h\xF8j - ben\xE6gter lige fra start"}},
    {-83, {"not 5. from length", "nicht 5. von L\xE4nge", "pas la 5\xE8me meilleure", "non la quinta carta da un colore lungo", "ikke 5.-h\xF8jeste fra l\xE6ngde"}},
    {-82, {"not 4. from length", "nicht 4. von L\xE4nge", "pas la 4\xE8me meilleure", "non la quarta carta da un colore lungo", "ikke 4.-h\xF8jeste fra l\xE6ngde"}},
    {-80, {"not 3. from length", "nicht 3. von L\xE4nge", "pas la 3\xE8me meilleure", "non la terza carta da un colore lungo", "ikke 3.-h\xF8jeste fra l\xE6ngde"}},
    {-71, {"not low from honor", "nicht klein von Figur", "pas petite avec honneur", "non piccola da onore", "ikke lav fra honn\xF8r"}},
    {-66, {"not highest from 3 cards", "nicht h\xF6" "chste von 3 Karten", "pas la plus forte dans 3 cartes", "non la pi\xF9 alta da 3 carte", "ikke h\xF8jeste fra 3 kort"}},
    {-65, {"not middle from 3 cards", "nicht mittlere  von 3 Karten", "pas l'interm\xE9" "diaire dans 3 cartes", "non l'intermedia da 3 carte", "ikke midterste fra 3 kort"}},
    {-64, {"not lowest from 3 cards", "nicht kleinste von 3 Karten", "pas la plus petite dans 3 cartes", "non la pi\xF9 piccola da 3 carte", "ikke laveste fra 3 kort"}},
    {-36, {"under ace", "unter Ass", "sous l'As", "sotto asso", "fra es"}},
    {-35, {"unsupported", "keine Sequenz", "sans s\xE9quence", "non appoggiato", "ubeskyttet"}},
    {-34, {"under honors", "unter Figuren", "sous les honneurs", "sotto onori", "fra h\xF8nn\xF8rer"}},
    {-33, {"under AK", "unter AK", "sous As-Roi", "sotto AK", "fra EK"}},
    {-32, {"not the higher honor", "nicht die h\xF6here Figur", "pas le plus gros honneur", "non l'onore pi\xF9 alto", "ikke h\xF8jeste honn\xF8r"}},
    {-16, {"not higher from 2 cards", "nicht die h\xF6here von 2 Karten", "pas la plus forte dans deux cartes", "non la pi\xF9 alta da 2 carte", "ikke h\xF8jeste fra 2 kort"}},
    {-1, {"avoid", "fraglich", "\xE0 \xE9viter", "evitare", "undg\xE5"}},
    {5, {"unclear", "unklar", "pas clair", "non chiaro", "uklart"}},
    {16, {"higher from 2 cards", "die h\xF6here von 2 Karten", "la plus forte dans deux cartes", "la pi\xF9 alta da 2 carte", "h\xF8jeste fra 2 kort"}},
    {17, {"low from trump", "klein von Trumpf", "petit \xE0 l'atout", "piccola in atout", "lav i trumf"}},
    {18, {"partner may ruff", "Partner k\xF6nnte schnappen", "le partenaire peut couper", "il compagno potrebbe tagliare", "makker m\xE5 trumfe"}},
    {19, {"trump ace", "Trumpf-Ass", "l'As d'atout", "asso di atout", "trumf es"}},
    {32, {"the higher honor", "die h\xF6here Figur", "le plus gros honneur", "l'onore pi\xF9 alto", "h\xF8jeste honn\xF8r"}},
    {33, {"king from AK", "K\xF6nig von AK", "le Roi avec As-Roi", "re da AK", "konge fra EK"}},
    {34, {"ace from AK", "Ass von AK", "l'As avec As-Roi", "asso da AK", "es fra EK"}},
    {35, {"king from AK sec", "K\xF6nig von AK sec", "le Roi avec As-Roi secs", "re da AK secchi", "konge fra EK doubleton"}},
    {36, {"ace from AK sec", "Ass von AK sec", "l'As avec As-Roi secs", "asso da AK secchi", "es fra EK doubleton"}},
    {64, {"lowest from 3 cards", "kleinste von 3 Karten", "la plus petite dans 3 cartes", "la pi\xF9 piccola da 3 carte", "laveste fra 3 kort"}},
    {65, {"middle from 3 cards", "mittlere von 3 Karten", "l'interm\xE9" "diaire dans 3 cartes", "l'intermedia da 3 carte", "midterste fra 3 kort"}},
    {66, {"highest from 3 cards", "h\xF6" "chste von 3 Karten", "la plus forte dans 3 cartes", "la pi\xF9 alta da 3 carte", "h\xF8jeste fra 3 kort"}},
    {69, {"top of nothing", "h\xF6" "chste von kleinen Karten", "meilleure de rien", "cima da senza onori", "toppen fra ingenting"}},
    {70, {"2. of small", "2. von kleinen Karten", "2\xE8me de rien", "secunda da senza onori", "2.-h\xF8jeste fra ingenting"}},
    {71, {"low from honor", "klein von Figur", "petite avec honneur", "piccola da onore", "lav fra honn\xF8r"}},
    {80, {"3. from length", "3. von L\xE4nge", "3\xE8me meilleure", "la terza carta da un colore lungo", "3.-h\xF8jeste fra l\xE6ngde"}},
    {81, {"4. from length", "4. von L\xE4nge", "4\xE8me meilleure", "la quarta carta da un colore lungo", "4.-h\xF8jeste fra l\xE6ngde"}},
    {83, {"5. from length", "5. von L\xE4nge", "5\xE8me meilleure", "la quinta carta da un colore lungo", "5.-h\xF8jeste fra l\xE6ngde"}},
    {96, {"low - shows orig. even", "niedrig - zeigt urspr\xFCnglich gerade", "petit - montre \xE0 l'origine pair", "piccola - mostra originar. un numero pari", "lav - viser lige antal fra start"}},
    {97, {"high - shows orig. odd", "hoch - zeigt urspr\xFCnglich ungerade", "gros - montre \xE0 l'origine impair", "alta - mostra originar. un numero dispari", "h\xF8j - viser ulige antal fra start"}},
    {112, {"lower of equiv. card", "niedrigere von gleichwert. Karten", "la plus petite de cartes \xE9quiv.", "la pi\xF9 piccola da una carta equivalente", "laveste af nabokort"}},
    {113, {"higher of equiv. card", "h\xF6here von gleichwert. Karten", "la plus forte de cartes \xE9quiv.", "la pi\xF9 alta da una carta equivalente", "h\xF8jeste af nabokort"}},
    {256, {"high = positive", "hoch = positiv", "gros = positif", "alta = chiama", "h\xF8j = kald"}},
    {257, {"low = negative", "niedrig = negativ", "petit = n\xE9gatif", "piccola = rifiuta", "lav = afvisning"}},
    {258, {"high = negative", "hoch = negativ", "gros = n\xE9gatif", "alta = rifiuta", "h\xF8j = afvisning"}},
    {259, {"low = positive", "niedrig = positiv", "petit = positif", "bassa = chiama", "lav = kald"}},
    {260, {"even = negative", "gerade = negativ", "pair = n\xE9gatif", "pari = rifiuta", "lige = afvisning"}},
    {261, {"odd = positive", "ungerade = positiv", "impair = positif", "dispari = chiama", "ulige = kald"}},
    {272, {"high - shows orig. even", "hoch - zeigt urspr\xFCnglich gerade", "gros - montre \xE0 l'origine pair", "alta - mostra originar. un numero pari", "h\xF8j - viser lige antal fra start"}},
    {273, {"low - shows orig. odd", "niedrig - zeigt urspr\xFCnglich ungerade", "petit - montre \xE0 l'origine impair", "piccola - mostra originar. un numero dispari", "lav - viser ulige antal fra start"}},
    {274, {"high - shows orig. odd", "hoch - zeigt urspr\xFCnglich ungerade", "gros - montre \xE0 l'origine impair", "alta - mostra originar. un numero dispari", "h\xF8j - viser ulige antal fra start"}},
    {275, {"low - shows orig. even", "niedrig - zeigt urspr\xFCnglich gerade", "petit - montre \xE0 l'origine pair", "piccola - mostra originar. un numero pari", "lav - viser lige antal fra start"}},
    {288, {"high = suit high", "hoch = h\xF6here Farbe", "gros = couleur la plus ch\xE8re", "alta = colore alto", "h\xF8j = h\xF8jere farve"}},
    {289, {"middle = suit neutral", "mittel = keine Farbaussage", "interm\xE9" "diaire = couleur indiff\xE9rente", "intermedia = non chiama in alcun colore", "mellem = farveneutral"}},
    {290, {"low = suit low", "niedrig = niedrigere Farbe", "petit = couleur la moins ch\xE8re", "piccola = colore basso", "lav = lavere farve"}},
    {291, {"low = suit neutral", "niedrig = keine Farbaussage", "petit = couleur indiff\xE9rente", "piccola = non chiama in alcun colore", "lav = farveneutral"}},
};

// The language number itself serves as the column, so German to Danish must be numbered 1 to 4 in
// the order of the texts. Anything outside that range, Polish included, falls back to English in
// column 0.
int language_column() {
  int language = get_language();
  return language >= LANG_GERMAN && language <= LANG_DANISH ? language : 0;
}

struct mark_text {
  int mark;
  const char* text;
};
const mark_text kMarks[] = {{1, "hi+"},  {2, "lo+"},  {3, "od+"},  {17, "hi-"}, {18, "lo-"}, {19, "ev-"},
                            {32, "hi4"}, {33, "hi3"}, {34, "lo4"}, {35, "lo3"}, {65, "phh"}, {66, "pmn"},
                            {67, "pll"}, {68, "pln"}, {96, "Hhi"}, {97, "Hlo"}};

// Three slots, used in turn, so that three results fit one log call.
char mark_area[3][16];
// Shared by all callers. After three more results the slot is written again, so a text needed for
// longer must be copied.
int next_mark_slot = 0;

}  // namespace

// Code 0 means no meaning and gives a dash, an unknown code gives "?m?", so the result is never
// null. The language is read at each call, and the text is constant and must not be changed or
// freed.
const char* get_card_meaning_text(int code) {
  if (code == 0) return "-";
  for (const meaning_text& m : kMeanings)
    if (m.code == code) return m.text[language_column()];
  return "?m?";
}

const char* get_signal_mark_text(int mark, int card) {
  // Returned as a constant without taking a slot, and the card is ignored.
  if (mark == 0) return "::";
  const char* text = "??";
  for (const mark_text& m : kMarks)
    if (m.mark == mark) text = m.text;
  char* out = mark_area[next_mark_slot];
  // Moves on after each use, 0, 1, 2 and back to 0, so the latest three results stay readable side
  // by side.
  next_mark_slot = (next_mark_slot + 1) % 3;
  // NONE means that no card belongs to the mark, so the mark text stands alone.
  if (card == NONE)
    snprintf(out, sizeof mark_area[0], "%s", text);
  else
    snprintf(out, sizeof mark_area[0], "%s %s", text, get_card_text(card));
  return out;
}

// Writes into the caller's buffer and returns it. The size is not passed in, so the buffer must
// hold the card text and the longest sentence in any language.
char* format_signal_meaning(char* out, int seat, int mark, int card) {
  if (mark == 0) return strcpy(out, "::");
  int n = sprintf(out, "%s: ", get_card_text(card));
  // The sentence is written behind the card text. The default case writes to out instead and so
  // replaces the card text as well.
  char* p = out + n;
  // The card is checked first because its suit is needed for the count. The parity is used by the
  // four count marks only.
  bool odd_played = is_card_code(card) && count_suit_played(seat, card_suit(card)) % 2 == 1;
  switch (mark) {
    // The three positive marks share one sentence, which tells the verdict but not whether a high,
    // low or odd card gave it.
    case 1: case 2: case 3:
      sprintf(p, "%s +", get_fixed_text(84));
      break;
    case 17: case 18: case 19:
      sprintf(p, "%s -", get_fixed_text(84));
      break;
    // The first part gives the count at the start, the bracket the count adjusted for the cards
    // the seat has played. An odd number of played cards turns even into odd, so the bracket then
    // uses text 87 instead of 86.
    case 32: case 34:
      sprintf(p, "%s %s (%s %s)", get_fixed_text(85), get_fixed_text(86), get_fixed_text(88),
              get_fixed_text(odd_played ? 87 : 86));
      break;
    // The mirror image of the case above: an odd count at the start becomes even after an odd
    // number of played cards, so 86 replaces 87 in the bracket.
    case 33: case 35:
      sprintf(p, "%s %s (%s %s)", get_fixed_text(85), get_fixed_text(87), get_fixed_text(88),
              get_fixed_text(odd_played ? 86 : 87));
      break;
    // This mark and the next three share text 114 and differ in the second text. Marks 66 and 68
    // read the same, although the log keeps them apart as pmn and pln.
    case 65:
      sprintf(p, "%s %s", get_fixed_text(114), get_fixed_text(89));
      break;
    case 66: case 68:
      sprintf(p, "%s %s", get_fixed_text(114), get_fixed_text(91));
      break;
    case 67:
      sprintf(p, "%s %s", get_fixed_text(114), get_fixed_text(90));
      break;
    // For this mark and the next a single text is the whole sentence.
    case 96:
      strcpy(p, get_fixed_text(92));
      break;
    case 97:
      strcpy(p, get_fixed_text(93));
      break;
    default:
      strcpy(out, "??");
  }
  return out;
}

// These three tests follow the blocks of kMeanings from 256, 272 and 288 on. A code added to a
// block needs its upper limit moved here as well.
bool is_attitude_meaning(int code) { return code >= 256 && code <= 261; }
// Codes 96 and 97 and their negatives also speak of even and odd, but lie outside this range and
// give false.
bool is_count_meaning(int code) { return code >= 272 && code <= 275; }
bool is_suit_pref_meaning(int code) { return code >= 288 && code <= 291; }

// 1 stands for correct and 2 for wrong, 0 for no verdict, which gives a dash. Other values give
// "?mo?", so the table is never read outside its two columns.
const char* get_verdict_word(int verdict) {
  static const char* const kWords[5][2] = {{"correct", "wrong"}, {"korrekt", "falsch"}, {"correct", "faux"},
                                           {"correto", "errato"}, {"korrekt", "forkert"}};
  if (verdict == 0) return "-";
  if (verdict != 1 && verdict != 2) return "?mo?";
  // The rows follow the order of language_column(); the verdict is lowered by one because the
  // columns start at 0.
  return kWords[language_column()][verdict - 1];
}

// Puts each slot into the empty state, mark 0 without a card, which the log shows as "::". The
// loops go by reference, so the caller's record itself is changed.
void reset_signal_marks(signal_marks* marks) {
  for (auto& suit : marks->slot)
    for (auto& slot : suit) slot[0] = 0, slot[1] = NONE;
}

void log_signal_marks(int channel, const signal_marks* marks) {
  // With a mark of three characters and a card of two, a suit takes 33 characters and all four
  // 132. n adds up what snprintf() reports, so longer texts or a fourth slot per suit need a
  // larger line.
  char line[160];
  int n = 0;
  // Suits run from spades down to clubs.
  for (int suit = SPADES; suit >= CLUBS; suit--) {
    const auto& s = marks->slot[suit];
    // Each slot holds the mark first and its card second. The three texts of a suit are copied
    // into line one by one, so the twelve calls can share three slots without overwriting a text
    // still in use.
    n += snprintf(line + n, sizeof line - n, " %c s1 %s", strain_letter(suit), get_signal_mark_text(s[0][0], s[0][1]));
    n += snprintf(line + n, sizeof line - n, " s2 %s", get_signal_mark_text(s[1][0], s[1][1]));
    n += snprintf(line + n, sizeof line - n, " s3 %s ", get_signal_mark_text(s[2][0], s[2][1]));
  }
  log_message(channel, "%s\n", line);
}
