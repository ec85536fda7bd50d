/*
 * Checks loading and saving of a scenario file through LoadScenarioFile, ParseScenarioFile and
 * SaveGeneral, against files that a fixture builds byte by byte in a temporary folder. A typical
 * test sets bytes in the fixture, writes the file, loads a table, saves one general, then compares
 * both the file and the table with expected copies. Failures come either from the real file system
 * or from a hook that stands between the code and the system calls. The hook is shared global
 * state, registered for as long as its object lives, so faults are set after it is built and
 * before the call under test. A failed save has to leave the table as it was, because the table
 * stands for what is known to be on disk.
 */
#include "editor/ScenarioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "conversion/CVCode.h"
#include "platform/IntConv.h"
#include "tests/support/ScenarioFixture.h"

namespace {

using qsl_test::GeneralAttrs;
using qsl_test::ScenarioFixture;
using qsl_test::TempDir;
using scenario::LoadScenarioFile;
using scenario::SaveGeneral;

// Builds the string by length, so zero bytes survive, and takes ints so that values above 127 need
// no cast at the call. A plain literal would end at its first zero and could merge a hex escape
// with the letters after it.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

// The fixture holds Big5 bytes while the table holds converted names, so the expected name goes
// through the same conversion. A failing ASSERT leaves just this helper; the calling test carries
// on.
void ExpectMatches(const WJTable& t, const ScenarioFixture& fx) {
  for (int s = 0; s < 4; ++s) {
    for (int g = 0; g < 127; ++g) {
      SCOPED_TRACE(testing::Message() << "scenario " << s << " general " << g);
      const WJSZ& wj = t[s][g];
      const GeneralAttrs a = fx.Attrs(s, g);
      ASSERT_EQ(wj.Name, Big5ToGB(fx.NameBytes(s, g)));
      // GeneralAttrs runs WS, TS, ZZ, CS, YZ, SZ, whereas the file and AttributeTexts run CS, YZ,
      // SZ, WS, TS, ZZ. Mixing up the two orders still compiles.
      ASSERT_EQ(GeneralAttrs({wj.WS, wj.TS, wj.ZZ, wj.CS, wj.YZ, wj.SZ}), a);
    }
  }
}

// Wraps the real calls; counts and records them and injects faults.
class FaultyAccess : public scenario::FileAccess {
 public:
  // Registers itself for its own lifetime. Tests that loop over cases build one inside the loop
  // body, so counts, call list and faults start afresh in each round.
  FaultyAccess() { scenario::SetFileAccess(this); }
  // Passes null rather than an earlier hook, so that no pointer to a dead object stays registered.
  ~FaultyAccess() override { scenario::SetFileAccess(nullptr); }

  // For the errno fields zero means no fault, and for the limits -1 does, since 0 is a real limit:
  // the call then succeeds but moves no bytes.
  int openErrno = 0;
  int fstatErrno = 0;
  int preadErrno = 0;
  ssize_t preadLimit = -1;   // deliver at most this many bytes
  int pwriteErrno = 0;
  ssize_t pwriteLimit = -1;  // first write puts only this many bytes
  int fdatasyncErrno = 0;
  int opens = 0, reads = 0, writes = 0, closes = 0;
  std::vector<std::string> calls;  // "pread 18@61826": count and offset for reads and writes

