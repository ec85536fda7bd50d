#include "editor/ScenarioFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "conversion/CVCode.h"
#include "platform/IntConv.h"

namespace scenario {

namespace {

class PosixAccess final : public FileAccess {
 public:
  int Open(const char* path, int flags) override { return ::open(path, flags); }
  ssize_t PRead(int fd, void* buf, std::size_t count, off_t offset) override {
    return ::pread(fd, buf, count, offset);
  }
  ssize_t PWrite(int fd, const void* buf, std::size_t count, off_t offset) override {
    return ::pwrite(fd, buf, count, offset);
  }
  int FStat(int fd, struct stat* st) override { return ::fstat(fd, st); }
  int FDataSync(int fd) override { return ::fdatasync(fd); }
  int Close(int fd) override { return ::close(fd); }
};

FileAccess* g_access = nullptr;

std::string Quoted(const std::string& path) { return "“" + path + "”"; }
std::string Reason(int err) { return std::strerror(err); }

[[noreturn]] void Fail(const std::string& message) { throw ScenarioFileError(message); }

// The file, open for reading and writing, for one load or one save.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : access_(CurrentFileAccess()), path_(path) {
    // Existing file only; others may read and write it meanwhile (no lock).
    fd_ = access_.Open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) Fail("无法以读写方式打开文件 " + Quoted(path_) + "：" + Reason(errno));
  }
  ~OpenFile() { access_.Close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  std::int64_t Size() {
    struct stat st {};
    if (access_.FStat(fd_, &st) != 0) Fail("无法取得文件 " + Quoted(path_) + " 的大小：" + Reason(errno));
    return st.st_size;
  }

  // Exactly count bytes at offset, or ScenarioFileError.
  void ReadExactly(void* buf, std::size_t count, std::int64_t offset) {
    ssize_t got;
    do {
      got = access_.PRead(fd_, buf, count, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    if (got < 0) Fail("读取文件 " + Quoted(path_) + " 失败：" + Reason(errno));
    if (static_cast<std::size_t>(got) != count)
      Fail("读取文件 " + Quoted(path_) + " 失败：只读到 " + std::to_string(got) + " 字节，应为 " +
           std::to_string(count) + " 字节");
  }

  // Returns the count written (count, a short count) or -1 with errno.
  ssize_t Write(const void* buf, std::size_t count, std::int64_t offset) {
    ssize_t put;
    do {
      put = access_.PWrite(fd_, buf, count, static_cast<off_t>(offset));
    } while (put < 0 && errno == EINTR);
    return put;
  }

  // 0, or -1 with errno.
  int Sync() {
    int rc;
    do {
      rc = access_.FDataSync(fd_);
    } while (rc < 0 && errno == EINTR);
    return rc;
  }

 private:
  FileAccess& access_;
  std::string path_;
  int fd_ = -1;
};

struct Field {
  const char* name;
  const std::string AttributeTexts::*text;
  std::uint8_t WJSZ::*value;
  int max;
};

// File order: bytes 12 to 17.
constexpr Field kFields[kAttrBytes] = {
    {"城塞", &AttributeTexts::CS, &WJSZ::CS, 15}, {"野战", &AttributeTexts::YZ, &WJSZ::YZ, 15},
    {"水战", &AttributeTexts::SZ, &WJSZ::SZ, 15}, {"武力", &AttributeTexts::WS, &WJSZ::WS, 255},
    {"统率", &AttributeTexts::TS, &WJSZ::TS, 255}, {"政治", &AttributeTexts::ZZ, &WJSZ::ZZ, 255},
};

// The name in bytes 0-5 of a record, as GB: the words up to the first stop
// word at byte 0, 2 or 4.
std::string RecordName(const unsigned char* rec) {
  std::size_t length = 0;
  while (length < 2 * kNameWords && !(rec[length] == kStopLead && rec[length + 1] == kStopTrail)) length += 2;
  return Big5ToGB(std::string_view(reinterpret_cast<const char*>(rec), length));
}

[[noreturn]] void FailChanged(const std::string& path, const std::string& reason) {
  Fail("文件 " + Quoted(path) + " 在载入之后已被改变（" + reason + "），未写入；请重新打开该文件");
}

}  // namespace

FileAccess& PosixFileAccess() {
  static PosixAccess access;
  return access;
}

void SetFileAccess(FileAccess* access) { g_access = access; }

FileAccess& CurrentFileAccess() { return g_access ? *g_access : PosixFileAccess(); }

WJTable ParseScenarioFile(const unsigned char* data, std::size_t size, std::int64_t base) {
  if (base < 0 || base > kFirstRecord || static_cast<std::int64_t>(size) < kMinFileSize - base)
    throw std::length_error("scenario data does not reach byte " + std::to_string(kMinFileSize));
  WJTable table;
  for (int s = 0; s < kScenarios; ++s) {
    for (int g = 0; g < kGenerals; ++g) {
      const unsigned char* rec = data + (RecordOffset(s, g) - base);
      WJSZ& wj = table[s][g];
      wj.Name = RecordName(rec);
      const unsigned char* attr = rec + kAttrOffset;
      wj.CS = attr[0] >> 4;
      wj.YZ = attr[1] >> 4;
      wj.SZ = attr[2] >> 4;
      wj.WS = attr[3];
      wj.TS = attr[4];
      wj.ZZ = attr[5];
    }
  }
  return table;
}

WJTable LoadScenarioFile(const std::string& path) {
  const auto span = std::make_unique_for_overwrite<unsigned char[]>(kSpanSize);
  {
    OpenFile file(path);
    const std::int64_t size = file.Size();
    if (size < kMinFileSize)
      Fail("文件 " + Quoted(path) + " 只有 " + std::to_string(size) + " 字节，完整的剧本文件至少有 " +
           std::to_string(kMinFileSize) + " 字节");
    file.ReadExactly(span.get(), kSpanSize, kFirstRecord);
  }
  return ParseScenarioFile(span.get(), kSpanSize, kFirstRecord);
}

void SaveGeneral(const std::string& path, WJTable& table, int s, int g, const AttributeTexts& texts) {
  if (s < 0 || s >= kScenarios || g < 0 || g >= kGenerals)
    throw std::out_of_range("no such general: scenario " + std::to_string(s) + ", general " +
                            std::to_string(g));

  // Every text is converted and checked before anything is written or stored.
  std::uint8_t values[kAttrBytes];
  for (int i = 0; i < kAttrBytes; ++i) {
    const Field& f = kFields[i];
    const std::int32_t n = platform::StrToInt(texts.*f.text);
    if (n < 0 || n > f.max)
      throw AttributeRangeError(std::string(f.name) + "的值必须在 0 到 " + std::to_string(f.max) + " 之间");
    values[i] = static_cast<std::uint8_t>(n);
  }

  const std::int64_t rec = RecordOffset(s, g);
  const std::int64_t at = rec + kAttrOffset;
  {
    OpenFile file(path);
    // Written only into the file that was loaded: another program may have cut or replaced it since.
    const std::int64_t size = file.Size();
    if (size < kMinFileSize)
      FailChanged(path, "现在只有 " + std::to_string(size) + " 字节，完整的剧本文件至少有 " +
                            std::to_string(kMinFileSize) + " 字节");
    unsigned char head[kAttrOffset + kAttrBytes];  // bytes 0-17: name, then up to the attributes
    file.ReadExactly(head, sizeof head, rec);
    if (RecordName(head) != table[s][g].Name) FailChanged(path, "所选武将的名字与载入时不同");

    const unsigned char* old = head + kAttrOffset;
    unsigned char bytes[kAttrBytes];
    for (int i = 0; i < 3; ++i)  // upper four bits ours, lower four kept
      bytes[i] = static_cast<unsigned char>((values[i] << 4) | (old[i] & 0x0F));
    for (int i = 3; i < kAttrBytes; ++i) bytes[i] = values[i];

    const ssize_t put = file.Write(bytes, sizeof bytes, at);
    if (put != static_cast<ssize_t>(sizeof bytes)) {
      const int err = errno;
      std::string message = "写入文件 " + Quoted(path) + " 失败：";
      if (put < 0) {
        message += Reason(err);
      } else {
        message += "只写入了 " + std::to_string(put) + " 字节，应为 " + std::to_string(sizeof bytes) + " 字节";
        if (put > 0 && file.Write(old, kAttrBytes, at) != static_cast<ssize_t>(kAttrBytes))
          message += "；原有的字节未能恢复";
      }
      Fail(message);
    }
    // The bytes are with the system but perhaps not on the disk: the table keeps the old
    // values, so the window shows nothing that is not known to be saved.
    if (file.Sync() != 0) {
      const int err = errno;
      Fail("同步文件 " + Quoted(path) + " 失败：" + Reason(err) + "；这次修改可能没有写到磁盘上");
    }
  }

  WJSZ& wj = table[s][g];
  for (int i = 0; i < kAttrBytes; ++i) wj.*kFields[i].value = values[i];
}

}  // namespace scenario
