// Help files, call-help templates and help words.
#include "core/help.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/auction.h"
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/texts.h"
#include "core/types.h"
#include "core/window_hooks.h"

namespace {

// Size of the text array in each HelpWord. expand_help_vars uses the result of get_language() as
// the index into it, so the column order must match the language numbers.
const int LANGUAGES = 6;

// A name and its text in English, German, French, Italian, Danish and
// Polish (an empty text is an empty word).
struct HelpWord {
  // Looked up by exact, case-sensitive comparison, which is why "After" and "after" are separate
  // entries.
  const char* name;
  const char* text[LANGUAGES];
};

// Names ending in a digit are variants of one English word whose translations differ: "and1" and
// "and2" are both "and" but "i" and "oraz" in the last column. Texts are single-byte strings whose
// meaning depends on the column: \x9C is œ in the French text and ś in the Polish one. A literal
// is split, as in "wywo\xB3" "awcza", where the next letter is a hex digit, because a \x escape
// would otherwise swallow that letter too.
const HelpWord help_words[] = {
    {"S", {"S", "P", "P", "P", "S", "P"}},
    {"H", {"H", "C", "C", "C", "H", "C"}},
    {"D", {"D", "K", "K", "Q", "R", "K"}},
    {"C", {"C", "T", "T", "F", "K", "T"}},
    {"NT", {"NT", "SA", "SA", "SA", "UT", "BA"}},
    {"pass", {"pass", "Passe", "passe", "passo", "pas", "pas"}},
    {"dbl", {"dbl", "ktr", "ctr", "ctr", "dbl", "ktr"}},
    {"double", {"double", "Kontra", "contre", "contro", "dobling", "kontra"}},
    {"redbl", {"redbl", "Rekontra", "surcontre", "surcontro", "redobling", "rekontra"}},
    {"as", {"as", "als", "comme", "come", "som", "jako"}},
    {"is", {"is", "ist", "est", "\xE8", "er", "jest"}},  // è
    {"and1", {"and", "und", "et", "e", "og", "i"}},
    {"and2", {"and", "und", "et", "e", "og", "oraz"}},
    {"for", {"for", "f\xFCr", "pour", "per", "for", "dla"}},  // für
    {"in", {"in", "in", "en", "in", "i", "w"}},
    {"only", {"only", "nur", "seulement", "solo", "kun", "tylko"}},
    {"or1", {"or", "oder", "ou", "o", "eller", "lub"}},
    {"or2", {"or", "oder", "ou bien", "oppure", "eller", "albo"}},
    {"to", {"to", "zu", "\xE0", "a", "til", "do"}},  // à
    {"with", {"with", "mit", "avec", "con", "med", "z"}},
    {"without", {"without", "ohne", "sans", "senza", "uden", "bez"}},
    {"After", {"After", "Nach", "Apr\xE8s", "Dopo", "Efter", "Po"}},  // Après
    {"after", {"after", "nach", "apr\xE8s", "dopo", "efter", "po"}},  // après
    {"shows", {"shows", "zeigt", "montre", "mostra", "viser", "pokazuje"}},
    {"promises", {"promises", "verspricht", "promet", "promette", "lover", "obiecuje"}},
    {"denies", {"denies", "verneint", "nie", "nega", "ben\xE6gter", "zaprzecza"}},  // benægter
    {"asks_for", {"asks for", "fragt nach", "demande", "chiede", "sp\xF8rger efter", "pyta o"}},  // spørger
    {"frequently", {"frequently", "h\xE4ufig", "souvent", "spesso", "ofte", "cz\xEAsto"}},  // häufig, często
    {"usually", {"usually", "meist", "g\xE9n\xE9ralement", "di solito", "normalt", "zwykle"}},  // généralement
    {"artificial", {"artificial", "k\xFCnstlich", "artificiel", "artificiale", "kunstig", "sztuczna"}},  // künstlich
    {"semi_artificial", {"semi-artificial", "halbk\xFCnstlich", "semi-artificiel", "semi-artificiale", "halvkunstig", "p\xF3\xB3sztuczna"}},  // halbkünstlich, półsztuczna
    {"natural", {"natural", "nat\xFCrlich", "naturel", "naturale", "naturlig", "naturalna"}},  // natürlich
    {"take_out", {"take out", "Informations-", "d'appel", "informativo", "oplysnings-", "wywo\xB3" "awcza"}},  // wywoławcza
    {"penalty", {"penalty", "Straf-", "punitif", "punitivo", "straf-", "karna"}},
    {"forcing", {"forcing", "forcierend", "forcing", "forzante", "krav", "forsuj\xB9" "ca"}},  // forsująca
    {"game_forcing", {"game forcing", "forcierend zum Vollspiel", "forcing de manche", "forzante a manche", "krav til udgang", "forsuje do dogranej"}},
    {"forcing_to", {"forcing to", "forcierend bis", "forcing jusqu'\xE0", "forzante fino a", "krav til", "forsuje do"}},  // jusqu'à
    {"at_least", {"at least", "mindestens", "au moins", "almeno", "mindst", "co najmniej"}},
    {"at_most", {"at most", "h\xF6" "chstens", "au plus", "al massimo", "h\xF8jst", "najwy\xBF" "ej"}},  // höchstens, højst, najwyżej
    {"or_more", {"or more", "oder mehr", "ou plus", "o pi\xF9", "eller flere", "lub wi\xEA" "cej"}},  // più, więcej
    {"or_less", {"or less", "oder weniger", "ou moins", "o meno", "eller f\xE6rre", "lub mniej"}},  // færre
    {"longer", {"longer", "l\xE4nger", "plus longue", "pi\xF9 lunga", "l\xE6ngere", "d\xB3u\xBFszy"}},  // länger, più, længere, dłuższy
    {"weak", {"weak", "schwach", "faible", "debole", "svag", "s\xB3" "aba"}},  // słaba
    {"strong", {"strong", "stark", "fort", "forte", "st\xE6rk", "silna"}},  // stærk
    {"clubs", {"clubs", "Treffs", "tr\xE8" "fle", "fiori", "kl\xF8r", "trefl"}},  // trèfle, klør
    {"diamonds", {"diamonds", "Karos", "carreau", "quadri", "ruder", "karo"}},
    {"hearts", {"hearts", "Coeurs", "c\x9Cur", "cuori", "hjerter", "kier"}},  // cœur
    {"spades", {"spades", "Piks", "pique", "picche", "spar", "pik"}},
    {"of_a_major", {"of a major", "einer Oberfarbe", "d'une majeure", "di un nobile", "i en major", "w kolorze starszym"}},
    {"of_a_minor", {"of a minor", "einer Unterfarbe", "d'une mineure", "di un minore", "i en minor", "w kolorze m\xB3odszym"}},  // młodszym
    {"a_major", {"a major", "eine Oberfarbe", "une majeure", "un nobile", "en major", "kolor starszy"}},
    {"a_minor", {"a minor", "eine Unterfarbe", "une mineure", "un minore", "en minor", "kolor m\xB3odszy"}},  // młodszy
    {"the_majors", {"the majors", "die Oberfarben", "les majeures", "i nobili", "majorfarverne", "kolory starsze"}},
    {"the_minors", {"the minors", "die Unterfarben", "les mineures", "i minori", "minorfarverne", "kolory m\xB3odsze"}},  // młodsze
    {"1_suiter", {"1-suiter", "Einf\xE4rber", "unicolore", "monocolore", "1-farvet", "jednokolor\xF3wka"}},  // Einfärber, jednokolorówka
    {"2_suiter", {"2-suiter", "Zweif\xE4rber", "bicolore", "bicolore", "2-farvet", "dwukolor\xF3wka"}},  // Zweifärber, dwukolorówka
    {"a_two_suiter", {"a two-suiter", "einen Zweif\xE4rber", "un bicolore", "una bicolore", "en tofarvet h\xE5nd", "r\xEAk\xEA dwukolorow\xB9"}},  // Zweifärber, hånd, rękę, dwukolorową
    {"a_three_suiter", {"a three-suiter", "einen Dreif\xE4rber", "un tricolore", "una tricolore", "en trefarvet h\xE5nd", "r\xEAk\xEA trzykolorow\xB9"}},  // Dreifärber, hånd, rękę, trzykolorową
    {"a_second_suit", {"a second suit", "eine zweite Farbe", "une deuxi\xE8me couleur", "un secondo colore", "en anden farve", "drugi kolor"}},  // deuxième
    {"a_good_suit", {"a good suit", "eine gute Farbe", "une bonne couleur", "un buon colore", "en god farve", "dobry kolor"}},
    {"a_poor_suit", {"a poor suit", "eine schwache Farbe", "une couleur faible", "un colore debole", "en d\xE5rlig farve", "s\xB3" "aby kolor"}},  // dårlig, słaby
    {"in_a_major", {"in a major", "in einer Oberfarbe", "dans une majeure", "in un nobile", "i en major", "w kolorze starszym"}},
    {"in_a_minor", {"in a minor", "in einer Unterfarbe", "dans une mineure", "in un minore", "i en minor", "w kolorze m\xB3odszym"}},  // młodszym
    {"in_the_majors", {"in the majors", "in den Oberfarben", "dans les majeures", "nei nobili", "i majorfarverne", "w kolorach starszych"}},
    {"in_the_minors", {"in the minors", "in den Unterfarben", "dans les mineures", "nei minori", "i minorfarverne", "w kolorach m\xB3odszych"}},  // młodszych
    {"in_the_suits", {"in the suits", "in den Farben", "dans les couleurs", "nei colori", "i farverne", "w kolorach"}},
    {"a_transfer_to", {"a transfer to", "einen Transfer nach", "un transfert vers", "un transfer a", "en transfer til", "transfer na"}},
    {"a_relay", {"a relay", "ein Relais", "un relais", "un relais", "et rel\xE6", "przekaz"}},  // relæ
    {"an_invitation_for", {"an invitation for", "eine Einladung zu", "un propos d'invitation \xE0", "un invito a", "en invitation til", "inwit do"}},  // à
    {"a_slam_invitation", {"a slam invitation", "eine Schlemmeinladung", "un propos de chelem", "un invito a slam", "en slaminvitation", "inwit szlemikowy"}},
    {"a_game_try", {"a game try", "einen Vollspielversuch", "un essai de manche", "un tentativo di manche", "et udgangsfors\xF8g", "pr\xF3" "b\xEA ko\xF1" "cow\xB9"}},  // udgangsforsøg, próbę, końcową
    {"a_general_trial_bid", {"a general trial bid", "ein allgemeines Versuchsgebot", "une ench\xE8re d'essai g\xE9n\xE9rale", "una licita di prova generica", "en generel fors\xF8gsmelding", "og\xF3ln\xB9 odzywk\xEA pr\xF3" "bn\xB9"}},  // enchère, générale, forsøgsmelding, ogólną, odzywkę, próbną
    {"a_trial_bid_for", {"a trial bid for", "ein Versuchsgebot f\xFCr", "une ench\xE8re d'essai pour", "una licita di prova per", "en fors\xF8gsmelding for", "odzywk\xEA pr\xF3" "bn\xB9 dla"}},  // für, enchère, forsøgsmelding, odzywkę, próbną
    {"a_waiting_bid", {"a waiting bid", "ein Wartegebot", "une ench\xE8re d'attente", "una licita d'attesa", "en ventemelding", "odzywk\xEA wyczekuj\xB9" "c\xB9"}},  // enchère, odzywkę, wyczekującą
    {"pass_or_correct", {"pass or correct", "Passe oder Korrektur", "passe ou corrige", "passa o correggi", "pas eller ret", "pas lub korekta"}},
    {"length", {"length", "L\xE4nge", "longueur", "lunghezza", "l\xE6ngde", "d\xB3ugo\x9C\xE6"}},  // Länge, længde, długość
    {"extra_length", {"extra length", "Zusatzl\xE4nge", "longueur suppl\xE9mentaire", "lunghezza extra", "ekstra l\xE6ngde", "dodatkow\xB9 d\xB3ugo\x9C\xE6"}},  // Zusatzlänge, supplémentaire, længde, dodatkową, długość
    {"strength", {"strength", "St\xE4rke", "force", "forza", "styrke", "si\xB3" "a"}},  // Stärke, siła
    {"extra_strength", {"extra strength", "Zusatzst\xE4rke", "force suppl\xE9mentaire", "forza extra", "ekstra styrke", "dodatkow\xB9 si\xB3\xEA"}},  // Zusatzstärke, supplémentaire, dodatkową, siłę
    {"values", {"values", "Werte", "valeurs", "valori", "v\xE6rdier", "warto\x9C" "ci"}},  // værdier, wartości
    {"the_values_for", {"the values for", "die Werte f\xFCr", "les valeurs pour", "i valori per", "v\xE6rdierne til", "warto\x9C" "ci na"}},  // für, værdierne, wartości
    {"extra_values", {"extra values", "Zusatzwerte", "valeurs suppl\xE9mentaires", "valori extra", "ekstra v\xE6rdier", "dodatkowe warto\x9C" "ci"}},  // supplémentaires, værdier, wartości
    {"promises_no_values", {"promises no values", "verspricht keine Werte", "ne promet pas de valeurs", "non promette valori", "lover ingen v\xE6rdier", "nie obiecuje warto\x9C" "ci"}},  // værdier, wartości
    {"without_side_values", {"without side values", "ohne Nebenwerte", "sans valeurs annexes", "senza valori laterali", "uden sidev\xE6rdier", "bez warto\x9C" "ci w bocznych kolorach"}},  // sideværdier, wartości
    {"support", {"support", "Unterst\xFCtzung", "soutien", "appoggio", "st\xF8tte", "wsparcie"}},  // Unterstützung, støtte
    {"some_support", {"some support", "etwas Unterst\xFCtzung", "un peu de soutien", "un certo appoggio", "nogen st\xF8tte", "pewne wsparcie"}},  // Unterstützung, støtte
    {"good_support", {"good support", "gute Unterst\xFCtzung", "un bon soutien", "un buon appoggio", "god st\xF8tte", "dobre wsparcie"}},  // Unterstützung, støtte
    {"excellent_support", {"excellent support", "ausgezeichnete Unterst\xFCtzung", "un excellent soutien", "un ottimo appoggio", "fremragende st\xF8tte", "doskona\xB3" "e wsparcie"}},  // Unterstützung, støtte, doskonałe
    {"3_card_support", {"3-card support", "3er-Unterst\xFCtzung", "soutien de 3 cartes", "appoggio di 3 carte", "3-kort st\xF8tte", "wsparcie 3-kartowe"}},  // 3er-Unterstützung, støtte
    {"4_card_support", {"4-card support", "4er-Unterst\xFCtzung", "soutien de 4 cartes", "appoggio di 4 carte", "4-kort st\xF8tte", "wsparcie 4-kartowe"}},  // 4er-Unterstützung, støtte
    {"5_card_support", {"5-card support", "5er-Unterst\xFCtzung", "soutien de 5 cartes", "appoggio di 5 carte", "5-kort st\xF8tte", "wsparcie 5-kartowe"}},  // 5er-Unterstützung, støtte
    {"a_4_card_major", {"a 4 card major", "eine 4er-Oberfarbe", "une majeure de 4 cartes", "un nobile di 4 carte", "en 4-kort major", "4-kartowy kolor starszy"}},
    {"cards", {"cards", "Karten", "cartes", "carte", "kort", "karty"}},
    {"hcp", {"hcp", "FP", "H", "PO", "hp", "PC"}},
    {"points", {"points", "Punkte", "points", "punti", "point", "punkty"}},
    {"total_points", {"total points", "Gesamtpunkte", "points totaux", "punti totali", "samlede point", "punkty \xB3\xB9" "cznie"}},  // łącznie
    {"playing_tricks", {"playing tricks", "Spielstiche", "lev\xE9" "es de jeu", "prese di gioco", "spillestik", "lewy rozgrywkowe"}},  // levées
    {"a_stopper4", {"a stopper", "einen Stopper", "un arr\xEAt", "un fermo", "et stop", "zatrzymanie"}},  // arrêt
    {"a_half_stopper4", {"a half stopper", "einen Halbstopper", "un demi-arr\xEAt", "un semifermo", "et halvt stop", "p\xF3\xB3zatrzymanie"}},  // demi-arrêt, półzatrzymanie
    {"stopper", {"stopper", "Stopper", "arr\xEAt", "fermo", "stop", "zatrzymanie"}},  // arrêt
    {"the_lowest_stopper", {"the lowest stopper", "den niedrigsten Stopper", "l'arr\xEAt le plus bas", "il fermo pi\xF9 basso", "det laveste stop", "najni\xBFsze zatrzymanie"}},  // l'arrêt, più, najniższe
    {"half_stopper", {"half stopper", "Halbstopper", "demi-arr\xEAt", "semifermo", "halvt stop", "p\xF3\xB3zatrzymanie"}},  // demi-arrêt, półzatrzymanie
    {"stoppers", {"stoppers", "Stopper", "arr\xEAts", "fermi", "stop", "zatrzymania"}},  // arrêts
    {"a_top_honour", {"a top honour", "eine Top-Figur", "un gros honneur", "un onore maggiore", "en tophonn\xF8r", "starszy honor"}},  // tophonnør
    {"top_honours", {"top honours", "Top-Figuren", "gros honneurs", "onori maggiori", "tophonn\xF8rer", "starsze honory"}},  // tophonnører
    {"all_3_top_honours", {"all 3 top honours", "alle 3 Top-Figuren", "les 3 gros honneurs", "tutti e 3 gli onori maggiori", "alle 3 tophonn\xF8rer", "wszystkie 3 starsze honory"}},  // tophonnører
    {"without_a_top_honour", {"without a top honour", "ohne Top-Figur", "sans gros honneur", "senza onori maggiori", "uden tophonn\xF8r", "bez starszego honoru"}},  // tophonnør
    {"outside_of", {"outside of", "au\xDF" "erhalb von", "en dehors de", "al di fuori di", "uden for", "poza"}},  // außerhalb
    {"a_stopper3", {"a stopper", "ein Stopper", "un arr\xEAt", "un fermo", "et stop", "zatrzymanie"}},  // arrêt
    {"the_ace_of", {"the ace of", "das Ass in", "l'as de", "l'asso di", "esset i", "asa"}},
    {"the_king_of", {"the king of", "den K\xF6nig in", "le roi de", "il re di", "kongen i", "kr\xF3la"}},  // König, króla
    {"aces", {"aces", "Asse", "as", "assi", "esser", "asy"}},
    {"no_ace", {"no ace", "kein Ass", "pas d'as", "nessun asso", "intet es", "brak asa"}},
    {"no_other_aces", {"no other aces", "keine weiteren Asse", "pas d'autre as", "nessun altro asso", "ingen andre esser", "brak innych as\xF3w"}},  // asów
    {"a_relatively_strong_hand", {"a relatively strong hand", "eine recht starke Hand", "une main assez forte", "una mano abbastanza forte", "en forholdsvis st\xE6rk h\xE5nd", "do\x9C\xE6 siln\xB9 r\xEAk\xEA"}},  // stærk, hånd, dość, silną, rękę
    {"a_strong_hand", {"a strong hand", "eine starke Hand", "une main forte", "una mano forte", "en st\xE6rk h\xE5nd", "siln\xB9 r\xEAk\xEA"}},  // stærk, hånd, silną, rękę
    {"a_very_strong_hand", {"a very strong hand", "eine sehr starke Hand", "une main tr\xE8s forte", "una mano molto forte", "en meget st\xE6rk h\xE5nd", "bardzo siln\xB9 r\xEAk\xEA"}},  // très, stærk, hånd, silną, rękę
    {"a_good_hand", {"a good hand", "eine gute Hand", "une bonne main", "una buona mano", "en god h\xE5nd", "dobr\xB9 r\xEAk\xEA"}},  // hånd, dobrą, rękę
    {"a_relatively_weak_hand", {"a relatively weak hand", "eine recht schwache Hand", "une main assez faible", "una mano abbastanza debole", "en forholdsvis svag h\xE5nd", "do\x9C\xE6 s\xB3" "ab\xB9 r\xEAk\xEA"}},  // hånd, dość, słabą, rękę
    {"a_medium_hand", {"a medium hand", "eine mittlere Hand", "une main moyenne", "una mano media", "en middel h\xE5nd", "\x9Credni\xB9 r\xEAk\xEA"}},  // hånd, średnią, rękę
    {"a_weak_hand", {"a weak hand", "eine schwache Hand", "une main faible", "una mano debole", "en svag h\xE5nd", "s\xB3" "ab\xB9 r\xEAk\xEA"}},  // hånd, słabą, rękę
    {"a_very_weak_hand", {"a very weak hand", "eine sehr schwache Hand", "une main tr\xE8s faible", "una mano molto debole", "en meget svag h\xE5nd", "bardzo s\xB3" "ab\xB9 r\xEAk\xEA"}},  // très, hånd, słabą, rękę
    {"a_balanced_hand", {"a balanced hand", "eine ausgeglichene Hand", "une main r\xE9guli\xE8re", "una mano bilanciata", "en j\xE6vn h\xE5nd", "r\xEAk\xEA zr\xF3wnowa\xBFon\xB9"}},  // régulière, jævn, hånd, rękę, zrównoważoną
    {"a_strong_balanced_hand", {"a strong balanced hand", "eine starke ausgeglichene Hand", "une main r\xE9guli\xE8re forte", "una mano bilanciata forte", "en st\xE6rk j\xE6vn h\xE5nd", "siln\xB9 r\xEAk\xEA zr\xF3wnowa\xBFon\xB9"}},  // régulière, stærk, jævn, hånd, silną, rękę, zrównoważoną
    {"a_maximum", {"a maximum", "ein Maximum", "un maximum", "un massimo", "et maksimum", "maksimum"}},
    {"a_minimum", {"a minimum", "ein Minimum", "un minimum", "un minimo", "et minimum", "minimum"}},
    {"slam_interest", {"slam interest", "Schlemminteresse", "int\xE9r\xEAt pour le chelem", "interesse per lo slam", "slaminteresse", "zainteresowanie szlemikiem"}},  // intérêt
    {"a_first_round_control", {"a first round control", "eine Kontrolle der 1. Runde", "un contr\xF4le de premier tour", "un controllo di primo giro", "en 1. rundes kontrol", "kontrol\xEA pierwszej rundy"}},  // contrôle, kontrolę
    {"a_second_round_control", {"a second round control", "eine Kontrolle der 2. Runde", "un contr\xF4le de deuxi\xE8me tour", "un controllo di secondo giro", "en 2. rundes kontrol", "kontrol\xEA drugiej rundy"}},  // contrôle, deuxième, kontrolę
    {"a_shortage", {"a shortage", "eine K\xFCrze", "une courte", "una corta", "en kort farve", "kr\xF3tko\x9C\xE6"}},  // Kürze, krótkość
    {"a_void", {"a void", "ein Chicane", "une chicane", "un vuoto", "en renonce", "renons"}},
    {"a_singleton", {"a singleton", "ein Single", "un singleton", "un singolo", "en singleton", "singla"}},
    {"singleton", {"singleton", "Single", "singleton", "singolo", "singleton", "singiel"}},
    {"partner", {"partner", "Partner", "partenaire", "compagno", "makker", "partner"}},
    {"Partner", {"Partner", "Partner", "Partenaire", "Compagno", "Makker", "Partner"}},
    {"bids", {"bids", "bietet", "annonce", "dichiara", "melder", "licytuje"}},
    {"of_partner", {"of partner", "des Partners", "du partenaire", "del compagno", "makkers", "partnera"}},
    {"asks_partner", {"asks partner", "fragt den Partner", "demande au partenaire", "chiede al compagno", "sp\xF8rger makker", "pyta partnera"}},  // spørger
    {"to_bid1", {"to bid", "", "d'annoncer", "di dichiarare", "at melde", "zalicytowa\xE6"}},  // zalicytować
    {"to_bid9", {"", "zu bieten", "", "", "", ""}},
    {"his_best_suit", {"his best suit", "seine beste Farbe", "sa meilleure couleur", "il suo colore migliore", "sin bedste farve", "sw\xF3j najlepszy kolor"}},  // swój
    {"his_long_suit", {"his long suit", "seine lange Farbe", "sa couleur longue", "il suo colore lungo", "sin lange farve", "sw\xF3j d\xB3ugi kolor"}},  // swój, długi
    {"his_major", {"his major", "seine Oberfarbe", "sa majeure", "il suo nobile", "sin major", "sw\xF3j kolor starszy"}},  // swój
    {"his_better_major", {"his better major", "seine bessere Oberfarbe", "sa meilleure majeure", "il suo nobile migliore", "sin bedste major", "sw\xF3j lepszy kolor starszy"}},  // swój
    {"his_minor", {"his minor", "seine Unterfarbe", "sa mineure", "il suo minore", "sin minor", "sw\xF3j kolor m\xB3odszy"}},  // swój, młodszy
    {"his_better_minor", {"his better minor", "seine bessere Unterfarbe", "sa meilleure mineure", "il suo minore migliore", "sin bedste minor", "sw\xF3j lepszy kolor m\xB3odszy"}},  // swój, młodszy
    {"his_lowest_4_card_suit", {"his lowest 4-card suit", "seine niedrigste 4er-Farbe", "sa couleur de 4 cartes la plus basse", "il suo colore di 4 carte pi\xF9 basso", "sin laveste 4-kort farve", "sw\xF3j najni\xBFszy kolor 4-kartowy"}},  // più, swój, najniższy
    {"his_lowest_3_card_suit", {"his lowest 3-card suit", "seine niedrigste 3er-Farbe", "sa couleur de 3 cartes la plus basse", "il suo colore di 3 carte pi\xF9 basso", "sin laveste 3-kort farve", "sw\xF3j najni\xBFszy kolor 3-kartowy"}},  // più, swój, najniższy
    {"his_singleton", {"his singleton", "sein Single", "son singleton", "il suo singolo", "sin singleton", "swojego singla"}},
    {"the_unbid_suit", {"the unbid suit", "die ungereizte Farbe", "la couleur non nomm\xE9" "e", "il colore non licitato", "den umeldte farve", "kolor nielicytowany"}},  // nommée
    {"the_unbid_suits", {"the unbid suits", "die ungereizten Farben", "les couleurs non nomm\xE9" "es", "i colori non licitati", "de umeldte farver", "kolory nielicytowane"}},  // nommées
};

// Buffer size for one line of a help file, terminator included, so 159 characters are kept.
const int HELP_LINE = 160;
// Both limits count characters without the terminator and must stay below TEXT_BLOCK. A template
// filled to 9999 characters plus its terminating zero uses exactly the 10000 bytes allocated in
// show_topic.
const int PLAIN_LIMIT = 9989;
const int TEMPLATE_LIMIT = 9999;
const int TEXT_BLOCK = 10000;
const int TITLE_MAX = 256;
// Deepest nesting of "$if" levels that are evaluated. template_line counts deeper ones as skipped,
// so that their "$fi" lines still pair up.
const int IF_LEVELS = 8;

// The situation that "$" names and "$if" conditions are resolved against. show_call_template fills
// it just before the template is read, and the exported get_help_var_suit and parse_help_fn_args
// read it too, so their results depend on the last call help that was shown.
struct HelpContext {
  // 0 for a general topic, 1 for a call template, 2 for convention help.
  int mode;
  int seat;
  int call;
  int partner_call;
  int rho_call;
  int lho_call;
  // Strain of the opponents' call found by the search in show_call_template, or NONE.
  int opp_strain;
  int round;
  // Position of the explained call in the auction, counted from 0. The calls of the other seats
  // are found by subtracting from it.
  int call_index;
  // A copy of the caller's record, so the caller's object need not outlive the call.
  HelpRecord record;
  HelpConventionTest convention_on;
};

HelpContext context;
// Owned copy made by set_help_dir. Null means the default folder name.
char* help_dir = nullptr;

// The text of a topic as it is collected.
struct HelpText {
  char title[TITLE_MAX];
  // Block of TEXT_BLOCK bytes, allocated and freed by show_topic. The other functions only write
  // into it.
  char* text;
  // Characters in text without the terminator. It must be reset together with text[0], as
  // collect_topic and read_topic do, since new text is written at this offset.
  int length;
  int limit;
};

// Adds a line completely or not at all. One that would pass the limit is dropped without a
// message, while a shorter one after it may still fit. The n + 1 bytes copied include the
// terminator, so the text is a valid string after each call.
void append_text(HelpText* t, const char* line) {
  int n = (int)strlen(line);
  if (t->length + n > t->limit) return;
  memcpy(t->text + t->length, line, n + 1);
  t->length += n;
}

// Passes NONE through, so that a seat that has not called yet gives no strain instead of a lookup
// on a missing call.
int strain_of_call(int call) { return call == NONE ? NONE : call_strain(call); }

// True for a level of 1 to 7 with a strain up to notrump, which keeps out passes and doubles. The
// NONE test has to come first, because the rest asks for the level of the call.
bool is_bid(int call) {
  return call != NONE && call_level(call) >= 1 && call_level(call) <= 7 && call_strain(call) <= NOTRUMP;
}

// Reads a line of at most HELP_LINE - 1 characters; the rest is passed over.
bool read_help_line(FILE* f, char* line) {
  if (!fgets(line, HELP_LINE, f)) return false;
  size_t n = strlen(line);
  // A full buffer without a newline means that the line goes on in the file. The rest is read up
  // to the newline, otherwise the next call would return it as a line of its own and a '.' or '$'
  // at its start would be taken for a command. A line cut this way comes back without its newline.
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
    // An escape is a backslash and one letter, except \c, which takes one more character. The
    // title "\c2Take \bout" becomes "Take out": three characters are skipped at \c2 and two at \b.
    // A backslash at the very end stops the copy, so p cannot move past the terminator.
    if (*p == '\\') {
      if (!p[1]) break;
      p += p[1] == 'c' && p[2] ? 3 : 2;
      continue;
    }
    title[n++] = *p++;
  }
  title[n] = 0;
}

