// Help topics, call-help templates, convention descriptions and help words.
#include <cstring>
#include <string>

#include "core/help.h"
#include "core/texts.h"
#include "tests/core/core_fixture.h"

namespace {

// The hook below is a lambda without captures, so it leaves its results in these file-level
// variables.
std::string shown_title, shown_text;
int shown_count;

// Catches the help window before it would open: SetUp installs a hook that stores title and text,
// so a test compares what the user would have read. The help state is global, hence the reset both
// before and after each test.
class HelpTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    reset_help_state();
    shown_title.clear();
    shown_text.clear();
    shown_count = 0;
    window_hooks.show_text_window = [](int, const char* title, const char* text) {
      // Assigning to the strings copies both texts, so they stay valid after the caller's buffers
      // change.
      shown_title = title;
      shown_text = text;
      shown_count++;
    };
  }
  void TearDown() override { reset_help_state(); }

  // Setting a language only takes effect at the end of the file language, so both calls are needed
  // before any text is looked up.
  static void use_language(const char* code) {
    set_language(code, nullptr);
    end_file_language();
  }

  // The conventions of the templates: "Stayman" is played by N/S, "Texas" by
  // nobody; every other name is unknown to the rules.
  static int convention_state(int seat, const char* names) {
    // 1 means played, 0 known but not played, -1 unknown. North and South are seats 0 and 2, so an
    // even seat number picks their side.
    if (strcmp(names, "Stayman") == 0) return (seat & 1) == 0 ? 1 : 0;
    return strcmp(names, "Texas") == 0 ? 0 : -1;
  }

  // N 1C, E pass, S 1H: help for South's call.
  static void show_south_heart_help(const char* topic) {
    // Starts from an empty auction, or calls from an earlier use would stay in front of North's
    // club.
    reset_auction();
    add_call(1, CLUBS, 0);
    add_call(0, CALL_PASS, 0);
    add_call(1, HEARTS, 0);
    HelpRecord record = {};
    snprintf(record.topic, sizeof record.topic, "%s", topic);
    // Zero is a real strain, clubs, so the cleared record must be marked NONE before the trump is
    // filled in.
    for (int16_t& s : record.strains) s = NONE;
    record.strains[HELP_TRUMP] = SPADES;
    show_call_template(SOUTH, make_call(1, HEARTS), 2, &record, convention_state);
  }

  // In shown text a suit is the escape "\s" followed by its letter; expected texts are built with
  // it.
  static std::string suit(int strain) { return std::string("\\s") + get_strain_text(strain); }
};

TEST_F(HelpTest, PlainTopics) {
  // A dot opens a topic, with an optional title after the name. Its text runs to the next dot or
  // "@" line, so "not shown" belongs to no topic.
  install.write("MANUAL/ENG/BRIDGE.HLZ",
                "# general help\n"
                ".intro Introduction\n"
                "intro text\n"
                ".bidbox = \"Bid \\cXbox \\sHhelp\"\n"
                "first line\n"
                "second line\n"
                "@end of topic\n"
                "not shown\n"
                ".last\n"
                "last text\n");
  show_help_topic("bidbox", "");
  // "\cX" vanishes together with its letter, while of "\sH" only the escape goes and the H stays,
  // giving "Hhelp".
  EXPECT_EQ(shown_title, "Bid box Hhelp");
  EXPECT_EQ(shown_text, "first line\nsecond line\n");
  show_help_topic("last", nullptr);
  // A topic without a title uses its name; null as the second argument works like an empty text.
  EXPECT_EQ(shown_title, "last");
  EXPECT_EQ(shown_text, "last text\n");
  // An unknown topic still opens the window, with its name as title and no text.
  show_help_topic("nothing", "");
  EXPECT_EQ(shown_title, "nothing");
  EXPECT_EQ(shown_text, "");
  EXPECT_EQ(shown_count, 3);
  // A missing file still answers: the help button never does nothing.
  show_help_topic("intro", "OTHER");
  EXPECT_EQ(shown_count, 4);
  EXPECT_EQ(shown_title, "intro");
  EXPECT_TRUE(has_error("helpfile <"));

  // Only the top folder changes; the language folder and file name below it stay the same.
  set_help_dir("HELP2");
  install.write("HELP2/ENG/BRIDGE.HLZ", ".intro\nown folder\n");
  show_help_topic("intro", "");
  EXPECT_EQ(shown_text, "own folder\n");
}

