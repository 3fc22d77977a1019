#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "files/deal_reader.h"
#include "tests/files/deals_fixture.h"
#include "tests/files/fuzz/deal_input.h"

namespace {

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
  ASSERT_FALSE(names.empty());
  const std::regex at_line("Filein .* at line [0-9]+\n");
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
    for (int n = 0; n < 100 && read_filein_deal(&ctx, 0, &deal) == 1; n++) {
    }
    close_filein_context(&ctx);
    reset_lessons();
    EXPECT_TRUE(std::regex_search(log_text, at_line)) << name << ":\n" << log_text;
    EXPECT_TRUE(logged("Filein file " + name + "\n")) << name << ":\n" << log_text;
  }
}

}  // namespace
