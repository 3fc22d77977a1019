// Words and letters of the six interface languages. Danish, French, German
// and Italian letters are code page 1252, Polish letters code page 1250; the
// comment beside a line shows the letters.
#include "core/language_tables.h"

// Gives each interface language one row of letters and words, in the order of LANGUAGE_CODES in
// letters.cpp, whose lang() picks the row by the current language index. In the letter strings the
// position is the value, so a German 'K' in the first string is strain 1; reordering letters
// changes what is parsed and shown. Lookups raise plain letters to capitals first, so the
// looked-up strings hold capitals. Rows are filled by position and must follow the field order of
// LanguageTable. Literals are split after an escape when a hex digit follows: in "S\xFC" "d" the d
// would otherwise join the escape.
const LanguageTable LANGUAGE_TABLES[6] = {
  // ----- English -----
  { "CDHSNXR-", "23456789TJQKAY", "NESW", "VIW", "PTM", "RTP", "HEC", "XOITPCS", "NE", "XCBLT",
    'C', 'A', 'N', 'H', 'L', 'P', "fg",
    "pass", "double", "redbl.", " P ", " D ", " RD", "doubled", "redoubled",
    { "C ", "D ", "H ", "S ", "NT", "x ", "xx", "- " },
    { "Club      ", "Diamond   ", "Heart     ", "Spade     ", "Notrump   ", "Double    ",
      "Redouble  ", "Pass      " },
    { "North   ", "East    ", "South   ", "West    " },
    { "visible      ", "invisible    ", "when needed  " },
    { "Play        ", "Tournament  ", "Mini        " },
    { "Rubber       ", "Team (IMP)   ", "Pair (MP)    " },
    { "Rubber Bridge", "Team tourn.  ", "Pair tourn.  " },
    { "Human        ", "Extern       ", "Computer     " },
    { "Suit   ", "Notrump" },
    { "Auto     ", "Cards    ", "Bids     ", "Lead     ", "Tricks    " },
    { "Never ", "Computer_opponent ", "Opponent ", "Declarer ", "S/N ", "W/E ", "Always " },
    { "local   ", "invited  ", "accepted  ", "reported ", "finished  " },
    { "Closed Room", "Results of file", "None or later" },
    "for public usage", "for my own usage only", "for usage with password:",
    { "None ", "N/S  ", "E/W  ", "All  " },
    { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" } },

  // ----- German -----
  { "TKCPSXR-", "23456789ZBDKAY", "NOSW", "SUB", "STM", "RTP", "MEP", "XEITPCS", "NO", "XKGAS",
    'Z', 'V', 'K', 'H', 'E', 'P', "pf",
    "Passe", "Kontra", "Rektr.", " P ", " K ", " RK", "kontriert", "rekontriert",
    { "T ", "K ", "C ", "P ", "SA", "x ", "xx", "- " },
    { "Treff     ", "Karo      ", "Coeur     ", "Pik       ", "SansAtout ", "Kontra    ",
      "Rekontra  ", "Passe     " },
    { "Nord    ", "Ost     ", "S\xFC" "d     ", "West    " },  // Süd
    { "sichtbar     ", "unsichtbar   ", "bei Bedarf   " },
    { "Spiel       ", "Turnier     ", "Mini        " },
    { "Rubber       ", "Team (IMP)   ", "Paar (MP)    " },
    { "Rubber Bridge", "Teamturnier  ", "Paarturnier  " },
    { "Mensch       ", "Extern       ", "Computer     " },
    { "Farbe  ", "Ohne   " },
    { "Auto     ", "Karten   ", "Gebote   ", "Ausspiel ", "Stiche    " },
    { "Nie ", "Rechner_Gegner ", "Gegner ", "Alleinspieler ", "S/N ", "W/O ", "Immer " },
    { "lokal   ", "eingeladen ", "angenommen ", "gemeldet ", "fertig   " },
    { "Closed Room", "Dateiergebnis", "Keiner oder sp\xE4ter" },  // später
    "zur allgemeinen Verwendung", "nur zur eigenen Verwendung", "Verwendung mit Passwort:",
    { "Kein.", "N/S  ", "O/W  ", "Alle " },
    { "Jan", "Feb", "M\xE4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov",  // Mär
      "Dez" } },

  // ----- French -----
  { "TKCPSXR-", "23456789XVDRAY", "NESO", "VIS", "JTM", "LQP", "HEO", "XPIT2CS", "NE", "XCEAL",
    'C', 'A', 'N', 'H', 'E', 'P', "fm",
    "passe", "contre", "surctr.", " P ", " C ", " SC",
    "contr\xE9", "surcontr\xE9",  // contré, surcontré
    { "T ", "K ", "C ", "P ", "SA", "x ", "xx", "- " },
    { "Tr\xE8" "fle    ", "Carreau   ", "Coeur     ", "Pique     ", "Sans-Atout",  // Trèfle
      "Contre    ", "Surcontre ", "Passe     " },
    { "Nord    ", "Est     ", "Sud     ", "Ouest   " },
    { "visible      ", "invisible    ", "si n\xE9" "cessaire" },  // si nécessaire
    { "Jeu         ", "Tournoi     ", "Mini        " },
    { "Libre        ", "Quatre (IMP) ", "Paire (MP)   " },
    { "Partie libre ", "Match par 4  ", "T. p. paires " },
    { "Humain       ", "Ext\xE9rieur    ", "Ordinateur   " },  // Extérieur
    { "Couleur", "Sans   " },
    { "Auto     ", "Cartes   ", "Ench\xE8res ", "Attaque  ", "Lev\xE9" "es    " },  // Enchères, Levées
    { "Jamais ", "Ordinateur_adversaire ", "Adversaire ", "D\xE9" "clarant ",  // Déclarant
      "S/N ", "O/E ", "Toujours " },
    { "local   ", "invit\xE9  ", "accept\xE9  ", "rapport\xE9 ",  // invité, accepté, rapporté
      "termin\xE9  " },                                          // terminé
    { "Salle ferm\xE9" "e", "R\xE9sultats de fichier",  // Salle fermée, Résultats
      "Rien ou plus tard" },
    "pour usage public", "pour mon propre usage", "utilisation avec un mot de passe :",
    { "Pers.", "N/S  ", "E/O  ", "Tous " },
    { "Jan", "F\xE9v", "Mar", "Avr", "Mai", "Jun", "Jul", "Ao\xFB", "Sep", "Oct", "Nov",  // Fév, Aoû
      "D\xE9" "c" } },  // Déc

  // ----- Italian -----
  { "FQCPSXR-", "23456789TJQKAY", "NESO", "VIS", "GTM", "LSC", "UEC", "XPIT2CS", "NE", "XCLAP",
    'C', 'A', 'N', 'H', 'A', 'C', "fm",
    "passo", "contro", "surctr.", " P ", " C ", " SC", "contrato", "surcontrato",
    { "F ", "Q ", "C ", "P ", "SA", "x ", "xx", "- " },
    { "Fiori     ", "Quadri    ", "Cuori     ", "Picche    ", "SenzaAtout", "Contro    ",
      "Surcontro ", "Passo     " },
    { "Nord    ", "Est     ", "Sud     ", "Ovest   " },
    { "visibile     ", "invisibile   ", "se necessario" },
    { "Gioco       ", "Torneo      ", "Mini        " },
    { "Libera       ", "Squadre (IMP)", "Coppie (MP)  " },
    { "Rubber Bridge", "P. p. quattro", "T. p. coppie " },
    { "Umano        ", "Esterno      ", "Computer     " },
    { "Colore ", "Senza  " },
    { "Auto     ", "Carte    ", "Licite   ", "Attacco  ", "Prese     " },
    { "Mai ", "Computer_avversario ", "Avversario ", "Dichiarante ", "S/N ", "O/E ", "Sempre " },
    { "locale  ", "invitato  ", "accettato ", "riportato ", "concluso  " },
    { "Sala chiusa", "Risultati di file", "Nessuno o in seguito" },
    "per uso pubblico", "per mio uso solo", "per l'utilizzo con la password:",
    { "Ness.", "N/S  ", "E/O  ", "Tutti" },
    { "Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic" } },

  // ----- Danish -----
  { "KRHSUXR-", "23456789TBDKEY", "N\xD8SV", "SUO", "STM", "RHP", "PEC", "XEITPCR",  // NØSV
    "N\xD8", "XKMUS",                                                                 // NØ
    'T', 'A', 'I', 'H', 'U', 'M', "ku",
    "pas", "dobler", "redbl.", " P ", " D ", " RD", "doblet", "redoblet",
    { "K ", "R ", "H ", "S ", "UT", "x ", "xx", "- " },
    { "Kl\xF8r      ", "Ruder     ", "Hjerter   ", "Spar      ", "Sans      ",  // Klør
      "Dobler    ", "Redobler  ", "Pas       " },
    { "Nord    ", "\xD8st     ", "Syd     ", "Vest    " },  // Øst
    { "synlig       ", "usynlig      ", "om n\xF8" "dvendigt" },  // om nødvendigt
    { "Spiel       ", "Turnering   ", "Mini        " },
    { "Rubber       ", "Hold (IMP)   ", "Par (MP)     " },
    { "Rubber Bridge", "Hold turner. ", "Par turnering" },
    { "Person       ", "Ekstern      ", "Computer     " },
    { "Farve  ", "Sans   " },
    { "Auto     ", "Kort     ", "Meldinger", "Udspiel  ", "Stik      " },
    { "Aldrig ", "Computermodstander ", "Modstander ", "Spilf\xF8rer ",  // Spilfører
      "S/N ", "V/\xD8 ", "Altid " },                                 // V/Ø
    { "lokal   ", "inviteret ", "accepteret ", "rapporteret ", "afsluttet " },
    { "Lukket rum", "Filresultater", "Ingen eller senere" },
    "til offentlig brug", "for min egen brug", "til brug med adgangskode:",
    { "Ingen", "N/S  ", "\xD8/V  ", "Alle " },  // Ø/V
    { "Jan", "Feb", "Mar", "Apr", "Maj", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dec" } },

  // ----- Polish (code page 1250) -----
  { "TKCPBXR-", "23456789TWDKAY", "NESW", "WNG", "GTM", "RMP", "CZK", "XPITPCS", "NE", "XKOWL",
    'I', 'M', 'N', 'H', 'W', 'P', "fg",
    "pas", "kontra", "rktr.", " P ", " K ", " RK", "skontrowany", "zrekontrowany",
    { "T ", "K ", "C ", "P ", "BA", "x ", "xx", "- " },
    { "Trefl     ", "Karo      ", "Kier      ", "Pik       ", "Bez-atu   ", "Kontra    ",
      "Rekontra  ", "Pas       " },
    { "North   ", "East    ", "South   ", "West    " },
    { "wiodoczne    ", "niewid.      ", "gdy potrzeba " },
    { "Gra         ", "Turniej     ", "Mini        " },
    { "Rober        ", "Mecz (IMP)   ", "Pary (MP)    " },
    { "Rober Bridge ", "Mecz turn.   ", "Pary turn.   " },
    { "Cz\xB3owiek     ", "Zewn\xEAtrzny   ", "Komputer     " },  // Człowiek, Zewnętrzny
    { "Kolor  ", "Bez-atu" },
    { "Auto     ", "Karty    ", "Odzywki  ", "Wistowe  ", "Lewe      " },
    { "Nigdy ", "Przeciwnik_komputerowy ", "Przeciwnik ", "Rozgrywaj\xB9" "cy ",  // Rozgrywający
      "S/N ", "W/E ", "Zawsze " },
    { "local   ", "invited  ", "accepted  ", "reported ", "finished  " },
    { "Closed Room", "Results of file", "None or later" },
    "for public usage", "for my own usage only", "for usage with password:",
    { "Nikt ", "N/S  ", "E/W  ", "Obie" },
    { "Sty", "Lut", "Mar", "Kwi", "Maj", "Cze", "Lip", "Sie", "Wrz", "Pa\x9F", "Lis",  // Paź
      "Gru" } },
};
