// The update itself, in an updater thread with a message queue: fetch the
// server's description file and its signature, check the signature, compare
// the file list with the local update configuration, report what is
// available, and on the user's order download the newer files one by one
// into the holding folder "update", check each against the SHA-256 of its
// file line, put the whole set in place or none of it, and record the
// installed files in the local configuration. The holding folder is emptied
// when the update ends, whether it succeeded or not.
//
// The dialog hears of it only through notifications (commands 500-505,
// delivered by the sink it installs) and through the log list.
#pragma once
#include <cstdint>
#include <string>

#include "update/parser.h"

// Thread messages of the updater thread.
enum : unsigned {
  MSG_GET_DESC_FILE = 1024,
  MSG_GET_DESC_FILE_FINISHED = 1025,
  MSG_PROCESS_UPDATE_LIST = 1026,
  MSG_DOWNLOAD_UPDATE = 1027,
  MSG_DOWNLOAD_UPDATE_FINISHED = 1028,
  MSG_COPY_FILE = 1029,
  MSG_GET_SIGNATURE_FINISHED = 1030,
  MSG_EXIT = 1031
};

// Notifications to the dialog: the command and its payload.
enum : int {
  CMD_UPDATE_ERROR = 500,      // payload: a heap copy (new[]) of the error text, the dialog frees it
  CMD_UPDATE_PROGRESS = 501,   // payload: the percentage
  CMD_UPDATE_MESSAGE = 502,    // payload: none; the line is in the log list
  CMD_UPDATE_FINISHED = 503,   // payload: 0 all files installed, 1 the set could not be (none was)
  CMD_ALREADY_UPDATED = 504,
  CMD_UPDATE_AVAILABLE = 505   // payload: a heap copy of the explanation text
};
typedef void (*update_notify_sink)(int command, intptr_t payload);
void set_update_notify_sink(update_notify_sink sink);

// The installation root (the updater's current folder at start).
void set_app_root_dir(const char* root);
const char* get_app_root_dir();

// The web server's update folder when the local configuration names no
// "server"; a "server" value is host[:port], optionally with http:// or
// https:// before it and a folder after it (default "/update/").
extern const char UPDATE_ROOT_URL[];
extern const char SERVER_CONFIG_NAME[];  // "update.cfg"
extern const char LOCAL_CONFIG_PATH[];   // "config/update.cfg"

// Dialog thread.
int CheckForUpdates();  // 0 started; 1 an update runs already
void DownloadUpdates();
int UpdateRunning();
void FinishUpdates();

// The log list that notification 502 announces.
std::string JoinLogLines();
void ClearLogLines();

// Pieces of the update, also for tests.
int ReadUpdateConfig();
std::string GetServerResourceURL(const char* name);
std::string EncodeTempFileName(const char* path);
std::string GetDownloadedFilePath(const char* name);
// The installed place of a relative path (existing folders matched in any case).
std::string GetInstalledPath(const char* path);
// A path from a file line that stays inside the installation root: not
// empty, relative, no drive, no ".." component, no backslash, at most 259
// characters.
bool IsSafeUpdatePath(const char* path);
// Compares two "%d-%d-%d" dates: <0, 0, >0; an unreadable date is the oldest.
int CompareDates(const char* a, const char* b);
// The lists of the current update (tests read them).
const update_item_t* GetUpdateList();
