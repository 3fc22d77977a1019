/*
 * Makes a P-256 key and a certificate signed with that key, and keeps both as PEM files in a fresh
 * folder under /tmp for the life of the object.
 */
#include "tests/support/test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A key and a self-signed certificate for 127.0.0.1, written as PEM files.
void make_certificate(const std::string& cert_file, const std::string& key_file) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  // The field counts from zero: 2 means X.509 v3, which the extensions below need.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Starting a minute back keeps the certificate valid for a clock slightly behind; it runs out
  // after an hour.
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, (const unsigned char*)"127.0.0.1", -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  // Address checks look for an IP entry here, not just at the common name.
  X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
  X509_add_ext(cert, san, -1);
  // X509_add_ext stored a copy, so this one is still ours to free.
  X509_EXTENSION_free(san);
  X509_EXTENSION* basic = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE");
  X509_add_ext(cert, basic, -1);
  X509_EXTENSION_free(basic);
  // The signature covers the fields and extensions, so signing comes after all of them are set.
  X509_sign(cert, key, EVP_sha256());
  FILE* f = fopen(cert_file.c_str(), "w");
  PEM_write_X509(f, cert);
  fclose(f);
  f = fopen(key_file.c_str(), "w");
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  fclose(f);
  X509_free(cert);
  EVP_PKEY_free(key);
}

}  // namespace

TestCertificate::TestCertificate() {
  char dir[] = "/tmp/zb-cert-XXXXXX";
  folder = mkdtemp(dir);
  cert_file = folder + "/cert.pem";
  key_file = folder + "/key.pem";
  make_certificate(cert_file, key_file);
}

TestCertificate::~TestCertificate() {
  // rmdir removes only an empty folder, so both files go first.
  unlink(cert_file.c_str());
  unlink(key_file.c_str());
  rmdir(folder.c_str());
}