// Copies the text between the first two quotes of p, cut to size - 1 characters. Without an
// opening quote the result is empty, which collect_topic takes as "no title given"; without a
// closing one the text runs to the end of the line.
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

// The file of the language's folder (the six-language file of mode 2 lies
// above the folders).
void help_path(char* out, const char* file, int mode, int language) {
  if (mode == 2)
    snprintf(out, PATH_MAX_LEN, "%s/%s/%s.HLZ", get_install_dir(), get_help_dir(), file);
  else
    snprintf(out, PATH_MAX_LEN, "%s/%s/%s/%s.HLZ", get_install_dir(), get_help_dir(),
             get_language_folder(language), file);
}

// Appends a suit as a \s escape followed by its strain text. The escape stays in the text handed
// to show_text_window. Like append_text it writes the whole piece or nothing, so no half escape is
// left at the limit.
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
  // The n that counts down passes only over free suits. With args {0}, n = 1 and highest false,
  // suit 0 is skipped, suit 1 uses up the count and suit 2 is returned. If fewer than n + 1 suits
  // are free, the loop ends and the result is NONE.
  for (int i = 0; i < 4; i++) {
    int suit = highest ? 3 - i : i;
    if (in_args(args, count, suit)) continue;
    if (n-- == 0) return suit;
  }
  return NONE;
}

