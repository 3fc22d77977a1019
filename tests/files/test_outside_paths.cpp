// Names from outside the program go through one gate: every caller refuses
// the same bad forms and keeps taking the good ones.
#include <cstring>
#include <string>

#include "core/deal_record.h"
#include "core/fileutil.h"
#include "files/config_reader.h"
#include "files/deal_filter.h"
#include "files/deal_reader.h"
#include "files/deal_references.h"
#include "play/play_params.h"
#include "tests/files/files_fixture.h"

namespace {

// Forms no outside name may take, whatever the caller.
const char* const kBadNames[] = {"..", "../x", "a/../../x", "a\\..\\x", "/etc/passwd", "\\x", "C:x",
                                 "a\x01" "b", "a\x7f", ".", ""};

TEST(OutsideGate, RefusesEveryBadFormAndPlacesGoodNamesInTheirFolder) {
  char out[64];
  for (const char* name : kBadNames) {
    EXPECT_FALSE(accept_outside_path(out, sizeof out, "DATA", name, OUTSIDE_NAME)) << name;
    EXPECT_FALSE(accept_outside_path(out, sizeof out, "DATA", name, OUTSIDE_RELATIVE)) << name;
    EXPECT_STREQ(out, "");
  }
  EXPECT_FALSE(accept_outside_path(out, sizeof out, "DATA", "deals/x.pbn", OUTSIDE_NAME));
  EXPECT_FALSE(accept_outside_path(out, sizeof out, "DATA", "deals//x.pbn", OUTSIDE_RELATIVE));
  ASSERT_TRUE(accept_outside_path(out, sizeof out, "DATA", "deals/x.pbn", OUTSIDE_RELATIVE));
  EXPECT_STREQ(out, "DATA/deals/x.pbn");
  ASSERT_TRUE(accept_outside_path(out, sizeof out, "", "..week2", OUTSIDE_NAME));
  EXPECT_STREQ(out, "..week2");
  // A name that does not fit is refused, not cut.
  EXPECT_FALSE(accept_outside_path(out, 8, "DATA", "long-name", OUTSIDE_NAME));
  EXPECT_STREQ(out, "");
  EXPECT_TRUE(accept_outside_path(nullptr, 0, "", "x", OUTSIDE_NAME));
}

TEST_F(FilesTest, EveryCallerRefusesTheBadForms) {
  for (const char* name : kBadNames) {
    SCOPED_TRACE(std::string("name: ") + name);
    char path[PATH_MAX_LEN];
    // A bidding system named in a configuration text from a peer.
    log_text.clear();
    apply_config_text(("conv.bidding.N/S = \"" + std::string(name) + "\"\n").c_str(), CONFIG_NETWORK);
    EXPECT_TRUE(logged("refused"));
    // A deal reference and the deal file it names.
    DealReference ref;
    if (name[0]) {
      EXPECT_FALSE(parse_deal_reference(("F I 3 " + std::string(name)).c_str(), &ref));
    }
    EXPECT_FALSE(resolve_deal_ref_path(name, path, sizeof path));
    // A deal file's next file.
    full_deal d;
    init_full_deal(&d);
    filein_context ctx;
    init_filein_context(&ctx, READ_SINGLE, 4);
    std::string text = std::string("Deal: 1\nNextfile: ") + name + "\n";
    ctx.text = text.c_str();
    read_filein_deal(&ctx, 0, &d);
    EXPECT_STREQ(ctx.next_file, "");
    // A deal filter's name.
    EXPECT_FALSE(make_filter_path(path, sizeof path, name));
    EXPECT_EQ(load_deal_filter(name), 0);
    // A play-parameter file named in a configuration text.
    log_text.clear();
    load_param_file(name);
    EXPECT_TRUE(logged("is no file name in playrule, refused"));
  }
}

TEST_F(FilesTest, EveryCallerTakesAPlainName) {
  char path[PATH_MAX_LEN];
  DealReference ref;
  ASSERT_TRUE(parse_deal_reference("F I 3 deals/x.pbn", &ref));
  EXPECT_STREQ(ref.path, "deals/x.pbn");
  ASSERT_TRUE(resolve_deal_ref_path("deals/x.pbn", path, sizeof path));
  EXPECT_EQ(std::string(path), install.dir() + "/deals/x.pbn");
  ASSERT_TRUE(make_filter_path(path, sizeof path, "strong"));
  EXPECT_STREQ(path, "/CONFIG/FILTER/strong.flt");
  log_text.clear();
  apply_config_text("conv.bidding.N/S = \"A-SAYC-I\"\n", CONFIG_NETWORK);
  EXPECT_FALSE(logged("refused")) << log_text;
}

}  // namespace
