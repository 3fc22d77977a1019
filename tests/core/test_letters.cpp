// Letters, names, call texts and the language state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/texts.h"

namespace {

std::string captured;
// Appends instead of replacing, so that text arriving in several calls adds up to one string.
void capture(const char* text, bool) { captured += text; }

// The texts under test depend on the current language and, for the word for a doubled contract, on
// the auction. Both are global, so each test starts with them reset.
class LettersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_language_state();
    reset_game_state();
    reset_auction_state();
  }
  // Makes the language current as the configuration would.
  void use_language(const char* code) {
    set_language(code, nullptr);
    end_file_language();
  }
};

// Expected texts of one language, used as one table row. The style letters beside the fields are
// those passed to get_call_text; accented letters are single bytes written as hex escapes.
struct LanguageRow {
  const char* code;
  int index;
  const char* ace_of_spades;
  const char* ten_of_hearts;
  const char* three_notrump;   // style 's'
  const char* two_hearts_name;
  const char* pass_word;       // style 'l'
  const char* double_cell;     // style 'x'
  const char* east;
  // Padded to eight columns, whatever the length of the name.
  const char* south_padded;
  // Padded to five columns.
  const char* vulnerable_ew;
  const char* one_spade_p;     // style 'p'
};

// Cards put a lower-case suit before an upper-case rank, both in the language's own letters: the
// German ten of hearts is "cZ". The literal for "Süd" is split after the escape because "d" is a
// hex digit. The last row has its own card and call texts but English seat names.
const LanguageRow LANGUAGE_ROWS[] = {
  {"EN", 0, "sA", "hT", "3NT", "2 Hearts", "pass", " D ", "East", "South   ", "E/W  ", "1s "},
  {"DE", 1, "pA", "cZ", "3SA", "2 Coeur", "Passe", " K ", "Ost", "S\xFC" "d     ", "O/W  ", "1p "},
  {"FR", 2, "pA", "cX", "3SA", "2 Coeurs", "passe", " C ", "Est", "Sud     ", "E/O  ", "1p "},
  {"IT", 3, "pA", "cT", "3SA", "2 Cuori", "passo", " C ", "Est", "Sud     ", "E/O  ", "1p "},
  {"DA", 4, "sE", "hT", "3UT", "2 Hjerter", "pas", " D ", "\xD8st", "Syd     ", "\xD8/V  ", "1s "},
  {"PO", 5, "pA", "cT", "3BA", "2 Kier", "pas", " K ", "East", "South   ", "E/W  ", "1p "},
};

TEST_F(LettersTest, LanguageTablesGiveTheLanguagesTexts) {
  for (const LanguageRow& row : LANGUAGE_ROWS) {
    SCOPED_TRACE(row.code);
    // Drops the previous row's language, so that each row starts from the same state.
    reset_language_state();
    use_language(row.code);
    ASSERT_EQ(get_language(), row.index);
    // Ranks count from the two at 0, so the ace is 12 and the ten 8.
    EXPECT_STREQ(get_card_text(card_code(12, SPADES)), row.ace_of_spades);
    EXPECT_STREQ(get_card_text(card_code(8, HEARTS)), row.ten_of_hearts);
    // A contract code is level * 16 + strain: 0x34 is level 3 with strain 4, notrump, and 0x22 is
    // level 2 with strain 2, hearts.
    EXPECT_STREQ(get_call_text(0x34, 's'), row.three_notrump);
    EXPECT_STREQ(get_call_name(0x22), row.two_hearts_name);
    EXPECT_STREQ(get_call_text(CALL_PASS, 'l'), row.pass_word);
    EXPECT_STREQ(get_call_text(CALL_DOUBLE, 'x'), row.double_cell);
    EXPECT_STREQ(get_seat_name(EAST), row.east);
    EXPECT_STREQ(get_seat_name_padded(SOUTH), row.south_padded);
    EXPECT_STREQ(get_vulnerability_name(2, false), row.vulnerable_ew);
    EXPECT_STREQ(get_call_text(0x13, 'p'), row.one_spade_p);
    // Every card reads back in its own language.
    for (int card = 0; card < 52; card++) ASSERT_EQ(parse_card_text(get_card_text(card)), card);
    // Every contract call reads back from its compact text.
    for (int level = 1; level <= 7; level++) {
      // Strains run from 0 to NOTRUMP, giving 5 * 7 = 35 contracts. Reading back needs the same
      // language as writing: "C" is clubs in English but hearts in German.
      for (int strain = 0; strain <= NOTRUMP; strain++) {
        int l, s, a;
        ASSERT_EQ(parse_call_text(get_call_text(make_call(level, strain), 'P'), false, &l, &s, &a),
                  make_call(level, strain));
      }
    }
  }
}

