/*
 * Fetches, checks and installs updates on a thread of its own, driven by a message queue in which
 * each finished step posts the next. The description file is downloaded, then its signature; the
 * verified entries are compared with the local configuration to build the list of files to update.
 * The thread then waits until DownloadUpdates is called, fetches the files one by one into a
 * holding folder, installs them as a set and records their dates. The lists carry no lock: the
 * thread works on them while it runs, and FinishUpdates frees them only after joining it.
 * FinishUpdates must also run before CheckForUpdates can start again.
 */
#include "update/updater.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "core/fileutil.h"
#include "platform/worker.h"
#include "update/checksum.h"
#include "update/http.h"
#include "update/signature.h"
#include "update/texts.h"
#include "update/tracelog.h"

const char UPDATE_ROOT_URL[] = "https://update.zentor-bridge.example/update/";
const char SERVER_CONFIG_NAME[] = "update.cfg";
const char LOCAL_CONFIG_PATH[] = "config/update.cfg";

namespace {

const char HOLDING_FOLDER[] = "update";
const int FINISH_TIMEOUT_MS = 500;

std::string zAppRootDir = ".";
char serverSubDir[255];
char localConfigDate[255];
std::string serverRootUrl = UPDATE_ROOT_URL;

update_item_t* remote_list = nullptr;
update_item_t* local_list = nullptr;
update_item_t* update_list = nullptr;
// Points into update_list and owns nothing; it names the file whose download is under way.
update_item_t* current_download = nullptr;
char updateDesc[4096];
std::string description_data;  // the server's description file until its signature is checked

std::thread thread;
owl::TThreadQueue thread_queue;
std::atomic<bool> exit_requested(false);  // ends the thread before any message still queued
update_notify_sink notify_sink = nullptr;

std::mutex log_lock;  // the log list is shared with the dialog thread
std::vector<std::string> log_lines;

// --- notifications ---------------------------------------------------------------

char* heap_copy(const char* text) {
  char* copy = new char[strlen(text) + 1];
  strcpy(copy, text);
  return copy;
}

// Ownership of a heap text passes to the sink; without a sink it is freed here, so callers never
// free what they pass.
void notify(int command, intptr_t payload) {
  if (notify_sink) {
    notify_sink(command, payload);
  } else if (command == CMD_UPDATE_ERROR || command == CMD_UPDATE_AVAILABLE) {
    delete[] reinterpret_cast<char*>(payload);
  }
}

void clear_holding_folder();

// An error ends the update: nothing it downloaded is kept.
void NotifyUpdateError(const char* text) {
  trace("NotifyUpdateError", "%s", text);
  // The folder is emptied before the notification goes out. The thread itself stays in its loop
  // until FinishUpdates is called.
  clear_holding_folder();
  notify(CMD_UPDATE_ERROR, reinterpret_cast<intptr_t>(heap_copy(text)));
}

void NotifyUpdateProgress(int percent) { notify(CMD_UPDATE_PROGRESS, percent); }

void NotifyUpdateMessage(const char* line) {
  {
    // The lock covers only the append and is released before notify: a sink that read the log on
    // this thread would otherwise lock the same mutex twice.
    std::lock_guard<std::mutex> hold(log_lock);
    log_lines.push_back(std::string(line) + "\r\n");
  }
  notify(CMD_UPDATE_MESSAGE, 0);
}

void NotifyUpdateMessageFormat(const char* format, const char* value) {
  std::string line;
  append_format(&line, format, value);
  NotifyUpdateMessage(line.c_str());
}

// --- lists -----------------------------------------------------------------------

void append_item(update_item_t** list, update_item_t* item) {
  while (*list) list = &(*list)->next;
  *list = item;
}

// Takes the address of the head so that the head ends up null, which CheckForUpdates relies on.
void free_list(update_item_t** list) {
  while (*list) {
    update_item_t* next = (*list)->next;
    free(*list);
    *list = next;
  }
}

void trace_list(const char* title, const update_item_t* list) {
  trace("UpdateList", " --- %s --- ", title);
  for (; list; list = list->next) trace("UpdateList", "  %16s %s", list->date, list->path);
}

// A file line into a list; a path or date too long for its field is left out
// rather than cut, and a malformed checksum is kept as none.
void DescFileEntryCallback(const char* path, const char* date, const char* checksum, void* user) {
  // A length equal to the field size is already too long, since the closing zero needs a byte as
  // well.
  if (strlen(path) >= sizeof update_item_t::path || strlen(date) >= sizeof update_item_t::date) {
    trace("DescFileEntryCallback", "entry %s too long, left out", path);
    return;
  }
  auto* item = static_cast<update_item_t*>(calloc(1, sizeof(update_item_t)));
  if (!item) return;
  snprintf(item->path, sizeof item->path, "%s", path);
  snprintf(item->date, sizeof item->date, "%s", date);
  // calloc left the field empty, so a malformed checksum reads as none; GenerateUpdateList then
  // leaves out a server entry of that kind.
  if (is_sha256_text(checksum)) snprintf(item->checksum, sizeof item->checksum, "%s", checksum);
  append_item(static_cast<update_item_t**>(user), item);
}

// Adds the file's entries to *list. With keep given and PARSER_OK returned, the parsed lines pass
// to the caller, who must destroy them; in the other cases they are destroyed here and *keep is
// not touched.
int read_file_entries(const std::string& path, update_item_t** list, config_list** keep) {
  config_list* lines = ParserInit();
  if (!lines) return PARSER_NO_MEMORY;
  int rc = ParserReadFromFile(lines, path.c_str());
  if (rc == PARSER_OK) ParserFileEntries(lines, DescFileEntryCallback, list);
  if (keep && rc == PARSER_OK)
    *keep = lines;
  else
    ParserDestroy(lines);
  return rc;
}

// --- files -----------------------------------------------------------------------

std::string root_path(const char* relative) {
  char full[PATH_MAX_LEN];
  resolve_path(full, (zAppRootDir + "/" + relative).c_str());
  return full;
}

// write may take only part of the data: of 10 bytes it may accept 4, and the loop goes on with the
// remaining 6. An interrupted call is repeated; a result of 0 counts as failure, which keeps the
// loop from spinning.
bool write_all(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= (size_t)n;
  }
  return true;
}

