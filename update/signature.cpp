/*
 * Checks the description file against its signature text: the hex digits are turned into 64 bytes,
 * then OpenSSL verifies them over the data with the built-in key or the one set by
 * use_update_public_key. Every failure, from a malformed digit to a failed allocation, gives
 * false.
 */
#include "update/signature.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstring>

const char SIGNATURE_SUFFIX[] = ".sig";

namespace {

const size_t SIGNATURE_SIZE = 64;

// The update server operator's public key.
const unsigned char OPERATOR_KEY[SIGNATURE_KEY_SIZE] = {
    0xeb, 0xaa, 0x89, 0x45, 0xf8, 0x8b, 0xaf, 0xc7, 0x1a, 0x2e, 0x6f, 0x00, 0x36, 0x5e, 0x9e, 0x10,
    0xb9, 0x4a, 0x5b, 0x74, 0xb8, 0x78, 0x84, 0x96, 0x94, 0xe6, 0x41, 0xd6, 0xd1, 0x58, 0x7c, 0xeb};

unsigned char public_key[SIGNATURE_KEY_SIZE];
bool key_set = false;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = (char)tolower((unsigned char)c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// 128 hex digits, then only white space.
bool read_signature(const char* text, size_t length, unsigned char out[SIGNATURE_SIZE]) {
  // Also keeps the digit loop within the text, which need not be terminated.
  if (length < 2 * SIGNATURE_SIZE) return false;
  for (size_t k = 0; k < SIGNATURE_SIZE; k++) {
    int high = hex_value(text[2 * k]), low = hex_value(text[2 * k + 1]);
    if (high < 0 || low < 0) return false;
    // Two digits make one byte, high digit first: "a7" gives 10 * 16 + 7 = 167.
    out[k] = (unsigned char)(high * 16 + low);
  }
  for (size_t k = 2 * SIGNATURE_SIZE; k < length; k++)
    if (!isspace((unsigned char)text[k])) return false;
  return true;
}

}  // namespace

bool description_signature_matches(const void* data, size_t length, const char* text, size_t text_length) {
  unsigned char signature[SIGNATURE_SIZE];
  if (!data || !text || !read_signature(text, text_length, signature)) return false;
  EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key_set ? public_key : OPERATOR_KEY,
                                              SIGNATURE_KEY_SIZE);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Ed25519 hashes internally, so no digest is named and the data goes in with one call. Only 1
  // means a match; other results are errors or mismatches.
  bool ok = key && context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
            EVP_DigestVerify(context, signature, SIGNATURE_SIZE, static_cast<const unsigned char*>(data), length) == 1;
  // Both free functions accept null, so this also serves the failed cases.
  EVP_MD_CTX_free(context);
  EVP_PKEY_free(key);
  return ok;
}

void use_update_public_key(const unsigned char key[SIGNATURE_KEY_SIZE]) {
  memcpy(public_key, key, SIGNATURE_KEY_SIZE);
  key_set = true;
}