// Value of a suit function; -1 for an unknown function.
int suit_function(const char* name, const int* args, int count) {
  // The functions of one suit work on the first argument only. A missing argument or one outside 0
  // to 3 becomes NONE, and each of them then returns NONE.
  int a = count > 0 && args[0] >= 0 && args[0] <= 3 ? args[0] : NONE;
  // Suits form a ring of four. Adding 3 instead of subtracting 1 keeps the value from going
  // negative: 2 gives 5 % 4 = 1, and the lowest suit 0 wraps to 3.
  if (strcmp(name, "lower_suit") == 0) return a == NONE ? NONE : (a + 3) % 4;
  if (strcmp(name, "higher_suit") == 0) return a == NONE ? NONE : (a + 1) % 4;
  // Two steps up and two steps down meet at the same suit in a ring of four, for example 1 gives 3
  // either way, so both names share one formula.
  if (strcmp(name, "two_higher_suit") == 0 || strcmp(name, "two_lower_suit") == 0)
    return a == NONE ? NONE : (a + 2) % 4;
  if (strcmp(name, "other_major") == 0) return a == HEARTS ? SPADES : a == SPADES ? HEARTS : NONE;
  if (strcmp(name, "other_minor") == 0)
    return a == CLUBS ? DIAMONDS : a == DIAMONDS ? CLUBS : NONE;
  // With three different suits as arguments just one is left, so the lowest free suit is the
  // fourth suit.
  if (strcmp(name, "other_lowest_suit") == 0 || strcmp(name, "fourth_suit") == 0)
    return free_suit(args, count, 0, false);
  if (strcmp(name, "other_second_lowest_suit") == 0) return free_suit(args, count, 1, false);
  if (strcmp(name, "other_highest_suit") == 0) return free_suit(args, count, 0, true);
  if (strcmp(name, "other_second_highest_suit") == 0) return free_suit(args, count, 1, true);
  // Negative, so the value >= 0 test in replace_names prints nothing for an unknown function.
  return -1;
}

