// Configuration lines: splitting, reading files and texts, loading the set of
// configuration files at start-up, rewriting lines of the base configuration
// and reading a file's description.
#pragma once
#include <cstdio>

const int CONFIG_KEY_SIZE = 64;
const int CONFIG_VALUE_SIZE = 256;

struct ConfigLine {
  char key[4][CONFIG_KEY_SIZE];
  char value1[CONFIG_VALUE_SIZE];
  char value2[CONFIG_VALUE_SIZE];
};

// Where configuration text comes from. Outside sources (network hosts, score
// sheets) may only set the keys that the conventions text carries.
enum ConfigSource { CONFIG_OWN = 0, CONFIG_NETWORK = 1, CONFIG_SCORE_SHEET = 2 };

bool split_config_line(const char* line, ConfigLine* out);
// True when a line from an outside source may be applied.
bool is_outside_config_allowed(const ConfigLine& line);
void apply_config_text(const char* text, ConfigSource source);
// Text whose source is not named counts as outside text (score sheets).
void apply_config_text(const char* text);
void read_config_file(FILE* file, const char* path);
bool load_config_files(bool init);
void load_match_state();
bool set_init_config_line(const char* key, const char* value);
// True while the base configuration is read (origin letter 'I').
bool is_reading_init_config();
char config_origin();
// A line as it may appear in a log: the value of a password key masked.
const char* mask_config_line(const char* line);

void read_file_description(FILE* file, char* out);
void get_file_description(const char* path, char* out);

// Paths; each answers the length of the folder part.
int make_user_config_path(char* out, const char* name);
int make_auto_config_path(char* out);
int make_prefer_config_path(char* out);
int make_init_config_path(char* out);
int make_start_config_path(char* out);
// Fixed configuration files of the data folder.
#define CONFIG_FILE_INIT "/CONFIG/B-INIT.CFB"
#define CONFIG_FILE_AUTO "/CONFIG/B-AUTO.CFB"
#define CONFIG_FILE_CLOSED "/CONFIG/B-CLOSED.CFB"
#define CONFIG_FILE_PREFER "/CONFIG/B-PREFER.CFB"
#define CONFIG_FILE_EXCHANGE "/CONFIG/B-EXCHANGE.CFB"
#define CONFIG_FILE_START "/CONFIG/B-START.CFB"
#define CONFIG_FILE_MATCH "/CONFIG/B-MATCH.CFB"

void reset_config_reader_state();
