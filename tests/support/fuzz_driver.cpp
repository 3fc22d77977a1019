// Runs a fuzz target without libFuzzer, as CI does: every file of the
// corpus folders (and files) named on the command line once, then inputs
// mutated from them (bytes flipped, set, inserted, removed, repeated, parts
// of two inputs joined) until the time is up. Options: -seconds=N (default
// 2), -seed=N (default 1; the same seed gives the same inputs). When an
// input crashes the target, it is written to "fuzz-crash-input" in the
// current folder before the process ends.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/file_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

const size_t INPUT_LIMIT = 8192;
const char CRASH_FILE[] = "fuzz-crash-input";

// The input under way, for the crash handlers (plain memory: they may only
// make async-signal-safe calls).
uint8_t current[INPUT_LIMIT];
size_t current_size = 0;

void save_current_input() {
  int fd = open(CRASH_FILE, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  ssize_t written = write(fd, current, current_size);
  (void)written;
  close(fd);
}

void on_crash(int signal_number) {
  save_current_input();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void run(const std::string& input) {
  current_size = input.size() < INPUT_LIMIT ? input.size() : INPUT_LIMIT;
  memcpy(current, input.data(), current_size);
  LLVMFuzzerTestOneInput(current, current_size);
}

void add_corpus(const std::string& path, std::vector<std::string>* corpus) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    corpus->push_back(read_file(path));
    return;
  }
  DIR* dir = opendir(path.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) add_corpus(path + "/" + name, corpus);
}

std::string mutate(const std::vector<std::string>& corpus, std::mt19937& random) {
  std::string s = corpus[random() % corpus.size()];
  int steps = 1 + (int)(random() % 4);
  for (int k = 0; k < steps; k++) {
    size_t at = s.empty() ? 0 : random() % s.size();
    switch (random() % 6) {
      case 0:
        if (!s.empty()) s[at] = (char)(s[at] ^ (1 << (random() % 8)));
        break;
      case 1:
        if (!s.empty()) s[at] = (char)(random() % 256);
        break;
      case 2: s.insert(at, 1, (char)(random() % 256)); break;
      case 3:
        if (!s.empty()) s.erase(at, 1 + random() % 16);
        break;
      case 4:
        if (!s.empty()) s.insert(at, s.substr(at, 1 + random() % 32));
        break;
      default: {
        const std::string& other = corpus[random() % corpus.size()];
        size_t from = other.empty() ? 0 : random() % other.size();
        s = s.substr(0, at) + other.substr(from);
        break;
      }
    }
  }
  return s.size() > INPUT_LIMIT ? s.substr(0, INPUT_LIMIT) : s;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 2;
  unsigned seed = 1;
  std::vector<std::string> corpus;
  for (int k = 1; k < argc; k++) {
    if (strncmp(argv[k], "-seconds=", 9) == 0) seconds = atoi(argv[k] + 9);
    else if (strncmp(argv[k], "-seed=", 6) == 0) seed = (unsigned)strtoul(argv[k] + 6, nullptr, 10);
    else add_corpus(argv[k], &corpus);
  }
  if (corpus.empty()) {
    fprintf(stderr, "fuzz driver: no corpus input\n");
    return 2;
  }
  for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) signal(s, on_crash);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(save_current_input);
  for (const std::string& input : corpus) run(input);
  std::mt19937 random(seed);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long runs = (long)corpus.size();
  while (std::chrono::steady_clock::now() < end) {
    run(mutate(corpus, random));
    runs++;
  }
  printf("fuzz driver: %ld inputs (%zu from the corpus), seed %u\n", runs, corpus.size(), seed);
  return 0;
}
