// A key and a self-signed certificate for 127.0.0.1 made for one test run,
// as PEM files in a temporary folder that goes when the object does. The
// tests' TLS servers answer with it; their clients are told to trust it.
#pragma once
#include <string>

struct TestCertificate {
  TestCertificate();
  ~TestCertificate();
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;
  std::string folder, cert_file, key_file;
};