// An output line of a template with its $-names replaced.
void replace_names(const char* line, char* out, int* used, int limit) {
  // Copies ordinary characters one by one and stops at the limit. As a terminator is written at
  // out[*used] after each piece, out needs room for limit + 1 bytes.
  for (const char* p = line; *p && *used < limit;) {
    if (*p != '$') {
      out[(*used)++] = *p++;
      out[*used] = 0;
      continue;
    }
    // "$$" prints a single dollar sign.
    if (p[1] == '$') {
      out[(*used)++] = '$';
      out[*used] = 0;
      p += 2;
      continue;
    }
    // The name runs to a blank, a punctuation mark or a line end, but these count only outside
    // parentheses. In "$fourth_suit($suit, $lho_suit)." the comma and the blank belong to the
    // argument list, the closing parenthesis ends the name and is part of it, and the full stop is
    // left for the output. The while condition keeps the terminator away from strchr, which would
    // otherwise find it.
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
    // Longer names are cut to 95 characters for the lookup, but p has already passed the whole
    // name, so the rest of it does not appear in the output.
    int n = (int)(p - start) < (int)sizeof name - 1 ? (int)(p - start) : (int)sizeof name - 1;
    memcpy(name, start, n);
    name[n] = 0;
    char* paren = strchr(name, '(');
    int strain;
    if (paren) {
      int args[3];
      // The arguments have to be read before the parenthesis is overwritten with a zero, which
      // then leaves the bare function name for suit_function.
      int count = parse_help_fn_args(paren, args);
      *paren = 0;
      int value = suit_function(name, args, count);
      if (value >= 0) append_suit(out, used, limit, value);
    } else if (get_help_var_suit(name, &strain)) {
      // Plain names are tried as suit variables first, then as "bid" or "level". A name that is
      // none of these disappears from the output without a message.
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

// Numbers the bids upwards from 0 with five strains to a level, so that a difference counts
// bidding steps. Level 2 with strain 1 is 1 * 5 + 1 = 6. Both callers pass the call through is_bid
// first.
int bid_step_index(int call) { return (call_level(call) - 1) * 5 + call_strain(call); }

bool condition_equal(const char* variable, const char* value) {
  int call = context.call;
  // Only the first letter of the value counts. An empty value equals nothing.
  if (strcmp(variable, "$suit") == 0)
    return value[0] && lang_strain_letter_to_index((unsigned char)value[0]) == strain_of_call(call);
  if (strcmp(variable, "$level") == 0) {
    // A pass or a double has no level of its own, so the level reported by get_call_prev_level for
    // this point of the auction is compared instead.
    int level = is_bid(call) ? call_level(call) : get_call_prev_level(context.call_index);
    // The value must be exactly one digit; "12" or "2x" does not match.
    return isdigit((unsigned char)value[0]) && !value[1] && value[0] - '0' == level;
  }
  if (strcmp(variable, "$bid") == 0) {
    if (strncmp(value, "step(", 5) == 0) {
      // "step(n)" asks whether the call lies n steps above partner's last call. If partner's bid
      // has index 4 (level 1, strain 4) and the call has index 6 (level 2, strain 1), "step(2)"
      // holds. atoi stops at the closing parenthesis. If either call is not a bid, the condition
      // is false.
      int n = atoi(value + 5);
      return is_bid(call) && is_bid(context.partner_call) &&
             bid_step_index(call) == bid_step_index(context.partner_call) + n;
    }
    // Otherwise the value is a digit and a strain letter. The range check on the strain comes
    // before make_call, so a letter that yields no strain up to notrump is never built into a
    // call.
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
    // Without a callback the state is 0, so "=" fails and "<>" holds.
    int state = context.convention_on ? context.convention_on(context.seat, value) : 0;
    // A negative state makes the condition false for both operators, so "<>" is not simply the
    // opposite of "=" here.
    if (state < 0) return false;
    return negate ? state == 0 : state == 1;
  }
  // An unknown variable equals nothing: "=" gives false and "<>" gives true.
  bool known = strcmp(variable, "$suit") == 0 || strcmp(variable, "$level") == 0 ||
               strcmp(variable, "$bid") == 0;
  bool equal = known && condition_equal(variable, value);
  return negate ? !equal : equal;
}

// The template of a call-help topic.
struct Template {
  // Results of the open "$if" levels, outermost first. Only the first depth entries are in use.
  bool conditions[IF_LEVELS];
  int depth;
  int skipped;  // "$if" levels inside a false part

  // Tells whether the current line belongs to the output: no skipped level is open and each open
  // condition is true. With no "$if" open it is true.
  bool holds() const {
    if (skipped > 0) return false;
    for (int i = 0; i < depth; i++) {
      if (!conditions[i]) return false;
    }
    return true;
  }
};

void template_line(Template* t, const char* line, HelpText* out) {
  // The empty initial values stand in for words the line does not have. sscanf splits at blanks,
  // so a condition needs spaces around its operator, as in "$if $level = 2", and leading blanks do
  // not hide a command. The widths are one less than the array sizes to leave room for the
  // terminator.
  char first[32] = "", variable[64] = "", op[8] = "", value[128] = "";
  sscanf(line, "%31s %63s %7s %127s", first, variable, op, value);
  if (strcmp(first, "$if") == 0) {
    // Inside a false part the condition is not evaluated, only counted, so that the inner "$else"
    // and "$fi" are not applied to the outer level. With a false outer "$if", an inner "$if" sets
    // skipped to 1 and its "$fi" sets it back to 0; the next "$else" then flips the outer
    // condition and its lines are printed. Levels beyond IF_LEVELS go the same way, and neither of
    // their branches is printed.
    if (!t->holds() || t->depth >= IF_LEVELS) {
      if (t->depth >= IF_LEVELS) log_message(LOG_SYSERR, "- help: $if nested too deep\n");
      t->skipped++;
    } else {
      t->conditions[t->depth++] = eval_condition(variable, op, value);
    }
  } else if (strcmp(first, "$then") == 0) {
  } else if (strcmp(first, "$else") == 0) {
    // While a level is being skipped, the "$else" belongs to that level and changes nothing. An
    // "$else" without an open "$if" is ignored.
    if (t->skipped == 0 && t->depth > 0) {
      bool outer = true;
      for (int i = 0; i < t->depth - 1; i++) outer = outer && t->conditions[i];
      if (outer) t->conditions[t->depth - 1] = !t->conditions[t->depth - 1];
    }
  } else if (strcmp(first, "$fi") == 0) {
    // Skipped levels are the innermost ones, so they have to be closed before a counted level is
    // popped. A surplus "$fi" does nothing.
    if (t->skipped > 0)
      t->skipped--;
    else if (t->depth > 0)
      t->depth--;
  } else if (t->holds()) {
    // Reached only for lines that do not start with one of the four commands. A line starting with
    // a name such as $suit is therefore ordinary output.
    replace_names(line, out->text, &out->length, out->limit);
  }
}

// Finds the topic in the file and collects its title and text by the mode;
// false when the file has no such topic.
bool collect_topic(FILE* f, const char* topic, int mode, HelpText* out) {
  char line[HELP_LINE];
  bool in_topic = false;
  bool section_active = true;  // the default text before the first section
  char language = get_language_letter(get_language());
  Template t = Template();
  char expanded[2 * TEXT_BLOCK];
  while (read_help_line(f, line)) {
    // A '.' in the first column starts a topic and '@' is another kind of mark. Either one ends
    // the topic being collected, so a text line cannot begin with these characters. Before the
    // topic is found, '@' lines are passed over.
    if (line[0] == '.' || line[0] == '@') {
      if (in_topic) break;
      if (line[0] != '.') continue;
      char name[80];
      int n = 0;
      const char* p = line + 1;
      while (*p && !strchr(" \t\r\n=", *p) && n < 79) name[n++] = *p++;
      name[n] = 0;
      // Topic names are compared without regard to case, unlike help words. The first topic with
      // the name is used, since reading stops at the next mark.
      if (compare_nocase(name, topic) != 0) continue;
      in_topic = true;
      if (mode == 2) {
        char raw[TITLE_MAX];
        // In convention files the title may hold % names, so it is taken out raw and expanded into
        // out->title afterwards. The quotes are found in the raw line, before any replacement.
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
        // "&" and a letter starts the text for one language. Only the file's letter is made upper
        // case, so get_language_letter has to return capitals for the sections to match.
        section_active = toupper((unsigned char)line[1]) == language;
        if (section_active) {
          // The matching section replaces the default text collected so far. If no section
          // matches, that default text remains as the result. A section title replaces the topic's
          // title only if it is not empty.
          out->length = 0;
          out->text[0] = 0;
          char raw[TITLE_MAX];
          quoted_text(line + 2, raw, sizeof raw);
          if (raw[0]) expand_help_vars(out->title, sizeof out->title, raw);
        }
        continue;
      }
      if (section_active) {
        // The words are replaced line by line before the length check in append_text, so the limit
        // applies to the expanded text.
        expand_help_vars(expanded, sizeof expanded, line);
        append_text(out, expanded);
      }
    } else {
      append_text(out, line);
    }
  }
  return in_topic;
}

// Only show_topic tells NO_FILE from NO_TOPIC: outside general help, a missing file opens no
// window, while a missing topic opens one without text. find_plain_topic treats both as a reason
// to try the next place.
enum TopicRead { NO_FILE, NO_TOPIC, TOPIC_READ };

// Reads the topic from the file of the language.
TopicRead read_topic(const char* topic, const char* file, int mode, int language, HelpText* out) {
  char path[PATH_MAX_LEN];
  help_path(path, file, mode, language);
  FILE* f;
  if (!open_file(&f, path, "r", false)) {
    log_message(LOG_SYSERR, "helpfile <%s> missing\n", path);
    return NO_FILE;
  }
  // The output is cleared for each file that opens, so several attempts can share one HelpText and
  // a failed one leaves nothing behind for the next.
  out->length = 0;
  out->text[0] = 0;
  out->title[0] = 0;
  bool found = collect_topic(f, topic, mode, out);
  fclose(f);
  return found ? TOPIC_READ : NO_TOPIC;
}

// A general topic: the user's language first, then English; a topic with a
// situation tag ("ht-play-dummy") falls back to the topic without it; a name
// found nowhere shows the text of "no-topic".
bool find_plain_topic(const char* topic, const char* file, HelpText* out) {
  char name[80];
  // A working copy, because the fallback cuts the name at its dashes while the caller still needs
  // the full topic for the log and the title.
  snprintf(name, sizeof name, "%s", topic);
  const int languages[2] = {get_language(), LANG_ENGLISH};
  for (;;) {
    // Both languages are tried before the name is shortened, so an exact topic in English wins
    // over a shorter one in the user's language. For "ht-play-dummy" the order is that name in
    // both languages, then "ht-play", then "ht".
    for (int language : languages) {
      if (read_topic(name, file, 0, language, out) == TOPIC_READ) return true;
    }
    char* dash = strrchr(name, '-');
    // Ends the search when no dash is left or the only one is the first character, which would
    // leave an empty name.
    if (!dash || dash == name) break;
    *dash = 0;
  }
  for (int language : languages) {
    // Returns false although out now holds the "no-topic" text. The caller uses the result to log
    // the missing topic and to put its name in the title, and still shows the text. This text
    // comes from "BRIDGE" whatever file was asked for.
    if (read_topic("no-topic", "BRIDGE", 0, language, out) == TOPIC_READ) return false;
  }
  return false;
}

// Common path of the three kinds of help: allocate the block, collect the topic, settle the title,
// show the window and free the block. Mode 1 and 2 read the user's language or the shared file
// only, without the fallbacks of mode 0.
void show_topic(const char* topic, const char* file, int mode) {
  HelpText out = HelpText();
  out.text = (char*)mem_alloc(TEXT_BLOCK, "help");
  out.text[0] = 0;
  // The limit has to be set before reading starts, because HelpText() leaves it at 0 and nothing
  // would fit.
  out.limit = mode == 1 ? TEMPLATE_LIMIT : PLAIN_LIMIT;
  if (mode == 0) {
    if (!find_plain_topic(topic, file, &out)) {
      log_message(LOG_SYSERR, "help topic <%s> missing\n", topic);
      snprintf(out.title, sizeof out.title, "%s", topic);
    }
  } else if (read_topic(topic, file, mode, get_language(), &out) == NO_FILE) {
    // This early exit must free the block itself, as the release at the end is not reached.
    mem_free(out.text);
    return;
  }
  if (mode == 1) {
    // Both names are copied into local buffers before the other text functions run, so the title
    // does not depend on the returned pointers staying valid across those calls.
    char seat[32];
    snprintf(seat, sizeof seat, "%s", get_seat_name(context.seat));
    char call[64];
    snprintf(call, sizeof call, "%s", get_call_name(context.call));
    // Built for each call template, replacing a title that collect_topic may have found in the
    // file.
    snprintf(out.title, sizeof out.title, "%s %d: %s %s %s %s", get_fixed_text(33), context.round,
             get_fixed_text(24), call, get_fixed_text(119), seat);
  } else if (!out.title[0]) {
    // A topic without a title of its own is headed by its name.
    snprintf(out.title, sizeof out.title, "%s", topic);
  }
  show_text_window(0, out.title, out.text);
  mem_free(out.text);
}

// A plain search from the front. Null means that the word is unknown; expand_help_vars then logs
// it and prints the name itself.
const HelpWord* find_help_word(const char* name) {
  for (const HelpWord& w : help_words) {
    if (strcmp(w.name, name) == 0) return &w;
  }
  return nullptr;
}

}  // namespace

void show_help_topic(const char* topic, const char* file) {
  context.mode = 0;
  // A null or empty file name selects the general help file.
  show_topic(topic, file && *file ? file : "BRIDGE", 0);
}

// Fills the context for the call at call_index and shows its template. Every field is set or
// cleared first, so nothing is left over from an earlier call help. The record may be null.
void show_call_template(int seat, int call, int call_index, const HelpRecord* record,
                        HelpConventionTest convention_on) {
  context = HelpContext();
  context.mode = 1;
  context.convention_on = convention_on;
  context.seat = seat;
  context.call = call;
  context.call_index = call_index;
  // The seats call in turn, so the partner's last call is 2 places back, the right-hand opponent's
  // 1 and the left-hand opponent's 3. For call_index 6 these are 4, 5 and 3. The index checks give
  // NONE for a seat whose turn had not come yet.
  context.partner_call = call_index >= 2 ? get_call(call_index - 2) : NONE;
  context.rho_call = call_index >= 1 ? get_call(call_index - 1) : NONE;
  context.lho_call = call_index >= 3 ? get_call(call_index - 3) : NONE;
  // Looks for the opponents' suit from the latest call backwards: for call_index 6 the places are
  // 5, 3 and 1. An earlier one is used only if the later call is missing or is not a bid.
  int opp = context.rho_call;
  if (opp == NONE || !is_bid(opp)) opp = context.lho_call;
  if (opp == NONE || !is_bid(opp)) opp = call_index >= 5 ? get_call(call_index - 5) : NONE;
  context.opp_strain = opp == NONE ? NONE : call_strain(opp);
  // Four calls make a round, counted from 1: indexes 0 to 3 give round 1 and index 6 gives 6 / 4 +
  // 1 = 2.
  context.round = call_index / 4 + 1;
  if (record) {
    context.record = *record;
  } else {
    // The cleared record holds zeros, and 0 is a real suit, so the strains must be set to NONE
    // explicitly.
    for (int16_t& s : context.record.strains) s = NONE;
  }
  show_topic(context.record.topic, "BIDDING", 1);
}

void show_convention_help(const char* topic) {
  context.mode = 2;
  show_topic(topic, "BID-CNV", 2);
}

// Copies text to out with each %name replaced by the help word in the user's language. With
// language index 1, "%S %NT" becomes "P SA". The result is cut to size - 1 characters and
// terminated; with a size of 0 or less, out is left untouched.
char* expand_help_vars(char* out, int size, const char* text) {
  if (size <= 0) return out;
  int used = 0;
  auto put_chars = [&](const char* s, int n) {
    // The one place that guards the buffer: each piece is shortened to the room left, with one
    // byte kept for the terminator.
    if (n > size - 1 - used) n = size - 1 - used;
    memcpy(out + used, s, n);
    used += n;
  };
  // A language outside the table falls back to the first column, English, instead of reading past
  // the array.
  const int lang = get_language() >= 0 && get_language() < LANGUAGES ? get_language() : 0;
  for (const char* p = text; *p && used < size - 1;) {
    if (*p != '%') {
      put_chars(p++, 1);
      continue;
    }
    if (p[1] == '%') {
      put_chars("%", 1);
      p += 2;
      continue;
    }
    // A name takes in as many letters, digits and underscores as follow, so a word directly after
    // it has to be separated by another character. "%Sx" looks for "Sx", not "S".
    const char* start = ++p;
    while (isalnum((unsigned char)*p) || *p == '_') p++;
    char name[64];
    int n = (int)(p - start) < 63 ? (int)(p - start) : 63;
    memcpy(name, start, n);
    name[n] = 0;
    // A percent sign with no name after it is printed as it stands. p is already past it, so the
    // loop goes on with the next character.
    if (n == 0) {
      put_chars("%", 1);
      continue;
    }
    const HelpWord* w = find_help_word(name);
    if (!w) {
      log_message(LOG_SYSERR, "- help var <%s> missing\n", name);
      put_chars(name, n);
      continue;
    }
    // The text may be empty on purpose. "to_bid1" is empty in the German column and "to_bid9" in
    // the others, so a text can hold both and the verb lands where the language needs it.
    const char* word = w->text[lang];
    put_chars(word, (int)strlen(word));
  }
  out[used] = 0;
  return out;
}

// Replaces the help folder with a copy of value; null or an empty string restores the default. The
// old copy is freed before value is read, so value must not be the pointer that get_help_dir
// returned.
void set_help_dir(const char* value) {
  if (help_dir) mem_free(help_dir);
  help_dir = nullptr;
  if (!value || !*value) return;
  help_dir = (char*)mem_alloc(strlen(value) + 1, "lhdir");
  strcpy(help_dir, value);
}

// Does not return null. The pointer to a folder that was set is valid only until the next
// set_help_dir or reset_help_state.
const char* get_help_dir() { return help_dir ? help_dir : "MANUAL"; }

// Finds the strain behind a suit name of the templates. True means that the name is known, even if
// its strain is NONE because the seat has not called. For an unknown name the result is false and
// *strain keeps its old value.
bool get_help_var_suit(const char* name, int* strain) {
  // The position in this list is the index into record.strains, so the order has to match the way
  // the record is filled.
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

// Reads up to three "$" names from an argument list and returns how many were found: "($suit,
// $partner_suit)" gives 2. Entries of strains beyond the count are not written, so callers must go
// by the count.
int parse_help_fn_args(const char* text, int strains[3]) {
  const char* p = text;
  if (*p == '(') p++;
  int count = 0;
  while (count < 3) {
    while (*p && strchr(",; .-", *p)) p++;
    // Text that is not a "$" name ends the list, including a closing parenthesis after a blank.
    if (*p != '$') break;
    const char* start = ++p;
    while (isalnum((unsigned char)*p) || *p == '_') p++;
    char name[64];
    int n = (int)(p - start) < 63 ? (int)(p - start) : 63;
    memcpy(name, start, n);
    name[n] = 0;
    int strain;
    // Only suit variables are accepted. An unknown name, or a function used as an argument, ends
    // the list there, and the arguments before it still count.
    if (!get_help_var_suit(name, &strain)) break;
    strains[count++] = strain;
    if (*p == ')') break;
  }
  return count;
}

// Frees the folder name and clears the context, so the record and the convention callback of the
// last call help are no longer held.
void reset_help_state() {
  set_help_dir(nullptr);
  context = HelpContext();
}
