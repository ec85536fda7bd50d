#pragma once
// Synthetic SINARIO.DAT files for tests: our own names and values, pseudo-random filler elsewhere.
// The geometry is written out here on its own, not taken from the product.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qsl_test {

// One general's values in WJSZ order. CS, YZ, SZ are 0-15 (upper four bits of bytes 12-14).
struct GeneralAttrs {
  std::uint8_t WS = 0, TS = 0, ZZ = 0, CS = 0, YZ = 0, SZ = 0;
  friend bool operator==(const GeneralAttrs&, const GeneralAttrs&) = default;
};

class ScenarioFixture {
 public:
  static constexpr std::size_t kFileSize = 87764;  // smallest complete file
  static constexpr int kScenarios = 4;
  static constexpr int kGenerals = 127;

  // Filler from `seed`; every general gets a name of 1-3 Big5 characters (lead A4-C5, then the
  // stop word A1 40 when shorter than three) and random values; low nibbles of 12-14 are filler.
  explicit ScenarioFixture(std::uint32_t seed = 1, std::size_t size = kFileSize);

  static std::size_t RecordOffset(int s, int g);  // 17090 + 22208*s + 32*g
  // A Big5 level-1 character (lead A4-C5, any trail byte) chosen by two random draws.
  static std::string Big5Character(std::uint32_t leadDraw, std::uint32_t trailDraw);

  // Name of 0-6 bytes at record bytes 0..; the stop word follows when shorter than 6 bytes.
  void SetName(int s, int g, std::string_view big5);
  // Exactly the six bytes of the name field, as given.
  void SetNameField(int s, int g, std::string_view six);
  // Big5 bytes of the name (up to the first stop word at bytes 0, 2 or 4).
  std::string NameBytes(int s, int g) const;

  // Sets bytes 12-17; keeps the low four bits of bytes 12-14. CS, YZ, SZ must be 0-15.
  void SetAttrs(int s, int g, const GeneralAttrs& a);
  GeneralAttrs Attrs(int s, int g) const;

  void SetByte(std::size_t pos, std::uint8_t v);
  std::uint8_t Byte(std::size_t pos) const;
  void Resize(std::size_t size);  // new bytes are filler
  const std::vector<unsigned char>& Bytes() const { return bytes_; }

  void Write(const std::string& path) const;  // throws std::runtime_error
  static std::vector<unsigned char> ReadFile(const std::string& path);  // throws std::runtime_error

 private:
  std::uint32_t Next();
  std::uint32_t state_;
  std::vector<unsigned char> bytes_;
};

// A fresh directory under $TMPDIR (or /tmp), removed with its contents on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

}  // namespace qsl_test
