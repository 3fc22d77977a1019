// The setup program into a temporary home, then the uninstaller in the
// same home: desktop entries that pass desktop-file-validate, the uninstall
// list, the start of the bridge program, and a removal that stays inside
// the installation folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "inst/remove.h"
#include "inst/setup.h"
#include "inst/shell.h"
#include "inst/texts.h"
#include "inst/uninst_list.h"
#include "inst/uninstall_key.h"
#include "platform/system.h"
#include "tests/inst/temp_home.h"

namespace {

// Filled by box_hook, which answers OK at once so that a message box does not hold up the test.
std::vector<std::string> boxes;
int box_hook(const char* text, const char*, UINT) {
  boxes.push_back(text);
  return IDOK;
}

// Lives as long as the process and is shared by the uninstall tests, so a test that counts lines
// has to clear it first.
std::vector<std::string> log_lines;
void collect_log(const char* line) { log_lines.push_back(line); }

// Setup finds its settings relative to the current folder, so the process moves into the
// installation folder first, and it stays there afterwards. The result is 0 on success and 1 when
// a required key is missing.
int run_setup(const TempHome& t) {
  EXPECT_EQ(chdir(t.install().c_str()), 0);
  return setup_program([] {});
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What desktop-file-validate says; its exit code in *rc.
std::string validate(const std::string& path, int* rc) {
  std::string out_file = path + ".validate";
  // The single quotes keep names with a blank, such as "Zentor Bridge.desktop", in one piece for
  // the shell. Errors go into the same file as the normal output, so a failed check can show both.
  std::string command = "desktop-file-validate '" + path + "' > '" + out_file + "' 2>&1";
  *rc = system(command.c_str());
  FILE* f = fopen(out_file.c_str(), "r");
  std::string out;
  char b[512];
  while (f && fgets(b, sizeof b, f)) out += b;
  if (f) fclose(f);
  unlink(out_file.c_str());
  return out;
}

// Waits up to 200 times 50 ms, about 10 seconds, for a file that another process writes. The last
// access() decides, so a file that appears during the final sleep still counts.
bool wait_for_file(const std::string& path) {
  for (int i = 0; i < 200 && access(path.c_str(), F_OK) != 0; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return access(path.c_str(), F_OK) == 0;
}

}  // namespace

TEST(Setup, IntoATemporaryHome) {
  TempHome t;
  ASSERT_EQ(run_setup(t), 0);
  std::string group = t.applications() + "/Zentor";
  // The order matters: the LINK lines of the uninstall list are compared in this order below.
  // "Readme-2.1" gets its ending from ReadMeAdd=-2.1 in the settings that TempHome writes.
  std::vector<std::string> links = {group + "/Zentor Bridge.desktop", group + "/Readme-2.1.desktop",
                                    group + "/Uninstall Zentor Bridge.desktop", t.desktop() + "/Zentor Bridge.desktop"};
  for (const std::string& link : links) {
    ASSERT_TRUE(t.exists(link)) << link;
    int rc = 0;
    std::string said = validate(link, &rc);
    EXPECT_EQ(rc, 0) << link << "\n" << said;
    EXPECT_FALSE(contains(said, "error")) << said;
  }
  std::string main_entry = t.read(links[0]);
  EXPECT_TRUE(contains(main_entry, "Type=Application\n"));
  EXPECT_TRUE(contains(main_entry, "Name=Zentor Bridge\n"));
  EXPECT_TRUE(contains(main_entry, "Exec=\"" + t.install() + "/zbridge\"\n"));
  EXPECT_TRUE(contains(main_entry, "Path=" + t.install() + "\n"));
  EXPECT_TRUE(contains(t.read(links[1]), "Type=Link\nURL=file://" + t.home() + "/games/Zentor%20Bridge/README.TXT\n"));
  EXPECT_TRUE(contains(t.read(links[2]), "Exec=\"" + t.install() + "/z-uninst\"\n"));
  EXPECT_FALSE(t.exists(t.desktop() + "/Zentor"));  // no desktop folder unless chosen in the dialog

  std::string list = t.read(t.install() + "/UNINST.CFG");
  // The first two lines were put there by TempHome and must survive, as setup appends its block to
  // them. LANG is eng because the settings have no Lang key and the locale is C.
  std::string expected = "UNINSTEXE z-uninst\nDIR R %INSTALLDIR\nPROG Zentor Bridge\nLANG eng\nINSTALLDIR " +
                         t.install() + "\nFOLDER " + group + "\n";
  for (const std::string& link : links) expected += "LINK " + link + "\n";
  expected += "\n### end config ###\n";
  EXPECT_EQ(list, expected);

  // The bridge program was started by its argument vector: its path holds a blank.
  ASSERT_TRUE(wait_for_file(t.home() + "/started.txt"));
  EXPECT_EQ(t.read(t.home() + "/started.txt"), t.install() + "/zbridge\n");

  // An update installation: a second block, the existing group folder is
  // not recorded again, and nothing is started.
  unlink((t.home() + "/started.txt").c_str());
  t.settings("ExeName=zbridge\nIconName=Zentor Bridge\nGroupName=Zentor\nIsUpdate=1\nWithRunProgram=0\nLang=fra\n");
  ASSERT_EQ(run_setup(t), 0);
  list = t.read(t.install() + "/UNINST.CFG");
  EXPECT_TRUE(contains(list, "### end config ###\nPROG Zentor Bridge\nLANG fra\nINSTALLDIR "));
  // The first and the last hit are the same, so the word stands there once, from the first run.
  // The link check below is the reverse: two different positions show that the second run recorded
  // the link again.
  EXPECT_EQ(list.find("FOLDER"), list.rfind("FOLDER"));
  EXPECT_FALSE(contains(list, "Lisezmoi"));  // the French readme LISEZMOI.TXT is not there
  EXPECT_NE(list.find("LINK " + links[0]), list.rfind("LINK " + links[0]));
  // Something that must not happen cannot be waited for, so a wrongly started program gets 300 ms
  // to leave its file.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(t.exists(t.home() + "/started.txt"));
}

TEST(Setup, SettingsLanguageAndMissingKeys) {
  set_message_box_hook(box_hook);
  TempHome t;
  struct Case {
    const char* lang_line;
    const char* locale;
    int language;
  };
  t.write(t.install() + "/CONFIG/B-INIT.CFB", "# base\nlanguage = dan\n");
  // A Lang value can name a file to read the language from: config/b-init.cfb is found as
  // CONFIG/B-INIT.CFB, and its "dan" gives 4. A missing or empty Lang leaves the choice to the
  // locale, where fr_FR gives 2 but pl_PL gives 0, although "pol" as a language name is 5.
  const Case cases[] = {{"Lang=config/b-init.cfb\n", "C", 4}, {"Lang=deutsch\n", "C", 1},
                        {"Lang=DEU\n", "C", 0},                 {"", "fr_FR.UTF-8", 2},
                        {"", "pl_PL.UTF-8", 0},                 {"Lang=\n", "it_IT", 3}};
  for (const Case& c : cases) {
    t.settings(std::string("ExeName=zbridge\nIconName=Zentor Bridge\nGroupName=Zentor\nWithRunProgram=0\n") + c.lang_line);
    // LANG decides here because TempHome has unset LC_ALL and LC_MESSAGES, which would take
    // precedence.
    setenv("LANG", c.locale, 1);
    // Each case starts from language 3, so the results 4, 1, 0 and 2 must come from
    // ReadConfiguration and not from the case before.
    set_inst_language(3);
    ASSERT_EQ(chdir(t.install().c_str()), 0);
    ASSERT_TRUE(ReadConfiguration());
    EXPECT_EQ(get_inst_language(), c.language) << c.lang_line << c.locale;
  }
  EXPECT_EQ(get_setup_settings().main_program_path, t.install() + "/zbridge");
  EXPECT_EQ(get_setup_settings().run_program, 0);
  EXPECT_EQ(get_setup_settings().create_start_menu, 1);

  // ExeName is now missing from the program's own section, but TempHome still writes ExeName=wrong
  // under [other]. The error expected below shows that a key from another section is not accepted.
  t.settings("IconName=Zentor Bridge\nGroupName=Zentor\n");
  std::string before = t.read(t.install() + "/UNINST.CFG");
  EXPECT_EQ(run_setup(t), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "ExeName key not found in ini file config/zdemo.ini");
  EXPECT_EQ(t.read(t.install() + "/UNINST.CFG"), before);  // nothing written
  // The hook is global, so it is taken out again for the tests that follow.
  set_message_box_hook(nullptr);
}

TEST(Setup, DesktopEntryQuoting) {
  EXPECT_EQ(desktop_exec_argument("/opt/zb/zbridge"), "/opt/zb/zbridge");
  EXPECT_EQ(desktop_exec_argument("/opt/my games/zbridge"), "\"/opt/my games/zbridge\"");
  // Inside the quotes, the dollar sign, the double quote, the backquote and the backslash each get
  // a backslash in front.
  EXPECT_EQ(desktop_exec_argument("/opt/a$b\"c`d\\e"), "\"/opt/a\\$b\\\"c\\`d\\\\e\"");
  // In an Exec line a single % starts a field code, so it is doubled. It does not call for quotes.
  EXPECT_EQ(desktop_exec_argument("/opt/100%/zb"), "/opt/100%%/zb");
  // As a string value the backslashes are written twice.
  EXPECT_EQ(desktop_string(desktop_exec_argument("/a b\\c")), "\"/a b\\\\\\\\c\"");
  EXPECT_EQ(desktop_string("line\nnext"), "line\\nnext");
  // Bytes outside the plain set are escaped one by one, so the two UTF-8 bytes of Ä give %C3%84.
  // The slashes stay.
  EXPECT_EQ(file_url("/a b/Ä#.txt"), "file:///a%20b/%C3%84%23.txt");
  EXPECT_EQ(file_name_of("a/b"), "a_b");
  // With the underscore in front, the name no longer means the parent folder.
  EXPECT_EQ(file_name_of(".."), "_..");
}

TEST(Uninstall, RemovesWhatWasInstalledAndNothingOutside) {
  TempHome t;
  ASSERT_EQ(run_setup(t), 0);
  // Setup starts the bridge program in the background. It gets to run before its folder is
  // removed.
  ASSERT_TRUE(wait_for_file(t.home() + "/started.txt"));
  // Beside the installation, and links that point out of it.
  t.write(t.home() + "/games/beside.txt", "stays");
  t.write(t.home() + "/outside/keep.txt", "stays");
  // Removal has to delete these two links themselves and not follow them; keep.txt and beside.txt
  // are read at the end to prove it.
  ASSERT_EQ(symlink((t.home() + "/outside").c_str(), (t.install() + "/LIB/linked-folder").c_str()), 0);
  ASSERT_EQ(symlink((t.home() + "/games/beside.txt").c_str(), (t.install() + "/linked-file").c_str()), 0);
  std::string key = uninstall_key_path("Zentor Bridge");
  t.write(key, "[Uninstall]\nDisplayName=Zentor Bridge\n");

  use_uninst_texts();
  set_uninst_log_sink(collect_log);
  uninst_list list;
  // The list lies in the folder about to be removed, so it is read completely first. Then the
  // order is: expand the placeholder, check the list, open the protocol, delete the links and the
  // group folder, and last the installation folder.
  ASSERT_TRUE(read_uninst_list((t.install() + "/UNINST.CFG").c_str(), &list));
  expand_installdir(&list);
  std::string name;
  ASSERT_EQ(check_uninst_list(list, &name), 0) << name;
  ASSERT_TRUE(open_protocol(list.uninstexe));
  delete_links_and_folders(list);
  delete_folders(list);
  close_protocol();

  // The message after << is evaluated only if the check fails, and then log_lines has a first
  // element.
  EXPECT_TRUE(log_lines.empty()) << log_lines[0];
  EXPECT_FALSE(t.exists(t.install()));
  EXPECT_FALSE(t.exists(t.applications() + "/Zentor"));
  EXPECT_FALSE(t.exists(t.desktop() + "/Zentor Bridge.desktop"));
  EXPECT_FALSE(t.exists(key));
  EXPECT_EQ(t.read(t.home() + "/games/beside.txt"), "stays");
  EXPECT_EQ(t.read(t.home() + "/outside/keep.txt"), "stays");
  EXPECT_TRUE(t.exists(t.applications()));
  EXPECT_TRUE(t.exists(t.desktop()));

  // The protocol lies in TMPDIR, outside the installation folder, and so outlasts the removal it
  // describes.
  EXPECT_EQ(protocol_folder(), t.home() + "/tmp");
  EXPECT_EQ(protocol_name(), "z-UNINST.PRT");
  std::string protocol_text = t.read(t.home() + "/tmp/z-UNINST.PRT");
  // rfind with position 0 can match only at the start, so this tests how the text begins.
  EXPECT_EQ(protocol_text.rfind("Zentor Software uninstallation protocol\n\n", 0), 0u);
  EXPECT_TRUE(contains(protocol_text, "delete link " + t.desktop() + "/Zentor Bridge.desktop\n"));
  EXPECT_TRUE(contains(protocol_text, "delete folder " + t.applications() + "/Zentor\n"));
  EXPECT_TRUE(contains(protocol_text, "dirdelete " + t.install() + " (R)\n"));
  EXPECT_TRUE(contains(protocol_text, "dirdelete " + t.install() + "/LIB (R)\n"));
}

TEST(Uninstall, ListsThatStopIt) {
  TempHome t;
  t.write(t.install() + "/data/file", "x");
  ASSERT_EQ(symlink((t.home() + "/tmp").c_str(), (t.install() + "/out").c_str()), 0);
  struct Case {
    std::string lines;
    int text;
    std::string name;
  };
  std::string base = "PROG Zentor Bridge\nUNINSTEXE z-uninst\n";
  std::string dir = "INSTALLDIR " + t.install() + "\n";
  // The first case passes, even with a folder that no longer exists. An INSTALLDIR that is a drive
  // path, the root, the home folder itself or a relative path is reported like a missing key. A
  // DIR is refused when it leaves the installation folder through "..", through a link, or by
  // merely sharing the beginning of its name, as "-old" does; an empty DIR is refused too.
  const Case cases[] = {
      {base + dir + "DIR R %INSTALLDIR\nDIR P %INSTALLDIR/data\nDIR R %INSTALLDIR/gone\n", 0, ""},
      {base + "INSTALLDIR C:\\\n", U_KEY_MISSING, "INSTALLDIR"},
      {base + "INSTALLDIR /\n", U_KEY_MISSING, "INSTALLDIR"},
      {base + "INSTALLDIR " + t.home() + "\n", U_KEY_MISSING, "INSTALLDIR"},
      {base + "INSTALLDIR zb/games\n", U_KEY_MISSING, "INSTALLDIR"},
      {"PROG Zentor Bridge\n" + dir, U_KEY_MISSING, "UNINSTEXE"},
      {"UNINSTEXE z-uninst\n" + dir, U_KEY_MISSING, "PROG"},
      {base + dir + "DIR R " + t.home() + "/games\n", U_DIR_OUTSIDE, t.home() + "/games"},
      {base + dir + "DIR R %INSTALLDIR/../other\n", U_DIR_OUTSIDE, t.install() + "/../other"},
      {base + dir + "DIR R %INSTALLDIR-old\n", U_DIR_OUTSIDE, t.install() + "-old"},
      {base + dir + "DIR R %INSTALLDIR/out\n", U_DIR_OUTSIDE, t.install() + "/out"},
      {base + dir + "DIR R \n", U_DIR_OUTSIDE, ""},
  };
  for (const Case& c : cases) {
    t.write(t.home() + "/list.cfg", c.lines);
    uninst_list list;
    ASSERT_TRUE(read_uninst_list((t.home() + "/list.cfg").c_str(), &list));
    expand_installdir(&list);
    std::string name;
    EXPECT_EQ(check_uninst_list(list, &name), c.text) << c.lines;
    EXPECT_EQ(name, c.name) << c.lines;
  }
  // Checking alone deletes nothing.
  EXPECT_TRUE(t.exists(t.install() + "/data/file"));
}

TEST(Uninstall, PlainFoldersAndLinksRemovedTwice) {
  TempHome t;
  use_uninst_texts();
  set_inst_language(0);
  set_uninst_log_sink(collect_log);
  log_lines.clear();
  t.write(t.install() + "/data/a", "1");
  t.write(t.install() + "/data/b", "2");
  t.write(t.install() + "/data/sub/c", "3");
  t.write(t.home() + "/link.desktop", "[Desktop Entry]\n");
  t.write(t.home() + "/list.cfg", "PROG Zentor Bridge\nUNINSTEXE D-UNINST\nINSTALLDIR " + t.install() +
                                      "\nDIR P %INSTALLDIR/data\nLINK " + t.home() + "/link.desktop\nLINK " +
                                      t.home() + "/link.desktop\n");
  uninst_list list;
  ASSERT_TRUE(read_uninst_list((t.home() + "/list.cfg").c_str(), &list));
  expand_installdir(&list);
  ASSERT_TRUE(open_protocol(list.uninstexe));
  EXPECT_EQ(protocol_name(), "D-UNINST.PRT");
  delete_links_and_folders(list);
  delete_folders(list);
  close_protocol();
  // The second LINK line finds its file already gone, which gives the first message. DIR P deletes
  // the files a and b but leaves the subfolder, which counts as the one failure.
  ASSERT_EQ(log_lines.size(), 2u);
  EXPECT_EQ(log_lines[0], "Link (Icon) '" + t.home() + "/link.desktop' could not be removed");
  EXPECT_EQ(log_lines[1], "Files in '" + t.install() + "/data' could not be completely removed (2 ok, 1 failed)");
  EXPECT_FALSE(t.exists(t.install() + "/data/a"));
  EXPECT_EQ(t.read(t.install() + "/data/sub/c"), "3");
}
