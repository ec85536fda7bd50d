#pragma once
// SINARIO.DAT: the four scenarios' general records, read and patched in place.
// No Qt here. All text is UTF-8 except WJSZ::Name, which holds GB bytes.

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace scenario {

inline constexpr int kScenarios = 4;
inline constexpr int kGenerals = 127;
inline constexpr std::int64_t kBlockSize = 22208;    // one scenario block
inline constexpr std::int64_t kFirstRecord = 17090;  // first general record within a block
inline constexpr std::int64_t kRecordSize = 32;
inline constexpr int kNameWords = 3;                 // name: three two-byte words at bytes 0, 2, 4
inline constexpr unsigned char kStopLead = 0xA1;     // stop word A1 40 (Big5 ideographic space)
inline constexpr unsigned char kStopTrail = 0x40;
inline constexpr std::int64_t kAttrOffset = 12;      // CS YZ SZ (bits 7-4), then WS TS ZZ (whole bytes)
inline constexpr std::int64_t kAttrBytes = 6;

constexpr std::int64_t RecordOffset(int s, int g) {
  return kFirstRecord + kBlockSize * s + kRecordSize * g;
}
// Bytes from the first record to the end of the last record's attributes.
inline constexpr std::int64_t kMinFileSize = RecordOffset(kScenarios - 1, kGenerals - 1) + kAttrOffset + kAttrBytes;  // 87,764
inline constexpr std::int64_t kSpanSize = kMinFileSize - kFirstRecord;

// One general in memory. Name: GB bytes. CS, YZ, SZ: 0-15 after a load.
struct WJSZ {
  std::string Name;
  std::uint8_t WS = 0;  // 武力
  std::uint8_t TS = 0;  // 统率
  std::uint8_t ZZ = 0;  // 政治
  std::uint8_t CS = 0;  // 城塞
  std::uint8_t YZ = 0;  // 野战
  std::uint8_t SZ = 0;  // 水战
  friend bool operator==(const WJSZ&, const WJSZ&) = default;
};

// [scenario 0-3][general 0-126], file order.
using WJTable = std::array<std::array<WJSZ, kGenerals>, kScenarios>;

// A failed file operation; the message (UTF-8) names the file and the reason.
class ScenarioFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An attribute value outside its range (城塞 野战 水战 0-15, 武力 统率 政治 0-255).
class AttributeRangeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Seam over the POSIX calls the file code uses. Same contract as the calls:
// -1 (or a short count) with errno set on failure.
class FileAccess {
 public:
  virtual ~FileAccess() = default;
  virtual int Open(const char* path, int flags) = 0;
  virtual ssize_t PRead(int fd, void* buf, std::size_t count, off_t offset) = 0;
  virtual ssize_t PWrite(int fd, const void* buf, std::size_t count, off_t offset) = 0;
  virtual int FStat(int fd, struct stat* st) = 0;
  virtual int FDataSync(int fd) = 0;
  virtual int Close(int fd) = 0;
};
FileAccess& PosixFileAccess();
void SetFileAccess(FileAccess* access);  // nullptr restores PosixFileAccess()
FileAccess& CurrentFileAccess();

// Parses the records from bytes of the file; data[0] is file byte `base`.
// The bytes must reach up to kMinFileSize; throws std::length_error otherwise.
WJTable ParseScenarioFile(const unsigned char* data, std::size_t size, std::int64_t base = 0);

// Opens the existing file for reading and writing (no create, no truncate, no lock),
// reads all records in one read, closes it. Throws ScenarioFileError.
WJTable LoadScenarioFile(const std::string& path);

// The six field texts of one general (UTF-8), as typed.
struct AttributeTexts {
  std::string CS, YZ, SZ, WS, TS, ZZ;
};

// Writes general g of scenario s: converts and checks all six texts first
// (file order 城塞 野战 水战 武力 统率 政治; the first bad one throws
// platform::EConvertError or AttributeRangeError). Then makes sure the file is
// still the one loaded: at least kMinFileSize bytes long, and the record's name
// (bytes 0-17 of the record are read in one read) still table[s][g].Name; if
// not, nothing is written. Writes bytes 12-17 in one write, keeping the low four
// bits of bytes 12-14, syncs them to the disk, and only then stores the values
// in table[s][g]. A failed sync leaves the table as it was, though the file may
// hold the new bytes. Any other failure leaves file and table as they were.
// File failures throw ScenarioFileError; s or g out of range throws
// std::out_of_range.
void SaveGeneral(const std::string& path, WJTable& table, int s, int g, const AttributeTexts& texts);

}  // namespace scenario

using scenario::AttributeRangeError;
using scenario::AttributeTexts;
using scenario::ScenarioFileError;
using scenario::WJSZ;
using scenario::WJTable;
