/*
 * Checks the way from convention texts to stored records and back, and the texts shown for meaning
 * and signal codes. A text is parsed into the record of a side, which is read through a pointer,
 * replaced through setters that can refuse, and written out as tokens, configuration lines or a
 * readable form. Records, the changed flag and the language are shared state, and the expected
 * values rest on default records at the start of a test.
 */
#include <cstring>
#include <string>

#include "core/card_table.h"
#include "core/letters.h"
#include "play/conventions.h"
#include "play/meaning_texts.h"
#include "play/strength.h"
#include "tests/play/play_fixture.h"

namespace {

class ConventionsTest : public PlayTest {};

// A token is four characters: a dash, two letters of key and one value. The values therefore stand
// at index 3, 7, 11 and so on, and a closing dash ends the text.
const char kLeadDefault[] = "-hiA-lo2-ln4-lwN-3cH-";
const char kSignalDefault[] = "-ldA-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-";

// The rows run on one record, so they also show that a missing token gives the default and not the
// previous value: after "-hiK-ln3-" the empty text brings hi and ln back to 1. In texts without
// "lo" the value of ln stands at index 7 instead of 11.
TEST_F(ConventionsTest, LeadTextsAreReadAtTheirPositions) {
  struct Case {
    const char* text;
    int hi, lo, ln, lw, tc;
  } cases[] = {
      {"-hiK-ln2-lwY-3cL-", 2, 1, 2, 1, 3},  // older text without "lo"
      {"-hiC-lo1-lnX-lwY-3cM-", 3, 0, 0, 1, 2},
      {"-hiA-lo2-ln3-lwN-3cH-", 1, 1, 1, 0, 1},  // "3" means 3 only in older texts
      {"-hiK-ln3-", 2, 1, 3, 0, 1},
      {"", 1, 1, 1, 0, 1},
      {"-hiK", 2, 1, 1, 0, 1},       // positions past the end are unrecognised
      {"-hiQ-lO", 1, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Clears the flag, so that the 1 expected below comes from this parse. Even the empty text
    // sets it.
    swap_lead_conv_changed(0);
    EXPECT_EQ(parse_lead_conv(1, 1, c.text), 1);
    EXPECT_EQ(swap_lead_conv_changed(0), 1);
    const lead_conv* r = get_lead_conv(1, 1);
    EXPECT_EQ(r->hi, c.hi);
    EXPECT_EQ(r->lo, c.lo);
    EXPECT_EQ(r->ln, c.ln);
    EXPECT_EQ(r->lw, c.lw);
    EXPECT_EQ(r->tc, c.tc);
  }
  EXPECT_EQ(get_lead_conv(0, 0)->hi, 1);  // the other records untouched
}

TEST_F(ConventionsTest, SignalTextsStopAtTheirEnd) {
  parse_signal_conv(0, "-ldC-lwY-paN-pwY-dcS-maO-mcL-pcN-dsV-dnL-");
  const signal_conv* r = get_signal_conv(0);
  // The order is not that of the text: pc is its eighth token but comes last here, and want
  // follows suit.
  int got[10] = {r->ld, r->lw, r->pa, r->pw, r->dc, r->ma, r->mc, r->ds, r->dn, r->pc};
  int want[10] = {2, 1, 0, 1, 3, 3, 2, 1, 3, 0};
  for (int i = 0; i < 10; i++) EXPECT_EQ(got[i], want[i]) << i;
  // Shorter than 32 characters: present count on; the rest default.
  parse_signal_conv(0, "-ldC-lwY-paN-pwY-dcS-maO");
  EXPECT_EQ(r->pc, 1);
  EXPECT_EQ(r->ma, 3);
  EXPECT_EQ(r->mc, 1);
  EXPECT_EQ(r->dn, 0);
  char out[PLAY_TEXT_SIZE];
  EXPECT_STREQ(format_signal_tokens(r, out), "-ldC-lwY-paN-pwY-dcS-maO-mcH-pcY-dsN-dnN-");
}

TEST_F(ConventionsTest, SettersRefuseValuesWithoutToken) {
  // This number tells the outcomes apart: a refused record leaves it at 1, an accepted one turns
  // it into 255.
  set_user_play_info_player(1);
  signal_conv s = *get_signal_conv(1);
  s.dc = 1;
  EXPECT_EQ(set_signal_conv(1, &s), 'N');
  EXPECT_EQ(get_signal_conv(1)->dc, 2);
  EXPECT_EQ(get_user_play_info_player(), 1);
  lead_conv l = *get_lead_conv(0, 1);
  // The values just outside the range of hi, which has the letters A, K and C for 1 to 3.
  for (int hi : {0, 4}) {
    l.hi = hi;
    EXPECT_EQ(set_lead_conv(0, 1, &l), 'N');
  }
  l.hi = 2;
  EXPECT_EQ(set_lead_conv(0, 1, &l), 'Y');
  EXPECT_EQ(get_user_play_info_player(), 255);
  char out[PLAY_TEXT_SIZE];
  EXPECT_STREQ(format_lead_tokens(get_lead_conv(0, 1), out), "-hiK-lo2-ln4-lwN-3cH-");
  // A record that was never checked still formats without the token.
  s.dc = 1;
  EXPECT_STREQ(format_signal_tokens(&s, out), "-ldA-lwN-paA-pwN-maH-mcH-pcY-dsN-dnN-");
}

TEST_F(ConventionsTest, ConfigurationLinesOnlyForChangedRecords) {
  // The writers append to what out holds, so it must start as an empty string and is emptied again
  // before the second round.
  char out[3000] = "";
  write_lead_conv_config("conv.lead", out, false);
  write_signal_conv_config("conv.signals", out, false);
  EXPECT_STREQ(out, "");
  // With true all four records are written, changed or not: suit before notrump, and N/S before
  // E/W within each.
  write_lead_conv_config("conv.lead", out, true);
  EXPECT_EQ(std::string(out),
            std::string("conv.lead.N/S.Suit = ") + kLeadDefault + "\nconv.lead.E/W.Suit = " + kLeadDefault +
                "\nconv.lead.N/S.Notrump = " + kLeadDefault + "\nconv.lead.E/W.Notrump = " + kLeadDefault + "\n");
  out[0] = 0;
  parse_lead_conv(1, 1, "-hiK-lo1-ln5-lwY-3cL-");
  parse_signal_conv(0, "-ldC-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-");
  write_lead_conv_config("conv.lead", out, false);
  write_signal_conv_config("conv.signals", out, false);
  EXPECT_STREQ(out,
               "conv.lead.E/W.Notrump = -hiK-lo1-ln5-lwY-3cL-\n"
               "conv.signals.N/S = -ldC-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-\n");
}

TEST_F(ConventionsTest, SettingsAndReadableForms) {
  char out[PLAY_TEXT_SIZE];
  EXPECT_STREQ(format_lead_conv(0, 0, out, 0), "N/S.Suit   : -hiA-lo2-ln4-lwN-3cH-");
  EXPECT_STREQ(format_lead_conv(0, 0, out, 1), " AK:A ; xxxx(x):2 ; Hxxx(x)(x):4 ; xxx:1");
  EXPECT_STREQ(format_signal_conv(1, out, 0), (std::string("E/W: ") + kSignalDefault).c_str());
  EXPECT_STREQ(format_signal_conv(1, out, 1), "E/W: L:A ; P:A ; D:C ; A:8=+ ; C:8=xx(xx)");
  // In the readable form the number after xxx counts from the top: H, the default, gives 1 and L
  // gives 3.
  parse_lead_conv(1, 0, "-hiC-lo1-lnX-lwN-3cL-");
  EXPECT_STREQ(format_lead_conv(1, 0, out, 1), " AK:?C ; xxxx(x):1 ; Hxxx(x)(x):* ; xxx:3");
  parse_signal_conv(1, "-ldN-lwN-paC-pwN-dcS-maO-mcL-");
  EXPECT_STREQ(format_signal_conv(1, out, 1), "E/W: L:N ; P:C ; D:Suit    ; A:5=+ ; C:8=xxx");
}

TEST_F(ConventionsTest, MeaningTextsInEveryLanguage) {
  // Accented letters are single bytes written as hex escapes. An escape swallows every hex digit
  // after it, so the next character must not be a digit or a letter from a to f.
  struct Case {
    const char* language;
    int code;
    const char* text;
  } cases[] = {
      {"EN", 81, "4. from length"},
      {"POL", -33, "under AK"},
      {"DE", -65, "nicht mittlere  von 3 Karten"},
      {"DE", 288, "hoch = h\xF6here Farbe"},
      {"FR", -97, "petit - d\xE9nie \xE0 l'origine impair"},
      {"IT", 70, "secunda da senza onori"},
      {"DA", 36, "es fra EK doubleton"},
      {"DA", 0, "-"},
      {"EN", -2, "?m?"},
      {"FR", 300, "?m?"},
  };
  for (const Case& c : cases) {
    set_language(c.language, nullptr);
    end_file_language();
    EXPECT_STREQ(get_card_meaning_text(c.code), c.text) << c.language << " " << c.code;
  }
  set_language("IT", nullptr);
  end_file_language();
  EXPECT_STREQ(get_verdict_word(1), "correto");
  EXPECT_STREQ(get_verdict_word(3), "?mo?");
  set_language("EN", nullptr);
  end_file_language();
  EXPECT_STREQ(get_verdict_word(0), "-");
  EXPECT_STREQ(get_verdict_word(2), "wrong");
  // These calls probe the upper ends of two ranges: 261 is still attitude and 262 is not, 291 is
  // still suit preference and 292 is not.
  EXPECT_FALSE(is_attitude_meaning(262));
  EXPECT_TRUE(is_attitude_meaning(261));
  EXPECT_TRUE(is_count_meaning(272));
  EXPECT_TRUE(is_suit_pref_meaning(291));
  EXPECT_FALSE(is_suit_pref_meaning(292));
}

TEST_F(ConventionsTest, SignalMarkTextsKeepThreeResults) {
  // All three pointers are taken before the first is compared, so a call must not overwrite the
  // results of the two before it.
  const char* a = get_signal_mark_text(34, card_code(0, CLUBS));
  const char* b = get_signal_mark_text(65, card_code(12, SPADES));
  const char* c = get_signal_mark_text(1, 255);
  EXPECT_EQ(std::string(a), std::string("lo4 ") + get_card_text(card_code(0, CLUBS)));
  EXPECT_EQ(std::string(b), std::string("phh ") + get_card_text(card_code(12, SPADES)));
  EXPECT_STREQ(c, "hi+");
  EXPECT_STREQ(get_signal_mark_text(0, 7), "::");
  EXPECT_STREQ(get_signal_mark_text(50, 255), "??");

  signal_marks marks;
  // Must come before the slots are filled: marks has no values until then, and the slots left
  // alone have to print as "::".
  reset_signal_marks(&marks);
  marks.slot[SPADES][0][0] = 17;
  marks.slot[SPADES][0][1] = (uint8_t)card_code(3, SPADES);
  log_signal_marks(LOG_PLAY_KNOW, &marks);
  EXPECT_TRUE(logged(std::string(" S s1 hi- ") + get_card_text(card_code(3, SPADES)) + " s2 :: s3 ::  H s1 ::"))
      << play_log;
}

TEST_F(ConventionsTest, SignalMeaningStatesPresentCount) {
  int card = card_code(5, HEARTS);
  char out[80];
  EXPECT_STREQ(format_signal_meaning(out, WEST, 0, card), "::");
  EXPECT_STREQ(format_signal_meaning(out, WEST, 99, card), "??");
  std::string prefix = std::string(get_card_text(card)) + ": ";
  EXPECT_EQ(format_signal_meaning(out, WEST, 65, card), prefix + "suit higher");
  EXPECT_EQ(format_signal_meaning(out, WEST, 17, card), prefix + "attitude -");
  // No card is played in this test, so the count signalled and the count now held agree.
  EXPECT_EQ(format_signal_meaning(out, WEST, 32, card), prefix + "count even (now even)");
  EXPECT_EQ(format_signal_meaning(out, WEST, 33, card), prefix + "count odd (now odd)");
}

}  // namespace