  int Open(const char* path, int flags) override {
    ++opens;
    calls.push_back("open");
    // Holds for loads as well as saves: both open for reading and writing, and neither may create
    // or truncate. Other flags are masked out and not checked.
    EXPECT_EQ(flags & (O_CREAT | O_TRUNC | O_ACCMODE), O_RDWR);
    if (openErrno) { errno = openErrno; return -1; }
    return scenario::PosixFileAccess().Open(path, flags);
  }
  ssize_t PRead(int fd, void* buf, std::size_t count, off_t offset) override {
    ++reads;
    // Recorded before any fault or limit applies, so the list shows what was asked for, not what
    // was delivered.
    calls.push_back("pread " + std::to_string(count) + "@" + std::to_string(offset));
    if (preadErrno) { errno = preadErrno; return -1; }
    // Caps each read, not just the first, so code that looped over short reads would still reach
    // the end and report no error.
    if (preadLimit >= 0 && count > static_cast<std::size_t>(preadLimit)) count = preadLimit;
    return scenario::PosixFileAccess().PRead(fd, buf, count, offset);
  }
  ssize_t PWrite(int fd, const void* buf, std::size_t count, off_t offset) override {
    ++writes;
    calls.push_back("pwrite " + std::to_string(count) + "@" + std::to_string(offset));
    if (pwriteErrno) { errno = pwriteErrno; return -1; }
    // The counter has already gone up, so 1 means the first write. A second write passes in full,
    // which lets the code put the original bytes back after a short one.
    if (pwriteLimit >= 0 && writes == 1) count = pwriteLimit;
    return scenario::PosixFileAccess().PWrite(fd, buf, count, offset);
  }
  int FStat(int fd, struct stat* st) override {
    calls.push_back("fstat");
    if (fstatErrno) { errno = fstatErrno; return -1; }
    return scenario::PosixFileAccess().FStat(fd, st);
  }
  int FDataSync(int fd) override {
    calls.push_back("fdatasync");
    if (fdatasyncErrno) { errno = fdatasyncErrno; return -1; }
    return scenario::PosixFileAccess().FDataSync(fd);
  }
  int Close(int fd) override {
    // Has no fault of its own; the count shows whether each failure path gave its descriptor back.
    ++closes;
    calls.push_back("close");
    return scenario::PosixFileAccess().Close(fd);
  }
};

// Returns the message of the expected exception. It reports with ADD_FAILURE because the ASSERT
// macros return void and cannot be used in a function that returns a string; the empty result then
// fails the caller's searches too.
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const ScenarioFileError& e) {
    return e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "wrong exception: " << e.what();
    return {};
  }
  ADD_FAILURE() << "no ScenarioFileError";
  return {};
}

class ScenarioFileTest : public testing::Test {
 protected:
  // Must stay above path, which is built from it: members are initialised in order of declaration.
  TempDir dir;
  std::string path = dir.File("SINARIO.DAT");
  // Exists in memory until a test calls Write(path). Another number gives other contents, which a
  // later test relies on when it uses 8.
  ScenarioFixture fx{7};
};

// Pins the layout with literal numbers, since other tests compute their expectations from
// RecordOffset. The values fit a step of 32 bytes per general and 22208 per scenario: 17090 +
// 2*22208 + 10*32 = 61826. The smallest size is the last record's start plus its 18 bytes: 87746 +
// 18 = 87764.
TEST_F(ScenarioFileTest, GeometryConstants) {
  EXPECT_EQ(scenario::RecordOffset(0, 0), 17090);
  EXPECT_EQ(scenario::RecordOffset(2, 10), 61826);
  EXPECT_EQ(scenario::RecordOffset(3, 126), 87746);
  EXPECT_EQ(scenario::kMinFileSize, 87764);
}

TEST_F(ScenarioFileTest, LoadsEveryGeneralWithOneOpenReadClose) {
  fx.Write(path);
  FaultyAccess access;
  const WJTable t = LoadScenarioFile(path);
  ExpectMatches(t, fx);
  // One read spans the first record to the end of the last: 87764 - 17090 = 70674 bytes.
  EXPECT_EQ(access.calls, (std::vector<std::string>{"open", "fstat", "pread 70674@17090", "close"}));
  // The load opens the file for writing too, so this shows that it changed nothing.
  EXPECT_EQ(ScenarioFixture::ReadFile(path), fx.Bytes());
}

