// libFuzzer target over the deal-file reader (own keyword files, CBF, PBN).
#include <cstddef>
#include <cstdint>

#include "core/log.h"
#include "tests/files/fuzz/deal_input.h"

namespace {
void drop_line(const char*, bool) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    set_log_monitor_sink(drop_line);
    for (int channel = 0; channel < LOG_CHANNELS; channel++) set_log_channel_flags(channel, 0, false, false, false);
    return true;
  }();
  (void)quiet;
  read_deal_input(reinterpret_cast<const char*>(data), size);
  return 0;
}
