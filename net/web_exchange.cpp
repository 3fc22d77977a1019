/*
 * Turns each request into a form body, posts it and reads the tagged lines of the answer. A run_
 * function starts the body with begin_body, adds its fields and hands it to run_request, which
 * calls the given reader only when an answer came in. Uploads pass encode_upload_file before a
 * connection is opened; downloads go through download_to, which replaces the local file by way of
 * store_download. The readers return the situation code of the answer and clear the message before
 * filling it, so the message belongs to the last step reached.
 */
#include "net/web_exchange.h"

#include <cstring>
#include <unistd.h>

#include "core/fileutil.h"
#include "core/letters.h"
#include "core/texts.h"
#include "net/web_request.h"

namespace {

// 200 * 1024: a file of exactly 204800 bytes still passes.
const long DEAL_FILE_MAX = 204800;
const long BIDSYS_FILE_MAX = 10240;
// The smallest file that can be sent has 80 bytes, because a size equal to this limit is refused.
const long UPLOAD_MIN = 79;
const int TEXT_CANNOT_OPEN = 77;

std::string cannot_open(const std::string& path) {
  char text[600];
  format_text_with_name(text, TEXT_CANNOT_OPEN, path.c_str(), sizeof text);
  return text;
}

// Sends the body and gives the answer to the reader; the common end.
template <typename Reader>
int run_request(const char* script, const std::string& body, size_t capacity, const WebRequestTexts& texts,
                std::string* message, Reader reader) {
  // The exchange gives 1 when an answer was read; with -1 or -2 the message is already set and the
  // reader does not run. The reader is called before this function returns, so the lambdas may
  // hold the caller's locals by reference.
  std::string answer;
  bool complete = false;
  int r = exchange_with_server(script, body, capacity, texts, &answer, &complete, message);
  if (r != 1) return r;
  return finish_request(reader(answer, complete), message);
}

// Without a blank or newline the search gives npos and substr keeps the whole value: "P PW=abc"
// and "P" both give "P".
std::string first_word(const std::string& value, size_t max) {
  std::string w = value.substr(0, value.find_first_of(" \n"));
  return w.size() > max ? w.substr(0, max) : w;
}

// A download: the content lines of an answer with code 100 replace the file
// only when the whole answer arrived.
int download_to(const std::string& path, const char* script, const std::string& body, size_t capacity,
                const WebRequestTexts& texts, std::string* message) {
  return run_request(script, body, capacity, texts, message, [&](const std::string& answer, bool complete) {
    int code = 0;
    // Bidding systems arrive under the same tag as deal files, so both kinds of download share
    // this reader.
    std::string content = collect_content_lines(answer.c_str(), "#FC ", &code, message);
    web_log("situation %d msg <%s>\n", code, message->c_str());
    // Any other code goes back before the file is touched, along with the server's text that
    // collect_content_lines has put into the message.
    if (code != 100) return code;
    // Code 100 is read ahead of the content and says nothing about the end of it: an answer cut
    // off at the capacity, or by a connection closed too early, has it as well. Storing that would
    // put a shortened file over a whole one.
    if (!complete) {
      web_log("- the answer broke off: %s is left as it was\n", path.c_str());
      char text[600];
      snprintf(text, sizeof text, texts.receive_failed, web_server_name());
      *message = text;
      return -1;
    }
    // When the write fails store_download has set the message, and it survives run_request because
    // only code 0 replaces it.
    return store_download(path, content, message) ? code : -2;
  });
}

// A file name that the server lists becomes a local file only as one plain name.
bool accept_server_name(const std::string& folder, const std::string& name, std::string* path,
                        std::string* message) {
  // *path is set only on acceptance. The callers run this check before they build a request, so a
  // refused name costs no connection.
  char out[PATH_MAX_LEN];
  if (name.size() > 255 || !accept_outside_path(out, sizeof out, folder.c_str(), name.c_str(), OUTSIDE_NAME)) {
    web_log("- refused file name <%s>\n", name.c_str());
    *message = "refused file name: " + name;
    return false;
  }
  *path = out;
  return true;
}

// Each text is a printf format that receives the server name as its one argument, so it must hold
// exactly one %s. The first is for a failed send, the second for a failed receive.
const WebRequestTexts LIST_TEXTS = {"sending the list request to %s failed\n",
                                    "receiving the list message from %s failed\n"};
const WebRequestTexts GET_FILE_TEXTS = {"sending the get file request to %s failed\n",
                                        "receiving the get file message from %s failed\n"};

}  // namespace

