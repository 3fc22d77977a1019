/*
 * Runs the malformed deal files of the corpus folder through the reader and requires an error
 * naming file and line. The raw bytes first go through read_deal_input, then the same data is
 * installed as a file and read deal by deal in READ_RUN mode; the log is cleared in between, so
 * just the second pass is judged.
 */
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/deal_reader.h"
#include "tests/files/deals_fixture.h"
#include "tests/files/fuzz/deal_input.h"

namespace {

// A "Filein ... at line N" message.
bool has_line_message(const std::string& log) {
  for (size_t at = log.find("Filein "); at != std::string::npos; at = log.find("Filein ", at + 1)) {
    size_t end = log.find('\n', at);
    size_t line = log.find(" at line ", at);
    // The position must lie before the end of the same message. The offset 9 is the length of " at
    // line ", so the character tested is the first digit.
    if (line != std::string::npos && line < end && isdigit((unsigned char)log[line + 9])) return true;
  }
  return false;
}

// Malformed deal files (inputs that once broke the reader) read every way the
// reader is used: each gives an error naming the file and the line.
TEST_F(DealsTest, CorpusFilesReadWithAnErrorNamingFileAndLine) {
  std::string folder = std::string(ZB_SOURCE_DIR_PATH) + "/tests/files/corpus";
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  ASSERT_TRUE(dir);
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.' && std::string(e->d_name) != "README.md") names.push_back(e->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  // An empty folder would otherwise pass without a single file read.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string data = content.str();
    read_deal_input(data.data(), data.size());

    log_text.clear();
    install.write("DATA/" + name, data);
    filein_context ctx;
    init_filein_context(&ctx, READ_RUN, 4);
    ASSERT_TRUE(open_filein_context(&ctx, ("DATA/" + name).c_str()));
    full_deal deal;
    deal.remarks = nullptr;
    // The limit of 100 deals ends the loop even if damaged data kept yielding deals.
    for (int n = 0; n < 100 && read_filein_deal(&ctx, 0, &deal) == 1; n++) {
    }
    close_filein_context(&ctx);
    reset_lessons();
    EXPECT_TRUE(has_line_message(log_text)) << name << ":\n" << log_text;
    EXPECT_TRUE(logged("Filein file " + name + "\n")) << name << ":\n" << log_text;
  }
}

}  // namespace
