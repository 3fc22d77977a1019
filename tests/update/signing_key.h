// A key pair of the tests' own in place of the update server operator's:
// made per test, its public key given to the updater, and the signature
// file's text for a description file.
#pragma once
#include <openssl/evp.h>

#include <cstdio>
#include <string>

#include "update/signature.h"

struct SigningKey {
  EVP_PKEY* key = nullptr;
  SigningKey() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(context);
    EVP_PKEY_keygen(context, &key);
    EVP_PKEY_CTX_free(context);
    unsigned char raw[SIGNATURE_KEY_SIZE];
    size_t size = sizeof raw;
    EVP_PKEY_get_raw_public_key(key, raw, &size);
    use_update_public_key(raw);
  }
  ~SigningKey() { EVP_PKEY_free(key); }
  // The signature file's text.
  std::string sign(const std::string& text) const {
    unsigned char signature[64];
    size_t size = sizeof signature;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
    EVP_DigestSign(context, signature, &size, (const unsigned char*)text.data(), text.size());
    EVP_MD_CTX_free(context);
    std::string hex;
    char digits[3];
    for (size_t k = 0; k < size; k++) {
      snprintf(digits, sizeof digits, "%02x", signature[k]);
      hex += digits;
    }
    return hex + "\n";
  }
};