TEST_F(LettersTest, CallTextStyles) {
  struct Row { int call; char style; const char* text; };
  // The case of P and Q carries over to the text, so 0x13 is "1S " or "1s ". Styles 'h' and 'g'
  // put the "\s" escape before the suit. Texts of three columns, such as " P " and "3NT", keep
  // calls aligned in a table.
  const Row rows[] = {
    {0x13, 's', "1 S "}, {0x13, 'P', "1S "}, {0x13, 'p', "1s "}, {0x13, 'h', "1\\sS "},
    {0x22, 'g', "2 \\sH "}, {0x34, 's', "3NT"}, {0x34, 'P', "3NT"}, {0x34, 'f', "3NT"},
    {0x34, 'p', "3nt"}, {0x34, 'q', "3nt"}, {CALL_DOUBLE, 'Q', " X "}, {CALL_DOUBLE, 's', " x "},
    {CALL_DOUBLE, 'l', "double"}, {CALL_REDOUBLE, 'Q', " XX"}, {CALL_REDOUBLE, 'x', " RD"},
    {CALL_REDOUBLE, 'g', "redbl."}, {CALL_PASS, 'Q', " P "}, {CALL_PASS, 'q', " p "},
    {CALL_PASS, 's', " - "}, {CALL_PASS, 'x', " P "}, {NONE, 's', "---"},
    {points_to_call_code(12), 's', "12 "}, {points_to_call_code(5), 'x', " 5 "},
    {points_to_call_code(12), 'P', "12"},
  };
  for (const Row& r : rows) {
    EXPECT_STREQ(get_call_text(r.call, r.style), r.text) << r.call << " " << r.style;
  }
  // A cell is four columns wide, and the mark goes right behind the visible text: " P " becomes "
  // P~ ", with the blank moved to the end.
  EXPECT_STREQ(get_call_cell(CALL_PASS, 'Q', true), " P~ ");
  EXPECT_STREQ(get_call_cell(0x34, 's', true), "3NT~");
  EXPECT_STREQ(get_call_cell(0x13, 'P', false), "1S  ");
  // Names are plural above level 1, so 3 gives "Notrumps" and 1 gives "Club".
  EXPECT_STREQ(get_call_name(0x34), "3 Notrumps");
  EXPECT_STREQ(get_call_name(0x10), "1 Club");
  EXPECT_STREQ(get_call_name(CALL_PASS), "Pass");
  EXPECT_STREQ(get_call_name(CALL_DOUBLE), "Double");
  use_language("FR");
  EXPECT_STREQ(get_call_name(0x21), "2 Carreaux");
  EXPECT_STREQ(get_call_name(0x44), "4 Sans-Atout");
}