bool SaveDownloadedFile(const std::string& path, const char* data, int length) {
  // The result is not tested because the folder usually exists already; a folder that could not be
  // made shows up as a failed open.
  mkdir((zAppRootDir + "/" + HOLDING_FOLDER).c_str(), 0755);
  // O_NOFOLLOW makes the open fail when the name is a symbolic link, instead of writing to the
  // file behind it.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    trace("SaveDownloadedFile", "cannot open file %s for writing", path.c_str());
    return false;
  }
  bool ok = write_all(fd, data, (size_t)length);
  // close stands first so that the descriptor is released even after a failed write; an error it
  // reports also fails the save.
  ok = close(fd) == 0 && ok;
  if (!ok) trace("SaveDownloadedFile", "cannot write file %s", path.c_str());
  return ok;
}

// Every file the update held, and the folder.
void clear_holding_folder() {
  std::string folder = zAppRootDir + "/" + HOLDING_FOLDER;
  // Only direct entries are unlinked. That is enough for the names EncodeTempFileName makes, as
  // they contain no slash; rmdir succeeds only on an empty folder.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
        unlink((folder + "/" + entry->d_name).c_str());
    closedir(dir);
  }
  rmdir(folder.c_str());
}

// The folders of a path below the root, made where missing.
void make_parent_folders(const std::string& path) {
  // The search starts behind the root and its slash. For root "/opt/z" and "/opt/z/a/b/c.txt" it
  // makes "/opt/z/a" and "/opt/z/a/b"; the last part, the file name, has no slash after it and is
  // not made.
  size_t start = zAppRootDir.size() + 1;
  for (size_t slash = path.find('/', start); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0755);
}