// The stop word A1 40 counts only at offsets 0, 2 and 4 of the six-byte field. Without one, all
// six bytes are the name.
TEST_F(ScenarioFileTest, NameEndsAtTheStopWordOnly) {
  struct Case {
    std::string field;
    std::string name;  // Big5 bytes that make the name
  };
  const Case cases[] = {
      {Bytes({0xA1, 0x40, 0xA4, 0x40, 0xA4, 0x41}), ""},
      {Bytes({0xA4, 0x40, 0xA1, 0x40, 0xA4, 0x41}), Bytes({0xA4, 0x40})},
      {Bytes({0xA4, 0x40, 0xA4, 0x41, 0xA1, 0x40}), Bytes({0xA4, 0x40, 0xA4, 0x41})},
      {Bytes({0xA4, 0x40, 0xA4, 0x41, 0xA4, 0x42}), Bytes({0xA4, 0x40, 0xA4, 0x41, 0xA4, 0x42})},
      // reversed 40 A1 is no stop word
      {Bytes({0x40, 0xA1, 0xA4, 0x40, 0xA1, 0x40}), Bytes({0x40, 0xA1, 0xA4, 0x40})},
      // A1 40 at an odd offset is no stop word; the word at byte 4 is
      {Bytes({0xA4, 0xA1, 0x40, 0xA4, 0xA1, 0x40}), Bytes({0xA4, 0xA1, 0x40, 0xA4})},
      {Bytes({0xA1, 0x41, 0xA0, 0x40, 0x41, 0x42}), Bytes({0xA1, 0x41, 0xA0, 0x40, 0x41, 0x42})},
      {Bytes({0x00, 0x00, 0xFF, 0xFF, 0xA1, 0x40}), Bytes({0x00, 0x00, 0xFF, 0xFF})},
  };
  int g = 0;
  // Each case gets its own general in scenario 1, so a single file and a single load serve them
  // all.
  for (const Case& c : cases) fx.SetNameField(1, g++, c.field);
  fx.Write(path);
  const WJTable t = LoadScenarioFile(path);
  g = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(g);
    EXPECT_EQ(t[1][g].Name, Big5ToGB(c.name));
    // Conversion turns each two-byte character into two bytes, even for pairs that are not valid
    // Big5, so the lengths must agree. This also catches a name cut at a zero byte.
    EXPECT_EQ(t[1][g].Name.size(), c.name.size());
    const GeneralAttrs a = fx.Attrs(1, g);
    EXPECT_EQ(t[1][g].WS, a.WS);
    EXPECT_EQ(t[1][g].CS, a.CS);
    ++g;
  }
}

// CS, YZ and SZ sit in the high four bits of bytes 12 to 14, so 0x57 gives 5, 0x0F gives 0 and
// 0xF0 gives 15. WS, TS and ZZ are whole unsigned bytes, so 0x80 gives 128 and not a negative
// number.
TEST_F(ScenarioFileTest, AttributeBytesDecode) {
  const std::size_t at = ScenarioFixture::RecordOffset(0, 5) + 12;
  const int bytes[] = {0x57, 0x0F, 0xF0, 0xFF, 0x00, 0x80};
  for (int i = 0; i < 6; ++i) fx.SetByte(at + i, bytes[i]);
  fx.Write(path);
  const WJSZ wj = LoadScenarioFile(path)[0][5];
  EXPECT_EQ(wj.CS, 5);
  EXPECT_EQ(wj.YZ, 0);
  EXPECT_EQ(wj.SZ, 15);
  EXPECT_EQ(wj.WS, 255);
  EXPECT_EQ(wj.TS, 0);
  EXPECT_EQ(wj.ZZ, 128);
}

TEST_F(ScenarioFileTest, ParseRejectsShortData) {
  std::vector<unsigned char> bytes = fx.Bytes();
  EXPECT_NO_THROW(scenario::ParseScenarioFile(bytes.data(), bytes.size()));
  EXPECT_THROW(scenario::ParseScenarioFile(bytes.data(), bytes.size() - 1), std::length_error);
  // The last argument is the file offset of the first byte passed in, so a buffer that starts at
  // the first record is enough. The length check must take it into account: one byte less is again
  // too short.
  EXPECT_NO_THROW(scenario::ParseScenarioFile(bytes.data() + 17090, bytes.size() - 17090, 17090));
  EXPECT_THROW(scenario::ParseScenarioFile(bytes.data() + 17090, bytes.size() - 17091, 17090),
               std::length_error);
}

// A save touches exactly bytes 12-17 of the chosen record and nothing else.
TEST_F(ScenarioFileTest, SaveWritesOnlyTheSixAttributeBytes) {
  struct Case {
    int s, g;
    std::size_t first;
  };
  // Each first offset is the record's start plus 12, for example 61826 + 12 = 61838. The last
  // general of the last scenario shows that the write ends exactly at the end of the file.
  for (const Case c : {Case{2, 10, 61838}, Case{3, 126, 87758}, Case{0, 0, 17102}}) {
    SCOPED_TRACE(c.first);
    fx.SetAttrs(c.s, c.g, {1, 2, 3, 4, 5, 6});
    // Puts 9 in the low four bits of the three shared bytes, so a save that cleared them would
    // show.
    for (int i = 0; i < 3; ++i) fx.SetByte(c.first + i, (fx.Byte(c.first + i) & 0xF0) | 0x09);
    fx.Write(path);
    WJTable t = LoadScenarioFile(path);
    const WJTable before = t;

    SaveGeneral(path, t, c.s, c.g, {"10", "11", "12", "200", "201", "202"});

    std::vector<unsigned char> expected = fx.Bytes();
    // The new value goes in the high half and the old low half stays: 10 becomes 0xA0, and with
    // the 9 gives 0xA9.
    const int written[] = {0xA9, 0xB9, 0xC9, 200, 201, 202};  // low nibbles 9 kept
    for (int i = 0; i < 6; ++i) expected[c.first + i] = static_cast<unsigned char>(written[i]);
    EXPECT_EQ(ScenarioFixture::ReadFile(path), expected);

    WJTable want = before;
    WJSZ& w = want[c.s][c.g];
    w.CS = 10, w.YZ = 11, w.SZ = 12, w.WS = 200, w.TS = 201, w.ZZ = 202;
    EXPECT_TRUE(t == want);
    EXPECT_TRUE(LoadScenarioFile(path) == want);
  }
}

