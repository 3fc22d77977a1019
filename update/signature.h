// The signature of the server's description file: Ed25519 over the file's
// exact bytes, published beside it as "update.cfg.sig" (128 hex digits).
// The public key is built into the updater; the private key stays with the
// update server's operator. A description file whose signature does not
// check is not read, so its file lines and checksums are not trusted.
#pragma once
#include <cstddef>

const size_t SIGNATURE_KEY_SIZE = 32;
extern const char SIGNATURE_SUFFIX[];  // ".sig"

// True when text (the signature file's content: 128 hex digits, blanks
// and line ends after them allowed) is a valid signature of data.
bool description_signature_matches(const void* data, size_t length, const char* text, size_t text_length);

// Tests sign with a key pair of their own and give its public key here;
// nothing the updater reads from outside reaches this.
void use_update_public_key(const unsigned char key[SIGNATURE_KEY_SIZE]);