// For "LA" and the letter E this gives "command=LA&callid=WE". The later fields bring their own
// leading '&', so this part has to come first.
std::string begin_body(const char* command) {
  char head[64];
  snprintf(head, sizeof head, "command=%s&callid=W%c", command, web_call_letter());
  return head;
}

// Encoding keeps the value inside its field: "a b&c" is sent as "a+b%26c", while a bare '&' would
// begin another field. The name is sent as it is.
void add_field(std::string* body, const char* name, const std::string& value) {
  *body += std::string("&") + name + "=" + url_encode(value.c_str());
}

// The value must already be fit for a form body, since a '&' or '%' in it would change how the
// body is split or decoded.
void add_raw(std::string* body, const char* name, const std::string& value) {
  *body += std::string("&") + name + "=" + value;
}

char web_call_letter() { return get_language_letter(get_language()); }

// In "P PW=abc FT=12" the key "FT" is found at 9; two key letters and one separator put the start
// at 12, which gives "12".
std::string keyed_value(const std::string& line, const char* key, size_t max) {
  size_t length = strlen(key);
  for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
    // The key counts only at the start of the line or after a blank, so the same letters inside
    // another value are passed over.
    if (at > 0 && line[at - 1] != ' ') continue;
    // The key ends the line without a separator. Going on would put start past the end of the
    // line, where substr throws.
    if (at + length >= line.size()) return "";
    size_t start = at + length + 1;
    size_t end = line.find_first_of(" \r\n", start);
    std::string v = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return v.size() > max ? v.substr(0, max) : v;
  }
  return "";
}

// The file is opened in binary mode, so the size that is checked and the bytes that are encoded
// are the same. Every way out after a successful open closes it.
int encode_upload_file(const std::string& path, long max_bytes, long min_bytes, std::string* encoded,
                       std::string* message) {
  FILE* file;
  if (!open_file(&file, path.c_str(), "rb", false)) {
    *message = cannot_open(path);
    return -2;
  }
  long size = get_open_file_size(file);
  // The limits apply to the plain size; encoded, a byte can take three characters. The K figures
  // are rounded down, so 204801 bytes are reported as 200K.
  if (size > max_bytes) {
    char text[128];
    snprintf(text, sizeof text, "sorry - the file is too large (%ldK, max = %ldK)", size / 1024, max_bytes / 1024);
    *message = text;
    fclose(file);
    return -2;
  }
  if (size <= min_bytes) {
    *message = "- the file is probably empty";
    fclose(file);
    return -2;
  }
  // Reached only when both checks passed; after a refusal the caller's text is unchanged.
  encoded->clear();
  url_encode_file(encoded, file);
  fclose(file);
  return 0;
}

bool store_download(const std::string& path, const std::string& content, std::string* message) {
  // Creates the folders from the outside in: "deals/a/x.txt" makes "deals", then "deals/a". The
  // search starts at 1 so that a leading slash does not yield an empty folder name. A folder that
  // could not be made shows up below, when the file cannot be opened.
  for (size_t slash = path.find_first_of("/\\", 1); slash != std::string::npos;
       slash = path.find_first_of("/\\", slash + 1))
    make_dirs(path.substr(0, slash).c_str());
  char full[PATH_MAX_LEN];
  resolve_path(full, path.c_str());
  // The temporary file lies in the folder of the target, so the rename stays within one file
  // system and swaps the finished file in as one step.
  std::string temp = std::string(full) + ".part";
  FILE* f = fopen(temp.c_str(), "w");
  if (!f) {
    *message = cannot_open(path);
    return false;
  }
  bool ok = fwrite(content.data(), 1, content.size(), f) == content.size();
  // fclose stands first so that it runs even after a short write. Its result counts too, because
  // buffered data may reach the disk only here and fail there.
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), full) == 0;
  if (!ok) {
    // Covers a failed write, close or rename alike, so that no ".part" file stays behind.
    unlink(temp.c_str());
    *message = cannot_open(path);
  }
  return ok;
}

// tag_value strips the line end and one newline is put back: "#FC abc" adds "abc\n", and a bare
// "#FC " adds an empty line. The last line therefore ends in a newline as well.
std::string collect_content_lines(const char* text, const char* tag, int* code, std::string* message) {
  message->clear();
  *code = 0;
  std::string content;
  size_t tag_length = strlen(tag);
  AnswerLines lines(text);
  std::string line;
  while (lines.Next(&line)) {
    // The order of the lines matters: content counts only once a situation line with 100 has been
    // read, and text ahead of it is skipped.
    if (line.compare(0, 10, "#situation") == 0) *code = situation_code(line);
    else if (line.compare(0, 4, "#e# ") == 0) *message = tag_value(line, 4, 1023);
    else if (*code == 100 && line.compare(0, tag_length, tag) == 0) content += tag_value(line, tag_length, 1022) + "\n";
  }
  return content;
}