// 0x57 saved with 5 stays 0x57, 0x0F with 15 becomes 0xFF, and 0xF3 with 0 becomes 0x03. A leading
// $ marks hexadecimal, so $FF is 255.
TEST_F(ScenarioFileTest, SaveKeepsLowNibbleAndAcceptsRangeEnds) {
  const std::size_t at = ScenarioFixture::RecordOffset(1, 3) + 12;
  fx.SetByte(at, 0x57);
  fx.SetByte(at + 1, 0x0F);
  fx.SetByte(at + 2, 0xF3);
  fx.Write(path);
  WJTable t = LoadScenarioFile(path);
  SaveGeneral(path, t, 1, 3, {"5", "15", "0", "0", "255", "$FF"});
  const auto bytes = ScenarioFixture::ReadFile(path);
  EXPECT_EQ(bytes[at], 0x57);
  EXPECT_EQ(bytes[at + 1], 0xFF);
  EXPECT_EQ(bytes[at + 2], 0x03);
  EXPECT_EQ(bytes[at + 3], 0);
  EXPECT_EQ(bytes[at + 4], 255);
  EXPECT_EQ(bytes[at + 5], 255);
}

// Any bad field: nothing written, nothing stored, the first bad field in file order reported.
TEST_F(ScenarioFileTest, SaveIsAllOrNothing) {
  struct Case {
    AttributeTexts texts;
    std::string message;
    bool range;
  };
  // Each text is converted and range-checked before the next is looked at: with "16" then "q" the
  // range error of the first wins, and with "x" then "99" the conversion error does. 2147483648
  // does not fit a signed 32-bit integer and fails to convert, while $FFFFFFFF converts and then
  // fails the range check.
  const Case cases[] = {
      {{"", "1", "1", "1", "1", "1"}, "'' is not a valid integer value", false},
      {{"1", "1", "1", "abc", "1", "1"}, "'abc' is not a valid integer value", false},
      {{"1", "1", "1", "1", "1", " 7 "}, "' 7 ' is not a valid integer value", false},
      {{"1", "x", "99", "1", "1", "y"}, "'x' is not a valid integer value", false},
      {{"1", "1", "1", "1", "1", "2147483648"}, "'2147483648' is not a valid integer value", false},
      {{"16", "q", "1", "1", "1", "1"}, "城塞的值必须在 0 到 15 之间", true},
      {{"1", "20", "1", "1", "1", "1"}, "野战的值必须在 0 到 15 之间", true},
      {{"1", "1", "-1", "1", "1", "1"}, "水战的值必须在 0 到 15 之间", true},
      {{"1", "1", "1", "300", "1", "1"}, "武力的值必须在 0 到 255 之间", true},
      {{"1", "1", "1", "1", "256", "1"}, "统率的值必须在 0 到 255 之间", true},
      {{"1", "1", "1", "1", "1", "$FFFFFFFF"}, "政治的值必须在 0 到 255 之间", true},
  };
  fx.Write(path);
  WJTable t = LoadScenarioFile(path);
  const WJTable before = t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FaultyAccess access;
    try {
      SaveGeneral(path, t, 2, 10, c.texts);
      ADD_FAILURE() << "saved";
    } catch (const AttributeRangeError& e) {
      EXPECT_TRUE(c.range);
      EXPECT_EQ(std::string(e.what()), c.message);
    } catch (const platform::EConvertError& e) {
      EXPECT_FALSE(c.range);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // All six texts are checked before the file is touched, so a bad one costs no open.
    EXPECT_EQ(access.opens, 0);
    EXPECT_TRUE(t == before);
    EXPECT_EQ(ScenarioFixture::ReadFile(path), fx.Bytes());
  }
  // 127 and 4 are one past the last general and scenario. The texts are valid here, so the index
  // alone causes the exception.
  EXPECT_THROW(SaveGeneral(path, t, 0, 127, {"1", "1", "1", "1", "1", "1"}), std::out_of_range);
  EXPECT_THROW(SaveGeneral(path, t, 4, 0, {"1", "1", "1", "1", "1", "1"}), std::out_of_range);
  EXPECT_THROW(SaveGeneral(path, t, -1, 0, {"1", "1", "1", "1", "1", "1"}), std::out_of_range);
  EXPECT_TRUE(t == before);
}