// Copies the held file beside the target under a temporary name (*staged);
// the target is not touched yet. The new file keeps the permissions of the
// one it will replace.
bool stage_file(const std::string& source, const std::string& target, std::string* staged, std::string* why) {
  make_parent_folders(target);
  mode_t mode = 0644;
  struct stat st;
  // The mask drops the file-type bits: a target with mode 0755 passes 0755 on, while a missing one
  // leaves the default 0644.
  if (lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
  int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *why = strerror(errno);
    return false;
  }
  // In the target's own folder, so that the later rename stays within one file system and can
  // replace the target in one step. mkostemp writes the final name over the X's in this string.
  std::string temp = target + ".XXXXXX";
  int out = mkostemp(&temp[0], O_CLOEXEC);
  if (out < 0) {
    *why = strerror(errno);
    close(in);
    return false;
  }
  // mkostemp creates the file for its owner alone, so the wanted mode has to be set explicitly.
  bool ok = fchmod(out, mode) == 0;
  char buffer[65536];
  ssize_t n;
  while (ok && (n = read(in, buffer, sizeof buffer)) != 0) ok = n > 0 && write_all(out, buffer, (size_t)n);
  // The contents are forced to disk before place_files gives them the target's name; a power cut
  // after the rename could otherwise leave an incomplete file there.
  ok = ok && fsync(out) == 0;
  ok = close(out) == 0 && ok;
  close(in);
  if (!ok) {
    *why = strerror(errno);
    // A failed copy removes its own temporary file, so the caller has nothing to undo for it.
    unlink(temp.c_str());
    return false;
  }
  *staged = temp;
  return true;
}

// One file of the set on its way into place.
struct Placing {
  std::string target, staged;
  std::string backup;  // a second name of the file it replaced; empty when there was none
  // Set only after the rename; restore_files decides by it whether to put back the target or just
  // drop the staged copy.
  bool placed = false;
};

