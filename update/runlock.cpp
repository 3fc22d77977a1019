/*
 * Takes the shared or exclusive flock without blocking and keeps it through one open descriptor,
 * lock_fd; closing that gives the lock up.
 */
#include "update/runlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

int lock_fd = -1;

bool take_lock(const char* root, int mode) {
  // An older descriptor would conflict with the new one even within this process.
  release_program_lock();
  std::string folder = std::string(root) + "/temp";
  mkdir(folder.c_str(), 0755);
  int fd = open((folder + "/zbridge.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  if (flock(fd, mode | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  lock_fd = fd;
  return true;
}

}  // namespace

bool hold_program_lock(const char* root) { return take_lock(root, LOCK_SH); }

bool take_update_lock(const char* root, int wait_ms) {
  const int step_ms = 100;
  // Tries before it sleeps: wait 0 means one try, 10000 means 101.
  for (int waited = 0;; waited += step_ms) {
    if (take_lock(root, LOCK_EX)) return true;
    if (waited >= wait_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(step_ms));
  }
}

void release_program_lock() {
  if (lock_fd >= 0) close(lock_fd);
  lock_fd = -1;
}