TEST_F(ScenarioFileTest, LoadFailuresNameFileAndReason) {
  const std::string missing = dir.File("gone/SINARIO.DAT");
  std::string m = ErrorOf([&] { LoadScenarioFile(missing); });
  EXPECT_NE(m.find(missing), std::string::npos) << m;
  EXPECT_NE(m.find(std::strerror(ENOENT)), std::string::npos) << m;

  // A folder cannot be opened for writing, so the open itself fails with EISDIR.
  m = ErrorOf([&] { LoadScenarioFile(dir.Path()); });
  EXPECT_NE(m.find(dir.Path()), std::string::npos) << m;
  EXPECT_NE(m.find(std::strerror(EISDIR)), std::string::npos) << m;

  // One byte below the smallest size; the message must give the size found.
  fx.Resize(87763);
  fx.Write(path);
  m = ErrorOf([&] { LoadScenarioFile(path); });
  EXPECT_NE(m.find(path), std::string::npos) << m;
  EXPECT_NE(m.find("87763"), std::string::npos) << m;
  EXPECT_EQ(std::filesystem::file_size(path), 87763u);  // never extended

  fx.Resize(87764);
  fx.Write(path);
  EXPECT_NO_THROW(LoadScenarioFile(path));
  std::filesystem::resize_file(path, 0);
  m = ErrorOf([&] { LoadScenarioFile(path); });
  // The spaces matter: a bare 0 could match a digit inside another number or the path.
  EXPECT_NE(m.find(" 0 "), std::string::npos) << m;
}

