/*
 * Seals a short text with AES-256-GCM under a random key kept in a file of the user's
 * configuration folder, and opens it again. Sealing creates the key file if there is none; opening
 * only reads it, so texts cannot be opened once their key file is lost. A sealed text is the
 * prefix, then the hex digits of the 12-byte IV, the ciphertext and the 16-byte tag, and both
 * directions depend on that order. Both report failure by false and write *out only on success.
 */
#include "files/secret_store.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/log.h"

namespace {

const char kPrefix[] = "zp1:";
const int kKeyBytes = 32, kIvBytes = 12, kTagBytes = 16;

std::string config_folder() {
  const char* xdg = getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/zbridge";
  const char* home = getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/zbridge";
}

std::string to_hex(const unsigned char* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; i++) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// Takes only the lower-case digits that to_hex writes; "7f" gives 7 * 16 + 15 = 127. After a
// failure *out may hold the bytes decoded so far.
bool from_hex(const char* text, size_t len, std::string* out) {
  if (len % 2) return false;
  out->clear();
  for (size_t i = 0; i < len; i += 2) {
    int v = 0;
    for (int k = 0; k < 2; k++) {
      char c = text[i + k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    *out += (char)v;
  }
  return true;
}

// mkdir makes one level only, so each parent is tried in turn; its result is ignored because a
// folder that exists is the normal case, and a real failure shows when the key file is opened.
void make_private_dirs(const std::string& folder) {
  size_t pos = 0;
  while ((pos = folder.find('/', pos + 1)) != std::string::npos) mkdir(folder.substr(0, pos).c_str(), 0700);
  mkdir(folder.c_str(), 0700);
}

// Reads this user's key, creating it (mode 0600) on first use.
bool get_key(unsigned char key[kKeyBytes], bool create) {
  std::string path = get_secret_key_path();
  int fd = open(path.c_str(), O_RDONLY);
  if (fd >= 0) {
    struct stat st;
    // Owner and mode are checked before the read, so a file of mode 0640 is refused. A refused
    // file is not replaced: a new key would make the texts sealed with the old one unreadable.
    bool ok = fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) == 0 &&
              read(fd, key, kKeyBytes) == kKeyBytes;
    close(fd);
    if (!ok) log_message(LOG_SYSERR, "key file %s is not private to this user or damaged\n", path.c_str());
    return ok;
  }
  if (!create) return false;
  make_private_dirs(config_folder());
  if (RAND_bytes(key, kKeyBytes) != 1) return false;
  // O_EXCL keeps two processes that start together from overwriting each other's key; the loser
  // reads the winner's file.
  fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    // Another process made it first: use that one.
    return errno == EEXIST && get_key(key, false);
  }
  bool ok = write(fd, key, kKeyBytes) == kKeyBytes;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    // A partly written key would be refused at each later read, so it is removed.
    unlink(path.c_str());
    log_message(LOG_SYSERR, "cannot write the key file %s\n", path.c_str());
  }
  return ok;
}

}  // namespace

std::string get_secret_key_path() { return config_folder() + "/exchange.key"; }

bool is_protected_form(const char* text) { return text && strncmp(text, kPrefix, 4) == 0; }

bool protect_secret(const std::string& clear, std::string* out) {
  unsigned char key[kKeyBytes], iv[kIvBytes], tag[kTagBytes];
  // GCM must not see the same IV twice under one key, hence a fresh one for each call.
  if (!get_key(key, true) || RAND_bytes(iv, kIvBytes) != 1) return false;
  std::string cipher(clear.size() + 16, '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int len = 0, total = 0;
  bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, iv) == 1 &&
            EVP_EncryptUpdate(ctx, (unsigned char*)&cipher[0], &len, (const unsigned char*)clear.data(),
                              (int)clear.size()) == 1;
  total = len;
  ok = ok && EVP_EncryptFinal_ex(ctx, (unsigned char*)&cipher[0] + total, &len) == 1;
  total += len;
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) == 1;
  EVP_CIPHER_CTX_free(ctx);
  memset(key, 0, sizeof key);
  if (!ok) return false;
  *out = kPrefix + to_hex(iv, kIvBytes) + to_hex((const unsigned char*)cipher.data(), total) +
         to_hex(tag, kTagBytes);
  return true;
}

bool unprotect_secret(const std::string& text, std::string* out) {
  if (!is_protected_form(text.c_str())) return false;
  std::string raw;
  // 28 bytes (56 digits) is a sealed empty text; anything shorter would make data_len negative.
  if (!from_hex(text.c_str() + 4, text.size() - 4, &raw) || raw.size() < (size_t)(kIvBytes + kTagBytes))
    return false;
  unsigned char key[kKeyBytes];
  if (!get_key(key, false)) return false;
  const unsigned char* iv = (const unsigned char*)raw.data();
  const unsigned char* data = iv + kIvBytes;
  int data_len = (int)raw.size() - kIvBytes - kTagBytes;
  std::string clear(data_len + 16, '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int len = 0, total = 0;
  bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, iv) == 1 &&
            EVP_DecryptUpdate(ctx, (unsigned char*)&clear[0], &len, data, data_len) == 1;
  total = len;
  // The tag must be set before the final step, which compares it: an altered text or another key
  // fails here and the decrypted bytes are dropped.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, (void*)(data + data_len)) == 1 &&
       EVP_DecryptFinal_ex(ctx, (unsigned char*)&clear[0] + total, &len) == 1;
  total += len;
  EVP_CIPHER_CTX_free(ctx);
  memset(key, 0, sizeof key);
  if (!ok) return false;
  clear.resize(total);
  *out = clear;
  return true;
}
