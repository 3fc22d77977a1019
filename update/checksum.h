// SHA-256 checksums of downloaded files, written as 64 hexadecimal digits.
#pragma once
#include <cstddef>

// out receives 64 lower-case hex digits and a terminator; false when the
// digest cannot be computed.
bool sha256_hex(const void* data, size_t length, char out[65]);
// True when the text is 64 hex digits (either case).
bool is_sha256_text(const char* text);
// True when the data's checksum equals the expected text (either case).
bool checksum_matches(const void* data, size_t length, const char* expected);
