// Thousands of random saves into random files: each save changes exactly the bits it
// addresses (upper four bits of bytes 12-14, bytes 15-17 of one record), the table
// entry takes the values, and a load gives them back.
#include "editor/ScenarioFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ScenarioFixture.h"

namespace {

using qsl_test::TempDir;

constexpr std::size_t kComplete = 87764;

std::size_t AttrOffset(int s, int g) { return 17090u + 22208u * s + 32u * g + 12u; }

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) throw std::runtime_error("cannot read " + path);
  return bytes;
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A value as the user may type it: plain digits mostly, now and then another form the
// integer conversion takes.
std::string Text(unsigned v, std::mt19937& rng) {
  char buf[16];
  switch (rng() % 8) {
    case 0: std::snprintf(buf, sizeof buf, "$%X", v); break;
    case 1: std::snprintf(buf, sizeof buf, "0x%x", v); break;
    case 2: std::snprintf(buf, sizeof buf, "  +%u", v); break;
    case 3: std::snprintf(buf, sizeof buf, "%03u", v); break;
    default: std::snprintf(buf, sizeof buf, "%u", v); break;
  }
  return buf;
}

// Index of the first byte where a and b differ (or the shorter length).
std::size_t FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

TEST(ScenarioPropertyTest, RandomSavesChangeExactlyTheAddressedBits) {
  constexpr int kFiles = 30, kSavesPerFile = 100;
  std::mt19937 rng(20240611);
  TempDir dir;
  const std::string path = dir.File("SINARIO.DAT");

  for (int f = 0; f < kFiles; ++f) {
    // A third of the files are exactly complete, the rest up to 64 KiB longer.
    const std::size_t size = kComplete + (f % 3 == 0 ? 0 : rng() % 65536);
    std::vector<unsigned char> expected(size);
    for (unsigned char& b : expected) b = static_cast<unsigned char>(rng());
    WriteAll(path, expected);

    WJTable table = scenario::LoadScenarioFile(path);
    WJTable model = table;

    for (int n = 0; n < kSavesPerFile; ++n) {
      const int s = static_cast<int>(rng() % 4), g = static_cast<int>(rng() % 127);
      const unsigned cs = rng() % 16, yz = rng() % 16, sz = rng() % 16;
      const unsigned ws = rng() % 256, ts = rng() % 256, zz = rng() % 256;
      SCOPED_TRACE(testing::Message() << "file " << f << " (" << size << " bytes), save " << n << ": scenario "
                                      << s << " general " << g << " values " << cs << ' ' << yz << ' ' << sz
                                      << ' ' << ws << ' ' << ts << ' ' << zz);
      const AttributeTexts texts{Text(cs, rng), Text(yz, rng), Text(sz, rng),
                                 Text(ws, rng), Text(ts, rng), Text(zz, rng)};
      ASSERT_NO_THROW(scenario::SaveGeneral(path, table, s, g, texts));

      const std::size_t at = AttrOffset(s, g);
      const unsigned upper[3] = {cs, yz, sz};
      for (int i = 0; i < 3; ++i)
        expected[at + i] = static_cast<unsigned char>((upper[i] << 4) | (expected[at + i] & 0x0F));
      expected[at + 3] = static_cast<unsigned char>(ws);
      expected[at + 4] = static_cast<unsigned char>(ts);
      expected[at + 5] = static_cast<unsigned char>(zz);

      const std::vector<unsigned char> actual = ReadAll(path);
      ASSERT_EQ(actual.size(), size);
      ASSERT_TRUE(actual == expected) << "first differing byte " << FirstDifference(actual, expected)
                                      << " (record attributes at " << at << ")";

      WJSZ& m = model[s][g];
      m.CS = static_cast<std::uint8_t>(cs);
      m.YZ = static_cast<std::uint8_t>(yz);
      m.SZ = static_cast<std::uint8_t>(sz);
      m.WS = static_cast<std::uint8_t>(ws);
      m.TS = static_cast<std::uint8_t>(ts);
      m.ZZ = static_cast<std::uint8_t>(zz);
      ASSERT_EQ(table[s][g], m);
      ASSERT_TRUE(table == model) << "another entry of the table changed";
      ASSERT_TRUE(scenario::LoadScenarioFile(path) == model) << "loading back differs";
    }
  }
}

}  // namespace
