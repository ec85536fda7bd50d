// ParseScenarioFile on arbitrary bytes taken as a whole file from byte 0.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "conversion/CVCode.h"
#include "editor/ScenarioFile.h"

namespace {

// Feeds arbitrary bytes to ParseScenarioFile and works out from the raw input what each table
// entry must hold. Length decides first: input below kComplete must raise std::length_error,
// anything else must be accepted and is then compared record by record. A broken rule is printed
// with its scenario and general, -1 where none applies, and abort makes the fuzzer count it as a
// crash.
void Check(bool ok, const char* what, int s = -1, int g = -1) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_scenario_parser: %s (scenario %d, general %d)\n", what, s, g);
  std::abort();
}

// The last record starts at 17090 + 3 * 22208 + 126 * 32 = 87746, and its bytes 0 to 17 are used,
// which gives 87764.
constexpr std::size_t kComplete = 87764;  // record bytes reach up to here

std::size_t Record(int s, int g) { return 17090u + 22208u * s + 32u * g; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A heap block of exactly `size` bytes: ASan reports any read past it.
  std::unique_ptr<unsigned char[]> copy(new unsigned char[size]);
  // Empty input may come with a null pointer, which memcpy must not be given.
  if (size) std::memcpy(copy.get(), data, size);

  WJTable table;
  try {
    table = scenario::ParseScenarioFile(copy.get(), size, 0);
  } catch (const std::length_error&) {
    Check(size < kComplete, "complete file rejected");
    return 0;
  }
  Check(size >= kComplete, "short file accepted");

  for (int s = 0; s < 4; ++s) {
    for (int g = 0; g < 127; ++g) {
      const unsigned char* rec = data + Record(s, g);
      std::string big5;
      for (int w = 0; w < 3; ++w) {
        // Tested at even positions only, so an A1 40 lying across two characters does not end the
        // name.
        if (rec[2 * w] == 0xA1 && rec[2 * w + 1] == 0x40) break;
        big5.append(reinterpret_cast<const char*>(rec + 2 * w), 2);
      }
      const WJSZ& wj = table[s][g];
      Check(wj.Name.size() <= 6, "name longer than 6 bytes", s, g);
      Check(wj.Name == Big5ToGB(big5), "name is not the converted bytes up to the stop word", s, g);
      Check(wj.CS <= 15 && wj.YZ <= 15 && wj.SZ <= 15, "CS/YZ/SZ above 15", s, g);
      Check(wj.CS == rec[12] >> 4 && wj.YZ == rec[13] >> 4 && wj.SZ == rec[14] >> 4,
            "CS/YZ/SZ are not the upper four bits of bytes 12-14", s, g);
      Check(wj.WS == rec[15] && wj.TS == rec[16] && wj.ZZ == rec[17], "WS/TS/ZZ are not bytes 15-17", s, g);
    }
  }
  return 0;
}
