// Big5ToGB on arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "conversion/CVCode.h"

namespace {

void Check(bool ok, const char* what, std::size_t at) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_big5_to_gb: %s at byte %zu\n", what, at);
  std::abort();
}

bool Lead(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }
bool Trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The fuzzer's own buffer, exactly `size` bytes: ASan reports any read past it.
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string out = Big5ToGB(in);
  Check(out.size() == size, "result length differs from input length", size);

  // Walk the pairs from the left: a pair gives two spaces or a GB2312 character,
  // every other byte is copied.
  std::size_t i = 0;
  while (i < size) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (i + 1 < size && Lead(b) && Trail(static_cast<unsigned char>(in[i + 1]))) {
      const auto hi = static_cast<unsigned char>(out[i]), lo = static_cast<unsigned char>(out[i + 1]);
      const bool spaces = hi == 0x20 && lo == 0x20;
      const bool gb = hi >= 0xA1 && hi <= 0xF7 && lo >= 0xA1 && lo <= 0xFE;
      Check(spaces || gb, "pair gives neither two spaces nor a GB2312 character", i);
      i += 2;
    } else {
      Check(static_cast<unsigned char>(out[i]) == b, "byte outside a pair not copied", i);
      i += 1;
    }
  }
  return 0;
}
