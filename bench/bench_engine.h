// The engines of a bench, started in a temporary installation with the
// sample system, as the bidding tests start them.
#pragma once
#include <cstdio>
#include <string>
#include "tests/bidding/auction_driver.h"

// Answers whether the engines started; a failure is reported on stderr.
inline bool start_bench_engine(TempInstall& install) {
  std::string error;
  if (auction_driver::start_engine(install, &error)) return true;
  fprintf(stderr, "engine start failed: %s\n", error.c_str());
  return false;
}