// Each staged file renamed over its target, the replaced file kept under a
// second name; false (and *failed set) when one cannot be placed.
bool place_files(std::vector<Placing>* set, std::string* failed, std::string* why) {
  for (Placing& p : *set) {
    struct stat st;
    if (lstat(p.target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      // Derived from the staged name, which mkostemp made unique, so backups of different files do
      // not collide.
      p.backup = p.staged + ".old";
      // A hard link keeps the old contents reachable without moving the target, so the target's
      // name exists throughout.
      if (link(p.target.c_str(), p.backup.c_str()) != 0) {
        // Emptied because no backup was made; restore_files would otherwise take the name for a
        // real one.
        p.backup.clear();
        *failed = p.target;
        *why = strerror(errno);
        return false;
      }
    }
    if (rename(p.staged.c_str(), p.target.c_str()) != 0) {
      *failed = p.target;
      *why = strerror(errno);
      return false;
    }
    p.placed = true;
  }
  return true;
}

// Undoes place_files: every target as it was.
void restore_files(std::vector<Placing>* set) {
  // Goes backwards for the sake of a target listed twice: the second backup holds the first new
  // file, and the first backup holds the original. Undone in reverse, the original is put back
  // last and stays.
  for (auto p = set->rbegin(); p != set->rend(); ++p) {
    if (p->placed && !p->backup.empty()) rename(p->backup.c_str(), p->target.c_str());
    else if (p->placed) unlink(p->target.c_str());
    if (!p->placed) unlink(p->staged.c_str());
    // Removes the backup of a file that was linked but never replaced. After a successful rename
    // above, or with an empty name, there is nothing to remove and the call has no effect.
    unlink(p->backup.c_str());
  }
}

// --- steps of the updater thread -------------------------------------------------

void HttpCallback(http_result_t result, int request_id, int value, void*) {
  const char* op = "HttpCallback";
  switch (result) {
    case HTTP_DOWNLOAD_FAILED: trace(op, "Download failed"); NotifyUpdateError("Download failed"); break;
    case HTTP_NO_ADDRESS: NotifyUpdateError("Server address not found"); break;
    case HTTP_NO_CONNECTION: NotifyUpdateError("No connection to the server"); break;
    case HTTP_BAD_STATUS:
      trace(op, "status %d", value);
      NotifyUpdateError("No response from server");
      break;
    case HTTP_STARTED:
      trace(op, "Download started");
      NotifyUpdateProgress(0);
      break;
    case HTTP_PROGRESS:
      trace(op, "Download progress %d", value);
      NotifyUpdateProgress(value);
      break;
    case HTTP_FINISHED:
      trace(op, "Download finised req_id=%d", request_id);
      NotifyUpdateProgress(100);
      // The request id is the message number given to HttpUpdGetFile, so posting it starts the
      // step that handles this download. The failure cases post nothing, and the chain stops
      // there.
      thread_queue.Post((unsigned)request_id);
      break;
    default: trace(op, "Extra HTTP message"); break;
  }
}

void GetDescFile() {
  // Must come before any URL is built: it fills serverRootUrl and serverSubDir, which
  // GetServerResourceURL joins.
  if (ReadUpdateConfig() < 0) {
    NotifyUpdateError("Local update config file missing");
    return;
  }
  NotifyUpdateMessage(GetLangText(UT_LOOKING));
  std::string url = GetServerResourceURL(SERVER_CONFIG_NAME);
  if (HttpUpdGetFile(url.c_str(), HttpCallback, MSG_GET_DESC_FILE_FINISHED) != 0)
    NotifyUpdateError("Cannot connect to Zentor update server");
}

// The description file is kept in memory; its signature is fetched next.
void DescFileDownloaded() {
  char* data = nullptr;
  int length = 0;
  bool got = HttpUpdGetData(&data, &length) == 0;
  // Copied out before the next request starts: HttpUpdGetData takes no request id, and the same
  // call will fetch the signature.
  if (got) description_data.assign(data, (size_t)length);
  HttpUpdFinishRequest(FINISH_TIMEOUT_MS);
  if (!got) {
    NotifyUpdateError("Download failed");
    return;
  }
  std::string url = GetServerResourceURL((std::string(SERVER_CONFIG_NAME) + SIGNATURE_SUFFIX).c_str());
  if (HttpUpdGetFile(url.c_str(), HttpCallback, MSG_GET_SIGNATURE_FINISHED) != 0)
    NotifyUpdateError("Cannot connect to Zentor update server");
}

// True when the description file carries the operator's signature.
bool SignatureChecked() {
  char* data = nullptr;
  int length = 0;
  // The check runs on the bytes in memory, before they are saved or parsed. A signature that could
  // not be read counts as one that does not match.
  bool ok = HttpUpdGetData(&data, &length) == 0 &&
            description_signature_matches(description_data.data(), description_data.size(), data, (size_t)length);
  HttpUpdFinishRequest(FINISH_TIMEOUT_MS);
  if (!ok) {
    trace("SignatureChecked", "the signature of %s does not match", SERVER_CONFIG_NAME);
    NotifyUpdateError("Invalid signature of the update control file");
  }
  return ok;
}

bool ProcessDownloadedDescFile() {
  std::string path = GetDownloadedFilePath(SERVER_CONFIG_NAME);
  // The parser reads from a file, so the verified bytes are written to the holding folder first.
  if (!SaveDownloadedFile(path, description_data.data(), (int)description_data.size())) {
    NotifyUpdateError("Cannot save downloaded files");
    return false;
  }
  config_list* lines = nullptr;
  int rc = read_file_entries(path, &remote_list, &lines);
  if (rc == PARSER_NO_MEMORY) {
    NotifyUpdateError("Out of memory");
    return false;
  }
  if (rc != PARSER_OK) {
    NotifyUpdateError("Invalid update control file");
    return false;
  }
  const char* language = GetLangText(UT_LANG_CODE);
  if (ParserGetExplanation(lines, language, updateDesc, sizeof updateDesc) != PARSER_OK) {
    trace("ProcessDownloadedDescFile", "no explanation in %s, trying eng", language);
    // The result is not tested: a description without an English explanation does not stop the
    // update.
    ParserGetExplanation(lines, "eng", updateDesc, sizeof updateDesc);
  }
  ParserDestroy(lines);
  trace("ProcessDownloadedDescFile", "Downloading desc file - finished");
  return true;
}

// Reports why the local configuration could not be read; true when it was.
bool local_config_read(const char* op, int rc, const std::string& path) {
  if (rc == PARSER_OK) return true;
  if (rc == PARSER_CANNOT_OPEN) {
    trace(op, "cannot open file %s", path.c_str());
    NotifyUpdateError("Missing config file");
  } else {
    trace(op, "cannot read config %s", path.c_str());
    NotifyUpdateError("Cannot read config file");
  }
  return false;
}

void ProcessLocalDescFile() {
  std::string path = root_path(LOCAL_CONFIG_PATH);
  local_config_read("ProcessLocalDescFile", read_file_entries(path, &local_list, nullptr), path);
}

void GenerateUpdateList() {
  const char* op = "GenerateUpdateList";
  for (const update_item_t* remote = remote_list; remote; remote = remote->next) {
    // Skipped here, an entry never enters update_list, and the download and install steps work
    // from that list alone.
    if (!IsSafeUpdatePath(remote->path)) {
      trace(op, "%s leads outside the installation, left out", remote->path);
      continue;
    }
    // ProcessDownloadedFile compares each file with this checksum, so an entry without one could
    // not be verified.
    if (!remote->checksum[0]) {
      trace(op, "%s carries no checksum, left out", remote->path);
      continue;
    }
    // Stays true for a path the local list does not have, so new files are fetched too. A local
    // date of 2020-05-01 against 2020-05-01 compares as 0 and the file is skipped; against
    // 2020-05-02 it gives -1 and the file is taken.
    bool newer = true;
    for (const update_item_t* local = local_list; local; local = local->next)
      if (strcmp(local->path, remote->path) == 0 && CompareDates(local->date, remote->date) >= 0)
        newer = false;
    if (!newer) continue;
    // A copy of its own, because FinishUpdates frees each of the three lists separately.
    auto* copy = static_cast<update_item_t*>(malloc(sizeof(update_item_t)));
    if (!copy) continue;
    *copy = *remote;
    // The structure copy brought along the link into remote_list; left in place, it would attach
    // the rest of that list here.
    copy->next = nullptr;
    copy->downloaded = 0;
    append_item(&update_list, copy);
  }
  trace_list("Downloaded update list", remote_list);
  trace_list("Local update list", local_list);
  trace_list("Files to update", update_list);
}

void DescFileFinished() {
  // The order matters: when the signature fails, the description is neither saved nor parsed.
  if (!SignatureChecked() || !ProcessDownloadedDescFile()) return;
  ProcessLocalDescFile();
  GenerateUpdateList();
  if (update_list)
    notify(CMD_UPDATE_AVAILABLE, reinterpret_cast<intptr_t>(heap_copy(updateDesc)));
  else
    notify(CMD_ALREADY_UPDATED, 0);
}

// Handles one file per message. With files A and B, the first message fetches A, the one posted
// after A is saved fetches B, and the next finds nothing left and posts MSG_COPY_FILE.
void DownloadItem() {
  update_item_t* item = update_list;
  while (item && item->downloaded) item = item->next;
  if (!item) {
    thread_queue.Post(MSG_COPY_FILE);
    return;
  }
  // Remembered here because the message that reports the finished download carries only its
  // number, not the item.
  current_download = item;
  NotifyUpdateMessageFormat(GetLangText(UT_DOWNLOADING), item->path);
  std::string url = GetServerResourceURL(item->path);
  if (HttpUpdGetFile(url.c_str(), HttpCallback, MSG_DOWNLOAD_UPDATE_FINISHED) != 0)
    NotifyUpdateError("Cannot connect to Zentor update server");
}

void ProcessDownloadedFile() {
  update_item_t* item = current_download;
  if (!item) return;
  char* data = nullptr;
  int length = 0;
  // The checksum is computed only when data was received; both failures end in the same error
  // text.
  if (HttpUpdGetData(&data, &length) != 0 || !checksum_matches(data, (size_t)length, item->checksum)) {
    HttpUpdFinishRequest(FINISH_TIMEOUT_MS);
    trace("ProcessDownloadedFile", "checksum of %s differs from its file line", item->path);
    std::string text;
    append_format(&text, "Checksum mismatch: %s", item->path);
    NotifyUpdateError(text.c_str());
    return;
  }
  // Written before the request is finished, since the data pointer came from that request and is
  // not copied here. "docs/a.txt" is held as "docs#a.txt".
  bool saved = SaveDownloadedFile(GetDownloadedFilePath(EncodeTempFileName(item->path).c_str()), data, length);
  HttpUpdFinishRequest(FINISH_TIMEOUT_MS);
  if (!saved) {
    NotifyUpdateError("Cannot save downloaded files");
    return;
  }
  // Marked only after a successful save; DownloadItem skips marked items and so moves on to the
  // next.
  item->downloaded = 1;
  current_download = nullptr;
  thread_queue.Post(MSG_DOWNLOAD_UPDATE);
}

// The whole set or none of it: every file is staged beside its target
// first, then all are renamed into place; when one cannot be staged or
// placed, every target is left (or put back) as it was.
bool InstallDownloadedFiles() {
  std::vector<Placing> set;
  std::string failed, why;
  bool ok = true;
  // Stops at the first file that cannot be staged; up to then no target has been replaced.
  for (update_item_t* item = update_list; item && ok; item = item->next) {
    NotifyUpdateMessageFormat(GetLangText(UT_COPYING), item->path);
    Placing p;
    p.target = GetInstalledPath(item->path);
    std::string source = GetDownloadedFilePath(EncodeTempFileName(item->path).c_str());
    trace("InstallDownloadedFiles", "%s -> %s", source.c_str(), p.target.c_str());
    ok = stage_file(source, p.target, &p.staged, &why);
    if (ok) set.push_back(p);
    else failed = p.target;
  }
  // Placing starts only when the whole set has been staged, so errors such as a full disk mostly
  // show up before a target is touched.
  ok = ok && place_files(&set, &failed, &why);
  if (ok) {
    // The backups are dropped only once every rename has succeeded; until then they are what
    // restore_files needs.
    for (const Placing& p : set) unlink(p.backup.c_str());
    return true;
  }
  // Serves both failures: after a failed staging nothing is marked as placed, so only the staged
  // copies are removed.
  restore_files(&set);
  trace("InstallDownloadedFiles", "cannot replace %s: %s", failed.c_str(), why.c_str());
  std::string line;
  append_format(&line, "Cannot replace file %s (%s); no file was changed", failed.c_str(), why.c_str());
  NotifyUpdateMessage(line.c_str());
  return false;
}

// Records the installed files with the server's dates; the file is replaced
// whole (temporary file and rename). False when an error was reported.
bool UpdateLocalConfig() {
  std::string path = root_path(LOCAL_CONFIG_PATH);
  config_list* lines = ParserInit();
  if (!lines) {
    NotifyUpdateError("Out of memory");
    return false;
  }
  bool ok = false;
  if (local_config_read("UpdateLocalConfig", ParserReadFromFile(lines, path.c_str()), path)) {
    ParserDebugPrint(lines);
    ParserUpdateConfigDate(lines);
    // The server's date is recorded, so the next check compares equal dates and does not offer the
    // file again.
    for (const update_item_t* item = update_list; item; item = item->next)
      ParserAddEntry(lines, item->path, item->date);
    ParserDebugPrint(lines);
    ok = ParserWriteToFile(lines, path.c_str()) == PARSER_OK;
    if (!ok) {
      trace("UpdateLocalConfig", "cannot open file %s for writing", path.c_str());
      NotifyUpdateError("Cannot write config file");
    }
  }
  ParserDestroy(lines);
  return ok;
}

void CopyFiles() {
  bool installed = InstallDownloadedFiles();
  // Cleared after success and failure alike: installed files were copied to their targets, and a
  // set that failed is dropped.
  clear_holding_folder();
  if (!installed) {
    // The local configuration is left as it was, so the same files are offered at the next check.
    notify(CMD_UPDATE_FINISHED, 1);
    return;
  }
  // The configuration is rewritten before the dialog hears of the end, so
  // that ending the update cannot cut the rewrite short.
  if (!UpdateLocalConfig()) return;
  notify(CMD_UPDATE_FINISHED, 0);
}

const char* message_name(unsigned msg) {
  switch (msg) {
    case MSG_GET_DESC_FILE: return "MSG_GET_DESC_FILE";
    case MSG_GET_DESC_FILE_FINISHED: return "MSG_GET_DESC_FILE_FINISHED";
    case MSG_GET_SIGNATURE_FINISHED: return "MSG_GET_SIGNATURE_FINISHED";
    case MSG_PROCESS_UPDATE_LIST: return "MSG_PROCESS_UPDATE_LIST";
    case MSG_DOWNLOAD_UPDATE: return "MSG_DOWNLOAD_UPDATE";
    case MSG_DOWNLOAD_UPDATE_FINISHED: return "MSG_DOWNLOAD_UPDATE_FINISHED";
    case MSG_COPY_FILE: return "MSG_COPY_FILE";
    case MSG_EXIT: return "MSG_EXIT";
    default: return "unknown";
  }
}

void UpdaterThreadProc() {
  const char* op = "UpdaterThreadProc";
  trace(op, "entry");
  thread_queue.Post(MSG_GET_DESC_FILE);
  owl::TThreadQueue::Message m;
  // The flag is tested after Get returns, so a message queued ahead of MSG_EXIT is dropped rather
  // than handled. The thread also waits here between the offer of an update and DownloadUpdates.
  while (thread_queue.Get(&m) && !exit_requested) {
    trace(op, "msg=%u, wparam=%d, lparam=%u %s", m.msg, (int)m.wp, (unsigned)m.lp, message_name(m.msg));
    switch (m.msg) {
      case MSG_GET_DESC_FILE: GetDescFile(); break;
      case MSG_GET_DESC_FILE_FINISHED: DescFileDownloaded(); break;
      case MSG_GET_SIGNATURE_FINISHED: DescFileFinished(); break;
      case MSG_PROCESS_UPDATE_LIST: notify(CMD_UPDATE_FINISHED, 0); break;
      case MSG_DOWNLOAD_UPDATE: DownloadItem(); break;
      case MSG_DOWNLOAD_UPDATE_FINISHED: ProcessDownloadedFile(); break;
      case MSG_COPY_FILE: CopyFiles(); break;
      case MSG_EXIT: break;
      default: trace(op, "unknown message %u", m.msg); break;
    }
    // The break inside the switch leaves only the switch; this one leaves the loop.
    if (m.msg == MSG_EXIT) break;
  }
  trace(op, "exit");
}

}  // namespace

