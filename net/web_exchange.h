// Deal files, bidding systems and the exchange account on the web server:
// the requests of the deal and bidding-system scripts and their answer
// readers. Every request answers -2 (no connection or a local check failed),
// -1 (not sent or no answer), 0 (no situation line) or the server's code
// (100 done, 101 nothing found); the message receives the server's text or
// the failure.
#pragma once
#include <string>
#include <vector>

const int WEB_LIST_MAX = 100;

struct ExchangeAccount {
  std::string user;      // the full name
  std::string password;  // "-" when there is none
  std::string number;    // the user number of the bidding-system exchange
};

struct ServerFileEntry {
  std::string name, description, protection;
  // Own files only.
  std::string password, time, expiry_class, expiry_value;
};

struct DealfileUpload {
  std::string name;  // the name the file is offered under
  std::string path;  // the local file
  std::string description;
  std::string protection;  // 'O' own use, 'P' with password, others public
  std::string password;
  std::string expiry_class;
  std::string expiry_value;
};

// A file of the server written as folder/name.
struct ServerFileRequest {
  std::string name;
  std::string folder;
};

struct BidsysUpload {
  std::string name;
  std::string path;
};

struct BidsysRequest {
  std::string number;
  std::string name;
  std::string path;  // the local file written
};

// The language letter sent as the call id (the interface language by default).
char web_call_letter();
// A form body: "command=XX&callid=W<letter>", then "&name=" and the value
// URL-encoded (field) or as it is (raw).
std::string begin_body(const char* command);
void add_field(std::string* body, const char* name, const std::string& value);
void add_raw(std::string* body, const char* name, const std::string& value);

int run_list_authors(const std::string& mask, std::vector<std::string>* authors, std::string* message);
int run_send_dealfile(const ExchangeAccount& account, const DealfileUpload& file, std::string* message);
int run_export_user(const ExchangeAccount& account, const std::string& new_password, std::string* message);
int run_import_user(ExchangeAccount* account, std::string* message);
int run_list_own_dealfiles(const ExchangeAccount& account, std::vector<ServerFileEntry>* files,
                           std::string* message);
int run_list_other_dealfiles(const std::string& user, const std::string& author,
                             std::vector<ServerFileEntry>* files, std::string* message);
int run_get_own_dealfile(const ExchangeAccount& account, const ServerFileRequest& file, std::string* message);
int run_get_other_dealfile(const std::string& user, const std::string& author, const std::string& file_password,
                           const ServerFileRequest& file, std::string* message);
int run_delete_dealfile(const ExchangeAccount& account, const std::string& name, std::string* message);
int run_send_bidsys(ExchangeAccount* account, const BidsysUpload& file, std::string* message);
int run_get_usernumber(ExchangeAccount* account, std::string* message);
int run_get_bidsys(const BidsysRequest& file, std::string* message);

// Answer readers (also for tests).
int process_import_user(const char* text, ExchangeAccount* account, std::string* message);
int process_list_dealfiles(const char* text, bool own, std::vector<ServerFileEntry>* files, std::string* message);
// The "#FC " lines of an answer with code 100 as the file's text; *code the
// situation code.
std::string collect_content_lines(const char* text, const char* tag, int* code, std::string* message);

// Checks a local file before it is sent: -2 and the message when it cannot
// be opened, has max_bytes + 1 bytes or more, or min_bytes or fewer;
// otherwise 0 and the file's content encoded.
int encode_upload_file(const std::string& path, long max_bytes, long min_bytes, std::string* encoded,
                       std::string* message);
// Writes a downloaded text over path through a temporary file; false (the
// old file untouched, text 77 in the message) when it cannot be written.
bool store_download(const std::string& path, const std::string& content, std::string* message);
// The value of "KEY=value" (any one separator character) in a line, up to
// the next blank or line end, at most max characters; "" when absent.
std::string keyed_value(const std::string& line, const char* key, size_t max);