TEST_F(LettersTest, ParseCallText) {
  // The points flag lets a bare number be read as points; calls such as "1S" are accepted either
  // way.
  struct Row { const char* text; bool points; int code; int alert; };
  // Points are stored from 192 up and limited to 40: "12" gives 192 + 12 = 204 and "45" gives 232.
  // After a bracket, the letters add up to the alert value: A is 1 and N 2, so "[an" gives 3, and
  // "[sN" gives 8 + 2 = 10.
  const Row rows[] = {
    {" 3NT!", false, 0x34, 1}, {"XX", false, CALL_REDOUBLE, 0}, {"x", false, CALL_DOUBLE, 0},
    {"p", false, CALL_PASS, 0}, {"-", false, CALL_PASS, 0}, {"1s", false, 0x13, 0},
    {"2H~", false, 0x22, 1}, {"2H(!)", false, 0x22, 1}, {"1C[A", false, 0x10, 1},
    {"1C[an", false, 0x10, 3}, {"1D[I", false, 0x11, 8}, {"1D[sN", false, 0x11, 10},
    {"3N", false, 0x34, 0}, {"3N!", false, 0x34, 1}, {"12", true, 204, 0}, {"45", true, 232, 0},
    {"7", true, 199, 0}, {"1S", true, 0x13, 0}, {"-", true, CALL_PASS, 0},
  };
  for (const Row& r : rows) {
    // Started at -1, so that an output the parser fails to write shows up.
    int level = -1, strain = -1, alert = -1;
    EXPECT_EQ(parse_call_text(r.text, r.points, &level, &strain, &alert), r.code) << r.text;
    // Level and strain rebuild the code for passes, doubles and points as well, not just for
    // contracts.
    EXPECT_EQ(level * 16 + strain, r.code) << r.text;
    EXPECT_EQ(alert, r.alert) << r.text;
  }
}

TEST_F(LettersTest, ParseCallTextRefusesJunk) {
  // Covers levels outside 1 to 7, a level followed by a double or pass sign, a missing strain, and
  // a number without the points flag. The last text has 20 characters, more than the 15 that are
  // still read.
  const char* junk[] = {"", " ", "8S", "0C", "9NT", "1Z", "1X", "1R", "1-", "?", "S1", "1",
                        "123", "1NT!this-is-too-long"};
  for (const char* text : junk) {
    int level = -1, strain = -1, alert = -1;
    EXPECT_EQ(parse_call_text(text, false, &level, &strain, &alert), NONE) << text;
    // A refused text still sets the outputs, strain to NONE and level to 0, so callers don't see
    // old values.
    EXPECT_EQ(strain, NONE) << text;
    EXPECT_EQ(level, 0) << text;
  }
  int level, strain, alert;
  // Three digits are refused even where points are allowed, and null is refused like junk.
  EXPECT_EQ(parse_call_text("123", true, &level, &strain, &alert), NONE);
  EXPECT_EQ(parse_call_text(nullptr, false, &level, &strain, &alert), NONE);
  // A token of 15 characters is still read.
  EXPECT_EQ(parse_call_text("1NT!...........", false, &level, &strain, &alert), 0x14);
}

TEST_F(LettersTest, ParseCardAndContractTexts) {
  // Rank and suit may come in either order and in either case.
  EXPECT_EQ(parse_card_text("AS"), card_code(12, SPADES));
  EXPECT_EQ(parse_card_text("SA"), card_code(12, SPADES));
  EXPECT_EQ(parse_card_text("h2"), card_code(0, HEARTS));
  // Notrump is a strain but not a suit, so it makes no card.
  EXPECT_EQ(parse_card_text("NA"), NONE);
  EXPECT_EQ(parse_card_text("SY"), NONE);
  EXPECT_EQ(parse_card_text("S"), NONE);
  EXPECT_EQ(parse_card_text(""), NONE);
  EXPECT_STREQ(get_card_text(NONE), "??");
  // Cards are 0 to 51, so 52 is the first number past the end.
  EXPECT_STREQ(get_card_text(52), "??");

  struct Row { const char* text; int code; int multiplier; };
  // An empty text or a lone level gives code 0 with multiplier 1, while a level with a bad strain
  // gives NONE. Blanks and tabs between the parts are skipped, and a third "x" doesn't raise the
  // multiplier above 4.
  const Row rows[] = {
    {"", 0, 1}, {"7", 0, 1}, {"4 S X", 0x43, 2}, {"3NTXX", 0x34, 4}, {"2h\tx x x", 0x22, 4},
    {"PASS", CALL_PASS, 1}, {"1Z", NONE, 1}, {"1X", NONE, 1},
  };
  for (const Row& r : rows) {
    // Zero is not an expected multiplier, so the comparison also proves that it was written on
    // refused texts.
    int multiplier = 0;
    EXPECT_EQ(parse_contract_text(r.text, &multiplier), r.code) << r.text;
    EXPECT_EQ(multiplier, r.multiplier) << r.text;
  }
}