// A topic missing in the user's language is read in English; a situation
// tag falls back to the topic without it; a name found nowhere shows the
// "no-topic" text under its own name.
TEST_F(HelpTest, MissingTopicsFallBack) {
  install.write("MANUAL/ENG/BRIDGE.HLZ",
                ".ht-play \"The play\"\nplay text\n"
                ".english-only \"English\"\nonly here\n"
                ".no-topic \"None\"\nno help yet\n");
  // Just one topic exists in German, so the other rows have to find their text in the English
  // file.
  install.write("MANUAL/DEU/BRIDGE.HLZ", ".ht-play \"Das Spiel\"\nSpieltext\n");
  use_language("DE");
  // "ht-play-dummy" drops its tag and is found in German. "english-only-wait" needs both
  // fallbacks, without the tag and in English. "unknown" keeps its own name as title and not
  // "None", the title of the no-topic entry.
  const struct {
    const char* topic;
    const char* title;
    const char* text;
  } rows[] = {
      {"ht-play", "Das Spiel", "Spieltext\n"},
      {"ht-play-dummy", "Das Spiel", "Spieltext\n"},
      {"english-only", "English", "only here\n"},
      {"english-only-wait", "English", "only here\n"},
      {"unknown", "unknown", "no help yet\n"},
  };
  for (const auto& r : rows) {
    show_help_topic(r.topic, nullptr);
    EXPECT_EQ(shown_title, r.title) << r.topic;
    EXPECT_EQ(shown_text, r.text) << r.topic;
  }
  // Puts the global language back to English.
  use_language("EN");
}

TEST_F(HelpTest, ConventionSectionsByLanguage) {
  // Text before the first "&" line is the default; "&D" and "&E" open sections for one language,
  // each with its own title.
  install.write("MANUAL/BID-CNV.HLZ",
                ".Stayman \"Stayman convention\"\n"
                "Default text %clubs\n"
                "&D \"Stayman-Konvention\"\n"
                "Deutscher Text %and1 %clubs\n"
                "&E \"Stayman\"\n"
                "English text %nosuch\n"
                ".Other \"x\"\n"
                "other\n");
  use_language("DE");
  show_convention_help("Stayman");
  EXPECT_EQ(shown_title, "Stayman-Konvention");
  EXPECT_EQ(shown_text, "Deutscher Text und Treffs\n");
  // There is no French section, so the default title and text serve, yet "%clubs" is still filled
  // in with the French word.
  use_language("FR");
  show_convention_help("Stayman");
  EXPECT_EQ(shown_title, "Stayman convention");
  // The literal is split because "f" is a hex digit and would otherwise become part of the escape.
  EXPECT_EQ(shown_text, "Default text tr\xE8" "fle\n");  // trèfle
  use_language("EN");
  show_convention_help("Stayman");
  EXPECT_EQ(shown_title, "Stayman");
  // An unknown name loses its percent sign, stays in the text and is logged.
  EXPECT_EQ(shown_text, "English text nosuch\n");
  EXPECT_TRUE(has_error("- help var <nosuch> missing"));
}

