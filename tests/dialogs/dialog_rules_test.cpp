// The dialogs' rules without a screen: deal folders and patterns, the saved
// deals' file name, the claim and result entries, the rearrange buttons, the
// repeat options and the start list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fileutil.h"
#include "core/letters.h"
#include "dialogs/claim_dialog.h"
#include "dialogs/config_load_dialog.h"
#include "dialogs/deal_folders.h"
#include "dialogs/rearrange_dialog.h"
#include "dialogs/repeat_dialog.h"
#include "dialogs/result_dialog.h"
#include "dialogs/save_deal_dialog.h"
#include "tests/support/temp_install.h"

namespace {

struct Folder {
  std::string pattern, folder;
};
// Both buffers start as "unchanged", so a kind for which get_deal_folder writes nothing can be
// told from one that gives an empty text.
Folder folder_of(int kind) {
  char pattern[DEAL_PATTERN_SIZE] = "unchanged", folder[DEAL_FOLDER_SIZE] = "unchanged";
  get_deal_folder(kind, pattern, folder);
  return {pattern, folder};
}

TEST(DealFolders, DefaultsAndRememberedFoldersPerKind) {
  reset_deal_folders();
  reset_language_state();
  EXPECT_EQ(folder_of(3).folder, "data/team-tourn");
  EXPECT_EQ(folder_of(3).pattern, "*.pbn");
  EXPECT_EQ(folder_of(0).pattern, "*.bde;*.pbn");
  // Kind 5 has no folder: the call leaves the caller's buffer alone, so a caller must fill it
  // beforehand.
  EXPECT_EQ(folder_of(5).folder, "unchanged");
  // Each kind keeps its own texts, however many were remembered before.
  for (int round = 0; round < 20; round++)
    for (int kind = 0; kind < DEAL_FOLDER_KINDS; kind++)
      set_deal_folder(kind, ("*.k" + std::to_string(kind)).c_str(),
                      ("data/folder-" + std::to_string(kind) + "-" + std::string(40, 'x')).c_str());
  // A kind out of range is ignored; the loop below shows that it overwrote none of the real ones.
  set_deal_folder(9, "*.x", "elsewhere");
  for (int kind = 0; kind < DEAL_FOLDER_KINDS; kind++) {
    EXPECT_EQ(folder_of(kind).pattern, "*.k" + std::to_string(kind));
    EXPECT_EQ(folder_of(kind).folder, "data/folder-" + std::to_string(kind) + "-" + std::string(40, 'x'));
  }
  // Only kinds 1, 3 and 4 remember the chosen line.
  set_deal_list_position(2, 5);
  set_deal_list_position(3, 5);
  // The position stored for kind 2 was dropped, so it reads as 0, the first line.
  EXPECT_EQ(get_deal_list_position(2), 0);
  EXPECT_EQ(get_deal_list_position(3), 5);
}

// Splitting keeps the order and the repeats, because the file chooser lists the files part by
// part. Empty parts vanish, so ";" gives no part at all rather than two empty ones.
TEST(DealFolders, PatternPartsInOrderWithDuplicates) {
  EXPECT_EQ(split_deal_pattern("*.pbn;*.bde"), (std::vector<std::string>{"*.pbn", "*.bde"}));
  EXPECT_EQ(split_deal_pattern("*.pbn;*;*.pbn"), (std::vector<std::string>{"*.pbn", "*", "*.pbn"}));
  EXPECT_TRUE(split_deal_pattern("").empty());
  EXPECT_TRUE(split_deal_pattern(";").empty());
}

TEST(SaveDeals, ProposedNameSkipsExistingFiles) {
  TempInstall install;
  set_install_dir(install.dir().c_str());
  const char* folder = "data/own-deals";
  // With no such file yet, the name carries no number.
  EXPECT_EQ(propose_saved_deals_name(folder, "2026-12-15-J", "bde"), "D2026-12-15-J.bde");
  install.write("data/own-deals/D2026-12-15-J.bde", "x");
  install.write("data/own-deals/D2026-12-15-J1.bde", "x");
  install.write("data/own-deals/D2026-12-15-J.pbn", "x");
  // The plain name and J1 are taken, so J2 is next. Extensions are counted apart: for pbn just the
  // plain name exists, which gives J1.
  EXPECT_EQ(propose_saved_deals_name(folder, "2026-12-15-J", "bde"), "D2026-12-15-J2.bde");
  EXPECT_EQ(propose_saved_deals_name(folder, "2026-12-15-J", "pbn"), "D2026-12-15-J1.pbn");
  for (int n = 2; n <= 9; n++) install.write("data/own-deals/D2026-12-15-J" + std::to_string(n) + ".bde", "x");
  // Numbers end at 9. With all of them taken the proposal is J9, a file that exists, so whoever
  // saves under a proposed name must still ask before replacing.
  EXPECT_EQ(propose_saved_deals_name(folder, "2026-12-15-J", "bde"), "D2026-12-15-J9.bde");
  // The number of deals stays within what the game log can give back.
  EXPECT_EQ(saved_deals_count("70"), 64);
  // The count is held within 1 to 64; zero and text that is no number both become 1.
  EXPECT_EQ(saved_deals_count("0"), 1);
  EXPECT_EQ(saved_deals_count("abc"), 1);
  EXPECT_EQ(saved_deals_count("12"), 12);
}

TEST(Claim, EntriesAndReading) {
  std::vector<std::string> totals, rests;
  make_claim_entries(13, 0, &totals, &rests);
  // Thirteen tricks to claim give 14 entries, from 13 down to 0, and a blank one for no choice.
  // Totals are padded with a zero, rests with a space.
  ASSERT_EQ(totals.size(), 15u);
  EXPECT_EQ(totals.front(), "13");
  EXPECT_EQ(totals[13], "00");
  EXPECT_EQ(totals.back(), "  ");
  EXPECT_EQ(rests.front(), "13");
  EXPECT_EQ(rests[13], " 0");
  EXPECT_EQ(rests.back(), "  ");
  // The total wins over the rest; without either there is no claim.
  EXPECT_EQ(read_claim_entries("09", " 1", 5), 4);
  // The last argument is the tricks already won, which a total includes and a rest does not:
  // above, total 09 less 5 gives 4, while a rest of 3 is taken as it is.
  EXPECT_EQ(read_claim_entries("  ", " 3", 5), 3);
  // No claim is -1, which keeps it apart from 0, a claim of no further trick.
  EXPECT_EQ(read_claim_entries("", "", 5), -1);
  EXPECT_EQ(read_claim_entries("  ", "  ", 5), -1);
}

TEST(ResultEntry, EntriesTricksAndRange) {
  std::vector<std::string> entries = make_result_entries();
  // One entry for just made, six for overtricks and thirteen for undertricks make 20. Overtricks
  // and undertricks take turns, which puts -6 at index 12 instead of after all the plus entries.
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_EQ(entries[0], " = ");
  EXPECT_EQ(entries[1], "+1");
  EXPECT_EQ(entries[12], "-6");
  EXPECT_EQ(entries.back(), "-13");
  // Tricks are 6 + level + offset and must lie within 0 to 13. Level 3 with -2 gives 7 and level 1
  // with -7 gives 0; level 7 with +1 would be 14 and level 1 with -13 would be -6, so both are
  // refused.
  struct Case {
    const char* text;
    int level;
    int tricks;  // -1 refused; -2 no result
  } cases[] = {{" = ", 3, 9}, {"-2", 3, 7}, {"+1", 7, -1}, {"-13", 1, -1}, {"-7", 1, 0},
               {"+6", 1, 13}, {"", 3, -2},  {" x", 3, -2}};
  for (const Case& c : cases) {
    // Starts far out of range, so a text accepted without an offset being stored would not pass as
    // a real result.
    int offset = 99;
    bool given = parse_result_text(c.text, &offset);
    EXPECT_EQ(given ? result_tricks(c.level, offset) : -2, c.tricks) << c.text << " level " << c.level;
  }
}

TEST(Rearrange, ButtonsStoreTheirValues) {
  RearrangeChoice c;
  EXPECT_TRUE(apply_rearrange_button(124, &c));
  EXPECT_EQ(c.seat1, 0);
  EXPECT_EQ(c.seat2, 2);
  RearrangeChoice one;
  apply_rearrange_button(121, &one);
  EXPECT_EQ(one.seat1, 1);
  // This button names one seat, and seat2 gets 255, which is none of the seats 0 to 3.
  EXPECT_EQ(one.seat2, 255);
  RearrangeChoice rest;
  // Three buttons applied to one choice: each stores its own part and leaves what the others
  // stored.
  apply_rearrange_button(131, &rest);
  apply_rearrange_button(138, &rest);
  apply_rearrange_button(144, &rest);
  EXPECT_EQ(rest.rotation, 2);
  EXPECT_EQ(rest.swap_seat, 3);
  EXPECT_EQ(rest.suit_a, 2);
  EXPECT_EQ(rest.suit_b, 0);
  // The ids have gaps: 126 lies between ids that work and is still refused.
  EXPECT_FALSE(apply_rearrange_button(126, &rest));
}

TEST(Repeat, FirstUseDefaultsAndSecondResult) {
  bool barred = false;
  RepeatContext ctx;  // IMP-like: not rubber, comparison free
  // Flags of 0 mean that nothing was chosen before, so defaults are filled in, with the auction as
  // the starting point; at the start of the play it is REPEAT_PLAY instead.
  EXPECT_EQ(prepare_repeat_flags(0, ctx, &barred), REPEAT_AUCTION | REPEAT_AUTO_PLAY | REPEAT_SCORE);
  EXPECT_FALSE(barred);
  ctx.play_start = true;
  EXPECT_EQ(prepare_repeat_flags(0, ctx, &barred), REPEAT_PLAY | REPEAT_AUTO_PLAY | REPEAT_SCORE);
  // A board that has its second result already takes no further one.
  ctx.last_has_second = true;
  // The second-result flag is taken out of the flags passed in, and barred tells the dialog to
  // keep that box disabled.
  EXPECT_EQ(prepare_repeat_flags(REPEAT_AUCTION | REPEAT_SCORE | REPEAT_SECOND, ctx, &barred),
            REPEAT_AUCTION | REPEAT_SCORE);
  EXPECT_TRUE(barred);
  RepeatContext rubber;
  rubber.rubber = true;
  // Rubber scoring leaves score entry out of the defaults and bars a second result.
  EXPECT_EQ(prepare_repeat_flags(0, rubber, &barred), REPEAT_AUCTION | REPEAT_AUTO_PLAY);
  EXPECT_TRUE(barred);
  // Score entry without replacing is dropped when the comparison is not free.
  RepeatContext compared;
  compared.comparison = 1;
  compared.free_comparison = false;
  EXPECT_EQ(prepare_repeat_flags(REPEAT_AUCTION | REPEAT_SCORE, compared, &barred), REPEAT_AUCTION);
  EXPECT_EQ(prepare_repeat_flags(REPEAT_AUCTION | REPEAT_SCORE | REPEAT_REPLACE, compared, &barred),
            REPEAT_AUCTION | REPEAT_SCORE | REPEAT_REPLACE);
}

TEST(Repeat, ScoreBoxInterlocks) {
  // The order is score entry, replace, second result: first the three check marks, then the three
  // enabled states.
  auto boxes = [](bool s, bool r, bool n, bool es, bool er, bool en) {
    return RepeatScoreBoxes{{s, r, n}, {es, er, en}};
  };
  auto same = [](const RepeatScoreBoxes& a, const RepeatScoreBoxes& b) {
    for (int i = 0; i < 3; i++)
      if (a.checked[i] != b.checked[i] || a.enabled[i] != b.enabled[i]) return false;
    return true;
  };
  // Score entry checked: replace enabled (and checked when compared), second enabled unless barred.
  RepeatScoreBoxes b = boxes(true, false, false, true, false, false);
  // The boxes go in with the click already applied, and the call adjusts the others. The last two
  // arguments say whether the comparison is free and whether a second result is barred.
  repeat_interlock(&b, IDC_RP_SCORE, true, false);
  EXPECT_TRUE(same(b, boxes(true, false, false, true, true, true)));
  b = boxes(true, false, false, true, false, false);
  repeat_interlock(&b, IDC_RP_SCORE, false, true);
  EXPECT_TRUE(same(b, boxes(true, true, false, true, true, false)));
  // Score entry unchecked: both others off.
  b = boxes(false, true, true, true, true, true);
  repeat_interlock(&b, IDC_RP_SCORE, true, false);
  EXPECT_TRUE(same(b, boxes(false, false, false, true, false, false)));
  // Replace and second result exclude each other.
  b = boxes(true, true, true, true, true, true);
  repeat_interlock(&b, IDC_RP_REPLACE, true, false);
  EXPECT_TRUE(same(b, boxes(true, true, false, true, true, true)));
  b = boxes(true, false, false, true, true, true);
  // Unchecking replace while the score is still entered does not leave both off: the second result
  // gets checked in its place.
  repeat_interlock(&b, IDC_RP_REPLACE, true, false);
  EXPECT_TRUE(same(b, boxes(true, false, true, true, true, true)));
  b = boxes(true, true, true, true, true, true);
  repeat_interlock(&b, IDC_RP_SECOND, true, false);
  EXPECT_TRUE(same(b, boxes(true, false, true, true, true, true)));
  // Second result unchecked under a comparison: no score entry at all.
  b = boxes(true, false, false, true, true, true);
  // The comparison is not free here, so with neither replace nor second result left the score
  // entry goes too, and both other boxes are disabled.
  repeat_interlock(&b, IDC_RP_SECOND, false, false);
  EXPECT_TRUE(same(b, boxes(false, false, false, true, false, false)));
}

TEST(StartList, NamesKeepTheirCase) {
  TempInstall install;
  set_install_dir(install.dir().c_str());
  // Of these five lines two are names; the comment, the empty line and the name that starts with a
  // dot are skipped.
  install.write("CONFIG/B-START.CFB", "# start list\nMyConf\n\n.hidden\nother\n");
  EXPECT_EQ(read_start_list(), (std::vector<std::string>{"MyConf", "other"}));
  ASSERT_TRUE(write_start_list({"other", "MyConf"}));
  // Writing replaces the whole file with one name per line, so the comment and the skipped lines
  // are not carried over.
  EXPECT_EQ(install.read("CONFIG/B-START.CFB"), "other\nMyConf\n");
  ASSERT_TRUE(write_start_list({}));
  EXPECT_EQ(install.read("CONFIG/B-START.CFB"), "");
}

}  // namespace