TEST_F(LettersTest, CallIndexes) {
  // Indexes 0 to 34 are the contracts, (level - 1) * 5 + strain, so 0x74 gives 6 * 5 + 4 = 34.
  // Three more follow for the remaining calls.
  for (int index = 0; index <= 37; index++) {
    EXPECT_EQ(call_code_to_index(call_index_to_code(index)), index);
  }
  EXPECT_EQ(call_code_to_index(0x10), 0);
  EXPECT_EQ(call_code_to_index(0x74), 34);
  // The low four bits decide here: 5 is a double and 6 a redouble, whatever level stands above
  // them.
  EXPECT_EQ(call_code_to_index(0x15), 36);  // a double with level bits
  EXPECT_EQ(call_code_to_index(0x86), 37);
  // 38 means no call. It also answers for point codes, and for 0 and 0x80, whose levels 0 and 8
  // don't exist.
  for (int junk : {0, 0x80, 0x18, NONE, points_to_call_code(10), points_to_call_code(5), -1}) {
    EXPECT_EQ(call_code_to_index(junk), 38) << junk;
  }
  EXPECT_EQ(call_index_to_code(38), NONE);
  EXPECT_EQ(call_index_to_code(-1), NONE);
  // Points are clamped to 0 to 40 in both directions, so codes stay within 192 to 232, and 233 is
  // already outside.
  EXPECT_EQ(points_to_call_code(-3), 192);
  EXPECT_EQ(points_to_call_code(50), 232);
  EXPECT_EQ(call_code_to_points(100), 0);
  EXPECT_EQ(call_code_to_points(240), 40);
  EXPECT_FALSE(is_points_call_code(233));
}

TEST_F(LettersTest, FixedLettersAndOptionNames) {
  EXPECT_EQ(rank_letter(13), 'Y');
  EXPECT_EQ(rank_letter(14), '?');
  EXPECT_EQ(rank_letter_to_index('q'), 10);
  // 15 is the answer for an unknown letter, and the zero character counts as one.
  EXPECT_EQ(rank_letter_to_index('Z'), 15);
  EXPECT_EQ(rank_letter_to_index(0), 15);
  EXPECT_EQ(strain_letter_to_index('n'), NOTRUMP);
  EXPECT_EQ(strain_letter_to_index('-'), STRAIN_PASS);
  // The strain lookup accepts N, but the suit lookup refuses it.
  EXPECT_EQ(suit_letter_to_index('N'), NONE);
  EXPECT_EQ(seat_letter(4), '?');
  EXPECT_EQ(seat_letter_to_index('w'), WEST);
  EXPECT_EQ(octal_digit_value('8'), NONE);
  EXPECT_TRUE(is_letter(0xE9));
  EXPECT_FALSE(is_letter(0xFF));
  // Out-of-range indexes don't answer alike: the code falls back to English, the letter to a
  // question mark.
  EXPECT_STREQ(get_language_code(7), "ENG");
  EXPECT_STREQ(get_language_key(5), "pol");
  EXPECT_EQ(get_language_letter(6), '?');

  EXPECT_EQ(parse_scoring_letter('M', true), 2);
  // The flag selects between two letter tables, so the same X gives 1 in one and 9 in the other.
  EXPECT_EQ(parse_scoring_letter('X', true), 1);
  EXPECT_EQ(parse_scoring_letter('X', false), 9);
  EXPECT_STREQ(get_scoring_name(1, true), "IMP");
  EXPECT_STREQ(get_scoring_name(1, false), "Team (IMP)");
  EXPECT_EQ(parse_match_state_letter('f'), 4);
  EXPECT_EQ(get_match_state_letter(0), 'N');
  EXPECT_EQ(get_match_dialog_letter(8), 'F');
  EXPECT_EQ(get_match_dialog_letter(10), '?');
  EXPECT_EQ(parse_player_type_name("Computer"), 2);
  // The name must match in full; one trailing blank is enough for NONE.
  EXPECT_EQ(parse_player_type_name("Computer "), NONE);
  EXPECT_EQ(parse_cheating_letter('w'), 5);
  // Unknown letters have a different fallback for each setting: 99 for a view, 0 for the game mode
  // and 1 for the file read mode.
  EXPECT_EQ(parse_view_letter('Q'), 99);
  EXPECT_EQ(parse_game_mode_letter('Q'), 0);
  EXPECT_EQ(parse_file_read_mode_letter('Q'), 1);
  EXPECT_EQ(get_file_read_mode_letter(5), '?');
  EXPECT_STREQ(get_side_name(1), "E/W");
  EXPECT_STREQ(get_side_name(2), "???");
  EXPECT_STREQ(get_strain_name(9), "?????");
  EXPECT_STREQ(get_comparison_name(7), "None or later");
  EXPECT_STREQ(get_deal_file_usage_text('P'), "for usage with password:");
  EXPECT_STREQ(get_double_mark(3), "??");
  use_language("DE");
  // Letters follow the language: in German 'p' stands for kind 2, the computer.
  EXPECT_EQ(parse_player_type_letter('p'), 2);
  EXPECT_STREQ(get_player_type_name(0), "Mensch");
  EXPECT_EQ(get_lead_letter(), 'E');
}