TEST_F(HelpTest, CallTemplate) {
  // The help is for South's 1H over North's 1C. Steps above 1C are 1D and 1H, so step(2) holds.
  // Inside the false "$level = 2" block the inner "$else" must not switch output back on. "$then"
  // is optional and prints nothing. A convention unknown to the rules makes both "=" and "<>"
  // false, as does an unknown variable.
  install.write("MANUAL/ENG/BIDDING.HLZ",
                ".h1 \"x\"\n"
                "$if $suit = H\n"
                "heart call $suit\n"
                "$else\n"
                "not hearts\n"
                "$fi\n"
                "$if $level = 1\n"
                "$then\n"
                "$if $bid = step(2)\n"
                "two steps above $partner_suit\n"
                "$fi\n"
                "$if $bid = 1S\n"
                "never\n"
                "$else\n"
                "not 1S\n"
                "$fi\n"
                "$fi\n"
                "$if $level = 2\n"
                "$if $suit = H\n"
                "never\n"
                "$else\n"
                "never\n"
                "$fi\n"
                "$fi\n"
                "lower $lower_suit($suit) fourth $fourth_suit($suit,$partner_suit) trump $trump_suit\n"
                "$if $convention = Stayman\n"
                "stayman on\n"
                "$fi\n"
                "$if $convention = Nosuch\n"
                "never\n"
                "$fi\n"
                "$if $convention = Texas\n"
                "never\n"
                "$fi\n"
                "$if $convention <> Nosuch\n"
                "never\n"
                "$fi\n"
                "$if $other = 1\n"
                "never\n"
                "$fi\n"
                "price $$5 $unknown_name end $level\n"
                ".h2\n"
                "never\n");
  show_south_heart_help("h1");
  char call[64];
  snprintf(call, sizeof call, "%s", get_call_name(make_call(1, HEARTS)));
  EXPECT_EQ(shown_title, std::string("Bidround 1: bid ") + call + " of South");
  // Trump comes from the record, not the auction. "$$" prints one dollar sign, and the unknown
  // name becomes empty, which leaves the two blanks before "end".
  EXPECT_EQ(shown_text, "heart call " + suit(HEARTS) + "\n" + "two steps above " + suit(CLUBS) +
                            "\nnot 1S\n" + "lower " + suit(DIAMONDS) + " fourth " +
                            suit(DIAMONDS) + " trump " + suit(SPADES) + "\n" +
                            "stayman on\nprice $5  end 1\n");
}

TEST_F(HelpTest, GermanSuitLetters) {
  use_language("DE");
  // The German letter for hearts is C, so the same 1H call matches "C" here and no longer "H".
  install.write("MANUAL/DEU/BIDDING.HLZ",
                ".h1\n$if $suit = C\nCoeur\n$fi\n$if $suit = H\nnever\n$fi\n");
  show_south_heart_help("h1");
  EXPECT_EQ(shown_text, "Coeur\n");
}

TEST_F(HelpTest, SuitFunctionsAndWords) {
  // No such topic exists; the call is made for its side effect, leaving the auction and the record
  // in place for the lookups below.
  show_south_heart_help("none");
  int strains[3];
  // Commas and semicolons both separate arguments, and the result is the number of strains stored.
  EXPECT_EQ(parse_help_fn_args("($suit,$partner_suit;$trump_suit)", strains), 3);
  EXPECT_EQ(strains[0], HEARTS);
  EXPECT_EQ(strains[1], CLUBS);
  EXPECT_EQ(strains[2], SPADES);
  // Reading stops at the first unknown name, so the last "$suit" isn't counted; a name without "$"
  // gives none.
  EXPECT_EQ(parse_help_fn_args("($suit $nosuch $suit)", strains), 1);
  EXPECT_EQ(parse_help_fn_args("(suit)", strains), 0);
  int strain;
  // True means the name is known, not that a suit was bid: East passed, so the strain is the pass
  // code, and the opponents have no suit, so it is NONE.
  EXPECT_TRUE(get_help_var_suit("rho_suit", &strain));
  EXPECT_EQ(strain, CALL_PASS);
  EXPECT_TRUE(get_help_var_suit("opp_suit", &strain));
  EXPECT_EQ(strain, NONE);
  EXPECT_FALSE(get_help_var_suit("bid", &strain));

  char out[128];
  // "%%" gives one percent sign, and "%to_bid9" is empty in English. In German it is "zu bieten",
  // while "%to_bid1" is the empty one.
  EXPECT_STREQ(expand_help_vars(out, sizeof out, "100%% %semi_artificial, %to_bid9%a_stopper3."),
               "100% semi-artificial, a stopper.");
  use_language("DE");
  EXPECT_STREQ(expand_help_vars(out, sizeof out, "%to_bid1|%to_bid9 %hcp %S"), "|zu bieten FP P");
  // Eight bytes hold seven characters and the end mark, so the word is cut.
  EXPECT_STREQ(expand_help_vars(out, 8, "%game_forcing"), "forcier");
}

}  // namespace