TEST_F(ScenarioFileTest, LoadFailuresThroughTheSeamCloseTheFile) {
  fx.Write(path);
  struct Case {
    int openErrno, fstatErrno, preadErrno;
    ssize_t preadLimit;
    std::string reason;
  };
  // In the last two cases fstat reports a complete file, so the count returned by the read is the
  // only sign that data is lacking.
  const Case cases[] = {
      {EACCES, 0, 0, -1, std::strerror(EACCES)},
      {ETXTBSY, 0, 0, -1, std::strerror(ETXTBSY)},
      {0, EIO, 0, -1, std::strerror(EIO)},
      {0, 0, EIO, -1, std::strerror(EIO)},
      {0, 0, 0, 1000, "1000"},
      {0, 0, 0, 0, " 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    FaultyAccess access;
    access.openErrno = c.openErrno;
    access.fstatErrno = c.fstatErrno;
    access.preadErrno = c.preadErrno;
    access.preadLimit = c.preadLimit;
    WJTable t;
    t[0][0].Name = "keep";
    const std::string m = ErrorOf([&] { t = LoadScenarioFile(path); });
    EXPECT_NE(m.find(path), std::string::npos) << m;
    EXPECT_NE(m.find(c.reason), std::string::npos) << m;
    // The exception leaves before the assignment, so a table loaded earlier survives a failed
    // load.
    EXPECT_EQ(t[0][0].Name, "keep");
    EXPECT_EQ(access.opens, 1);
    // A failed open yields no descriptor, so there is nothing to close.
    EXPECT_EQ(access.closes, c.openErrno ? 0 : 1);
  }
}

TEST_F(ScenarioFileTest, SaveFailuresLeaveFileAndTableAsTheyWere) {
  const AttributeTexts texts{"1", "2", "3", "4", "5", "6"};
  // 9 differs from each value about to be saved, so even one stray byte in the file would show.
  fx.SetAttrs(3, 126, {9, 9, 9, 9, 9, 9});
  fx.Write(path);
  WJTable t = LoadScenarioFile(path);
  const WJTable before = t;

  // Removed after the load: never created again.
  std::filesystem::remove(path);
  std::string m = ErrorOf([&] { SaveGeneral(path, t, 3, 126, texts); });
  EXPECT_NE(m.find(path), std::string::npos) << m;
  EXPECT_NE(m.find(std::strerror(ENOENT)), std::string::npos) << m;
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(t == before);

  // Replaced by a folder.
  std::filesystem::create_directory(path);
  m = ErrorOf([&] { SaveGeneral(path, t, 3, 126, texts); });
  EXPECT_NE(m.find(std::strerror(EISDIR)), std::string::npos) << m;
  EXPECT_TRUE(t == before);
  std::filesystem::remove(path);

  fx.Write(path);
  struct Case {
    int openErrno, preadErrno, pwriteErrno;
    ssize_t pwriteLimit;
    std::string reason;
  };
  const Case cases[] = {
      {EACCES, 0, 0, -1, std::strerror(EACCES)},
      {0, EIO, 0, -1, std::strerror(EIO)},
      {0, 0, ENOSPC, -1, std::strerror(ENOSPC)},
      {0, 0, 0, 3, "3"},  // short write: the original bytes go back
      {0, 0, 0, 0, " 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    FaultyAccess access;
    access.openErrno = c.openErrno;
    access.preadErrno = c.preadErrno;
    access.pwriteErrno = c.pwriteErrno;
    access.pwriteLimit = c.pwriteLimit;
    m = ErrorOf([&] { SaveGeneral(path, t, 3, 126, texts); });
    EXPECT_NE(m.find(path), std::string::npos) << m;
    EXPECT_NE(m.find(c.reason), std::string::npos) << m;
    // With a limit of 3 the first write does change bytes 12 to 14, so equality here proves that
    // they were restored.
    EXPECT_EQ(ScenarioFixture::ReadFile(path), fx.Bytes());
    EXPECT_TRUE(t == before);
    EXPECT_EQ(access.closes, c.openErrno ? 0 : 1);
  }

  // The same save without faults succeeds, so the failures above came from the faults and left
  // nothing behind that blocks a retry. A single write shows that restoring happens only after
  // trouble.
  FaultyAccess access;
  SaveGeneral(path, t, 3, 126, texts);
  EXPECT_EQ(access.opens, 1);
  EXPECT_EQ(access.writes, 1);
  EXPECT_EQ(access.closes, 1);
  EXPECT_EQ(t[3][126].CS, 1);
}

// Between the load and the save another program cut the file or put another in its place:
// the save writes only while the file is complete and the general still has the loaded name.
TEST_F(ScenarioFileTest, SaveWritesOnlyIntoTheFileThatWasLoaded) {
  const int s = 0, g = 3;  // a one-character name, then the stop word
  const std::string name = fx.NameBytes(s, g);
  // The cases need a name of one character: it leaves room in the field to add another, and to
  // change bytes behind the stop word.
  ASSERT_EQ(name.size(), 2u);
  fx.Write(path);
  const WJTable before = LoadScenarioFile(path);

  struct Case {
    const char* what;
    std::function<void(ScenarioFixture&)> change;
    std::string reason;  // empty: the save goes ahead
  };
  // The first cut leaves this general's record whole, at 17090 + 3*32 = 17186, yet the save must
  // refuse, since the entire file has to be there. The name is compared up to its stop word;
  // attribute values, extra length and bytes behind the stop word do not count as a change.
  const Case cases[] = {
      {"cut to 50,000 bytes", [](ScenarioFixture& f) { f.Resize(50000); }, "现在只有 50000 字节"},
      {"cut by one byte", [](ScenarioFixture& f) { f.Resize(87763); }, "现在只有 87763 字节"},
      {"another file, another name",
       [&](ScenarioFixture& f) {
         f = ScenarioFixture{8};
         f.SetName(s, g, "\xA4\x40\xA4\x41\xA4\x42");
       },
       "名字"},
      {"a character added to the name", [&](ScenarioFixture& f) { f.SetName(s, g, name + "\xA4\x40"); }, "名字"},
      {"the name emptied", [&](ScenarioFixture& f) { f.SetName(s, g, ""); }, "名字"},
      {"another, longer file, same name, other values",
       [&](ScenarioFixture& f) {
         f = ScenarioFixture{8, 100000};
         f.SetName(s, g, name);
         ASSERT_FALSE(f.Attrs(s, g) == fx.Attrs(s, g));
       },
       ""},
      {"bytes after the stop word changed",
       [&](ScenarioFixture& f) { f.SetNameField(s, g, name + Bytes({0xA1, 0x40, 0xA4, 0x40})); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScenarioFixture changed = fx;
    c.change(changed);
    // Guards the case itself: a change that altered nothing would prove nothing.
    ASSERT_FALSE(changed.Bytes() == fx.Bytes());
    changed.Write(path);
    // The table keeps what was loaded from the first file, while the path now holds the changed
    // one.
    WJTable t = before;
    FaultyAccess access;
    const AttributeTexts texts{"1", "2", "3", "4", "5", "6"};
    if (!c.reason.empty()) {
      const std::string m = ErrorOf([&] { SaveGeneral(path, t, s, g, texts); });
      EXPECT_NE(m.find(path), std::string::npos) << m;
      EXPECT_NE(m.find("在载入之后已被改变"), std::string::npos) << m;
      EXPECT_NE(m.find(c.reason), std::string::npos) << m;
      EXPECT_NE(m.find("未写入；请重新打开该文件"), std::string::npos) << m;
      // The refusal comes after the open but before any write, and the file is still closed.
      EXPECT_EQ(access.writes, 0);
      EXPECT_EQ(access.closes, 1);
      EXPECT_EQ(ScenarioFixture::ReadFile(path), changed.Bytes());
      EXPECT_TRUE(t == before);
    } else {
      SaveGeneral(path, t, s, g, texts);
      changed.SetAttrs(s, g, {4, 5, 6, 1, 2, 3});  // keeps the low four bits of the file now there
      EXPECT_EQ(ScenarioFixture::ReadFile(path), changed.Bytes());
      // A save updates the six values of the chosen general and does not reload, so the rest of
      // the table still shows the file as first loaded.
      WJTable want = before;
      WJSZ& w = want[s][g];
      w.WS = 4, w.TS = 5, w.ZZ = 6, w.CS = 1, w.YZ = 2, w.SZ = 3;
      EXPECT_TRUE(t == want);
    }
  }
}

TEST_F(ScenarioFileTest, ASaveIsOneOpenStatReadWriteSyncClose) {
  fx.Write(path);
  WJTable t = LoadScenarioFile(path);
  for (const auto& [s, g] : {std::pair{0, 0}, std::pair{3, 126}}) {
    SCOPED_TRACE(testing::Message() << s << ' ' << g);
    const std::int64_t rec = scenario::RecordOffset(s, g);
    FaultyAccess access;
    SaveGeneral(path, t, s, g, {"1", "2", "3", "4", "5", "6"});
    // The 18-byte read has to come first: it supplies the name to compare, the low four bits to
    // keep and the bytes to put back after a short write. For general 0 of scenario 0 the calls
    // are 18@17090 and 6@17102.
    EXPECT_EQ(access.calls, (std::vector<std::string>{"open", "fstat", "pread 18@" + std::to_string(rec),
                                                      "pwrite 6@" + std::to_string(rec + 12), "fdatasync",
                                                      "close"}));
    EXPECT_EQ(t[s][g].ZZ, 6);
  }
}

// The bytes were handed over but may not be on the disk: the save fails and the table
// keeps the values known to be there.
TEST_F(ScenarioFileTest, FailedSyncIsAFailedSave) {
  fx.Write(path);
  WJTable t = LoadScenarioFile(path);
  const WJTable before = t;
  for (const int err : {EIO, ENOSPC}) {
    SCOPED_TRACE(err);
    FaultyAccess access;
    access.fdatasyncErrno = err;
    const std::string m = ErrorOf([&] { SaveGeneral(path, t, 2, 10, {"1", "2", "3", "4", "5", "6"}); });
    EXPECT_NE(m.find(path), std::string::npos) << m;
    EXPECT_NE(m.find(std::strerror(err)), std::string::npos) << m;
    EXPECT_NE(m.find("可能没有写到磁盘上"), std::string::npos) << m;
    EXPECT_TRUE(t == before);
    // Unlike after a short write, there is no second pwrite: the new bytes stay in the file
    // although the save is reported as failed. The second round therefore saves over them, and
    // passes the name check because a save leaves the name alone.
    EXPECT_EQ(access.calls,
              (std::vector<std::string>{"open", "fstat", "pread 18@61826", "pwrite 6@61838", "fdatasync", "close"}));
  }
}

}  // namespace
