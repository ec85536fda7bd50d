// Writes a synthetic SINARIO.DAT for the real-window test.
//   make_fixture PATH          a complete file
//   make_fixture --short PATH  a file that ends inside the first scenario's records
// In the complete file every general's name is unique within its scenario (as the window shows
// it, after conversion), and general 60 of the first scenario alone has 武力 255, so a sort by
// 武力, largest first, puts it in row 1. Everything else is pseudo-random.
#include <cstdio>
#include <exception>
#include <set>
#include <string>
#include <string_view>

#include "conversion/CVCode.h"
#include "tests/support/ScenarioFixture.h"

namespace {

using qsl_test::ScenarioFixture;

constexpr std::uint32_t kSeed = 0x51A7E;
constexpr int kStrongest = 60;

// Deterministic Big5 name of 2 characters (lead A4-C5), drawn from `state`.
std::string NextName(std::uint32_t& state) {
  std::string name;
  for (int c = 0; c < 2; ++c) {
    state = state * 1664525u + 1013904223u;
    name += ScenarioFixture::Big5Character(state >> 8, state >> 20);
  }
  return name;
}

void MakeNamesUnique(ScenarioFixture& f) {
  std::uint32_t state = kSeed;
  for (int s = 0; s < ScenarioFixture::kScenarios; ++s) {
    std::set<std::string> seen;
    for (int g = 0; g < ScenarioFixture::kGenerals; ++g) {
      std::string gb = cvcode::Big5ToGB(f.NameBytes(s, g));
      while (gb.empty() || gb.find("  ") != std::string::npos || !seen.insert(gb).second) {
        f.SetName(s, g, NextName(state));
        gb = cvcode::Big5ToGB(f.NameBytes(s, g));
      }
    }
  }
}

void MakeOneStrongest(ScenarioFixture& f) {
  for (int g = 0; g < ScenarioFixture::kGenerals; ++g) {
    auto a = f.Attrs(0, g);
    if (g == kStrongest)
      a.WS = 255;
    else if (a.WS == 255)
      a.WS = 254;
    f.SetAttrs(0, g, a);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool shortFile = argc == 3 && std::string_view(argv[1]) == "--short";
  if (argc != 2 && !shortFile) {
    std::fprintf(stderr, "usage: %s [--short] PATH\n", argv[0]);
    return 2;
  }
  try {
    if (shortFile) {
      ScenarioFixture(kSeed, ScenarioFixture::RecordOffset(0, 40) + 5).Write(argv[2]);
    } else {
      ScenarioFixture f(kSeed);
      MakeNamesUnique(f);
      MakeOneStrongest(f);
      f.Write(argv[1]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_fixture: %s\n", e.what());
    return 1;
  }
  return 0;
}
