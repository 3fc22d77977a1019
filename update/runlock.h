// The lock that keeps the updater from replacing files while the bridge
// program runs. Both hold a lock on the file "temp/zbridge.lock" below the
// installation root for as long as their process lives (the system drops
// it when the process ends, also after a crash):
//
// - zbridge calls hold_program_lock(root) once at start and keeps running;
//   its lock is shared, so that the closed room (a second zbridge) may run
//   beside the first. It returns false while an update runs.
// - z-update calls take_update_lock(root, wait) at start; it gets the lock
//   only while no zbridge holds one, and then no zbridge can start until
//   the updater ends. zbridge starts the updater from its menu and then
//   ends; the updater waits up to `wait` milliseconds for that.
//
// The lock file is opened close-on-exec, so programs started by a holder
// (z-net, z-update itself) do not inherit the lock.
#pragma once

bool hold_program_lock(const char* root);
bool take_update_lock(const char* root, int wait_ms = 0);
// Gives up the lock of this process (tests; the end of the process does it too).
void release_program_lock();
