// The update from start to end against the loopback server: the signed
// description file, the list of newer files, checked downloads, the set
// replaced in place whole or not at all, the rewritten local configuration,
// and what must not be installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/temp_install.h"
#include "tests/update/loopback_server.h"
#include "tests/update/signing_key.h"
#include "tests/update/test_clock.h"
#include "update/texts.h"
#include "update/tracelog.h"
#include "update/updater.h"

namespace {

// One call of the notify sink, copied so that a test can look at it after the call has returned.
// For the two text commands, value is the address of a buffer that record() has already released,
// so tests read text instead.
struct Note {
  int command;
  intptr_t value;
  std::string text;
  std::string config;  // the local configuration when the note was sent
};
// Guards notes. The test thread sleeps on signal in next_note() until record() queues something.
std::mutex lock;
std::condition_variable signal;
std::deque<Note> notes;
// Set in SetUp() before the sink is installed, because record() reads it without taking the lock.
std::string config_path;

// A file that cannot be opened gives "<missing>", so a comparison can tell it from an empty one.
std::string read_file(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  std::string s;
  char b[4096];
  size_t n;
  while ((n = fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
  fclose(f);
  return s;
}

// The sink given to the updater. It reads the configuration file during the call itself, so each
// note shows what was on disk at the moment it was announced, whatever the updater writes later.
void record(int command, intptr_t payload) {
  Note n{command, payload, "", read_file(config_path)};
  // For these two commands the payload is a character array that now belongs to the sink: it is
  // copied and then released here with delete[]. Other payloads are kept as plain numbers.
  if (command == CMD_UPDATE_ERROR || command == CMD_UPDATE_AVAILABLE) {
    n.text = reinterpret_cast<char*>(payload);
    delete[] reinterpret_cast<char*>(payload);
  }
  // Taken after the file has been read, so the waiting test is held up just for the push.
  std::lock_guard<std::mutex> hold(lock);
  notes.push_back(n);
  signal.notify_all();
}

// The names in a folder of the installation, sorted.
std::vector<std::string> names_in(const std::string& folder) {
  // A directory iterator gives no fixed order, so the names are sorted before a test compares them
  // with a list.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh installation folder, server and key for each test. The usual course is local() for the
// installed state, offer() for each file, publish() to sign and serve the description, then
// CheckForUpdates(), next_note() and FinishUpdates(). The updater's own state is global, which is
// why SetUp() and TearDown() set and undo it.
class UpdaterFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    set_app_root_dir(root.dir().c_str());
    config_path = root.dir() + "/config/update.cfg";
    OpenLogFile(root.dir().c_str());
    set_update_notify_sink(record);
    // A fixed day, so that the date line written after an installation can be compared as text: it
    // becomes 2011-03-15.
    set_update_clock(march_15_2011);
  }
  // The update is ended first, while the sink and the log are still there. The server and the
  // folder are members and go after this method has returned.
  void TearDown() override {
    FinishUpdates();
    ClearLogLines();
    set_update_notify_sink(nullptr);
    CloseLogFile();
  }
  // Writes the installed state. The server line points at the loopback server, and file_lines
  // holds the "file path date" lines of what counts as installed.
  void local(const std::string& file_lines) {
    root.write("config/update.cfg", "# local update configuration\napplication = zb\ndate = 2011-01-01\nserver = " +
                                        server.address() + "\n" + file_lines);
  }
  // A file the server offers, with its checksum (or another one).
  void offer(const std::string& path, const std::string& date, const std::string& body,
             const std::string& checksum = "=") {
    // "=" stands for the true checksum of the body. Another value goes into the description as it
    // is, which lets a test serve a body that does not fit its checksum.
    description += "file " + path + " " + date + " " + (checksum == "=" ? sha256_of(body) : checksum) + "\n";
    server.set_body("/update/zb/" + path, body);
  }
  // The description file and its signature.
  void publish() {
    // The signature covers exactly the text served. A later offer() therefore has no effect on the
    // description sent until publish() is called again. The explanation lines start with a blank,
    // which marks them off from the language names and is gone in the text the updater reports.
    std::string text = description + "explanation\neng\n New cards.\n Faster play.\ndeu\n Neue Karten.\n";
    server.set_body("/update/zb/update.cfg", text);
    server.set_body("/update/zb/update.cfg.sig", signer.sign(text));
  }
  // Waits for a note other than progress and log; its command.
  Note next_note() {
    std::unique_lock<std::mutex> wait(lock);
    for (;;) {
      // The condition is tested before sleeping, so a note queued earlier is taken at once. The 20
      // seconds start again after each skipped note. A silent updater gives command -1, which
      // fails the caller's comparison instead of hanging the test.
      bool got = signal.wait_for(wait, std::chrono::seconds(20), [] { return !notes.empty(); });
      if (!got) return Note{-1, 0, "time-out", ""};
      Note n = notes.front();
      notes.pop_front();
      if (n.command != CMD_UPDATE_PROGRESS && n.command != CMD_UPDATE_MESSAGE) return n;
    }
  }
  // Checks, takes the available update and downloads it; the note that ends it.
  Note download_all() {
    // When the check ends in something other than an available update, that note is returned
    // without downloading, so the caller sees the command that really came.
    publish();
    EXPECT_EQ(CheckForUpdates(), 0);
    Note available = next_note();
    EXPECT_EQ(available.command, CMD_UPDATE_AVAILABLE);
    if (available.command != CMD_UPDATE_AVAILABLE) return available;
    DownloadUpdates();
    return next_note();
  }
  // Copies the paths in list order. A null list gives an empty vector.
  std::vector<std::string> update_list() {
    std::vector<std::string> paths;
    for (const update_item_t* i = GetUpdateList(); i; i = i->next) paths.push_back(i->path);
    return paths;
  }
  SigningKey signer;
  TempInstall root;
  LoopbackServer server;
  // Grows with each offer(). publish() does not clear it, so a test that publishes a second,
  // different set has to do so itself.
  std::string description;
};

}  // namespace

TEST_F(UpdaterFlow, OnlyNewerFilesAreOffered) {
  local("file a.dat 2011-03-10\nfile b.dat 2011-03-10\nfile c.dat 2011-03-10\n");
  offer("a.dat", "2011-03-10", "A");  // same date
  offer("b.dat", "2011-03-09", "B");  // older
  publish();
  ASSERT_EQ(CheckForUpdates(), 0);
  EXPECT_EQ(next_note().command, CMD_ALREADY_UPDATED);
  // The first check has reported its result but still counts as running until FinishUpdates(), so
  // this one is turned down with 1.
  EXPECT_EQ(CheckForUpdates(), 1);  // one update at a time
  FinishUpdates();

  // Without this the lines of the first set would still stand before the new ones.
  description.clear();
  offer("a.dat", "2011-03-11", "A");  // a day later
  // Compared as text, "2011-3-9" would come after the local "2011-03-10", because '3' is greater
  // than '0'. The dates have to be compared by their numbers for c.dat to stay out of the list.
  offer("c.dat", "2011-3-9", "C");    // older, written without leading zeros
  offer("new.dat", "2011-01-01", "N"); // not installed yet
  publish();
  set_update_language(2);  // French: the server has no French explanation
  ASSERT_EQ(CheckForUpdates(), 0);
  Note n = next_note();
  EXPECT_EQ(n.command, CMD_UPDATE_AVAILABLE);
  EXPECT_EQ(n.text, "New cards.\r\nFaster play.\r\n");  // the English one
  EXPECT_EQ(update_list(), (std::vector<std::string>{"a.dat", "new.dat"}));
  // The log runs on over both checks: the first line was written in English, the second after the
  // switch to French. \xE0 is the single byte for an accented a, not UTF-8.
  EXPECT_EQ(JoinLogLines(), "Looking for updates...\r\nRecherche les mises \xE0 jour...\r\n");
}

TEST_F(UpdaterFlow, InstallsCheckedFilesInPlaceAndRecordsThem) {
  set_update_language(1);  // German texts and explanation
  root.write("lib/a/b.dat", "old program file");
  // Gives the old file execute permission, which a newly created file would not normally have, so
  // the mode check further down shows that it was carried over.
  chmod((root.dir() + "/lib/a/b.dat").c_str(), 0755);
  local("file lib/a/b.dat 2011-01-01\n# kept\n");
  offer("lib/a/b.dat", "2011-03-10", "new program file");
  offer("doc/new.txt", "2011-03-12", "a new file in a new folder");
  publish();
  ASSERT_EQ(CheckForUpdates(), 0);
  Note available = next_note();
  ASSERT_EQ(available.command, CMD_UPDATE_AVAILABLE);
  EXPECT_EQ(available.text, "Neue Karten.\r\n");
  DownloadUpdates();
  Note finished = next_note();
  ASSERT_EQ(finished.command, CMD_UPDATE_FINISHED);
  EXPECT_EQ(finished.value, 0);
  // The configuration was complete before the end was announced.
  const char* recorded =
      "# local update configuration\napplication = zb\ndate = 2011-03-15\nserver = %s\n"
      "file lib/a/b.dat 2011-03-10\n# kept\nfile doc/new.txt 2011-03-12\n";
  char expected[1024];
  // The server address is known at run time, so it is filled into the expected text here.
  snprintf(expected, sizeof expected, recorded, server.address().c_str());
  // This is the copy record() took while the note was being sent. The same comparison after
  // FinishUpdates() shows that ending the update leaves the file as it was.
  EXPECT_EQ(finished.config, expected);
  FinishUpdates();
  EXPECT_EQ(root.read("config/update.cfg"), expected);

  EXPECT_EQ(root.read("lib/a/b.dat"), "new program file");
  struct stat st;
  ASSERT_EQ(stat((root.dir() + "/lib/a/b.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);  // the permissions of the file it replaced
  EXPECT_EQ(root.read("doc/new.txt"), "a new file in a new folder");
  // Downloads are held flat in the update folder with each '/' turned into '#', so lib/a/b.dat
  // would lie there under this name.
  EXPECT_FALSE(root.exists("update/lib#a#b.dat"));
  EXPECT_FALSE(root.exists("update/update.cfg"));
  std::vector<std::string> requests = server.requests();
  // The request keeps the slashes; the '#' form is for the held file.
  EXPECT_NE(std::find(requests.begin(), requests.end(), "GET /update/zb/lib/a/b.dat"), requests.end());
  std::string log = JoinLogLines();
  EXPECT_NE(log.find("Datei lib/a/b.dat herunterladen ...\r\n"), std::string::npos);
  EXPECT_NE(log.find("Datei doc/new.txt kopieren\r\n"), std::string::npos);
}

TEST_F(UpdaterFlow, WrongChecksumInstallsNothing) {
  root.write("lib/a/b.dat", "old program file");
  local("file lib/a/b.dat 2011-01-01\n");
  std::string before = root.read("config/update.cfg");
  // This file is correct and listed first, yet it must not appear in the installation either: one
  // bad file stops the whole set.
  offer("ok.dat", "2011-03-10", "fine");
  // The description carries a valid signature, since publish() signs this very checksum. It is the
  // served body that does not fit it.
  offer("lib/a/b.dat", "2011-03-10", "tampered", sha256_of("the real file"));
  Note error = download_all();
  EXPECT_EQ(error.command, CMD_UPDATE_ERROR);
  EXPECT_EQ(error.text, "Checksum mismatch: lib/a/b.dat");
  FinishUpdates();
  EXPECT_EQ(root.read("lib/a/b.dat"), "old program file");
  EXPECT_FALSE(root.exists("ok.dat"));
  // Nothing stays held, the description file neither.
  EXPECT_FALSE(root.exists("update"));
  EXPECT_EQ(root.read("config/update.cfg"), before);
}

// A description file changed on its way, a file's checksum with the file,
// is refused as a whole: its signature no longer matches. So is one
// without a signature.
TEST_F(UpdaterFlow, AChangedOrUnsignedDescriptionIsRefused) {
  root.write("a.dat", "old");
  local("file a.dat 2011-01-01\n");
  offer("a.dat", "2011-03-10", "new");
  publish();
  // The checksum of "evil" fits the file served below, so the checksum test alone would accept the
  // pair. The signature on the server still belongs to the text from publish() and gives the
  // change away.
  std::string changed = "file a.dat 2011-03-10 " + sha256_of("evil") + "\nexplanation\neng\n New cards.\n";
  server.set_body("/update/zb/update.cfg", changed);
  server.set_body("/update/zb/a.dat", "evil");
  ASSERT_EQ(CheckForUpdates(), 0);
  Note error = next_note();
  EXPECT_EQ(error.command, CMD_UPDATE_ERROR);
  EXPECT_EQ(error.text, "Invalid signature of the update control file");
  FinishUpdates();
  EXPECT_TRUE(update_list().empty());
  EXPECT_EQ(root.read("a.dat"), "old");
  EXPECT_FALSE(root.exists("update"));

  server.set_body("/update/zb/update.cfg.sig", "");
  ASSERT_EQ(CheckForUpdates(), 0);
  EXPECT_EQ(next_note().command, CMD_UPDATE_ERROR);
  FinishUpdates();
  EXPECT_FALSE(root.exists("update"));
}

// When one file of the set cannot be put in place, those already replaced
// get their old content back, nothing is recorded and nothing stays held.
TEST_F(UpdaterFlow, OneFileThatCannotBeReplacedLeavesEveryOldFileInPlace) {
  root.write("a.dat", "old a");
  root.write("lib/b.dat", "old b");
  root.write("lib/z.dat/inside", "a folder where the last file should be");
  local("file a.dat 2011-01-01\nfile lib/b.dat 2011-01-01\n");
  std::string before = root.read("config/update.cfg");
  offer("a.dat", "2011-03-10", "new a");
  offer("lib/b.dat", "2011-03-10", "new b");
  offer("new.dat", "2011-03-10", "new file");
  // Last in the description, after three files that can be installed, so the failure concerns a
  // set with replaced files and a new one to undo.
  offer("lib/z.dat", "2011-03-11", "cannot go in");
  Note finished = download_all();
  EXPECT_EQ(finished.command, CMD_UPDATE_FINISHED);
  // The end is announced with the same command as a success; the value tells them apart, 0 for
  // installed and 1 for not.
  EXPECT_EQ(finished.value, 1);
  FinishUpdates();
  EXPECT_EQ(root.read("a.dat"), "old a");
  EXPECT_EQ(root.read("lib/b.dat"), "old b");
  // There is no old content to bring back for this one, so undoing it means that the file is gone.
  EXPECT_FALSE(root.exists("new.dat"));
  EXPECT_EQ(root.read("config/update.cfg"), before);
  EXPECT_FALSE(root.exists("update"));
  // No staged or second names left beside the files.
  EXPECT_EQ(names_in(root.dir() + "/lib"), (std::vector<std::string>{"b.dat", "z.dat"}));
  EXPECT_NE(JoinLogLines().find("; no file was changed"), std::string::npos);
}

TEST_F(UpdaterFlow, PathsOutsideTheRootAndFilesWithoutChecksumAreNotOffered) {
  // With no installed files listed, each offered file would count as new. What keeps these out is
  // their path or their checksum.
  local("");
  for (const char* path : {"../x", "/tmp/x", "C:x", "a/../../x", "a\\..\\x", ".."})
    offer(path, "2011-03-10", "bad");
  // Written by hand, because offer() puts a checksum on each line.
  description += "file nosum.dat 2011-03-10\n";
  // 1234 is far too short for a SHA-256 checksum, which has 64 hexadecimal digits.
  description += "file badsum.dat 2011-03-10 1234\n";
  server.set_body("/update/zb/nosum.dat", "x");
  publish();
  ASSERT_EQ(CheckForUpdates(), 0);
  EXPECT_EQ(next_note().command, CMD_ALREADY_UPDATED);
  EXPECT_TRUE(update_list().empty());
  for (const char* path : {"../x", "/tmp/x", "C:x", "a/../../x", "a\\..\\x", "..", ""})
    EXPECT_FALSE(IsSafeUpdatePath(path)) << path;
  EXPECT_FALSE(IsSafeUpdatePath(std::string(300, 'a').c_str()));
  EXPECT_TRUE(IsSafeUpdatePath("x"));
  EXPECT_TRUE(IsSafeUpdatePath("lib/a/b.dat"));
  // "..a" is an ordinary name. Two dots lead upwards when they are the whole name between slashes.
  EXPECT_TRUE(IsSafeUpdatePath("lib/..a/b"));
}

TEST_F(UpdaterFlow, AnErrorEndsTheUpdateAndASecondCheckWorks) {
  local("");
  ASSERT_EQ(CheckForUpdates(), 0);  // nothing published yet: 404
  Note error = next_note();
  EXPECT_EQ(error.command, CMD_UPDATE_ERROR);
  EXPECT_EQ(error.text, "No response from server");
  FinishUpdates();
  offer("a.dat", "2011-03-10", "A");
  publish();
  ASSERT_EQ(CheckForUpdates(), 0);
  EXPECT_EQ(next_note().command, CMD_UPDATE_AVAILABLE);
  FinishUpdates();

  // The server line is missing too, but that is no error: UpdaterPieces reads a configuration
  // without one and gets 0.
  root.write("config/update.cfg", "application = zb\n");  // no date
  ASSERT_EQ(CheckForUpdates(), 0);
  error = next_note();
  EXPECT_EQ(error.text, "Local update config file missing");
}

TEST(UpdaterPieces, DatesUrlsAndHeldNames) {
  struct DateCase {
    const char *a, *b;
    int sign;
  };
  // An unreadable date counts as older than a readable one, on whichever side it stands, and
  // leading zeros make no difference.
  const DateCase dates[] = {{"2011-03-10", "2011-03-10", 0}, {"2011-03-10", "2011-03-11", -1},
                            {"2011-04-01", "2011-03-31", 1}, {"2012-01-01", "2011-12-31", 1},
                            {"2011-3-9", "2011-03-09", 0},   {"bad", "2011-03-09", -1},
                            {"2011-03-09", "bad", 1}};
  for (const DateCase& d : dates) {
    int c = CompareDates(d.a, d.b);
    // Reduces the result to -1, 0 or 1, so the test depends on the sign and not on the size of the
    // number.
    EXPECT_EQ((c > 0) - (c < 0), d.sign) << d.a << " " << d.b;
  }
  EXPECT_EQ(EncodeTempFileName("lib/a/b.dat"), "lib#a#b.dat");
  TempInstall root;
  set_app_root_dir(root.dir().c_str());
  struct ServerCase {
    const char* value;
    const char* url;
  };
  // A server value without a path gets /update/ added, while a value with its own path keeps it.
  // The application name and the file name follow in both cases.
  const ServerCase servers[] = {
      {"127.0.0.1:8080", "127.0.0.1:8080/update/zb/update.cfg"},
      {"https://updates.example.org", "https://updates.example.org/update/zb/update.cfg"},
      {"https://updates.example.org/zb-files", "https://updates.example.org/zb-files/zb/update.cfg"},
  };
  for (const ServerCase& s : servers) {
    root.write("config/update.cfg", std::string("application = zb\ndate = 2011-01-01\nserver = ") + s.value + "\n");
    ASSERT_EQ(ReadUpdateConfig(), 0);
    EXPECT_EQ(GetServerResourceURL("update.cfg"), s.url);
  }
  // Without a server line the built-in root address is used.
  root.write("config/update.cfg", "application = zb\ndate = 2011-01-01\n");
  ASSERT_EQ(ReadUpdateConfig(), 0);
  EXPECT_EQ(GetServerResourceURL("update.cfg"), std::string(UPDATE_ROOT_URL) + "zb/update.cfg");
  // The installed place follows the case of existing folders.
  root.write("LIB/A/b.dat", "x");
  // lib and a are found as LIB and A. In the second path LIB alone exists, so the rest keeps the
  // spelling it was given.
  EXPECT_EQ(GetInstalledPath("lib/a/b.dat"), root.dir() + "/LIB/A/b.dat");
  EXPECT_EQ(GetInstalledPath("lib/new/c.dat"), root.dir() + "/LIB/new/c.dat");
}
