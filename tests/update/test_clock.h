// The clock the update tests give the updater: noon of 15 March 2011.
#pragma once
#include <ctime>

inline time_t march_15_2011() {
  struct tm t = {};
  t.tm_year = 111;
  t.tm_mon = 2;
  t.tm_mday = 15;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return mktime(&t);
}
