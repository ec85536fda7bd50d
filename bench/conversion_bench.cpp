// Big5ToGB against glibc iconv (CP950 to GB2312) on the same Big5 text.
#include <iconv.h>

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "conversion/CVCode.h"

namespace {

// About 4 MiB of Big5: mostly frequent and less frequent characters, some
// symbols, some ASCII.
const std::string& Text() {
  static const std::string text = [] {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> kind(0, 9), any(0, 156);
    std::string s;
    s.reserve(4u << 20);
    while (s.size() < (4u << 20)) {
      const int k = kind(rng);
      if (k == 0) {
        s += static_cast<char>('A' + any(rng) % 26);
        continue;
      }
      int lead = k == 1 ? 0xA1 + any(rng) % 3 : (k < 7 ? 0xA4 + any(rng) % 34 : 0xC9 + any(rng) % 48);
      const int r = any(rng);
      const int trail = r < 63 ? 0x40 + r : 0xA1 + (r - 63);
      if (lead == 0xC6 && trail > 0x7E) lead = 0xC5;
      s += static_cast<char>(lead);
      s += static_cast<char>(trail);
    }
    return s;
  }();
  return text;
}

void BM_Big5ToGB(benchmark::State& state) {
  const std::string& in = Text();
  for (auto _ : state) {
    std::string out = Big5ToGB(in);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_Big5ToGB)->Unit(benchmark::kMillisecond);

void BM_IconvCP950ToGB2312(benchmark::State& state) {
  const std::string& in = Text();
  const iconv_t cd = iconv_open("GB2312", "CP950");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv_open(GB2312, CP950) failed");
    return;
  }
  for (auto _ : state) {
    // Same contract as Big5ToGB: a new string per call, sized like the input.
    std::string out(in.size(), '\0');
    char* ip = const_cast<char*>(in.data());
    std::size_t il = in.size();
    char* op = out.data();
    std::size_t ol = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (il > 0) {
      if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
        if (ol < 2) break;
        // Unconvertible or invalid: put two spaces for a pair, like the table.
        const std::size_t skip = il >= 2 ? 2 : 1;
        *op++ = ' ';
        --ol;
        if (skip == 2) {
          *op++ = ' ';
          --ol;
        }
        ip += skip;
        il -= skip;
      }
    }
    out.resize(out.size() - ol);
    benchmark::DoNotOptimize(out.data());
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_IconvCP950ToGB2312)->Unit(benchmark::kMillisecond);

}  // namespace