// The three account fields are emptied before reading, so after any answer they hold what that
// answer gave and a missing line leaves its field empty. When no answer arrives this reader is not
// called and the account keeps its values.
int process_import_user(const char* text, ExchangeAccount* account, std::string* message) {
  web_log("- process_import_user\n");
  message->clear();
  account->user.clear();
  account->password.clear();
  account->number.clear();
  int code = 0;
  AnswerLines lines(text);
  std::string line;
  while (lines.Next(&line)) {
    if (line.compare(0, 10, "#situation") == 0) code = situation_code(line);
    else if (line.compare(0, 4, "#e# ") == 0) *message = tag_value(line, 4, 1023);
    else if (line.compare(0, 4, "#UN ") == 0) account->user = tag_value(line, 4, 79);
    else if (line.compare(0, 4, "#UP ") == 0) account->password = tag_value(line, 4, 19);
    else if (line.compare(0, 4, "#UI ") == 0) account->number = tag_value(line, 4, 15);
  }
  web_log("situation %d msg <%s>\n", code, message->c_str());
  return code;
}

// An entry is built up over several lines: "#FN " starts it, "#FD " adds the description and "#FP
// " completes it and puts it on the list. A file without a "#FP " line is not listed.
int process_list_dealfiles(const char* text, bool own, std::vector<ServerFileEntry>* files, std::string* message) {
  web_log("- process_list_dealfiles is_own %d\n", own ? 1 : 0);
  message->clear();
  files->clear();
  int code = 0;
  ServerFileEntry entry;
  AnswerLines lines(text);
  std::string line;
  while (lines.Next(&line)) {
    // The situation and message lines are tested ahead of the list limit, so they are still read
    // after 100 files while further file lines are dropped.
    if (line.compare(0, 10, "#situation") == 0) {
      code = situation_code(line);
    } else if (line.compare(0, 4, "#e# ") == 0) {
      *message = tag_value(line, 4, 1023);
    } else if ((int)files->size() >= WEB_LIST_MAX) {
      continue;
    } else if (line.compare(0, 4, "#FN ") == 0) {
      // Starting from an empty entry keeps the description of the previous file out of one that
      // has none.
      entry = ServerFileEntry();
      entry.name = tag_value(line, 4, 79);
    } else if (line.compare(0, 4, "#FD ") == 0) {
      entry.description = tag_value(line, 4, 159);
    } else if (line.compare(0, 4, "#FP ") == 0) {
      std::string rest = tag_value(line, 4, 1022);
      // For "P PW=abc FT=12" the protection is "P"; the keyed values behind it are taken only for
      // the user's own files and stay empty otherwise.
      entry.protection = first_word(rest, 7);
      if (own) {
        entry.password = keyed_value(rest, "PW", 19);
        entry.time = keyed_value(rest, "FT", 15);
        entry.expiry_class = keyed_value(rest, "EX", 3);
        entry.expiry_value = keyed_value(rest, "EV", 7);
      }
      files->push_back(entry);
    }
  }
  web_log("situation %d ilist %d msg <%s>\n", code, (int)files->size(), message->c_str());
  return code;
}

int run_list_authors(const std::string& mask, std::vector<std::string>* authors, std::string* message) {
  web_log("- run_list_authors: search name <%s>\n", mask.c_str());
  // Cleared before the request, so a failed one leaves an empty list and not the names of an
  // earlier search.
  authors->clear();
  std::string body = begin_body("LA");
  add_field(&body, "authorname", mask);
  return run_request(WEB_SCRIPT_DEALS, body, WEB_ANSWER_AUTHORS, LIST_TEXTS, message,
                     [&](const std::string& answer, bool) {
                       web_log("- process_list_authors\n");
                       message->clear();
                       int code = 0;
                       AnswerLines lines(answer.c_str());
                       std::string line;
                       while (lines.Next(&line)) {
                         if (line.compare(0, 10, "#situation") == 0) code = situation_code(line);
                         else if (line.compare(0, 4, "#e# ") == 0) *message = tag_value(line, 4, 1023);
                         else if (line.compare(0, 4, "#AN ") == 0 && (int)authors->size() < WEB_LIST_MAX)
                           authors->push_back(tag_value(line, 4, 79));
                       }
                       web_log("situation %d ilist %d msg <%s>\n", code, (int)authors->size(), message->c_str());
                       return code;
                     });
}

