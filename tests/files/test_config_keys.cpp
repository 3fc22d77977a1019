/*
 * Checks the tables of configuration keys that the program's folders contribute. A line given to
 * apply must reach the row that owns its key, and write_config_key must turn the stored setting
 * back into text. Case tables cover this round trip and the reports for unknown keys, a fixed text
 * pins the order of the stored preferences, and a walk over the registered tables looks for
 * doubled rows. apply answers 1 for a line taken and 0 for one refused, and what the code reports
 * collects in log_text.
 */
#include <set>

#include "tests/files/files_fixture.h"

namespace {

// A key of each folder's table: the line applied, then written back through
// the same row (written is nullptr for keys no file writes).
struct RoundTrip {
  const char* line;
  // The name handed to write_config_key. It leaves out the side, so bidsimul.N/S = ext is written
  // back under bidsimul.
  const char* name;
  const char* written;
};

// The written text may be longer than the line read: strength 45,c12 comes back as
// 45,c12,q4,r0,t1, since the parts the line left out are written too.
const RoundTrip kRoundTrips[] = {
    {"screen.cx = 640\n", "screen.cx", "screen.cx = 640\n"},                                      // files
    {"preference.show_alert = 0\n", "preference.show_alert", "preference.show_alert = 0\n"},    // files
    {"general.prev_deal_source = \"N 5 1\"\n", "general.prev_deal_source",
     "general.prev_deal_source = \"N 5 1\"\n"},                                                 // game
    {"bidsimul.N/S = ext\n", "bidsimul", "bidsimul.N/S = ext\n"},                              // bidding
    {"conv.bidding.E/W = A-SAYC-I\n", "conv.bidding", "conv.bidding.E/W = A-SAYC-I\n"},         // bidding
    {"strength.E/W = 45,c12\n", "strength", "strength.E/W = 45,c12,q4,r0,t1\n"},              // play
    {"conv.signals.E/W = -ldC-\n", "conv.signals",
     "conv.signals.E/W = -ldC-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-\n"},                         // play
    {"colorfile = CLASSIC\n", "colorfile", "colorfile = CLASSIC\n"},                           // table
    {"preference.moved_cards = 0.30\n", "preference.moved_cards", "preference.moved_cards = 0.30\n"},  // table
    {"directory.tcp_port = 1200\n", "directory.tcp_port", "directory.tcp_port = 1200\n"},      // net
    {"directory.logo = logo\n", "directory.logo", nullptr},                                    // app
};

TEST_F(FilesTest, EachFolderKeyReadsAndWritesBack) {
  // The conv.bidding case names A-SAYC-I, so its rule file has to exist before the loop runs.
  install.write("CONFIG/BIDRULE/A-SAYC-I.RCE", "sayc\n");
  for (const RoundTrip& c : kRoundTrips) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(apply(c.line), 1);
    std::string out;
    write_config_key(c.name, ConfigWrite{&out, CONFIG_WRITE_CHANGED, '0'});
    EXPECT_EQ(out, c.written ? c.written : "");
  }
  // The journal gathers over the whole loop, so its two entries stand in the order of the cases.
  EXPECT_EQ(fake_journal, (std::vector<std::string>{"make_convention 1 sayc", "set_logo_name logo"}));
  EXPECT_FALSE(logged("unknown"));
}

TEST_F(FilesTest, PreferencesKeepTheirOrderAcrossFolders) {
  for (const char* line : {"colorfile = CLASSIC\n", "screen.cx = 640\n", "directory.tcp_port = 1200\n",
                           "preference.moved_cards = 0.30\n", "preference.show_alert = 0\n"})
    ASSERT_EQ(apply(line), 1) << line;
  // The order does not follow the order of arrival: colorfile went in first and comes out last.
  // prog_hint_nr was not set here and is still written, as 0.
  EXPECT_EQ(build_preferences_text(),
            "# Zentor Bridge - stored preferences\n.version = 17.1\n\n"
            "preference.show_alert = 0\npreference.prog_hint_nr = 0\npreference.moved_cards = 0.30\n"
            "directory.tcp_port = 1200\nscreen.cx = 640\ncolorfile = CLASSIC\n");
}

// Unknown keys: reported with the keyword, or refused quietly in the
// sections that always did so.
struct UnknownCase {
  const char* line;
  const char* report;
};

const UnknownCase kUnknownCases[] = {
    {"nosuch.key = 1\n", "--- unknown first keyword <nosuch>\n"},
    {"general.nosuch = 1\n", "--- unknown second keyword <nosuch>\n"},
    {"directory.nosuch = 1\n", "--- unknown second keyword <nosuch>\n"},
    {"preference.nosuch = 1\n", "--- unknown second keyword <nosuch>\n"},
    {"convention.nosuch.N/S = x\n", "--- unknown second keyword <nosuch>\n"},
    {"screen.nosuch = 1\n", nullptr},
    {"memory.nosuch = 1\n", nullptr},
    {"exchange.nosuch = 1\n", nullptr},
    {"engine.nosuch.N/S = wb5\n", nullptr},
};

TEST_F(FilesTest, UnknownKeysReportedAsBefore) {
  for (const UnknownCase& c : kUnknownCases) {
    SCOPED_TRACE(c.line);
    log_text.clear();
    EXPECT_EQ(apply(c.line), 0);
    EXPECT_EQ(log_text, c.report ? c.report : "");
  }
  // Without tables every line is unknown.
  set_config_tables(nullptr, 0);
  log_text.clear();
  // With the tables gone even screen is an unknown first keyword, so this line is reported,
  // whereas screen.nosuch above was refused in silence.
  EXPECT_EQ(apply("screen.cx = 1\n"), 0);
  EXPECT_EQ(log_text, "--- unknown first keyword <screen>\n");
}

TEST_F(FilesTest, EveryKeyHasOneOwner) {
  size_t count = 0;
  const ConfigKeyTable* const* tables = get_config_tables(&count);
  // A fatal check, because with too few tables the loops below would pass having compared little.
  ASSERT_GE(count, 7u);
  std::set<std::string> seen;
  for (size_t t = 0; t < count; t++)
    for (size_t i = 0; i < tables[t]->count; i++) {
      const ConfigKey& row = tables[t]->rows[i];
      // A row without a key counts as section.*, so it does not clash with rows for single keys of
      // the same section.
      std::string name = std::string(row.section) + "." + (row.key ? row.key : "*");
      EXPECT_TRUE(seen.insert(name).second) << name << " is in two rows";
      EXPECT_NE(row.read, nullptr) << name;
    }
}

}  // namespace
