/*
 * Checks how a deal is named by a short text reference, found again and altered. The reference
 * tests go from text to DealReference and back, then to the deal used when a reference yields
 * none. Two callbacks sharing a FileRun take the place of real deal files, so the search for an
 * acceptable deal can be followed draw by draw. The redeal and rearrangement tests work on an
 * owner array, indexed by card and holding a seat from 0 to 3. The last test changes the global
 * deal title and therefore resets that state first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "files/deal_generator.h"
#include "files/deal_references.h"

// With start set, step 1 moves up to the next of 1, 17, 33: 18 gives 33, while 17 is already one
// and stays. Without start it adds advance, so 7 becomes 8 or stays 7. Step 2 adds one, and after
// 999 goes on to number 0 of the next series. Step 0 or series 0 gives 0/0, and step 3 changes
// nothing.
TEST(DealReferences, NumberStepTable) {
  struct Case {
    int step, start, advance, series, number, want_series, want_number;
  } cases[] = {
      {1, 1, 0, 42, 18, 42, 33}, {1, 1, 0, 42, 17, 42, 17}, {1, 1, 0, 42, 2, 42, 17},
      {1, 1, 0, 42, 1, 42, 1},   {2, 1, 0, 42, 7, 42, 8},   {0, 1, 0, 42, 7, 0, 0},
      {2, 1, 0, 0, 7, 0, 0},     {2, 1, 0, 42, 999, 43, 0}, {3, 1, 0, 42, 1000, 42, 1000},
      {1, 0, 1, 42, 7, 42, 8},   {1, 0, 0, 42, 7, 42, 7},   {1, 0, 1, 0, 7, 0, 0},
  };
  for (const Case& c : cases) {
    int series = c.series, number = c.number;
    step_generated_deal(c.step, c.start, c.advance, &series, &number);
    EXPECT_EQ(series, c.want_series) << c.step << " " << c.series << "/" << c.number;
    EXPECT_EQ(number, c.want_number) << c.step << " " << c.series << "/" << c.number;
  }
}

TEST(DealReferences, ParseAndFormatRoundTrip) {
  for (const char* text : {"N 7 42", "F O 3 deals/club.bdl", "P 2 5 set.pbn", "U", "F S 4 sheet.sco"}) {
    DealReference ref;
    ASSERT_TRUE(parse_deal_reference(text, &ref)) << text;
    char out[300];
    format_deal_reference(&ref, out, sizeof out);
    EXPECT_STREQ(out, text);
  }
  // A leading ./ is dropped from the path, so this text would not come back unchanged from the
  // round trip above.
  DealReference ref;
  ASSERT_TRUE(parse_deal_reference("F I 3 ./deals/x.pbn", &ref));
  EXPECT_STREQ(ref.path, "deals/x.pbn");
  EXPECT_EQ(file_kind_from_letter(ref.kind), 2);
}

TEST(DealReferences, KindLettersAndRememberedKeys) {
  struct Case {
    char letter;
    int kind;
    const char* key;
  } cases[] = {{'O', 1, "deal_own"},  {'I', 2, "deal_imported"}, {'T', 3, "deal_team"},
               {'P', 4, "deal_pair"}, {'C', 5, "deal_imported"}, {'S', 6, "deal_score"},
               {'x', 1, "deal_own"}};
  for (const Case& c : cases) {
    EXPECT_EQ(file_kind_from_letter(c.letter), c.kind) << c.letter;
    EXPECT_STREQ(remembered_position_key(c.kind), c.key) << c.letter;
  }
  EXPECT_EQ(remembered_position_key(0), nullptr);
}

TEST(DealReferences, RefusesMalformedAndOutsidePaths) {
  for (const char* text : {"", "N 7", "F O x a.bdl", "F O 3", "Q 1 2", "F O 3 /etc/passwd",
                           "F O 3 ../secret.bdl", "P 1 2 deals/../../x.pbn", "F O 3 C:\\x.bdl",
                           "F O 3 \\\\host\\x.bdl"}) {
    DealReference ref;
    EXPECT_FALSE(parse_deal_reference(text, &ref)) << text;
  }
  char out[512];
  // A refused path leaves an empty string in out, not the rejected text.
  EXPECT_FALSE(resolve_deal_ref_path("../x.bdl", out, sizeof out));
  EXPECT_STREQ(out, "");
  EXPECT_TRUE(resolve_deal_ref_path("deals/x.bdl", out, sizeof out));
  EXPECT_NE(strstr(out, "deals/x.bdl"), nullptr);
}

// The second number of a P reference bounds the first: 5 of 5 is usable, but advancing would make
// it 6, so the previous reference is taken, itself not advanced (N stays at 7). When both are out
// of bounds, as 3 of 2 and 9 of 2, there is no deal.
TEST(DealReferences, FallsBackToThePreviousReference) {
  struct Case {
    const char* text;
    bool advance;
    char letter;
    int number;
  } cases[] = {
      {"P 5 5 set.pbn", false, 'P', 5}, {"P 5 5 set.pbn", true, 'N', 7},
      {"U", false, 'N', 7},             {"F T 3 team.bdl", true, 'F', 4},
  };
  for (const Case& c : cases) {
    DealReference ref;
    ASSERT_TRUE(resolve_deal_reference(c.text, "N 7 42", c.advance, &ref)) << c.text;
    EXPECT_EQ(ref.letter, c.letter) << c.text;
    EXPECT_EQ(ref.number, c.number) << c.text;
  }
  DealReference ref;
  EXPECT_FALSE(resolve_deal_reference("U", "U", false, &ref));
  EXPECT_FALSE(resolve_deal_reference("P 3 2 a.pbn", "P 9 2 a.pbn", false, &ref));
}

// The result is the number less one, less the second argument, but at least 1: 5 and 1 give 3,
// while 2 and 3 would reach -2 and give 1.
TEST(DealReferences, PreviousDealNeverBeforeDealOne) {
  EXPECT_EQ(previous_deal_number(1, 0), 1);
  EXPECT_EQ(previous_deal_number(2, 0), 1);
  EXPECT_EQ(previous_deal_number(5, 0), 4);
  EXPECT_EQ(previous_deal_number(5, 1), 3);
  EXPECT_EQ(previous_deal_number(2, 3), 1);
}

namespace {
// Two files of deals; a deal is accepted when marked 'a', and the user stops at 's'.
struct FileRun {
  // Each string is one file and each of its characters one deal.
  std::vector<std::string> files;
  size_t file = 0, pos = 0;
  // The deal drawn last, kept here because check_marked receives nothing but the context.
  char current = 0;
  std::string seen;
};
bool draw_from_files(void* context) {
  FileRun* run = static_cast<FileRun*>(context);
  // A loop, so that empty files are passed over as well. With rr and ra, the third draw finds pos
  // 2 at the end of the first file and takes the r of the second.
  while (run->file < run->files.size() && run->pos >= run->files[run->file].size()) {
    run->file++;
    run->pos = 0;
  }
  if (run->file >= run->files.size()) return false;
  run->current = run->files[run->file][run->pos++];
  run->seen += run->current;
  return true;
}
// 1 accepts, 0 rejects and 9 stops the search: rsa ends with result 0 and its a is never drawn.
int check_marked(void* context) {
  char c = static_cast<FileRun*>(context)->current;
  return c == 'a' ? 1 : c == 's' ? 9 : 0;
}
}  // namespace

TEST(DealReferences, RejectedDealsAreSkippedIntoTheNextFile) {
  struct Case {
    std::vector<std::string> files;
    int result;
    const char* seen;
  } cases[] = {
      {{"a"}, 1, "a"}, {{"rra"}, 1, "rra"}, {{"rr", "ra"}, 1, "rrra"}, {{"rr", "r"}, 0, "rrr"},
      {{"rsa"}, 0, "rs"}, {{}, 0, ""},
  };
  for (const Case& c : cases) {
    FileRun run;
    run.files = c.files;
    EXPECT_EQ(draw_accepted_deal(draw_from_files, check_marked, &run), c.result) << c.seen;
    EXPECT_EQ(run.seen, c.seen);
  }
}

namespace {
void plain_deal(int8_t owner[52]) {
  for (int card = 0; card < 52; card++) owner[card] = (int8_t)(card % 4);
}
void expect_full_hands(const int8_t owner[52]) {
  int held[4] = {0, 0, 0, 0};
  for (int card = 0; card < 52; card++) {
    // The range must hold before the value is used as an index into held.
    ASSERT_GE(owner[card], 0);
    ASSERT_LT(owner[card], 4);
    held[owner[card]]++;
  }
  for (int seat = 0; seat < 4; seat++) EXPECT_EQ(held[seat], 13);
}
}  // namespace

TEST(DealReferences, KeepingNorthSouthDealsEastWestAnewPerSeed) {
  int8_t base[52], first[52], second[52];
  plain_deal(base);
  memcpy(first, base, sizeof base);
  memcpy(second, base, sizeof base);
  redeal_kept_seats(first, 0, 2, 0);
  redeal_kept_seats(second, 0, 2, 1);
  expect_full_hands(first);
  expect_full_hands(second);
  // Seats 0 and 2 keep exactly their cards; the other 26 may move only between seats 1 and 3.
  for (int card = 0; card < 52; card++)
    if (base[card] == 0 || base[card] == 2) {
      EXPECT_EQ(first[card], base[card]);
      EXPECT_EQ(second[card], base[card]);
    } else {
      EXPECT_TRUE(first[card] == 1 || first[card] == 3);
    }
  EXPECT_NE(memcmp(first, second, sizeof first), 0);
  // The same cards and seed must give the same deal again, so a redeal can be repeated from its
  // seed.
  int8_t again[52];
  memcpy(again, base, sizeof base);
  redeal_kept_seats(again, 0, 2, 0);
  EXPECT_EQ(memcmp(first, again, sizeof first), 0);
}

TEST(DealReferences, RotationSwapAndSuitExchange) {
  int8_t owner[52];
  plain_deal(owner);
  // 255 leaves a step out. The third value rotates the seats, modulo 4, so seat 3 comes round to
  // 0.
  Rearrangement steps = {255, 255, 1, 255, 255, 255};
  rearrange_owners(owner, &steps, 0);
  EXPECT_EQ(owner[0], 1);  // a North card goes to East
  EXPECT_EQ(owner[3], 0);  // a West card goes to North
  plain_deal(owner);
  steps = {255, 255, 0, 3, 255, 255};  // West and North exchange
  rearrange_owners(owner, &steps, 0);
  EXPECT_EQ(owner[0], 3);
  EXPECT_EQ(owner[3], 0);
  EXPECT_EQ(owner[1], 1);
  plain_deal(owner);
  steps = {255, 255, 0, 255, 0, 3};  // clubs and spades
  owner[0] = 2;                      // two of clubs to South,
  owner[2] = 0;                      // two of hearts to North
  // Card 3 takes the owner card 0 had, and the reverse: 2 and 3 change places. The two changes to
  // owner above cancel out in number, so each seat still has 13 cards.
  rearrange_owners(owner, &steps, 0);
  EXPECT_EQ(owner[3], 2);
  EXPECT_EQ(owner[0], 3);
  expect_full_hands(owner);
}

TEST(DealReferences, SuffixLettersAndRearrangedTitle) {
  struct Case {
    Rearrangement steps;
    const char* letters;
  } cases[] = {
      {{0, 2, 0, 255, 255, 255}, "NS"}, {{1, 255, 2, 255, 255, 255}, "ER2"},
      {{255, 255, 0, 3, 2, 3}, "XWHS"},
  };
  for (const Case& c : cases) {
    char letters[16];
    rearrangement_letters(&c.steps, letters, sizeof letters);
    EXPECT_STREQ(letters, c.letters);
  }
  reset_game_state();
  reset_deal_generator();
  set_deal_title("042-07", false);
  int index = -1;
  // Each call replaces the earlier suffix and raises its number, so no chain of suffixes builds
  // up. The returned index counts from 0, the title from 1: the third call gives 2 and NS3.
  for (int i = 0; i < 3; i++) index = make_rearranged_title("NS");
  EXPECT_STREQ(get_deal_title(), "042-07-NS3");
  EXPECT_EQ(index, 2);
}