void set_update_notify_sink(update_notify_sink sink) { notify_sink = sink; }

void set_app_root_dir(const char* root) {
  zAppRootDir = root;
  set_install_dir(root);
}

const char* get_app_root_dir() { return zAppRootDir.c_str(); }

// Returns 0, or -1 when the file cannot be opened, -2 when it cannot be read or memory is short,
// -3 without "application" and -4 without "date". GetDescFile treats all negative results alike.
int ReadUpdateConfig() {
  const char* op = "ReadUpdateConfig";
  std::string path = root_path(LOCAL_CONFIG_PATH);
  config_list* lines = ParserInit();
  if (!lines) return -2;
  int result = 0;
  char server[255];
  int rc = ParserReadFromFile(lines, path.c_str());
  if (rc == PARSER_CANNOT_OPEN) {
    trace(op, "cannot open file %s", path.c_str());
    result = -1;
  } else if (rc != PARSER_OK) {
    trace(op, "cannot read config %s", path.c_str());
    result = -2;
  } else if (ParserGetKey(lines, "application", serverSubDir, sizeof serverSubDir) != PARSER_OK) {
    trace(op, "key %s missing in %s", "application", path.c_str());
    result = -3;
  } else if (ParserGetKey(lines, "date", localConfigDate, sizeof localConfigDate) != PARSER_OK) {
    trace(op, "key %s missing in %s", "date", path.c_str());
    result = -4;
  } else if (ParserGetKey(lines, "server", server, sizeof server) == PARSER_OK && server[0]) {
    std::string root = server;
    size_t slashes = root.find("//");
    // Skips the two slashes of a scheme, which would otherwise pass for the start of a path.
    // "host" becomes "host/update/", "host/files" becomes "host/files/", and a value with a path
    // that ends in a slash stays as it is.
    size_t host = slashes == std::string::npos ? 0 : slashes + 2;
    if (root.find('/', host) == std::string::npos)
      root += "/update/";
    else if (root.back() != '/')
      root += '/';
    serverRootUrl = root;
  } else {
    // Set again on each read, so a server from an earlier read does not linger once the key is
    // gone.
    serverRootUrl = UPDATE_ROOT_URL;
  }
  ParserDestroy(lines);
  return result;
}