// The local file is checked and encoded first; a refusal returns -2 with its message and no
// connection is made.
int run_send_dealfile(const ExchangeAccount& account, const DealfileUpload& file, std::string* message) {
  web_log("- run_send_dealfile: user <%s>\n", account.user.c_str());
  web_log("- file <%s> path <%s>\n", file.name.c_str(), file.path.c_str());
  web_log("- desc <%s>\n", file.description.c_str());
  web_log("- protection <%s> exp_class %s val %s\n", file.protection.c_str(), file.expiry_class.c_str(),
          file.expiry_value.c_str());
  std::string content;
  int check = encode_upload_file(file.path, DEAL_FILE_MAX, UPLOAD_MIN, &content, message);
  if (check) return check;
  std::string body = begin_body("SD");
  add_field(&body, "username", account.user);
  add_field(&body, "userpasswd", account.password);
  add_field(&body, "filename", file.name);
  add_field(&body, "filedescription", file.description);
  add_raw(&body, "fileprotection", file.protection);
  add_field(&body, "filepasswd", file.password);
  add_raw(&body, "expirationclass", file.expiry_class);
  add_raw(&body, "expirationvalue", file.expiry_value);
  // The content is already encoded and is appended directly. add_field would encode it again and
  // turn "%0a" into "%250a".
  body += "&filecontent=" + content;
  return run_request(WEB_SCRIPT_DEALS, body, WEB_ANSWER_SMALL,
                     {"sending the deal file to %s failed\n", "receiving the deal file message from %s failed\n"},
                     message, [&](const std::string& a, bool) { return process_situation_data(a.c_str(), message); });
}

// Sends the current password along with the new one. The account is not changed here, so after a
// success the caller has to take over the new password itself.
int run_export_user(const ExchangeAccount& account, const std::string& new_password, std::string* message) {
  web_log("- run_export_user: user <%s>\n", account.user.c_str());
  std::string body = begin_body("EU");
  add_field(&body, "username", account.user);
  add_field(&body, "userpasswd", account.password);
  add_field(&body, "newpasswd", new_password);
  return run_request(WEB_SCRIPT_DEALS, body, WEB_ANSWER_SMALL,
                     {"sending the user export to %s failed\n", "receiving the user export message from %s failed\n"},
                     message, [&](const std::string& a, bool) { return process_situation_data(a.c_str(), message); });
}

// The request carries no name or password, only the command and call id; the account is filled
// from the answer alone.
int run_import_user(ExchangeAccount* account, std::string* message) {
  web_log("- run_import_user\n");
  return run_request(WEB_SCRIPT_DEALS, begin_body("IU"), WEB_ANSWER_SMALL,
                     {"sending the user import to %s failed\n", "receiving the user import message from %s failed\n"},
                     message,
                     [&](const std::string& a, bool) { return process_import_user(a.c_str(), account, message); });
}

// Passing true makes the reader take the password, time and expiry values of each file as well.
int run_list_own_dealfiles(const ExchangeAccount& account, std::vector<ServerFileEntry>* files,
                           std::string* message) {
  web_log("- run_list_own_dealfiles: user <%s>\n", account.user.c_str());
  files->clear();
  std::string body = begin_body("LO");
  add_field(&body, "username", account.user);
  add_field(&body, "userpasswd", account.password);
  return run_request(WEB_SCRIPT_DEALS, body, WEB_ANSWER_LIST, LIST_TEXTS, message, [&](const std::string& a, bool) {
    return process_list_dealfiles(a.c_str(), true, files, message);
  });
}

// Only the user's name is sent, without a password, and the fields meant for own files stay empty
// in the entries.
int run_list_other_dealfiles(const std::string& user, const std::string& author,
                             std::vector<ServerFileEntry>* files, std::string* message) {
  web_log("- run_list_other_dealfiles: user <%s> author <%s>\n", user.c_str(), author.c_str());
  files->clear();
  std::string body = begin_body("LF");
  add_field(&body, "username", user);
  add_field(&body, "authorname", author);
  return run_request(WEB_SCRIPT_DEALS, body, WEB_ANSWER_LIST, LIST_TEXTS, message, [&](const std::string& a, bool) {
    return process_list_dealfiles(a.c_str(), false, files, message);
  });
}

