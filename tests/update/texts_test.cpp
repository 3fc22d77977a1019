// The updater's texts and language, and the lock against a running
// bridge program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/temp_install.h"
#include "tests/update/text_tsv.h"
#include "update/runlock.h"
#include "update/texts.h"

// Equal counts, together with each table id being found in the file, rule out rows that exist on
// one side only, as long as ids do not repeat.
TEST(UpdateTexts, TableMatchesItsDataFile) {
  auto rows = read_text_tsv("updater-texts.tsv");
  int count = 0;
  const update_text_row* table = update_text_rows(&count);
  ASSERT_EQ((size_t)count, rows.size());
  for (int i = 0; i < count; i++) {
    // Must end the test on failure: rows[...] would otherwise insert an empty vector, and indexing
    // that by language would read past its end.
    ASSERT_TRUE(rows.count(table[i].id)) << table[i].id;
    for (int language = 0; language < 6; language++)
      EXPECT_EQ(table[i].text[language], rows[table[i].id][language]) << table[i].id << " " << language;
  }
  EXPECT_EQ(table[count - 1].id, UPDATE_TEXT_LAST);
}

TEST(UpdateTexts, LanguageFromTheBaseConfigurationThenTheLocale) {
  setenv("LANG", "C", 1);
  // Both variables take precedence over LANG, so they must be gone for each case's locale to
  // count.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  TempInstall root;
  struct Case {
    const char* file;
    const char* content;
    const char* locale;
    int language;
  };
  // "deu" is accepted, but "de" and the quoted form are not. An unaccepted value leaves the choice
  // to the locale: "EN" with fr_FR gives 2, and C or an unlisted locale such as sv_SE gives 0.
  const Case cases[] = {
      {"CONFIG/B-INIT.CFB", "# base\nlanguage = deu\n", "C", 1},
      {"CONFIG/B-INIT.CFB", "language = de\n", "C", 0},
      {"CONFIG/B-INIT.CFB", "language = \"deu\"\n", "C", 0},
      {"config/t-init.cfb", "language = pol\n", "C", 5},
      {"CONFIG/B-INIT.CFB", "language = EN\n", "fr_FR.UTF-8", 2},
      {nullptr, nullptr, "da_DK.UTF-8", 4},
      {nullptr, nullptr, "sv_SE.UTF-8", 0},
  };
  for (const Case& c : cases) {
    TempInstall one;
    if (c.file) one.write(c.file, c.content);
    setenv("LANG", c.locale, 1);
    // No case expects 3, so a call that leaves the language unchanged fails the check.
    set_update_language(3);
    ReadLanguageConfig(one.dir().c_str());
    EXPECT_EQ(get_update_language(), c.language) << (c.content ? c.content : c.locale);
  }
  set_update_language(1);
  EXPECT_STREQ(GetLangText(UT_COPYING), "Datei %s kopieren");
  EXPECT_STREQ(GetLangText(39), "Fehlt!");
  EXPECT_STREQ(GetLangText(7), "Fehlt!");  // an id that holds no text
  EXPECT_FALSE(SetCurrentLanguage("DEU"));
  EXPECT_EQ(get_update_language(), 1);
}

TEST(UpdateLock, UpdaterRunsOnlyWithoutTheBridgeProgram) {
  TempInstall root;
  const char* dir = root.dir().c_str();
  // Each side in a process of its own, as the programs are.
  auto other_process = [dir](bool update) {
    pid_t pid = fork();
    // The child leaves through _exit, so it does not run the parent's exit handlers or go on with
    // the test. Its exit code carries the result, 0 for a lock obtained.
    if (pid == 0) _exit(update ? (take_update_lock(dir) ? 0 : 1) : (hold_program_lock(dir) ? 0 : 1));
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  ASSERT_TRUE(hold_program_lock(dir));  // zbridge runs
  EXPECT_FALSE(other_process(true));    // no update
  EXPECT_TRUE(other_process(false));    // a second zbridge (the closed room) may start
  release_program_lock();
  EXPECT_TRUE(other_process(true));
  // The updater waits for a bridge program that ends meanwhile.
  int ready[2];
  // The child writes only after taking its lock, so the parent's read returns when the lock is
  // surely held.
  ASSERT_EQ(pipe(ready), 0);
  pid_t bridge = fork();
  if (bridge == 0) {
    hold_program_lock(dir);
    (void)!write(ready[1], "x", 1);
    usleep(300000);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // With no waiting time the held lock is refused at once. The second call has 3000 ms, far more
  // than the child's 300 ms, and the lock becomes free when that process ends.
  EXPECT_FALSE(take_update_lock(dir, 0));
  EXPECT_TRUE(take_update_lock(dir, 3000));
  waitpid(bridge, nullptr, 0);
  release_program_lock();
  ASSERT_TRUE(take_update_lock(dir));   // the updater runs
  EXPECT_FALSE(other_process(false));   // zbridge is told so
  release_program_lock();
}