std::string GetServerResourceURL(const char* name) {
  // Puts no slash after the root; ReadUpdateConfig makes sure that the root ends in one.
  return serverRootUrl + serverSubDir + "/" + name;
}

std::string EncodeTempFileName(const char* path) {
  std::string name = path;
  for (char& c : name)
    if (c == '/' || c == '\\') c = '#';
  return name;
}

std::string GetDownloadedFilePath(const char* name) {
  return zAppRootDir + "/" + HOLDING_FOLDER + "/" + name;
}

std::string GetInstalledPath(const char* path) { return root_path(path); }

bool IsSafeUpdatePath(const char* path) {
  return strlen(path) < sizeof update_item_t::path && accept_outside_path(nullptr, 0, "", path, OUTSIDE_RELATIVE);
}

// Compares year, month and day as numbers, so 2020-9-1 is older than 2020-10-1, which a comparison
// of the texts would get wrong.
int CompareDates(const char* a, const char* b) {
  int x[3], y[3];
  bool a_ok = sscanf(a, "%d-%d-%d", &x[0], &x[1], &x[2]) == 3;
  bool b_ok = sscanf(b, "%d-%d-%d", &y[0], &y[1], &y[2]) == 3;
  // An unreadable date counts as older than a readable one (0 - 1 = -1), and two unreadable ones
  // are equal. A local entry with a bad date is therefore updated, while a server entry with a bad
  // date does not replace a listed file.
  if (!a_ok || !b_ok) return (int)a_ok - (int)b_ok;
  for (int i = 0; i < 3; i++)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

// The list still belongs to the updater; the pointer is valid until FinishUpdates frees it.
const update_item_t* GetUpdateList() { return update_list; }

int CheckForUpdates() {
  // A thread that has already returned stays joinable until it is joined, so FinishUpdates is
  // needed after every run, not just after one broken off.
  if (thread.joinable() || remote_list || local_list || update_list) return 1;
  thread_queue.Clear();
  // Reset before the thread starts; left set by the last FinishUpdates, it would end the new
  // thread at its first message.
  exit_requested = false;
  updateDesc[0] = 0;
  thread = std::thread(UpdaterThreadProc);
  return 0;
}

// Only posts the request; the thread must still be running and have built its update list.
void DownloadUpdates() { thread_queue.Post(MSG_DOWNLOAD_UPDATE); }

int UpdateRunning() { return thread.joinable() ? 1 : 0; }

void FinishUpdates() {
  if (!thread.joinable()) return;
  // Set before the message is posted, so that whichever message wakes the thread, it sees the flag
  // and leaves the loop.
  exit_requested = true;
  thread_queue.Post(MSG_EXIT);
  // The thread ends after the message it is handling; no step of it waits
  // for long (downloads run in their own thread).
  thread.join();
  // Done after the join, when the thread can no longer start another request.
  HttpUpdFinishRequest(FINISH_TIMEOUT_MS);
  // A download may have posted its finish message after the thread stopped reading; it must not
  // reach the next run.
  thread_queue.Clear();
  free_list(&remote_list);
  free_list(&local_list);
  free_list(&update_list);
  current_download = nullptr;
  description_data.clear();
}

std::string JoinLogLines() {
  // The text is built under the lock and returned as a separate string, so the caller can use it
  // while the updater adds lines.
  std::lock_guard<std::mutex> hold(log_lock);
  std::string text;
  for (const std::string& line : log_lines) text += line;
  return text;
}

void ClearLogLines() {
  std::lock_guard<std::mutex> hold(log_lock);
  log_lines.clear();
}
