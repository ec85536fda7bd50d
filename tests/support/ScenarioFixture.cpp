/*
 * Builds scenario files in memory for tests, lets them change single fields or raw bytes, and
 * writes the result to disk. The constructor fills the buffer from a seeded generator and then
 * lays names and values over the filler, so equal seed and size give equal bytes. All field access
 * goes through RecordOffset and bounds-checked at(), so a record outside a shortened buffer throws
 * std::out_of_range. TempDir gives such files a place that disappears with the object.
 */
#include "tests/support/ScenarioFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qsl_test {

// A zero state would make xorshift return zero forever, so seed 0 becomes 1.
ScenarioFixture::ScenarioFixture(std::uint32_t seed, std::size_t size) : state_(seed ? seed : 1) {
  Resize(size);
  for (int s = 0; s < kScenarios; ++s) {
    for (int g = 0; g < kGenerals; ++g) {
      // A record needs 18 bytes, up to the end of its values; one that does not fit keeps its
      // filler. The last record starts at 87746 and ends at 87764, exactly the default size.
      if (RecordOffset(s, g) + 18 > bytes_.size()) continue;
      std::string name;
      const int chars = 1 + static_cast<int>((s * kGenerals + g) % 3);
      for (int c = 0; c < chars; ++c) {
        // Drawn in its own statement because the evaluation order of function arguments is
        // unspecified, and two draws in one call could swap between compilers.
        const std::uint32_t leadDraw = Next();
        name += Big5Character(leadDraw, Next());
      }
      SetName(s, g, name);
      GeneralAttrs a;
      // The order of these draws is part of the result: changing it changes the data for every
      // seed.
      a.WS = static_cast<std::uint8_t>(Next());
      a.TS = static_cast<std::uint8_t>(Next());
      a.ZZ = static_cast<std::uint8_t>(Next());
      a.CS = static_cast<std::uint8_t>(Next() % 16);
      a.YZ = static_cast<std::uint8_t>(Next() % 16);
      a.SZ = static_cast<std::uint8_t>(Next() % 16);
      SetAttrs(s, g, a);
    }
  }
}

// The 34 lead values are A4 to C5, so a character can never equal the stop word A1 40. The 157
// trail values fall into two ranges: 0 to 62 map to 40 to 7E, and 63 to 156 map to A1 to FE.
std::string ScenarioFixture::Big5Character(std::uint32_t leadDraw, std::uint32_t trailDraw) {
  const int lead = 0xA4 + static_cast<int>(leadDraw % 0x22);
  int trail = static_cast<int>(trailDraw % 157);
  trail = trail < 63 ? 0x40 + trail : 0xA1 + (trail - 63);
  return {static_cast<char>(lead), static_cast<char>(trail)};
}

std::uint32_t ScenarioFixture::Next() {  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// For example, s = 1 and g = 2 give 17090 + 22208 + 64 = 39362.
std::size_t ScenarioFixture::RecordOffset(int s, int g) {
  return 17090u + 22208u * static_cast<std::size_t>(s) + 32u * static_cast<std::size_t>(g);
}

void ScenarioFixture::SetName(int s, int g, std::string_view big5) {
  if (big5.size() > 6) throw std::invalid_argument("name longer than 6 bytes");
  const std::size_t at = RecordOffset(s, g);
  for (std::size_t i = 0; i < big5.size(); ++i) bytes_.at(at + i) = static_cast<unsigned char>(big5[i]);
  // A four-byte name gets the stop word at bytes 4 and 5, and an empty one at 0 and 1. Bytes after
  // the stop word keep their old content.
  if (big5.size() < 6) {
    bytes_.at(at + big5.size()) = 0xA1;
    bytes_.at(at + big5.size() + 1) = 0x40;
  }
}

// Adds no stop word, so a test can place one anywhere or leave leftovers behind it.
void ScenarioFixture::SetNameField(int s, int g, std::string_view six) {
  if (six.size() != 6) throw std::invalid_argument("name field is 6 bytes");
  const std::size_t at = RecordOffset(s, g);
  for (std::size_t i = 0; i < 6; ++i) bytes_.at(at + i) = static_cast<unsigned char>(six[i]);
}

std::string ScenarioFixture::NameBytes(int s, int g) const {
  const std::size_t at = RecordOffset(s, g);
  std::string name;
  // Steps by whole characters, so an A1 40 that straddles two of them, as in A4 A1 40 41, does not
  // end the name.
  for (std::size_t w = 0; w < 6; w += 2) {
    if (bytes_.at(at + w) == 0xA1 && bytes_.at(at + w + 1) == 0x40) break;
    name += static_cast<char>(bytes_.at(at + w));
    name += static_cast<char>(bytes_.at(at + w + 1));
  }
  return name;
}

void ScenarioFixture::SetAttrs(int s, int g, const GeneralAttrs& a) {
  // Checked before anything is written, so a rejected call leaves the record unchanged.
  if (a.CS > 15 || a.YZ > 15 || a.SZ > 15) throw std::invalid_argument("CS/YZ/SZ are 0-15");
  const std::size_t at = RecordOffset(s, g) + 12;
  auto nib = [&](std::size_t i, std::uint8_t v) {
    // Replaces the upper four bits only: 9 written over 3C gives 9C.
    bytes_.at(at + i) = static_cast<unsigned char>((v << 4) | (bytes_.at(at + i) & 0x0F));
  };
  nib(0, a.CS);
  nib(1, a.YZ);
  nib(2, a.SZ);
  bytes_.at(at + 3) = a.WS;
  bytes_.at(at + 4) = a.TS;
  bytes_.at(at + 5) = a.ZZ;
}

GeneralAttrs ScenarioFixture::Attrs(int s, int g) const {
  const std::size_t at = RecordOffset(s, g) + 12;
  GeneralAttrs a;
  // The shift drops the filler bits, so values set by SetAttrs come back unchanged.
  a.CS = bytes_.at(at) >> 4;
  a.YZ = bytes_.at(at + 1) >> 4;
  a.SZ = bytes_.at(at + 2) >> 4;
  a.WS = bytes_.at(at + 3);
  a.TS = bytes_.at(at + 4);
  a.ZZ = bytes_.at(at + 5);
  return a;
}

void ScenarioFixture::SetByte(std::size_t pos, std::uint8_t v) { bytes_.at(pos) = v; }
std::uint8_t ScenarioFixture::Byte(std::size_t pos) const { return bytes_.at(pos); }

// Existing bytes stay. Growing advances the generator once per new byte, while shrinking draws
// nothing, so cutting and growing again yields different filler.
void ScenarioFixture::Resize(std::size_t size) {
  const std::size_t old = bytes_.size();
  bytes_.resize(size);
  for (std::size_t i = old; i < size; ++i) bytes_[i] = static_cast<unsigned char>(Next());
}

void ScenarioFixture::Write(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
  // Closing flushes the buffer, so the check below also catches late write errors, as well as a
  // failed open.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<unsigned char> ScenarioFixture::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/qsl-XXXXXX";
  // mkdtemp replaces the X characters in place, so path_ is taken from tmpl only afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace qsl_test
