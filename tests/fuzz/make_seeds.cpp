// Writes the seed corpora of the fuzz targets into <dir>/scenario_parser and <dir>/big5_to_gb.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ScenarioFixture.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Creates the starting inputs for two fuzz targets, one folder each below the directory named on
// the command line. Scenario inputs are ScenarioFixture files varied in length and name fields,
// plus two files of one repeated byte; the Big5 inputs are short literals. Put replaces an
// existing file and throws if writing fails, which main turns into exit code 1, while a wrong
// argument count gives 2.
void Put(const fs::path& dir, const std::string& name, const std::vector<unsigned char>& bytes) {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (dir / name).string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <dir>\n");
    return 2;
  }
  try {
    const fs::path parser = fs::path(argv[1]) / "scenario_parser";
    const fs::path big5 = fs::path(argv[1]) / "big5_to_gb";
    fs::create_directories(parser);
    fs::create_directories(big5);

    using qsl_test::ScenarioFixture;
    Put(parser, "complete", ScenarioFixture(1).Bytes());
    Put(parser, "longer", ScenarioFixture(2, ScenarioFixture::kFileSize + 4000).Bytes());
    Put(parser, "one_short", ScenarioFixture(3, ScenarioFixture::kFileSize - 1).Bytes());

    // Name fields of every shape: empty, one to three characters, reversed and odd stop words,
    // invalid Big5, the lead byte FF.
    ScenarioFixture shapes(4);
    // The s suffix keeps the full six bytes; a plain literal would end at the 00 in the seventh
    // entry.
    const std::string fields[] = {
        "\xA1\x40\xA4\x40\xA4\x40"s, "\xA4\x40\xA1\x40\xA4\xA4"s, "\xA4\x40\xA4\xA4\xA1\x40"s,
        "\xA4\x40\xA4\xA4\xB0\xEA"s, "\x40\xA1\xA4\x40\xA1\x40"s, "\xA4\xA1\x40\xA4\xA1\x40"s,
        "\xFF\xA4\x40\x41\x00\x42"s, "\xA4\x7F\xA4\xA0\xA4\xFF"s, std::string(6, '\0'),
    };
    // Runs on across the scenarios: the nine shapes go to generals 0 to 8 in the first and 9 to 17
    // in the second.
    int g = 0;
    for (int s = 0; s < ScenarioFixture::kScenarios; ++s)
      for (const std::string& f : fields) shapes.SetNameField(s, g++ % ScenarioFixture::kGenerals, f);
    Put(parser, "name_shapes", shapes.Bytes());

    Put(parser, "zeros", std::vector<unsigned char>(ScenarioFixture::kFileSize, 0x00));
    Put(parser, "ones", std::vector<unsigned char>(ScenarioFixture::kFileSize, 0xFF));

    // "A\x00" and "B" are separate literals because \x00B would be read as the single byte 0B.
    const std::string texts[] = {
        "AB"s, "\xA1\x40"s, "\xA4\x40"s, "\xA4\x40\xA4\xA4"s, "\xB0\xEA"s, "\xA4\x5C"s, "A\xA4\x40"s,
        "\xA4\xA4\x40"s, "\xA4"s, "\xA4\x7F"s, "\xFF\xA4\x40"s, "A\x00" "B"s, "\x80\xA4\x40"s, "\xA4\x7A\xB7\x46"s,
    };
    int i = 0;
    for (const std::string& t : texts) Put(big5, "text" + std::to_string(i++), {t.begin(), t.end()});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
