// The built-in text table, the text file of the user's language and the
// Polish dialog texts.
#include "core/texts.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"

namespace {

// Hands out the program's user-visible texts in six languages, from a built-in table and from a
// numbered text file read at run time. load_text_files reads that file line by line, checks each
// line's number and placeholders, and copies what passes into one string pool held by state; for
// Polish it goes on to a second file with dialog item texts. Lookups then read the tables and fall
// back to English or to a marker text, so a caller gets a printable string even when a text is
// absent. Language and format check have to be set before loading, since path, pool size and
// checking depend on them. Many getters return static buffers that a later call writes over.
const int LANGUAGES = 6;

// Columns: English, German, French, Italian, Danish, Polish; null falls back
// to the English text.
const char* const fixed_texts[FIXED_TEXT_COUNT][LANGUAGES] = {
    /*   0 */ {"Deal", "Spiel", "Donne", "Smazzata", "Spil", "Rozdanie"},
    /*   1 */ {"Deals", "Spiele", "Donnes", "Smazzate", "Spil", "Rozdania"},
    /*   2 */ {"Var", "Var", "Var", "Var", "Var", "Wariant"},
    /*   3 */ {"Table", "Tisch", "Table", "Tavolo", "Bord", "St\xF3\xB3"},  // Stół
    /*   4 */ {"Deal-text", "Spieltext", "Texte-donne", "Testo-smazzata", "Spiltekst", "Tekst-rozdania"},
    /*   5 */ {"Dealer", "Teiler", "Donneur", "Mazziere", "Giver", "Rozdaj."},
    /*   6 */ {"Vuln", "Gefahr", "Vuln", "Zona", "Zone", "Za\xB3o\xBF" "enia"},  // Założenia
    /*   7 */ {"Vul. ", "Gef. ", "Vul. ", "Zona ", "Zone ", "Za\xB3. "},  // Zał
    /*   8 */ {"Contract", "Kontrakt", "Contrat", "Contratto", "Kontrakt", "Kontrakt"},
    /*   9 */ {"Trick-prep", "Stich-Vorb", "Pr\xE9p-lev\xE9" "e", "Prep-presa", "Stik-forb", "Przyg-lewy"},  // Prép-levée
    /*  10 */ {"Tricks", "Stiche", "Lev\xE9" "es", "Prese", "Stik", "Lewy"},  // Levées
    /*  11 */ {"Target", "Ziel", "Objectif", "Obiettivo", "M\xE5l", "Cel"},  // Mål
    /*  12 */ {"Score", "Score", "Marque", "Punteggio", "Score", "Zapis"},
    /*  13 */ {"Scoring", "Wertung", "Marque", "Punteggio", "Scoring", "Zapis"},
    /*  14 */ {"Result", "Ergebnis", "R\xE9sultat", "Risultato", "Resultat", "Wynik"},  // Résultat
    /*  15 */ {"Pair-Result", "Paar-Ergebnis", "R\xE9sultat-paire", "Risultato-coppia", "Par-resultat", "Wynik-pary"},  // Résultat-paire
    /*  16 */ {"Rank", "Platz", "Rang", "Posizione", "Placering", "Miejsce"},
    /*  17 */ {"Nextfile", "N\xE4" "chste Datei", "Fichier suivant", "File successivo", "N\xE6ste fil", "Nast\xEApny plik"},  // Nächste, Næste, Następny
    /*  18 */ {"board", "Board", "donne", "smazzata", "spil", "rozdanie"},
    /*  19 */ {"match", "Match", "match", "incontro", "match", "mecz"},
    /*  20 */ {"Hand", "Hand", "Main", "Mano", "H\xE5nd", "R\xEAka"},  // Hånd, Ręka
    /*  21 */ {"Cards", "Karten", "Cartes", "Carte", "Kort", "Karty"},
    /*  22 */ {"card", "Karte", "carte", "carta", "kort", "karta"},
    /*  23 */ {"Bids", "Gebote", "Ench\xE8res", "Licita", "Meldinger", "Licytacja"},  // Enchères
    /*  24 */ {"bid", "Gebot", "ench\xE8re", "licita", "melding", "odzywka"},  // enchère
    /*  25 */ {"Remark", "Kommentar", "Commentaire", "Commento", "Kommentar", "Komentarz"},
    /*  26 */ {"Collection", "Sammlung", "Collection", "Raccolta", "Samling", "Zbi\xF3r"},  // Zbiór
    /*  27 */ {"Declarer", "Alleinspieler", "D\xE9" "clarant", "Dichiarante", "Spilf\xF8rer", "Rozgrywaj\xB9" "cy"},  // Déclarant, Spilfører, Rozgrywający
    /*  28 */ {"Dummy", "Dummy", "Mort", "Morto", "Bord", "Dziadek"},
    /*  29 */ {"Player", "Spieler", "Joueur", "Giocatore", "Spiller", "Gracz"},
    /*  30 */ {"Players", "Spieler", "Joueurs", "Giocatori", "Spillere", "Gracze"},
    /*  31 */ {"role", "Rolle", "r\xF4le", "ruolo", "rolle", "rola"},  // rôle
    /*  32 */ {"Pair", "Paar", "Paire", "Coppia", "Par", "Para"},
    /*  33 */ {"Bidround", "Reizrunde", "Tour d'ench\xE8res", "Giro di licita", "Melderunde", "Okr\xB9\xBF" "enie"},  // d'enchères, Okrążenie
    /*  34 */ {"bidding finished", "Reizung beendet", "ench\xE8res termin\xE9" "es", "licita terminata", "meldinger afsluttet", "licytacja zako\xF1" "czona"},  // enchères, terminées, zakończona
    /*  35 */ {"Specified contract", "Vorgegebener Kontrakt", "Contrat impos\xE9", "Contratto prefissato", "Fastlagt kontrakt", "Zadany kontrakt"},  // imposé
    /*  36 */ {"playing finished", "Spiel beendet", "jeu termin\xE9", "gioco terminato", "spillet afsluttet", "rozgrywka zako\xF1" "czona"},  // terminé, zakończona
    /*  37 */ {"actual play", "tats\xE4" "chliches Spiel", "jeu r\xE9" "el", nullptr, nullptr, nullptr},  // tatsächliches, réel
    /*  38 */ {"The rubber is finished.", "Der Robber ist beendet.", "Le robre est termin\xE9.", "Il rubber \xE8 terminato.", "Robberen er afsluttet.", "Robber jest zako\xF1" "czony."},  // terminé, è, zakończony
    /*  39 */ {"Bidding cnv", "Reizkonv.", "Conv. ench\xE8res", "Conv. licita", "Meldekonv.", "Konw. licyt."},  // enchères
    /*  40 */ {"Lead cnv.", "Ausspielkonv.", "Conv. entame", "Conv. attacco", "Udspilskonv.", "Konw. wist\xF3w"},  // wistów
    /*  41 */ {"Signal cnv.", "Markierkonv.", "Conv. signal.", "Conv. segnali", "Markeringskonv.", "Konw. sygn."},
    /*  42 */ {"Strength", "St\xE4rke", "Force", "Forza", "Styrke", "Si\xB3" "a"},  // Stärke, Siła
    /*  43 */ {"Cheating", "Mogeln", "Triche", "Imbroglio", "Snyd", "Oszukiwanie"},
    /*  44 */ {"lead", "Ausspiel", "entame", "attacco", "udspil", "wist"},
    /*  45 */ {"sum", "Summe", "total", "totale", "sum", "suma"},
    /*  46 */ {"sum of %s game", "Summe des %s Spiels", "total de la %s manche", "totale della %s partita", "sum af %s udgang", "suma %s partii"},
    /*  47 */ {"total MPs", "MP gesamt", "total des PM", "totale MP", "MP i alt", "suma PM"},
    /*  48 */ {"first", "ersten", "premi\xE8re", "prima", "f\xF8rste", "pierwszej"},  // première, første
    /*  49 */ {"second", "zweiten", "deuxi\xE8me", "seconda", "anden", "drugiej"},  // deuxième
    /*  50 */ {"current", "aktuell", "actuel", "attuale", "aktuel", "bie\xBF\xB9" "cy"},  // bieżący
    /*  51 */ {"total", "gesamt", "total", "totale", "i alt", "razem"},
    /*  52 */ {"Total", "Gesamt", "Total", "Totale", "I alt", "Razem"},
    /*  53 */ {"Rubbers", "Robber", "Robres", "Rubber", "Robbere", "Robbery"},
    /*  54 */ {"No current rubber.", "Kein laufender Robber.", "Pas de robre en cours.", "Nessun rubber in corso.", "Ingen igangv\xE6rende robber.", "Brak bie\xBF\xB9" "cego robbera."},  // igangværende, bieżącego
    /*  55 */ {"No results.", "Keine Ergebnisse.", "Pas de r\xE9sultats.", "Nessun risultato.", "Ingen resultater.", "Brak wynik\xF3w."},  // résultats, wyników
    /*  56 */ {"unknown", "unbekannt", "inconnu", "sconosciuto", "ukendt", "nieznany"},
    /*  57 */ {"4 aces", "4 Asse", "4 as", "4 assi", "4 esser", "4 asy"},
    /*  58 */ {"honours", "Honneurs", "honneurs", "onori", "honn\xF8rer", "honory"},  // honnører
    /*  59 */ {"entered", "eingegeben", "saisi", "inserito", "indtastet", "wprowadzony"},
    /*  60 */ {"All players passed.", "Alle Spieler passten.", "Tout le monde a pass\xE9.", "Tutti i giocatori hanno passato.", "Alle spillere meldte pas.", "Wszyscy gracze spasowali."},  // passé
    /*  61 */ {"passed out", "durchgepasst", "Passe g\xE9n\xE9ral", "passata", "passet rundt", "spasowane"},  // général
    /*  62 */ {"passed", "gepasst", "pass\xE9", "passo", "pas", "pas"},  // passé
    /*  63 */ {"is", "ist", "est", "\xE8", "er", "jest"},  // è
    /*  64 */ {"one", "ein", "une", "una", "et", "jedna"},
    /*  65 */ {"one", "einem", "une", "una", "et", "jedn\xB9"},  // jedną
    /*  66 */ {"one", "einen", "une", "una", "\xE9n", "jedn\xB9"},  // én, jedną
    /*  67 */ {"made", "erf\xFCllte", "a fait", "ha fatto", "vandt", "ugra\xB3"},  // erfüllte, ugrał
    /*  68 */ {"exactly", "genau", "juste", "giuste", "pr\xE6" "cis", "dok\xB3" "adnie"},  // præcis, dokładnie
    /*  69 */ {"with", "mit", "avec", "con", "med", "z"},
    /*  70 */ {"overtrick", "\xDC" "berstich", "lev\xE9" "e de mieux", "presa in pi\xF9", "overstik", "nadr\xF3" "bk\xB9"},  // Überstich, levée, più, nadróbką
    /*  71 */ {"overtricks", "\xDC" "berstiche", "surlev\xE9" "es", "prese in pi\xF9", "overstik", "nadr\xF3" "bki"},  // Überstiche, surlevées, più, nadróbki
    /*  72 */ {"overtricks", "\xDC" "berstichen", "surlev\xE9" "es", "prese in pi\xF9", "overstik", "nadr\xF3" "bkami"},  // Überstichen, surlevées, più, nadróbkami
    /*  73 */ {"was set", "hatte", "a chut\xE9", "\xE8 andato sotto", "gik", "wpad\xB3"},  // chuté, è, wpadł
    /*  74 */ {"trick", "Faller", "chute", "presa", "down", "lew\xEA"},  // lewę
    /*  75 */ {"undertrick", "Faller", "chute", "presa sotto", "undertr\xE6k", "wpadka"},  // undertræk
    /*  76 */ {"tricks", "Faller", "chutes", "prese", "down", "lewy"},
    /*  77 */ {"undertricks", "Faller", "chutes", "prese sotto", "undertr\xE6k", "wpadki"},  // undertræk
    /*  78 */ {"in", "bei", "\xE0", "in", "i", "w"},  // à
    /*  79 */ {"slam bonus", "Schlemmpr\xE4mie", "prime de chelem", "premio di slam", "slemtill\xE6g", "premia za szlemika"},  // Schlemmprämie, slemtillæg
    /*  80 */ {"rubber bonus", "Robberpr\xE4mie", "prime de robre", "premio di rubber", "robbertill\xE6g", "premia za robbera"},  // Robberprämie, robbertillæg
    /*  81 */ {"made doubled", "kontriert erf\xFCllt", "contr\xE9 r\xE9ussi", "contrato mantenuto", "doblet vundet", "z kontr\xB9 ugrany"},  // erfüllt, contré, réussi, kontrą
    /*  82 */ {"made redoubled", "rekontriert erf\xFCllt", "surcontr\xE9 r\xE9ussi", "surcontrato mantenuto", "redoblet vundet", "z rekontr\xB9 ugrany"},  // erfüllt, surcontré, réussi, rekontrą
    /*  83 */ {"bonusses of first hands", "Pr\xE4mien der ersten Spiele", "primes des premi\xE8res donnes", "premi delle prime mani", "till\xE6g for de f\xF8rste spil", "premie pierwszych rozda\xF1"},  // Prämien, premières, tillæg, første, rozdań
    /*  84 */ {"attitude", "Attitude", "appel", "preferenza", "attitude", "zach\xEAta"},  // zachęta
    /*  85 */ {"count", "L\xE4ngenmarke", "compte", "conto", "l\xE6ngdemarkering", "sygna\xB3 ilo\x9C" "ciowy"},  // Längenmarke, længdemarkering, sygnał, ilościowy
    /*  86 */ {"even", "gerade", "pair", "pari", "lige", "parzysta"},
    /*  87 */ {"odd", "ungerade", "impair", "dispari", "ulige", "nieparzysta"},
    /*  88 */ {"now", "jetzt", "maintenant", "ora", "nu", "teraz"},
    /*  89 */ {"higher", "h\xF6her", "plus haute", "pi\xF9 alta", "h\xF8jere", "wy\xBFsza"},  // höher, più, højere, wyższa
    /*  90 */ {"lower", "niedriger", "plus basse", "pi\xF9 bassa", "lavere", "ni\xBFsza"},  // più, niższa
    /*  91 */ {"neutral", "neutral", "neutre", "neutra", "neutral", "neutralna"},
    /*  92 */ {"no higher equiv. card", "keine h\xF6here gleichw. Karte", "pas de carte \xE9quiv. plus haute", "nessuna carta equiv. pi\xF9 alta", "intet h\xF8jere ligev\xE6rdigt kort", "brak wy\xBFszej r\xF3wnowa\xBFnej karty"},  // höhere, équiv, più, højere, ligeværdigt, wyższej, równoważnej
    /*  93 */ {"no lower equiv. card", "keine niedrigere gleichw. Karte", "pas de carte \xE9quiv. plus basse", "nessuna carta equiv. pi\xF9 bassa", "intet lavere ligev\xE6rdigt kort", "brak ni\xBFszej r\xF3wnowa\xBFnej karty"},  // équiv, più, ligeværdigt, niższej, równoważnej
    /*  94 */ {"HP", "FP", "H", "PO", "HP", "PC"},
    /*  95 */ {"LP", "LP", "L", "PL", "LP", "PD"},
    /*  96 */ {"TP", "GP", "HL", "PT", "TP", "PR"},
    /*  97 */ {"points", "Punkte", "points", "punti", "point", "punkty"},
    /*  98 */ {"number", "Anzahl", "nombre", "numero", "antal", "liczba"},
    /*  99 */ {"artificial", "k\xFCnstlich", "artificiel", "artificiale", "kunstig", "sztuczna"},  // künstlich
    /* 100 */ {"forcing", "forcierend", "forcing", "forzante", "krav", "forsuj\xB9" "ca"},  // forsująca
    /* 101 */ {"name", "Name", "nom", "nome", "navn", "nazwa"},
    /* 102 */ {"trump", "Trumpf", "atout", "atout", "trumf", "atu"},
    /* 103 */ {"ace", "Ass", "as", "asso", "es", "as"},
    /* 104 */ {"king", "K\xF6nig", "roi", "re", "konge", "kr\xF3l"},  // König, król
    /* 105 */ {"aces", "Asse", "as", "assi", "esser", "asy"},
    /* 106 */ {"kings", "K\xF6nige", "rois", "re", "konger", "kr\xF3le"},  // Könige, króle
    /* 107 */ {"keycards", "Schl\xFCsselkarten", "cartes-cl\xE9s", nullptr, nullptr, nullptr},  // Schlüsselkarten, cartes-clés
    /* 108 */ {"from A K", "von A K", "de A R", "da A K", "fra E K", "od A K"},
    /* 109 */ {"4. highest", "4. h\xF6" "chste", "4e meilleure", "4a migliore", "4. h\xF8jeste", "4. najwy\xBFsza"},  // höchste, højeste, najwyższa
    /* 110 */ {"control", "Kontrolle", "contr\xF4le", "controllo", "kontrol", "kontrola"},  // contrôle
    /* 111 */ {"ctl", "Kt", "ctl", "ctl", "ktl", "kontr"},
    /* 112 */ {"stopper", "Stopper", "arr\xEAt", "fermo", "stopper", "zatrzymanie"},  // arrêt
    /* 113 */ {"stp", "Stp", "arr", "fer", "stp", "zatrz"},
    /* 114 */ {"suit", "Farbe", "couleur", "seme", "farve", "kolor"},
    /* 115 */ {"Notrump", "Sans Atout", "Sans-atout", "Senza", "Sans", "Bez atu"},
    /* 116 */ {"level", "Stufe", "palier", "livello", "trin", "wysoko\x9C\xE6"},  // wysokość
    /* 117 */ {"bid", "Gebot", "ench\xE8re", "licita", "melding", "odzywka"},  // enchère
    /* 118 */ {"for", "f\xFCr", "pour", "per", "for", "dla"},  // für
    /* 119 */ {"of", "von", "de", "di", "af", "gracza"},
    /* 120 */ {"No", "Kein", "Pas de", "Nessun", "Ingen", "Brak"},
    /* 121 */ {"none", "keine", "aucun", "nessuno", "ingen", "brak"},
    /* 122 */ {"Non", "Nicht", "Non", "Non", "Ikke", "Nie"},
    /* 123 */ {"none", "keiner", "aucun", "nessuno", "ingen", "brak"},
    /* 124 */ {"active", "aktiv", "actif", "attivo", "aktiv", "aktywny"},
    /* 125 */ {"and", "und", "et", "e", "og", "i"},
    /* 126 */ {"or", "oder", "ou", "o", "eller", "lub"},
    /* 127 */ {"not", "nicht", "pas", "non", "ikke", "nie"},
    /* 128 */ {"select", "w\xE4hle", "choisir", "scegli", "v\xE6lg", "wybierz"},  // wähle, vælg
    /* 129 */ {"deals of", "Spiele vom", "donnes du", "smazzate del", "spil fra", "rozdania z"},
    /* 130 */ {"Description", "Beschreibung", "Description", "Descrizione", "Beskrivelse", "Opis"},
    /* 131 */ {"no description", "keine Beschreibung", "pas de description", "nessuna descrizione", "ingen beskrivelse", "brak opisu"},
    /* 132 */ {"File", "Datei", "Fichier", "File", "Fil", "Plik"},
    /* 133 */ {"Folder", "Ordner", "Dossier", "Cartella", "Mappe", "Folder"},
    /* 134 */ {"folder", "Ordner", "dossier", "cartella", "mappe", "folder"},
    /* 135 */ {"to local folder", "in lokalen Ordner", "vers le dossier local", "nella cartella locale", "til lokal mappe", "do folderu lokalnego"},
    /* 136 */ {"mask", "Maske", "masque", "maschera", "maske", "maska"},
    /* 137 */ {"Server", "Server", "Serveur", "Server", "Server", "Serwer"},
    /* 138 */ {"Client", "Client", "Client", "Client", "Klient", "Klient"},
    /* 139 */ {"deal file", "Spieldatei", "fichier de donnes", "file di smazzate", "spilfil", "plik rozda\xF1"},  // rozdań
    /* 140 */ {"deal files", "Spieldateien", "fichiers de donnes", "file di smazzate", "spilfiler", "pliki rozda\xF1"},  // rozdań
    /* 141 */ {"log files", "Logdateien", "journaux", "file di log", "logfiler", "dzienniki"},
    /* 142 */ {"all files", "alle Dateien", "tous les fichiers", "tutti i file", "alle filer", "wszystkie pliki"},
    /* 143 */ {"Search deal file", "Spieldatei suchen", "Rechercher un fichier de donnes", "Cerca file di smazzate", "S\xF8g spilfil", "Szukaj pliku rozda\xF1"},  // Søg, rozdań
    /* 144 */ {"Search editor program", "Editorprogramm suchen", "Rechercher un \xE9" "diteur", "Cerca programma editor", "S\xF8g editorprogram", "Szukaj programu edytora"},  // éditeur, Søg
    /* 145 */ {"Ok", "Ok", "Ok", "Ok", "Ok", "Ok"},
    /* 146 */ {"&Ok", "&Ok", "&Ok", "&Ok", "&Ok", "&Ok"},
    /* 147 */ {"Cancel", "Abbrechen", "Annuler", "Annulla", "Annuller", "Anuluj"},
    /* 148 */ {"&Cancel", "&Abbrechen", "&Annuler", "&Annulla", "&Annuller", "&Anuluj"},
    /* 149 */ {"Yes", "Ja", "Oui", "S\xEC", "Ja", "Tak"},  // Sì
    /* 150 */ {"No", "Nein", "Non", "No", "Nej", "Nie"},
    /* 151 */ {"Info", "Info", "Info", "Info", "Info", "Info"},
    /* 152 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 153 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 154 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 155 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 156 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 157 */ {"", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 158 */ {"if", "wenn", "si", "se", "hvis", "je\x9Cli"},  // jeśli
    /* 159 */ {"end-if", "ende-wenn", "fin-si", "fine-se", "slut-hvis", "koniec-je\x9Cli"},  // koniec-jeśli
    /* 160 */ {"case", "Fall", "cas", "caso", "tilf\xE6lde", "przypadek"},  // tilfælde
    /* 161 */ {"bid-sequence", "Gebotsfolge", "s\xE9quence-ench\xE8res", "sequenza-licita", "meldeforl\xF8" "b", nullptr},  // séquence-enchères, meldeforløb
    /* 162 */ {"card-sequence", "Kartenfolge", "s\xE9quence-cartes", "sequenza-carte", "kortforl\xF8" "b", nullptr},  // séquence-cartes, kortforløb
    /* 163 */ {"tricks-played", "gespielte-Stiche", "lev\xE9" "es-jou\xE9" "es", "prese-giocate", "spillede-stik", nullptr},  // levées-jouées
    /* 164 */ {"play-state", "Spielzustand", "\xE9tat-jeu", "stato-gioco", "spiltilstand", nullptr},  // état-jeu
    /* 165 */ {"before", "vor", "avant", "prima", "f\xF8r", nullptr},  // før
    /* 166 */ {"after", "nach", "apr\xE8s", "dopo", "efter", nullptr},  // après
    /* 167 */ {"after dealing", "nach dem Geben", "apr\xE8s la donne", "dopo la distribuzione", "efter given", nullptr},  // après
    /* 168 */ {"start bidding", "Beginn der Reizung", "d\xE9" "but des ench\xE8res", "inizio licita", "start p\xE5 meldinger", nullptr},  // début, enchères, på
    /* 169 */ {"end bidding", "Ende der Reizung", "fin des ench\xE8res", "fine licita", "slut p\xE5 meldinger", nullptr},  // enchères, på
    /* 170 */ {"after lead", "nach dem Ausspiel", "apr\xE8s l'entame", "dopo l'attacco", "efter udspil", nullptr},  // après
    /* 171 */ {"after play", "nach dem Spiel", "apr\xE8s le jeu", "dopo il gioco", "efter spillet", nullptr},  // après
    /* 172 */ {"read-mode", "Lesemodus", "mode-lecture", "modo-lettura", "l\xE6sem\xE5" "de", nullptr},  // læsemåde
    /* 173 */ {"export time", "Exportzeit", "date d'export", "data di esportazione", "eksporttid", nullptr},
    /* 174 */ {"expiration time", "Ablaufzeit", "date d'expiration", "data di scadenza", "udl\xF8" "bstid", nullptr},  // udløbstid
    /* 175 */ {"started", "gestartet", "commenc\xE9", "iniziato", "startet", nullptr},  // commencé
    /* 176 */ {"done", "erledigt", "fait", "fatto", "udf\xF8rt", nullptr},  // udført
    /* 177 */ {"finished", "beendet", "termin\xE9", "finito", "afsluttet", nullptr},  // terminé
    /* 178 */ {"pass of a forcing bid", "Passe auf forcierendes Gebot", "passe sur une ench\xE8re forcing", "passo su licita forzante", "pas p\xE5 kravmelding", nullptr},  // enchère, på
    /* 179 */ {"pass of an artificial bid", "Passe auf k\xFCnstliches Gebot", "passe sur une ench\xE8re artificielle", "passo su licita artificiale", "pas p\xE5 kunstig melding", nullptr},  // künstliches, enchère, på
    /* 180 */ {"pass of a take out double", "Passe auf Informationskontra", "passe sur un contre d'appel", "passo su contro informativo", "pas p\xE5 oplysningsdobling", nullptr},  // på
    /* 181 */ {"pass of a poor contract", "Passe in schlechtem Kontrakt", "passe dans un mauvais contrat", "passo in un contratto scadente", "pas i d\xE5rlig kontrakt", nullptr},  // dårlig
    /* 182 */ {"underbid by about %d points", "um etwa %d Punkte zu tief geboten", "sous-ench\xE8re d'environ %d points", "licita inferiore di circa %d punti", "meldt ca. %d point for lavt", nullptr},  // sous-enchère
    /* 183 */ {"overbid by about %d points", "um etwa %d Punkte zu hoch geboten", "surench\xE8re d'environ %d points", "licita superiore di circa %d punti", "meldt ca. %d point for h\xF8jt", nullptr},  // surenchère, højt
    /* 184 */ {"should be", "sollte sein", "devrait \xEAtre", "dovrebbe essere", "burde v\xE6re", nullptr},  // être, være
    /* 185 */ {"should have at least %d cards", "sollte mindestens %d Karten haben", "devrait avoir au moins %d cartes", "dovrebbe avere almeno %d carte", "burde have mindst %d kort", nullptr},
    /* 186 */ {"also at least %d.", "auch mindestens %d.", "aussi au moins %d.", "anche almeno %d.", "ogs\xE5 mindst %d.", nullptr},  // også
    /* 187 */ {"should have at most %d card(s)", "sollte h\xF6" "chstens %d Karte(n) haben", "devrait avoir au plus %d carte(s)", "dovrebbe avere al massimo %d carta/e", "burde have h\xF8jst %d kort", nullptr},  // höchstens, højst
    /* 188 */ {"also at most %d.", "auch h\xF6" "chstens %d.", "aussi au plus %d.", "anche al massimo %d.", "ogs\xE5 h\xF8jst %d.", nullptr},  // höchstens, også, højst
    /* 189 */ {"unsuitable distribution", "unpassende Verteilung", "distribution inadapt\xE9" "e", "distribuzione inadatta", "upassende fordeling", nullptr},  // inadaptée
    /* 190 */ {"wrong response", "falsche Antwort", "mauvaise r\xE9ponse", "risposta sbagliata", "forkert svar", nullptr},  // réponse
    /* 191 */ {"misdescription (%d)", "Fehlbeschreibung (%d)", "description erron\xE9" "e (%d)", "descrizione errata (%d)", "fejlbeskrivelse (%d)", nullptr},  // erronée
    /* 192 */ {"must stop \\s%c", "muss \\s%c stoppen", "doit arr\xEAter \\s%c", "deve fermare \\s%c", "skal stoppe \\s%c", nullptr},  // arrêter
    /* 193 */ {"should stop \\s%c", "sollte \\s%c stoppen", "devrait arr\xEAter \\s%c", "dovrebbe fermare \\s%c", "burde stoppe \\s%c", nullptr},  // arrêter
    /* 194 */ {"should at least half stop \\s%c", "sollte \\s%c mindestens halb stoppen", "devrait au moins semi-arr\xEAter \\s%c", "dovrebbe almeno semifermare \\s%c", "burde mindst halvstoppe \\s%c", nullptr},  // semi-arrêter
    /* 195 */ {"missing 2. round control of \\s%c", "fehlende Kontrolle 2. Runde in \\s%c", "contr\xF4le de 2e tour manquant \xE0 \\s%c", "manca il controllo di 2\xB0 giro a \\s%c", "mangler 2. rundes kontrol i \\s%c", nullptr},  // contrôle, à, 2°
    /* 196 */ {"missing 1. round control of \\s%c", "fehlende Kontrolle 1. Runde in \\s%c", "contr\xF4le de 1er tour manquant \xE0 \\s%c", "manca il controllo di 1\xB0 giro a \\s%c", "mangler 1. rundes kontrol i \\s%c", nullptr},  // contrôle, à, 1°
    /* 197 */ {"shown", "gezeigt", "montr\xE9", "mostrato", "vist", nullptr},  // montré
    /* 198 */ {"have", "vorhanden", "en main", "in mano", "har", nullptr},
    /* 199 */ {"shows", "zeigt", "montre", "mostra", "viser", nullptr},
    /* 200 */ {"denies", "verneint", "nie", "nega", "ben\xE6gter", nullptr},  // benægter
    /* 201 */ {"better", "besser", "mieux", "meglio", "bedre", nullptr},
    /* 202 */ {"by ", "um ", "de ", "di ", "med ", nullptr},
    /* 203 */ {"achievable", "erreichbar", "r\xE9" "alisable", "realizzabile", "opn\xE5" "eligt", nullptr},  // réalisable, opnåeligt
    /* 204 */ {"showplay", "Vorf\xFChrspiel", nullptr, nullptr, nullptr, nullptr},  // Vorführspiel
    /* 205 */ {"load-play", "Ladespiel", nullptr, nullptr, nullptr, nullptr},
    /* 206 */ {"Level", "Stufe", "Niveau", "Livello", "Niveau", "Poziom"},
    /* 207 */ {"wrong", "falsch", "faux", "sbagliato", "forkert", nullptr},
    /* 208 */ {"warning", "Warnung", "avertissement", "avviso", "advarsel", "ostrze\xBF" "enie"},  // ostrzeżenie
    /* 209 */ {"no information yet", "noch keine Information", "pas encore d'information", "nessuna informazione ancora", "ingen oplysninger endnu", "brak informacji"},
    /* 210 */ {"Info", nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 211 */ {"Action", "Aktion", "Action", "Azione", "Handling", "Dzia\xB3" "anie"},  // Działanie
    /* 212 */ {"Question", "Frage", "Question", "Domanda", "Sp\xE0rgsm\xE5l", "Pytanie"},  // Spàrgsmål
    /* 213 */ {"Warning", "Warnung", "Avertissement", "Avviso", "Advarsel", "Ostrze\xBF" "enie"},  // Ostrzeżenie
    /* 214 */ {"Error", "Fehler", "Erreur", "Errore", "Fejl", "B\xB3\xB9" "d"},  // Błąd
    /* 215 */ {"Breakdown", "Abbruch", "Panne", "Guasto", "Sammenbrud", "Breakdown"},
    /* 216 */ {"Missing!", "Fehlt!", "Manque!", "Persa!", "Mangler!", "Brakuj\xB9" "cy!"},  // Brakujący
    /* 217 */ {"No remarks for this deal.", "Keine Kommentare zu diesem Spiel.", "Pas de commentaire pour cette donne.",
               "Nessun commento per questa smazzata.", "Ingen kommentarer til dette spil.", "Brak komentarzy do tego rozdania."},
};

// The numbers of the text file that the program uses, with the conversions
// their callers pass (in argument order). A text must keep them to be taken.
struct TextFormat {
  // Search key of get_catalogued_format, and the same number a line of the text file starts with.
  int n;
  // Written as a printf format for readability; what counts is the sequence of conversion letters,
  // so "%d %s %s" is compared as "dss" and the blanks between them play no part.
  const char* conversions;
};
// Must stay in ascending order of n without repeats, because get_catalogued_format bisects it: an
// entry out of place may not be found, and its text would then pass unchecked. When a caller
// starts passing other arguments, its entry has to change with it. Numbers left out, such as 4,
// have no fixed arguments.
const TextFormat text_formats[] = {
    {1, ""}, {2, ""}, {3, ""}, {5, ""}, {6, ""}, {7, ""}, {8, "%d %s %s"}, {9, "%s %s %s"},
    {10, "%d %s %s"}, {11, "%d"}, {12, ""}, {13, ""}, {14, ""}, {16, ""}, {17, ""}, {19, ""},
    {20, ""}, {21, ""}, {22, ""}, {25, ""}, {26, ""}, {27, ""}, {28, ""}, {29, ""}, {34, ""},
    {35, ""}, {36, ""}, {37, ""}, {39, ""}, {40, ""}, {41, ""}, {43, ""}, {44, ""}, {45, ""},
    {46, ""}, {47, ""}, {48, ""}, {49, ""}, {50, ""}, {51, ""}, {52, ""}, {54, ""}, {55, ""},
    {56, ""}, {57, ""}, {58, "%s"}, {59, ""}, {60, "%s"}, {61, "%s"}, {62, ""}, {63, ""}, {66, ""},
    {67, ""}, {68, ""}, {69, ""}, {70, "%s"}, {71, "%s"}, {72, "%s"}, {73, "%s %s"}, {74, ""},
    {75, "%s"}, {76, "%s"}, {77, "%s"}, {78, "%s"}, {79, "%s"}, {80, "%s"}, {81, "%s"}, {82, "%s"},
    {83, ""}, {84, ""}, {85, ""}, {86, "%d %d"}, {87, ""}, {88, ""}, {89, ""}, {90, "%s %s"},
    {91, "%s"}, {92, ""}, {93, "%d"}, {94, ""}, {95, "%d"}, {96, "%s"}, {97, "%s %s"},
    {98, "%s %s"}, {99, "%d %s"}, {100, ""}, {101, ""}, {103, ""}, {104, ""}, {105, ""}, {106, ""},
    {107, ""}, {108, ""}, {109, ""}, {110, ""}, {111, ""}, {112, ""}, {113, "%s"}, {115, ""}, {116, ""},
    {132, ""}, {134, ""}, {138, ""}, {139, ""}, {155, "%s"}, {164, "%s"}, {166, "%s %d"}, {167, ""},
    {168, ""}, {169, ""}, {170, ""}, {171, ""}, {172, "%s"}, {174, ""}, {178, ""}, {181, ""},
    {182, ""}, {183, ""}, {184, ""}, {185, ""}, {186, ""}, {187, ""}, {188, ""}, {189, ""},
    {192, ""}, {193, ""}, {195, ""}, {197, ""}, {198, ""}, {199, ""}, {200, ""}, {202, ""},
    {203, ""}, {204, ""}, {205, ""}, {206, ""}, {207, ""}, {208, ""}, {209, ""}, {210, ""},
    {211, ""}, {212, ""}, {214, ""}, {215, ""}, {216, ""}, {218, ""}, {219, ""}, {220, ""},
    {228, ""}, {229, ""}, {230, ""}, {231, ""}, {252, ""}, {253, ""}, {267, ""}, {268, ""},
    {269, ""}, {270, ""}, {271, ""}, {273, ""}, {274, ""}, {275, ""}, {276, ""}, {277, ""},
    {279, ""}, {280, ""}, {281, ""}, {282, ""}, {283, ""}, {285, ""}, {286, "%s %s"},
    {287, "%d %d"}, {288, "%s %s"}, {289, ""}, {290, ""}, {291, ""}, {292, ""}, {293, ""},
    {294, "%s"}, {295, ""}, {296, ""}, {297, "%d"}, {298, ""}, {299, ""}, {300, ""}, {301, ""}, {302, ""},
    {303, ""}, {304, ""}, {305, ""}, {306, ""}, {307, ""}, {308, ""}, {309, ""}, {310, ""},
    {311, ""}, {312, ""}, {313, ""}, {314, ""}, {315, ""}, {316, ""}, {317, ""}, {318, ""},
    {319, ""}, {320, ""}, {321, ""}, {322, ""}, {323, ""}, {324, ""}, {325, ""}, {326, ""},
    {327, ""}, {328, ""}, {329, ""}, {330, ""}, {331, "%s"}, {332, "%s"}, {333, ""}, {334, ""},
    {335, ""}, {336, ""}, {337, ""}, {338, ""}, {339, ""}, {340, ""}, {341, ""}, {342, ""},
    {343, ""}, {344, ""}, {345, ""}, {346, ""}, {347, ""}, {348, ""}, {349, ""}, {350, ""},
    {351, ""}, {352, ""}, {353, ""}, {354, ""}, {355, ""}, {356, ""}, {357, ""}, {358, ""},
    {359, ""}, {360, ""}, {361, ""}, {362, ""}, {363, ""}, {364, ""}, {365, ""}, {366, "%d"},
    {367, ""}, {368, ""}, {369, ""}, {370, "%d %s"}, {371, "%s"}, {372, "%d %s"}, {373, "%d %s"},
    {374, "%d"}, {375, ""}, {377, ""}, {378, ""}, {379, ""}, {380, ""}, {381, ""}, {382, ""},
    {392, ""}, {393, ""}, {394, ""}, {398, ""}, {399, ""}, {400, ""}, {401, ""}, {407, ""},
    {409, ""}, {410, "%s"}, {411, "%s %s"}, {412, ""}, {413, ""}, {414, "%s"}, {415, "%s"},
    {416, ""}, {417, "%s"}, {418, ""}, {419, ""}, {420, ""}, {421, "%s"}, {422, ""}, {423, ""},
    {424, ""}, {425, ""}, {426, ""}, {427, ""}, {428, ""}, {429, ""}, {430, "%s"}, {431, ""},
    {432, ""}, {433, ""}, {434, ""}, {435, ""}, {436, ""}, {437, ""}, {438, ""}, {439, ""},
    {440, ""}, {441, ""}, {449, ""}, {450, ""}, {451, ""}, {452, ""}, {453, ""}, {454, ""},
    {455, ""}, {456, ""}, {457, ""}, {458, ""}, {459, ""}, {460, ""}, {461, ""}, {462, ""},
    {463, "%s"}, {464, ""}, {465, ""}, {466, ""}, {467, ""}, {468, ""}, {469, ""}, {470, ""},
    {471, "%s"}, {472, ""}, {473, ""}, {474, ""}, {475, ""}, {476, ""}, {477, ""}, {483, ""},
    {484, ""}, {485, ""}, {492, ""}, {493, ""}, {495, ""}, {497, ""}, {504, ""}, {507, ""},
    {508, ""}, {509, ""}, {512, ""}, {515, ""}, {516, ""}, {518, ""}, {519, ""}, {520, ""},
    {521, ""}, {522, ""}, {523, ""}, {524, ""}, {526, ""}, {527, ""}, {528, ""}, {529, ""},
    {532, ""}, {542, ""}, {545, ""}, {546, ""}, {547, ""}, {548, ""}, {549, ""}, {550, ""},
    {551, ""}, {552, ""}, {553, ""}, {554, ""}, {555, ""}, {556, ""}, {557, ""}, {558, ""},
    {569, "%s"},
};

// Same column order as fixed_texts, indexed by language().
const char* const missing_words[LANGUAGES] = {
    "Missing!", "Fehlt!", "Manque!", "Persa!", "Mangler!",
    "Brakuj\xB9" "cy!",  // Brakujący
};

// Size of a line buffer including the terminating null, so a line carries at most 1023 characters.
// The ampersand and ellipsis buffers use the same size, and load_string_line relies on it when it
// copies a line into its own array.
const int LINE_MAX = 1024;
// Bytes for the whole text file. The pool does not grow: once it is used up, further texts are
// logged and left out, so a longer text file may need a larger value here.
const int POOL_SIZE = 28000;
// Larger because for Polish the dialog texts and their list nodes come out of the same pool as the
// numbered texts.
const int POOL_SIZE_POLISH = 32000;

// What loading has produced, kept in one struct so that reset_texts_state can clear it by a single
// assignment. The texts and list nodes it points to lie inside pool and are not freed one by one.
struct TextState {
  // Indexed directly by text number, 1 to TEXT_FILE_COUNT; slot 0 stays unused. Null means that no
  // usable text was loaded for the number.
  const char* texts[TEXT_FILE_COUNT + 1];
  // Head of a linked list of items per dialog id, in the order of the file; null when the dialog
  // has no texts.
  DialogTextItem* dialogs[DIALOG_TEXT_IDS];
  // Allocated by the first take_pool call and owned here. It must not be moved or reallocated,
  // because texts and dialogs hold plain pointers into it.
  char* pool;
  int pool_size;
  // Offset of the first free byte. It moves forward only, as single texts are not given back.
  int pool_used;
  // Replaces the built-in catalogue check while loading; null selects catalogue_accepts.
  TextFormatCheck check;
};
// Static storage starts zeroed, so before loading the pool is null and the lookups find no text.
TextState state;

// Shared by get_fixed_text_label, get_fixed_text_padded and get_fixed_text_upper. Two of their
// results cannot be used in one expression, since the second call writes over the first; copy one
// of them before making the next call.
char fixed_buffer[256];
// Holds the latest result of get_text_by_id, cut to 255 characters.
char text_buffer[256];
// Shared by strip_first_ampersand and strip_ampersands, so a result of either lasts until the next
// call of one of them.
char ampersand_buffer[LINE_MAX];
// Separate from ampersand_buffer, so append_ellipsis can be applied to a stripped text without the
// two overlapping.
char ellipsis_buffer[LINE_MAX];

// Maps a language number outside the table to 0, English, so that its result can index the
// language columns directly.
int language() {
  int l = get_language();
  return l >= 0 && l < LANGUAGES ? l : 0;
}

// Uses the English word when the language's entry is null or empty, so the result can be printed
// without a test.
const char* missing_word() {
  const char* w = missing_words[language()];
  return w && *w ? w : missing_words[0];
}

// Copies at most length characters and then writes the null, so out needs length + 1 bytes. length
// must not be negative, as it goes to memcpy as a size. "Cancel" with length 3 gives "Can".
void copy_cut(char* out, const char* text, int length) {
  int n = (int)strlen(text);
  if (n > length) n = length;
  memcpy(out, text, n);
  out[n] = 0;
}

// Takes bytes from the string pool, aligned for pointers; null when full.
void* take_pool(int bytes, int align) {
  // The first request creates the pool, with the size for the language in force at that moment; a
  // language change afterwards does not resize it.
  if (!state.pool) {
    state.pool_size = language() == 5 ? POOL_SIZE_POLISH : POOL_SIZE;
    state.pool = (char*)mem_alloc(state.pool_size, "string");
    state.pool_used = 0;
  }
  // Rounds the offset up to a multiple of align: with 13 bytes used and align 8 this is (13 + 7) /
  // 8 * 8 = 16. The offset is rounded and not the address, so the start of the pool itself has to
  // be aligned for DialogTextItem.
  int start = (state.pool_used + align - 1) / align * align;
  // pool_used is left alone when the request does not fit, so a shorter text that comes later can
  // still find room.
  if (start + bytes > state.pool_size) {
    log_message(LOG_SYSERR, "no more string space\n");
    return nullptr;
  }
  state.pool_used = start + bytes;
  return state.pool + start;
}

// Copies the text with its terminating null into the pool. The copy lives until reset_texts_state,
// and the result is null when the pool is full. Characters need no alignment, hence 1.
char* store_text(const char* text) {
  int n = (int)strlen(text) + 1;
  char* p = (char*)take_pool(n, 1);
  if (p) memcpy(p, text, n);
  return p;
}

// Reads one line of at most LINE_MAX - 1 characters; the rest of a longer
// line is passed over. False at the end of the file.
bool read_line(FILE* file, char* line) {
  // fgets keeps the newline, which is how the test below tells a complete line from a cut one.
  if (!fgets(line, LINE_MAX, file)) return false;
  size_t n = strlen(line);
  // A full buffer without a newline means the line goes on. Without the skip its remainder would
  // come back as a line of its own, be parsed for an id and shift the line numbers in the log. A
  // line of 1500 characters thus yields its first 1023 and counts once.
  if (n == LINE_MAX - 1 && line[n - 1] != '\n') {
    // An int and not a char, so that EOF stays distinct from the byte 0xFF, which a text in an
    // 8-bit character set may contain.
    int c;
    while ((c = fgetc(file)) != EOF && c != '\n') {
    }
  }
  return true;
}

// Works in place: a backslash and the character after it become one character, so the write
// position cannot overtake the read position. Backslash and n give a newline; before another
// character the backslash is just dropped, so two backslashes leave one.
void apply_escapes(char* line) {
  char* out = line;
  for (const char* p = line; *p; p++) {
    // The test of p[1] keeps a lone backslash at the very end as it is, instead of stepping over
    // the terminating null.
    if (*p == '\\' && p[1]) {
      p++;
      *out++ = *p == 'n' ? '\n' : *p;
    } else {
      *out++ = *p;
    }
  }
  *out = 0;
}

// %i and %d read the same int argument: both count as d.
void normalise_conversions(char* conversions) {
  // Letters other than i stay as they are, so "is" becomes "ds" while "ld" remains distinct from
  // "d": a long and an int argument must not be mixed up.
  for (char* c = conversions; *c; c++)
    if (*c == 'i') *c = 'd';
}

// A text of a catalogued number must have the number's conversions; other
// numbers have no caller and take any plain text.
bool catalogue_accepts(int n, const char* conversions) {
  // Compares the letters one for one, order and number included. For text 86, catalogued as "%d
  // %d", the wanted letters are "dd": a text with %i and %d gives "id", normalised to "dd", and is
  // taken, while one with %s and %d gives "sd" and is refused.
  const char* format = get_catalogued_format(n);
  if (!format) return true;
  char wanted[64];
  // A copy, because normalise_conversions writes into its argument and conversions belongs to the
  // caller.
  char found[LINE_MAX];
  // A catalogue format that cannot be parsed, or whose letters do not fit into wanted, makes the
  // text be refused and not let through.
  if (!get_text_conversions(format, wanted, sizeof wanted)) return false;
  snprintf(found, sizeof found, "%s", conversions);
  normalise_conversions(wanted);
  normalise_conversions(found);
  return strcmp(found, wanted) == 0;
}

// Takes a line made of a number, separators and a text that may stand in quotes. The steps depend
// on their order: escapes are resolved first, then number and text are cut out, and the
// placeholders are checked last, on the text as it will be stored. A refused line is logged with
// path and line number, and its slot stays null. line is altered on the way.
void load_string_line(char* line, const char* path, int number) {
  // Kept for the log, since the escapes are resolved in line itself. The copy fits because
  // read_line delivers at most LINE_MAX - 1 characters.
  char original[LINE_MAX];
  strcpy(original, line);
  apply_escapes(line);
  // Counted after the escapes and with the newline, so a line such as "12" is passed over without
  // a message.
  if (strlen(line) < 4) return;
  // A copy of the line's first 20 characters is enough for the number. Because it starts where the
  // line starts, the distance strtol advances in it is also valid in line.
  char field[24];
  snprintf(field, sizeof field, "%.20s", line);
  char* id_end;
  long value = strtol(field, &id_end, 10);
  // Clamped before the narrowing to int. Where long has 64 bits, 4294967301 would otherwise wrap
  // to 5 and land in the slot of text 5.
  int id = value < -100000 ? -100000 : value > 100000 ? 100000 : (int)value;
  char* p = line + (id_end - field);
  // Also catches a line that does not begin with a number, for which strtol returns 0.
  if (id < 1 || id > TEXT_FILE_COUNT) {
    log_message(LOG_SYSERR, "wrong string id (%d): file %s line %d\n%s", id, path, number,
                original);
    return;
  }
  // The first usable text of a number wins and a later one is logged and dropped. A line refused
  // earlier does not occupy the slot, so a later line with the same number can still fill it.
  if (state.texts[id]) {
    log_message(LOG_SYSERR, "duplicate string id (%d): file %s line %d\n%s", id, path, number,
                original);
    return;
  }
  while (*p == ' ' || *p == '\t' || *p == ',') p++;
  // One opening quote is removed here and one closing quote below. Quotes are optional, and they
  // protect blanks at the edges of a text.
  if (*p == '"') p++;
  // The line end and blanks are trimmed before the closing quote is looked for. As the trimming
  // stops at the quote, blanks inside it survive: "Deal  " in quotes keeps its two blanks, without
  // quotes it loses them. The same holds for a final newline written as an escape.
  char* end = p + strlen(p);
  while (end > p && (end[-1] == '\n' || end[-1] == '\r' || end[-1] == ' ')) end--;
  // The test end > p stops at the start of the text, so a text that is nothing but a closing quote
  // ends up empty and is reported below.
  if (end > p && end[-1] == '"') end--;
  *end = 0;
  // An empty text is not stored, so a lookup shows the marker with the number and not a blank.
  if (!*p) {
    log_message(LOG_SYSERR, "empty string: file %s line %d\n%s", path, number, original);
    return;
  }
  char conversions[LINE_MAX];
  // Texts from the file are later used as printf formats, so one whose placeholders differ from
  // the arguments passed would make printf read wrong arguments. A text that cannot be parsed,
  // such as one ending in a single %, is refused before either check is asked. A check set by
  // set_text_format_check decides alone, and it receives the letters as found, with i not yet
  // turned into d.
  if (!get_text_conversions(p, conversions, sizeof conversions) ||
      !(state.check ? state.check(id, conversions) : catalogue_accepts(id, conversions))) {
    log_message(LOG_SYSERR, "unusable placeholders in string id (%d): file %s line %d\n%s", id,
                path, number, original);
    return;
  }
  // With a full pool this stores null, so the number counts as not loaded and a later lookup
  // returns the marker text.
  state.texts[id] = store_text(p);
}

// A decimal number, held within the int range.
int read_number(const char* p) {
  // Without the limits a value beyond int could wrap into a valid dialog or item id when it is
  // narrowed. Text without leading digits gives 0.
  long v = strtol(p, nullptr, 10);
  return v > 1000000000L ? 1000000000 : v < -1000000000L ? -1000000000 : (int)v;
}

// Takes a line made of dialog id, item id and text, separated by blanks, and appends the text to
// the list of its dialog. Unlike load_string_line it resolves no escapes, removes no quotes and
// does not look at placeholders, so the text is stored as it stands in the file.
void load_dialog_line(char* line, const char* path, int number) {
  if (line[0] == '#' || strlen(line) < 3) return;
  char* p = line;
  int dialog = read_number(p);
  while (*p && *p != ' ') p++;
  // The id indexes state.dialogs directly, so it must be tested before the list is touched further
  // down.
  if (dialog < 0 || dialog >= DIALOG_TEXT_IDS) {
    log_message(LOG_SYSERR, "wrong dialog id (%d): file %s line %d\n%s", dialog, path, number,
                line);
    return;
  }
  while (*p == ' ') p++;
  // Item ids are not range-checked, since they are just stored in the node and compared.
  int item = read_number(p);
  while (*p && *p != ' ' && *p != '\n') p++;
  // Exactly one character is skipped, so further blanks belong to the text: in "12 5  Anuluj" the
  // text for item 5 of dialog 12 is " Anuluj" with one leading blank. If the line ends right after
  // the item id, the skipped character is the newline and the empty text is reported below.
  if (*p) p++;  // the one character after the item id
  char* end = p + strlen(p);
  // The newline goes first because a carriage return stands before it. Blanks at the end are kept,
  // unlike in an unquoted line of the numbered texts.
  if (end > p && end[-1] == '\n') end--;
  if (end > p && end[-1] == '\r') end--;
  *end = 0;
  if (!*p) {
    log_message(LOG_SYSERR, "empty string: file %s line %d\n%s", path, number, line);
    return;
  }
  const char* text = store_text(p);
  // The node comes from the same pool as its text, so both are released together. It holds
  // pointers and therefore needs the alignment, which the string stored just before it will often
  // have broken.
  DialogTextItem* entry = (DialogTextItem*)take_pool(sizeof(DialogTextItem),
                                                     alignof(DialogTextItem));
  // Without room for the node the item is left out, and the lists stay as they were.
  if (!entry) return;
  entry->item_id = item;
  entry->text = text;
  entry->next = nullptr;
  // tail points to the link to be set and not to a node, so an empty list needs no special case:
  // the assignment at the end then writes the head itself. Appending at the tail keeps the order
  // of the file.
  DialogTextItem** tail = &state.dialogs[dialog];
  for (; *tail; tail = &(*tail)->next) {
    // A repeated item is reported but still appended, so both nodes are in the list and a search
    // from the head meets the earlier one first.
    if ((*tail)->item_id == item)
      log_message(LOG_SYSERR, "-- duplicate item: dialog %d item %d\n", dialog, item);
  }
  *tail = entry;
}

// Reads the Polish dialog texts; load_text_files calls it when that language is in force. A file
// that cannot be opened is logged and leaves the lists empty, without making the load as a whole
// fail.
void load_dialog_file() {
  char path[PATH_MAX_LEN];
  char name[64];
  snprintf(name, sizeof name, "LIB/STRINGS/ZT-D-%c.INP", get_language_letter(5));
  snprintf(path, PATH_MAX_LEN, "%s/%s", get_install_dir(), name);
  FILE* file;
  if (!open_file(&file, path, "r", false)) {
    log_message(LOG_SYSERR, "cannot open file %s\n", path);
    return;
  }
  char line[LINE_MAX];
  // number goes up for skipped lines too, so that the numbers in the log match the lines of the
  // file.
  for (int number = 1; read_line(file, line); number++) {
    if (line[0] == '\n' || line[0] == '\r') continue;
    load_dialog_line(line, path, number);
  }
  fclose(file);
}

}  // namespace

// Lists the conversion letters of a printf format in argument order, ignoring flags and width:
// "%-5s has %ld of 100%%" gives "sld". Returns false for what the program does not pass on, such
// as a precision, a width given as *, or %f, and also when out is too small. After false, out may
// hold letters without a terminating null and must not be read.
bool get_text_conversions(const char* text, char* out, int size) {
  int used = 0;
  for (const char* p = text; *p; p++) {
    if (*p != '%') continue;
    p++;
    // A doubled % prints a percent sign and takes no argument, so it leaves no letter.
    if (*p == '%') continue;
    while (*p && strchr("-+ #0", *p)) p++;
    while (isdigit((unsigned char)*p)) p++;
    // l is recorded as a letter of its own, because a long argument can differ in size from an
    // int. After it just d and u are accepted.
    bool is_long = *p == 'l';
    if (is_long) p++;
    // The end of the text has to be tested separately: strchr also finds the terminating null of
    // its string, so a text ending in % would otherwise count as a valid conversion.
    if (!*p || !strchr(is_long ? "du" : "diuxXcs", *p)) return false;
    // Asks for room for l, the letter and the null, even when there is no l. With size 4 a second
    // letter still fits, a third is refused.
    if (used + 3 > size) return false;
    if (is_long) out[used++] = 'l';
    out[used++] = *p;
  }
  // A size of 0 or less leaves no room even for the null, so nothing is written and the result is
  // false.
  if (size > 0) out[used] = 0;
  return size > 0;
}

// Takes effect for lines loaded afterwards; texts already stored are not tested again. Passing
// null returns to the catalogue, and reset_texts_state does so too.
void set_text_format_check(TextFormatCheck check) { state.check = check; }

// Binary search over text_formats. Null means that the number is not catalogued, which
// catalogue_accepts takes as permission for whatever parses.
const char* get_catalogued_format(int n) {
  int low = 0;
  // Index of the last entry, derived from the table itself, so new entries need no count to be
  // adapted.
  int high = (int)(sizeof text_formats / sizeof text_formats[0]) - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    if (text_formats[mid].n == n) return text_formats[mid].conversions;
    if (text_formats[mid].n < n)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return nullptr;
}

// Result is a pointer into the constant table or to the marker word, so it stays valid across
// later calls, unlike the results of the formatting variants below.
const char* get_fixed_text(int n) { return get_fixed_text_of(n, language()); }

// The parameter hides the function language() in here, so the current language plays no part. A
// number outside the table gives the marker word.
const char* get_fixed_text_of(int n, int language) {
  if (n < 0 || n >= FIXED_TEXT_COUNT) return missing_word();
  // An unknown language is treated like an untranslated text and ends in the English column. Text
  // 37 in Italian, for example, is null in the table and comes out as "actual play".
  const char* text = language >= 0 && language < LANGUAGES ? fixed_texts[n][language] : nullptr;
  return text && *text ? text : fixed_texts[n][0];
}

// Adds the colon of a label. French typography puts a space before it: text 0 gives "Deal:" in
// English and "Donne :" in French.
const char* get_fixed_text_label(int n) {
  snprintf(fixed_buffer, sizeof fixed_buffer, "%s%s", get_fixed_text(n),
           language() == 2 ? " :" : ":");
  return fixed_buffer;
}

// Fills up with blanks on the right to at least width characters: "Deal" with width 8 gets four. A
// longer text is not cut to the width, so columns shift if a translation exceeds it. The width
// counts bytes, which matches letters here because the table holds one byte per letter.
const char* get_fixed_text_padded(int n, int width) {
  // Keeps the padded text within fixed_buffer; a greater width would be cut by snprintf anyway.
  if (width > (int)sizeof fixed_buffer - 1) width = sizeof fixed_buffer - 1;
  // A negative width is raised to 0, because printf would read it as a minus flag followed by the
  // positive width and pad after all.
  snprintf(fixed_buffer, sizeof fixed_buffer, "%-*s", width < 0 ? 0 : width, get_fixed_text(n));
  return fixed_buffer;
}

// Converts a copy, as the table is constant. Which accented letters change depends on the C locale
// in force; in the plain "C" locale only a to z do.
const char* get_fixed_text_upper(int n) {
  copy_cut(fixed_buffer, get_fixed_text(n), sizeof fixed_buffer - 1);
  // The cast is needed because toupper is defined just for unsigned char values and EOF, while
  // accented letters are negative where char is signed.
  for (char* p = fixed_buffer; *p; p++) *p = (char)toupper((unsigned char)*p);
  return fixed_buffer;
}

// For use at once or for copying; callers that need two texts together should use copy_text_by_id
// with buffers of their own.
const char* get_text_by_id(int n) {
  return copy_text_by_id(n, text_buffer, sizeof text_buffer - 1);
}

// length is the number of characters without the terminating null, so buffer must have length + 1
// bytes. When the text was not loaded, the result names the number instead, which lets a user or a
// log reader find the gap.
char* copy_text_by_id(int n, char* buffer, int length) {
  // copy_cut cannot take a negative length; 0 still writes the null.
  if (length < 0) length = 0;
  const char* text = n >= 1 && n <= TEXT_FILE_COUNT ? state.texts[n] : nullptr;
  if (text) {
    copy_cut(buffer, text, length);
  } else if (length < 20) {
    char number[24];
    snprintf(number, sizeof number, "%d??", n);
    copy_cut(buffer, number, length);
  } else if (n == 77) {
    // This text has to stay usable when the text file itself could not be read. It keeps the %s
    // that the catalogue demands for 77, so a file name can still be put in.
    copy_cut(buffer, "cannot open the file %s", length);
  } else {
    // snprintf counts the null in its size, hence length + 1. In English text 12 gives "text 12
    // Missing!". The placeholders of the real text are lost, so arguments passed for them do not
    // show up.
    snprintf(buffer, length + 1, "text %d %s", n, missing_word());
  }
  return buffer;
}

// Puts name in place of %s in text n. The replacement is done by hand and not by printf, so other
// percent signs are copied unchanged and the text cannot ask for arguments that were not passed.
// Here length is the full size of buffer including the null, unlike in copy_text_by_id.
char* format_text_with_name(char* buffer, int n, const char* name, int length) {
  // There is no room even for the null, so buffer is left unwritten.
  if (length <= 0) return buffer;
  char text[256];
  copy_text_by_id(n, text, sizeof text - 1);
  // Without a name the text is copied as it is, its %s included.
  if (!name) {
    copy_cut(buffer, text, length - 1);
    return buffer;
  }
  int used = 0;
  int name_length = (int)strlen(name);
  // Stops at length - 1 to leave a byte for the null. A %s that occurs again gets the same name
  // again.
  for (const char* p = text; *p && used < length - 1; p++) {
    if (p[0] == '%' && p[1] == 's') {
      // Cuts the name to the room that is left: "file %s" with length 9 has 9 - 1 - 5 = 3
      // characters for it, so the name ABCDEF gives "file ABC".
      int take = name_length < length - 1 - used ? name_length : length - 1 - used;
      memcpy(buffer + used, name, take);
      used += take;
      // Steps over the percent sign; the loop's own step then passes the s.
      p++;
    } else {
      buffer[used++] = *p;
    }
  }
  buffer[used] = 0;
  return buffer;
}

// Removes one ampersand, the shortcut mark of a button text: "&Cancel" becomes "Cancel". Later
// ampersands stay, and a doubled one leaves a single one. text must not lie in ampersand_buffer,
// because the copies are made with memcpy, which does not allow overlap.
const char* strip_first_ampersand(const char* text) {
  const char* amp = strchr(text, '&');
  if (!amp) {
    // Copied even though nothing changes, so that the result is in the static buffer in either
    // case and does not depend on how long text lives.
    copy_cut(ampersand_buffer, text, LINE_MAX - 1);
    return ampersand_buffer;
  }
  int before = (int)(amp - text);
  // If the ampersand stands beyond the buffer, the part before it fills the buffer and the second
  // copy, with length 0, adds just the null.
  if (before > LINE_MAX - 1) before = LINE_MAX - 1;
  memcpy(ampersand_buffer, text, before);
  copy_cut(ampersand_buffer + before, amp + 1, LINE_MAX - 1 - before);
  return ampersand_buffer;
}

// Removes the single ampersands and turns a doubled one into one: "R&&D &File" becomes "R&D File".
const char* strip_ampersands(const char* text) {
  int used = 0;
  for (const char* p = text; *p && used < LINE_MAX - 1; p++) {
    if (*p == '&') {
      // Also drops an ampersand at the very end, since the character after it is then the null.
      if (p[1] != '&') continue;
      // Moves to the second of the pair, which is copied below; the loop's step then goes past it,
      // so it is not taken as a new mark.
      p++;
    }
    ampersand_buffer[used++] = *p;
  }
  ampersand_buffer[used] = 0;
  return ampersand_buffer;
}

// Marks a text as opening a further step. The dots come last, so a text near the buffer size loses
// them first.
const char* append_ellipsis(const char* text) {
  snprintf(ellipsis_buffer, sizeof ellipsis_buffer, "%s...", text);
  return ellipsis_buffer;
}

// Returns the head of the dialog's list, or null for an invalid id or a dialog without texts,
// which is the case for each dialog unless the Polish file was loaded. The nodes belong to the
// pool, so the caller must not free them or keep them past reset_texts_state.
DialogTextItem* get_dialog_texts(int dialog_id) {
  if (dialog_id < 0 || dialog_id >= DIALOG_TEXT_IDS) {
    log_message(LOG_DEBUG, "- invalid dialog_id %d\n", dialog_id);
    return nullptr;
  }
  return state.dialogs[dialog_id];
}

// Builds the path without testing that the file exists. buffer must hold PATH_MAX_LEN bytes. The
// language is the caller's and is not limited to the table's range here; load_text_files passes
// the limited one.
char* make_text_file_path(char* buffer, int language) {
  char name[64];
  snprintf(name, sizeof name, "LIB/STRINGS/ZT-S-%c.INP", get_language_letter(language));
  snprintf(buffer, PATH_MAX_LEN, "%s/%s", get_install_dir(), name);
  return buffer;
}

// Returns 1 when the text file cannot be opened and 0 otherwise, even if lines were refused. In
// the first case the dialog file is not tried either. Before loading again, for instance after a
// language change, reset_texts_state has to run: otherwise numbers already filled are reported as
// duplicates and keep their old text, and the dialog items are appended a second time.
int load_text_files() {
  char path[PATH_MAX_LEN];
  make_text_file_path(path, language());
  FILE* file;
  if (!open_file(&file, path, "r", false)) {
    log_message(LOG_SYSERR, "cannot open file %s\n", path);
    return 1;
  }
  char line[LINE_MAX];
  for (int number = 1; read_line(file, line); number++) {
    // Comment and blank lines are skipped here, before load_string_line would report them as
    // having a wrong id.
    if (line[0] == '\n' || line[0] == '\r' || line[0] == '#' || line[0] == 0) continue;
    load_string_line(line, path, number);
  }
  fclose(file);
  // Comes after the numbered texts, so if the pool runs short it is the dialog items that are left
  // out.
  if (language() == 5) load_dialog_file();
  return 0;
}

// Frees the pool and with it the stored texts and list nodes, so pointers from get_dialog_texts
// become invalid. Strings returned by get_text_by_id are copies and stay readable.
void reset_texts_state() {
  if (state.pool) mem_free(state.pool);
  // Nulls the tables and the pool pointer, so the next load allocates a new pool in the size for
  // its language. The format check is cleared as well and has to be set again before loading.
  state = TextState();
}
