/*
 * Computes SHA-256 digests through OpenSSL as hexadecimal text and compares them with an expected
 * checksum, ignoring letter case.
 */
#include "update/checksum.h"

#include <openssl/evp.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

bool sha256_hex(const void* data, size_t length, char out[65]) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_len = 0;
  out[0] = 0;
  if (!EVP_Digest(data, length, digest, &digest_len, EVP_sha256(), nullptr) || digest_len != 32)
    return false;
  // Each call writes two digits and a terminator that the next call overwrites; byte 31 fills
  // out[62] and out[63] and ends the string at out[64].
  for (unsigned i = 0; i < digest_len; i++) snprintf(out + 2 * i, 3, "%02x", digest[i]);
  return true;
}

bool is_sha256_text(const char* text) {
  if (!text || strlen(text) != 64) return false;
  for (int i = 0; i < 64; i++)
    if (!isxdigit((unsigned char)text[i])) return false;
  return true;
}

bool checksum_matches(const void* data, size_t length, const char* expected) {
  char actual[65];
  return is_sha256_text(expected) && sha256_hex(data, length, actual) &&
         strcasecmp(actual, expected) == 0;
}