TEST_F(LettersTest, Vulnerability) {
  struct Row { const char* text; bool fixed; int v; };
  // Empty text and "-" both mean none.
  const Row rows[] = {
    {"None", false, 0}, {"NS", false, 1}, {"EW", false, 2}, {"Both", false, 3},
    {"None", true, 0}, {"NS", true, 1}, {"-", false, 0}, {"All", true, 3}, {"", false, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(parse_vulnerability(r.text, r.fixed), r.v) << r.text;
  // The flag picks the fixed word; without it the name is padded to five columns for tables.
  EXPECT_STREQ(get_vulnerability_name(0, false), "---  ");
  EXPECT_STREQ(get_vulnerability_name(0, true), "None");
  EXPECT_STREQ(get_vulnerability_name(4, false), "????");
  use_language("DE");
  // Only the first letter needs to fit: O is the German letter for East, so the whole word gives
  // E/W.
  EXPECT_EQ(parse_vulnerability("Ost", false), 2);  // by the seat letter
  EXPECT_EQ(parse_vulnerability("Keine", false), 0);
}

TEST_F(LettersTest, FileLanguageSwitchDoesNotNest) {
  use_language("IT");
  begin_file_language();
  begin_file_language();
  EXPECT_EQ(get_language(), LANG_ENGLISH);
  // One end undoes both begins, because the switch is a flag and not a counter; the second end
  // changes nothing.
  end_file_language();
  EXPECT_EQ(get_language(), LANG_ITALIAN);
  end_file_language();
  EXPECT_EQ(get_language(), LANG_ITALIAN);
}

TEST_F(LettersTest, LanguageKeyTakesEffectAfterTheFile) {
  // The key is only noted here. It counts as configured at once but becomes current at the end of
  // the file.
  set_language("fr", nullptr);
  EXPECT_EQ(get_language(), LANG_ENGLISH);  // the rest of the file is English
  EXPECT_TRUE(is_language_configured());
  end_file_language();
  EXPECT_EQ(get_language(), LANG_FRENCH);

  // Inside a file already read in the file language (a user configuration),
  // the key is kept for the end of the file, not lost.
  begin_file_language();
  set_language("DE", nullptr);
  EXPECT_EQ(get_language(), LANG_ENGLISH);
  end_file_language();
  EXPECT_EQ(get_language(), LANG_GERMAN);

  struct Row { const char* value; const char* second; int index; int variant; bool known; };
  // The region suffix selects the variant, and a second value overrides it: "EN" alone gives 2,
  // with "5" it gives 5. "DK" and "POL" are accepted as other spellings. An unknown code leaves
  // English, variant 0 and not configured.
  const Row rows[] = {
    {"EN", nullptr, 0, 2, true}, {"EN-US", nullptr, 0, 1, true}, {"en-ca", nullptr, 0, 4, true},
    {"EN", "5", 0, 5, true}, {"DK", nullptr, 4, 0, true}, {"POL", nullptr, 5, 0, true},
    {"XY", nullptr, 0, 0, false}, {"", nullptr, 0, 0, false},
  };
  for (const Row& r : rows) {
    reset_language_state();
    set_language(r.value, r.second);
    end_file_language();
    EXPECT_EQ(get_language(), r.index) << r.value;
    EXPECT_EQ(get_language_variant(), r.variant) << r.value;
    EXPECT_EQ(is_language_configured(), r.known) << r.value;
  }
}

TEST_F(LettersTest, SettleLanguage) {
  namespace fs = std::filesystem;
  // The process number keeps test runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("zb-letters-" + std::to_string(getpid()));
  fs::create_directories(dir);
  set_install_dir(dir.string().c_str());
  char path[PATH_MAX_LEN], full[PATH_MAX_LEN];
  // The system's German needs its text file.
  set_system_language_id(7);
  settle_language();
  EXPECT_EQ(get_language(), LANG_ENGLISH);
  // The path comes from the library's own functions, so the file lies where settle_language looks
  // for it.
  fs::path german = resolve_path(full, make_text_file_path(path, LANG_GERMAN));
  fs::create_directories(german.parent_path());
  // An empty file is enough, as only its presence counts.
  FILE* f = fopen(german.string().c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  settle_language();
  EXPECT_EQ(get_language(), LANG_GERMAN);
  // English from the system: variant by sublanguage, moved cards off.
  set_pref_flag(0, PF_MOVED_CARDS, true);
  // The low ten bits hold the language, 9 for English, and the bits above them the sublanguage: 9
  // + 1024 = 1033, which leads to variant 1.
  set_system_language_id(9 | (1 << 10));
  settle_language();
  EXPECT_EQ(get_language(), LANG_ENGLISH);
  EXPECT_EQ(get_language_variant(), 1);
  EXPECT_FALSE(is_pref_flag(0, PF_MOVED_CARDS));
  // A configured language wins over the system's and ends the file language.
  set_language("DE", nullptr);
  EXPECT_EQ(get_language(), LANG_ENGLISH);
  settle_language();
  EXPECT_EQ(get_language(), LANG_GERMAN);
  EXPECT_FALSE(is_file_language_active());
  // Forgets the German setting, so that the French one alone decides; without its text file even a
  // configured language gives way to English.
  reset_language_state();
  set_language("FR", nullptr);  // no French text file
  settle_language();
  EXPECT_EQ(get_language(), LANG_ENGLISH);
  fs::remove_all(dir);
}

TEST_F(LettersTest, FormatDate) {
  struct tm t = {};
  // The year counts from 1900 and the month from 0, so 126 and 11 mean December 2026.
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 13;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  EXPECT_STREQ(format_date(&t, 'C'), "26Dec13");
  EXPECT_STREQ(format_date(&t, 'L'), "Dec/13/2026");
  EXPECT_STREQ(format_date(&t, 'E'), "Dec/13/2026-09:05");
  EXPECT_STREQ(format_date(&t, 'S'), "Dec/13/2026-09:05,07");
  // An unknown style gives an empty text.
  EXPECT_STREQ(format_date(&t, 'Z'), "");
  use_language("DE");
  // The language changes the order and separators as well as the month name.
  EXPECT_STREQ(format_date(&t, 'L'), "13.Dez.2026");
  // A null time makes format_date use the log's opening time, so it has to be set first.
  set_log_open_time(&t);
  EXPECT_STREQ(format_date(nullptr, 'C'), "26Dez13");
}

TEST_F(LettersTest, ItalianDoubledWordFollowsTheContract) {
  use_language("IT");
  // The dealer is set before the auction is reset, so that the calls start from a known seat.
  set_dealer_seat(NORTH);
  reset_auction();
  // The argument is the multiplier: 1 is undoubled and gives an empty word, and 3 doesn't exist.
  EXPECT_STREQ(get_doubled_word(1), "");
  EXPECT_STREQ(get_doubled_word(3), "???");
  ASSERT_EQ(add_call(1, SPADES, 0), 1);
  // The ending follows the last contract: "-o" at level 1, "-i" for 2NT, "-e" for 3 clubs. The
  // same call therefore changes its answer after each add_call.
  EXPECT_STREQ(get_doubled_word(2), "contrato");
  ASSERT_EQ(add_call(2, NOTRUMP, 0), 1);
  EXPECT_STREQ(get_doubled_word(2), "contrati");
  EXPECT_STREQ(get_doubled_word(4), "surcontrati");
  ASSERT_EQ(add_call(3, CLUBS, 0), 1);
  EXPECT_STREQ(get_doubled_word(2), "contrate");
}

TEST_F(LettersTest, HandDiagram) {
  // For each seat and suit, slots 0 to 12 mark the ranks held, and slot 13 holds their number.
  byte hands[4][4][14] = {};
  // Fills the rank marks and the count together, so that the two agree. It sets the count and
  // doesn't add to it, so a suit has to be given in one go.
  auto give = [&](int seat, int suit, std::initializer_list<int> ranks) {
    for (int r : ranks) hands[seat][suit][r] = 1;
    hands[seat][suit][13] = (byte)ranks.size();
  };
  give(NORTH, SPADES, {12, 11});
  give(NORTH, DIAMONDS, {10});
  give(WEST, SPADES, {10, 9});
  give(EAST, SPADES, {0});
  give(SOUTH, CLUBS, {8, 3});
  reset_log_state();
  captured.clear();
  set_log_monitor_sink(capture);
  // Logged once before the channel is switched on, to prove that a closed channel passes nothing
  // to the sink.
  log_deal_hands(LOG_PLAY_KNOW, hands, "");  // channel off: nothing
  EXPECT_EQ(captured, "");
  set_log_channel_flags(LOG_PLAY_KNOW, 1, true, false, false);
  use_language("DE");
  log_deal_hands(LOG_PLAY_KNOW, hands, "");
  // The blanks between the West and East columns: 22 behind West's two cards, 26 behind a lone
  // dash.
  const std::string pad(22, ' ');
  const std::string empty(26, ' ');
  // North stands on top, West and East share lines in the middle and South is below, each with
  // spades first and clubs last. A dash marks an empty suit. German letters apply: ranks 10, 9 and
  // 8 are D, B and Z.
  EXPECT_EQ(captured,
            "  :                  A K \n"
            "  :                  -\n"
            "  :                  D \n"
            "  :                  -\n"
            "\n  :   D B " + pad + "    2 "
            "\n  :   -" + empty + "    -"
            "\n  :   -" + empty + "    -"
            "\n  :   -" + empty + "    -"
            "\n"
            "  :                  -\n"
            "  :                  -\n"
            "  :                  -\n"
            "  :                  Z 5 \n");
  captured.clear();
  log_deal_hands(LOG_PLAY_KNOW, hands, ">>");   // every line behind the caller's indent
  EXPECT_EQ(captured.compare(0, 23, ">>  :                  "), 0);
  // In the middle block the line break comes before the text, so the indent has to follow the
  // break and not precede it.
  EXPECT_NE(captured.find("\n>>  :   D B "), std::string::npos);
  EXPECT_NE(captured.find(">>  :                  Z 5 \n"), std::string::npos);
}

}  // namespace