// file.name serves twice: as the name asked for on the server and, once accepted, as the local
// name inside file.folder.
int run_get_own_dealfile(const ExchangeAccount& account, const ServerFileRequest& file, std::string* message) {
  web_log("- run_get_own_dealfile: user <%s>\n", account.user.c_str());
  web_log("- file <%s> dir <%s>\n", file.name.c_str(), file.folder.c_str());
  std::string path;
  if (!accept_server_name(file.folder, file.name, &path, message)) return -2;
  std::string body = begin_body("GO");
  add_field(&body, "username", account.user);
  add_field(&body, "userpasswd", account.password);
  add_field(&body, "filename", file.name);
  return download_to(path, WEB_SCRIPT_DEALS, body, WEB_ANSWER_FILE, GET_FILE_TEXTS, message);
}

// The file password is sent even when it is empty. form_carries_password counts only a value with
// text, so just a non-empty one makes this request need TLS.
int run_get_other_dealfile(const std::string& user, const std::string& author, const std::string& file_password,
                           const ServerFileRequest& file, std::string* message) {
  web_log("- run_get_other_dealfile: user <%s> author <%s>\n", user.c_str(), author.c_str());
  web_log("- file <%s> dir <%s>\n", file.name.c_str(), file.folder.c_str());
  std::string path;
  if (!accept_server_name(file.folder, file.name, &path, message)) return -2;
  std::string body = begin_body("GF");
  add_field(&body, "username", user);
  add_field(&body, "authorname", author);
  add_field(&body, "filepasswd", file_password);
  add_field(&body, "filename", file.name);
  return download_to(path, WEB_SCRIPT_DEALS, body, WEB_ANSWER_FILE, GET_FILE_TEXTS, message);
}

int run_delete_dealfile(const ExchangeAccount& account, const std::string& name, std::string* message) {
  web_log("- run_delete_dealfile: user <%s>\n", account.user.c_str());
  web_log("- file <%s>\n", name.c_str());
  std::string body = begin_body("DF");
  add_field(&body, "username", account.user);
  add_field(&body, "userpasswd", account.password);
  add_field(&body, "filename", name);
  return run_request(WEB_SCRIPT_DEALS, body, WEB_ANSWER_SMALL,
                     {"sending the delete file request to %s failed\n",
                      "receiving the delete file message from %s failed\n"},
                     message, [&](const std::string& a, bool) { return process_situation_data(a.c_str(), message); });
}

// The answer is read by process_import_user, so the account is rewritten from the server's lines,
// the user number included. A file refused by the local check leaves the account as it was.
int run_send_bidsys(ExchangeAccount* account, const BidsysUpload& file, std::string* message) {
  web_log("- run_send_bidsys: user <%s>\n", account->user.c_str());
  web_log("- file <%s> path <%s>\n", file.name.c_str(), file.path.c_str());
  std::string content;
  int check = encode_upload_file(file.path, BIDSYS_FILE_MAX, UPLOAD_MIN, &content, message);
  if (check) return check;
  std::string body = begin_body("SB");
  add_field(&body, "username", account->user);
  add_field(&body, "userpasswd", account->password);
  add_field(&body, "bidsysname", file.name);
  body += "&bidsyscontent=" + content;
  return run_request(WEB_SCRIPT_BIDSYS, body, WEB_ANSWER_SMALL,
                     {"sending the bidsys file to %s failed\n", "receiving the bidsys file message from %s failed\n"},
                     message,
                     [&](const std::string& a, bool) { return process_import_user(a.c_str(), account, message); });
}

// The whole account is replaced by the answer, not just the number, because the reader empties
// name and password too.
int run_get_usernumber(ExchangeAccount* account, std::string* message) {
  web_log("- run_get_usernumber: user <%s>\n", account->user.c_str());
  std::string body = begin_body("GU");
  add_field(&body, "username", account->user);
  add_field(&body, "userpasswd", account->password);
  return run_request(WEB_SCRIPT_BIDSYS, body, WEB_ANSWER_SMALL,
                     {"getting the user number of %s failed\n",
                      "receiving the get user number message from %s failed\n"},
                     message,
                     [&](const std::string& a, bool) { return process_import_user(a.c_str(), account, message); });
}

// The file is looked up by the owner's number and its name, without a password. The name goes only
// into the request; the text is written to file.path, which the caller chooses.
int run_get_bidsys(const BidsysRequest& file, std::string* message) {
  web_log("- run_get_bidsys: user <%s> file <%s>\n", file.number.c_str(), file.name.c_str());
  std::string body = begin_body("GB");
  add_field(&body, "usernumber", file.number);
  add_field(&body, "filename", file.name);
  return download_to(file.path, WEB_SCRIPT_BIDSYS, body, WEB_ANSWER_BIDSYS,
                     {"sending the get bidsys request to %s failed\n",
                      "receiving the get bidsys message from %s failed\n"},
                     message);
}
