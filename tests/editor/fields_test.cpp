// The input rules of the six attribute fields, driven by real keys in a real window.
#include <algorithm>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>

#include "tests/editor/window_harness.h"

namespace window_test {
namespace {

using qsl_test::GeneralAttrs;
using qsl_test::ScenarioFixture;

// Counts the runs of a box's change handler and how deep they nest.
struct ChangeCounter {
  // depth counts the handler calls now active, and maxDepth is its peak since the last Reset. A
  // peak of 2 means the handler changed the text and was called again from inside itself.
  int runs = 0, depth = 0, maxDepth = 0;
  void Reset() { runs = depth = maxDepth = 0; }
};

void Wrap(TEdit* edit, ChangeCounter& c) {
  // The box must already have its handler, because calling an empty std::function throws. The
  // counter is held by reference and must outlive the new handler's calls.
  auto inner = edit->OnChange;
  edit->OnChange = [inner, &c](QObject* sender) {
    ++c.runs;
    c.maxDepth = std::max(c.maxDepth, ++c.depth);
    // Lowers the depth on every way out, including an exception from the inner handler, so one
    // change cannot distort the next one's count.
    struct Leave {
      int& d;
      ~Leave() { --d; }
    } leave{c.depth};
    inner(sender);
  };
}

// One keystroke: a character (ch != 0) or a key that delivers none.
struct Stroke {
  char ch = 0;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
};
Stroke Ch(char c) { return {c}; }
Stroke K(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return {0, k, m}; }

void Play(TEdit* edit, const std::vector<Stroke>& strokes) {
  // keyClick delivers press and release before it returns, so the change handlers have run when
  // Play ends.
  for (const Stroke& s : strokes) {
    if (s.ch != 0)
      QTest::keyClick(edit, s.ch, s.mods);
    else
      QTest::keyClick(edit, s.key, s.mods);
  }
}

// What the field's context menu does.
void Paste(TEdit* edit, const QString& text, bool replaceAll = true) {
  // Calls paste directly because the fields ignore the paste keys. Selecting everything first
  // makes the new text replace the old one in a single change.
  QGuiApplication::clipboard()->setText(text);
  if (replaceAll) edit->selectAll();
  edit->paste();
}

// The message expected for a text that is not a number; the quotes stay even around an empty text.
QString Rejected(const QString& text) { return "'" + text + "' is not a valid integer value."; }

// From `start`, keys typed or a text pasted; then the text and the number of change runs.
struct Case {
  // start is set through Prepare, which resets the counter afterwards, so runs covers only the
  // strokes or the paste.
  const char* name;
  QString start;
  std::vector<Stroke> strokes;  // empty: paste `paste` over the whole text
  QString paste;
  QString text;
  int runs;  // 2: the clamp set a text once, the nested run set nothing
};

// Opens a generated scenario in the window and gives each of the six boxes its own counter. Each
// test calls Load first, since that writes the file, wraps the handlers and opens it; Prepare then
// sets the starting point for a single check.
class FieldsTest : public WindowTest {
 protected:
  // General 0 shows WS 255, TS 0 -> "1", ZZ 0 -> "1", CS 0, YZ 15, SZ 9; general 1's values equal
  // those texts; general 2 is all 7.
  void Load() {
    ScenarioFixture f(21);
    f.SetAttrs(0, 0, {255, 0, 0, 0, 15, 9});
    f.SetAttrs(0, 1, {255, 1, 1, 0, 15, 9});
    f.SetAttrs(0, 2, {7, 7, 7, 7, 7, 7});
    path = Write(f, CwdFile());
    // Wrapped before the file is opened, so that the changes made by loading are counted too.
    for (int i = 0; i < 6; ++i) Wrap(Boxes()[i], counters[i]);
    PressOpen();
    ASSERT_TRUE(FileLoaded);
    ASSERT_TRUE(recorder.shown.empty());
  }

  // This order is also that of the counters, the values given to SetAttrs and the texts from
  // FieldTexts, so a position means the same box in each of them.
  std::vector<TEdit*> Boxes() const { return {w->edtWS, w->edtTS, w->edtZZ, w->edtCS, w->edtYZ, w->edtSZ}; }
  // These turn an empty text or a lone 0 into 1 and stop at 255.
  std::vector<TEdit*> ByteBoxes() const { return {w->edtWS, w->edtTS, w->edtZZ}; }
  // These stop at 15 and may be empty or 0.
  std::vector<TEdit*> NibbleBoxes() const { return {w->edtCS, w->edtYZ, w->edtSZ}; }

  ChangeCounter& Counter(TEdit* edit) {
    auto boxes = Boxes();
    // The box must be one of the six; another would give position 6, outside the array.
    return counters[std::find(boxes.begin(), boxes.end(), edit) - boxes.begin()];
  }

  // Sets the text from code, then focuses the box with the caret at the end and the counter reset.
  void Prepare(TEdit* edit, const QString& text) {
    edit->SetText(text);
    edit->setFocus();
    edit->end(false);
    // Comes after SetText, which runs the change handler itself and may also set off the clamp.
    // Only what the test does next should count, for messages as well.
    Counter(edit).Reset();
    recorder.shown.clear();
  }

  static std::string Name(TEdit* edit) { return edit->objectName().toStdString(); }

  // Each case on `edit`: no message, and no change nested deeper than one level.
  void RunCases(TEdit* edit, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      Prepare(edit, c.start);
      if (c.strokes.empty())
        Paste(edit, c.paste);
      else
        Play(edit, c.strokes);
      EXPECT_EQ(edit->Text(), c.text) << Name(edit) << ": " << c.name;
      EXPECT_EQ(Counter(edit).runs, c.runs) << Name(edit) << ": " << c.name;
      // Two levels are the change itself and the one caused by the clamp; a third would mean the
      // clamp reacts to its own result.
      EXPECT_LE(Counter(edit).maxDepth, 2) << Name(edit) << ": " << c.name;
      EXPECT_TRUE(recorder.shown.empty()) << Name(edit) << ": " << c.name;
    }
  }

  std::string path;
  ChangeCounter counters[6];
};

TEST_F(FieldsTest, LoadClampsTheByteFieldsWithOneNestedRun) {
  Load();
  EXPECT_EQ(FieldTexts(), (QStringList{"255", "1", "1", "0", "15", "9"}));
  // A text set by the clamp runs the clamp once more, nested, and that run sets nothing.
  const int runs[6] = {1, 2, 2, 1, 1, 1}, depth[6] = {1, 2, 2, 1, 1, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(counters[i].runs, runs[i]) << i;
    EXPECT_EQ(counters[i].maxDepth, depth[i]) << i;
  }
  // The stored values are not touched by the fields.
  EXPECT_EQ(AllWJ[0][0].TS, 0);
  EXPECT_EQ(AllWJ[0][0].ZZ, 0);

  // A general whose values equal the texts raises no change.
  for (auto& c : counters) c.Reset();
  // General 1 really stores 1 for TS and ZZ, where general 0 only shows it after the clamp. The
  // texts are the same, so no box changes.
  Choose(w->cbbWJName, 1);
  // Without a real switch of general, the zero runs below would prove nothing.
  ASSERT_EQ(w->cbbWJName->ItemIndex(), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(counters[i].runs, 0) << i;

  Choose(w->cbbWJName, 2);
  // 7 is within both limits, so each box changes once and no clamp follows.
  EXPECT_EQ(FieldTexts(), QStringList(6, "7"));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(counters[i].runs, 1) << i;
  EXPECT_TRUE(recorder.shown.empty());
}

TEST_F(FieldsTest, OnlyDigitsAndBackspaceAreTyped) {
  Load();
  // Alt combinations deliver nothing; Ctrl+Backspace delivers 127; a paste key pastes nothing.
  const auto alt = Qt::AltModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
  const std::vector<Stroke> discarded = {
      Ch('a'), Ch('Z'), Ch(' '), Ch('-'), Ch('+'), Ch('.'), K(Qt::Key_Return), K(Qt::Key_Enter),
      K(Qt::Key_Escape), K(Qt::Key_A, ctrl), K(Qt::Key_A, alt), K(Qt::Key_5, alt), K(Qt::Key_Minus, alt),
      K(Qt::Key_Backspace, alt), K(Qt::Key_Backspace, ctrl), K(Qt::Key_Insert, shift), K(Qt::Key_V, ctrl)};
  // Makes a paste by key visible: 12 would become 1299 and then be clamped, and in neither case
  // stay 12.
  QGuiApplication::clipboard()->setText("99");
  for (TEdit* edit : Boxes()) {
    for (const Stroke& s : discarded) {
      // Starts afresh for each stroke, so one that gets through cannot hide or cause another
      // failure.
      Prepare(edit, "12");
      Play(edit, {s});
      const std::string what = Name(edit) + " " + std::to_string(s.ch) + " " + std::to_string(s.key) + " " +
                               std::to_string(s.mods.toInt());
      EXPECT_EQ(edit->Text(), "12") << what;
      EXPECT_EQ(Counter(edit).runs, 0) << what;
    }
  }

  // Digits, backspace (Ctrl+H too), Delete with or without modifiers and the arrows; the values
  // stay within every field's range.
  struct Step {
    std::vector<Stroke> strokes;
    QString text;
  };
  // Each step goes on from the text and caret the one before left. Home, Right and Backspace on 14
  // remove the 1 and leave 4; End, Left and 1 then put it back in front.
  const std::vector<Step> steps = {
      {{K(Qt::Key_Left), K(Qt::Key_Delete)}, "1"},
      {{Ch('3')}, "13"},
      {{K(Qt::Key_Home), K(Qt::Key_Delete)}, "3"},
      {{Ch('1')}, "13"},
      {{K(Qt::Key_Right), K(Qt::Key_Backspace)}, "1"},
      {{Ch('4')}, "14"},
      {{K(Qt::Key_Home), K(Qt::Key_Right), K(Qt::Key_Backspace)}, "4"},
      {{K(Qt::Key_End), K(Qt::Key_Left), Ch('1')}, "14"},
      {{K(Qt::Key_End), K(Qt::Key_H, ctrl)}, "1"},
      {{Ch('2')}, "12"},
      {{K(Qt::Key_Home), K(Qt::Key_Delete, ctrl)}, "2"},
      {{Ch('1')}, "12"},
      {{K(Qt::Key_Home), K(Qt::Key_Delete, shift)}, "2"},
  };
  for (TEdit* edit : Boxes()) {
    Prepare(edit, "12");
    for (std::size_t i = 0; i < steps.size(); ++i) {
      Play(edit, steps[i].strokes);
      EXPECT_EQ(edit->Text(), steps[i].text) << Name(edit) << " step " << i;
    }
    // Each step changes the text once and never needs the clamp, and caret moves raise no change,
    // so the runs equal the steps.
    EXPECT_EQ(Counter(edit).runs, static_cast<int>(steps.size())) << Name(edit);
  }
  EXPECT_TRUE(recorder.shown.empty());
}

TEST_F(FieldsTest, InputMethodTextIsFilteredLikeTypedText) {
  Load();
  for (TEdit* edit : Boxes()) {
    Prepare(edit, "1");
    // Text still being composed must neither enter the field nor raise a change.
    QInputMethodEvent preedit(QStringLiteral("ab"), {});
    QApplication::sendEvent(edit, &preedit);
    QInputMethodEvent commit;
    // The 5 is a full-width digit: Unicode counts it as a digit, but the field takes plain 0 to 9
    // only.
    commit.setCommitString(QStringLiteral("a中５-"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->Text(), "1") << Name(edit);
    EXPECT_EQ(Counter(edit).runs, 0) << Name(edit);

    QInputMethodEvent digits;
    // Unwanted characters are dropped one by one and not with the whole commit: the 2 survives and
    // follows the 1 in a single change.
    digits.setCommitString(QStringLiteral("x2 "));
    QApplication::sendEvent(edit, &digits);
    EXPECT_EQ(edit->Text(), "12") << Name(edit);
    EXPECT_EQ(Counter(edit).runs, 1) << Name(edit);
  }
  EXPECT_TRUE(recorder.shown.empty());
}

TEST_F(FieldsTest, ByteFieldsNeverEmptyOrZeroAndAtMost255) {
  Load();
  // 6 after 25 makes 256, which the clamp sets to 255 in a second run. The 2 runs for "007" have
  // another cause, one for each typed zero. A lone 0 becomes 1, yet 00 and -5 stay as they are, so
  // the lower limit does not catch every value below 1.
  const std::vector<Case> cases = {
      {"backspace on the last character", "7", {K(Qt::Key_Backspace)}, {}, "1", 2},
      {"Delete on the last character", "7", {K(Qt::Key_Home), K(Qt::Key_Delete)}, {}, "1", 2},
      {"select all, then 0", "123", {K(Qt::Key_Home), K(Qt::Key_End, Qt::ShiftModifier), Ch('0')}, {}, "1", 2},
      {"6 after 25", "25", {Ch('6')}, {}, "255", 2},
      {"a digit after 255", "255", {Ch('0')}, {}, "255", 2},
      {"leading zeros stay", "7", {K(Qt::Key_Home), Ch('0'), Ch('0')}, {}, "007", 2},
      {"two zeros stay", "100", {K(Qt::Key_Home), K(Qt::Key_Delete)}, {}, "00", 1},
      {"1 in front of 00", "00", {K(Qt::Key_Home), Ch('1')}, {}, "100", 1},
      {"pasted 300 with a leading space", "12", {}, " 300", "255", 2},
      {"pasted negative value", "12", {}, "-5", "-5", 1},
      {"pasted 0", "12", {}, "0", "1", 2},
      {"pasted hexadecimal", "12", {}, "$FF", "$FF", 1},
  };
  for (TEdit* edit : ByteBoxes()) {
    RunCases(edit, cases);
    // Set from code.
    Prepare(edit, "12");
    // Text set from code passes no key filter, but the clamp hangs on the change handler and still
    // runs.
    edit->SetText(" 300");
    EXPECT_EQ(edit->Text(), "255") << Name(edit);
    EXPECT_EQ(Counter(edit).runs, 2) << Name(edit);
    EXPECT_EQ(Counter(edit).maxDepth, 2) << Name(edit);
  }
}

TEST_F(FieldsTest, LeadingZerosKeepTheirValueInTheSave) {
  Load();
  Prepare(w->edtWS, "7");
  Play(w->edtWS, {K(Qt::Key_Home), Ch('0'), Ch('0')});
  Prepare(w->edtTS, "100");
  Play(w->edtTS, {K(Qt::Key_Home), K(Qt::Key_Delete)});
  Prepare(w->edtZZ, "5");
  Play(w->edtZZ, {K(Qt::Key_Home), Ch('0')});
  // The second box shows 00, which the clamp leaves alone although it would turn a single 0 into
  // 1.
  ASSERT_EQ(FieldTexts(), (QStringList{"007", "00", "05", "0", "15", "9"}));
  Click(w->btnSave);
  EXPECT_TRUE(recorder.shown.empty());
  const auto bytes = ScenarioFixture::ReadFile(path);
  const std::size_t at = ScenarioFixture::RecordOffset(0, 0);
  // The texts are saved as numbers: 007 as 7, 00 as 0 and 05 as 5. This is how a 0 can reach the
  // file from a byte field.
  EXPECT_EQ(bytes[at + 15], 7);
  EXPECT_EQ(bytes[at + 16], 0);
  EXPECT_EQ(bytes[at + 17], 5);
  EXPECT_EQ(bytes[at + 12] >> 4, 0);
  // Saving does not rewrite the boxes, so the leading zeros are still there.
  EXPECT_EQ(FieldTexts(), (QStringList{"007", "00", "05", "0", "15", "9"}));
}

TEST_F(FieldsTest, RejectedTextShowsTheMessageOnEachChangeAndStays) {
  Load();
  for (TEdit* edit : ByteBoxes()) {
    Prepare(edit, "1");
    // Nine zeros in front of the 1 make ten characters that are still worth 1, so length alone
    // raises no message.
    for (int i = 0; i < 9; ++i) Play(edit, {K(Qt::Key_Home), Ch('0')});
    ASSERT_EQ(edit->Text(), "0000000001") << Name(edit);
    ASSERT_TRUE(recorder.shown.empty()) << Name(edit);

    // 90000000001 is beyond a 32-bit integer, so it is rejected with a message and not cut to 255.
    Play(edit, {K(Qt::Key_Home), Ch('9')});
    EXPECT_EQ(edit->Text(), "90000000001") << Name(edit);
    ASSERT_EQ(recorder.shown.size(), 1u) << Name(edit);
    EXPECT_EQ(recorder.shown[0].text, Rejected("90000000001"));
    EXPECT_EQ(recorder.shown[0].caption, platform::ApplicationTitle());
    EXPECT_EQ(recorder.shown[0].icon, platform::MsgIcon::Error);

    Play(edit, {K(Qt::Key_End), Ch('5')});
    EXPECT_EQ(edit->Text(), "900000000015") << Name(edit);
    ASSERT_EQ(recorder.shown.size(), 2u) << Name(edit);
    EXPECT_EQ(recorder.shown[1].text, Rejected("900000000015"));
    // A rejected text is left as it is, and with no text set there is no nested run.
    EXPECT_EQ(Counter(edit).maxDepth, 1) << Name(edit);
  }

  // Pasted letters.
  Prepare(w->edtTS, "12");
  Paste(w->edtTS, "12ab");
  EXPECT_EQ(w->edtTS->Text(), "12ab");
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].text, Rejected("12ab"));
  EXPECT_EQ(recorder.shown[0].icon, platform::MsgIcon::Error);
  // Backspace still works on a rejected text. 12a is reported again, and once the text is back to
  // 12 no further message comes.
  Play(w->edtTS, {K(Qt::Key_Backspace)});
  EXPECT_EQ(w->edtTS->Text(), "12a");
  ASSERT_EQ(recorder.shown.size(), 2u);
  EXPECT_EQ(recorder.shown[1].text, Rejected("12a"));
  Play(w->edtTS, {K(Qt::Key_Backspace)});
  EXPECT_EQ(w->edtTS->Text(), "12");
  EXPECT_EQ(recorder.shown.size(), 2u);

  Prepare(w->edtWS, "12");
  Paste(w->edtWS, QStringLiteral("五十"));
  EXPECT_EQ(w->edtWS->Text(), QStringLiteral("五十"));
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].text, Rejected(QStringLiteral("五十")));
}

TEST_F(FieldsTest, FourBitFieldsAtMost15AndKeepEmptyAndZero) {
  Load();
  // 6 after 1 makes 16 and 9 after 15 makes 159; both become 15. Unlike the byte fields, these
  // keep an empty text and a 0, so clearing one takes a single run.
  const std::vector<Case> cases = {
      {"6 after 1", "1", {Ch('6')}, {}, "15", 2},
      {"a digit after 15", "15", {Ch('9')}, {}, "15", 2},
      {"255 set from a paste", "3", {}, "255", "15", 2},
      {"select all, then 0", "12", {K(Qt::Key_Home), K(Qt::Key_End, Qt::ShiftModifier), Ch('0')}, {}, "0", 1},
      {"backspace on the last character", "7", {K(Qt::Key_Backspace)}, {}, "", 1},
      {"Delete on the last character", "7", {K(Qt::Key_Home), K(Qt::Key_Delete)}, {}, "", 1},
      {"a digit into the empty field", "", {Ch('8')}, {}, "8", 1},
      {"leading zero", "9", {K(Qt::Key_Home), Ch('0')}, {}, "09", 1},
      {"pasted negative value", "3", {}, "-5", "-5", 1},
  };
  for (TEdit* edit : NibbleBoxes()) {
    RunCases(edit, cases);
    // Only the changed field is bounded.
    Prepare(edit, "3");
    // Read after Prepare, so it holds the 3 just set. Typing another 3 makes 33, clamped to 15,
    // and the other five texts must stay the same.
    QStringList expected = FieldTexts();
    const auto boxes = Boxes();
    expected[static_cast<int>(std::find(boxes.begin(), boxes.end(), edit) - boxes.begin())] = "15";
    Play(edit, {Ch('3')});
    EXPECT_EQ(FieldTexts(), expected) << Name(edit);

    Prepare(edit, "1");
    Paste(edit, "1x");
    EXPECT_EQ(edit->Text(), "1x") << Name(edit);
    ASSERT_EQ(recorder.shown.size(), 1u) << Name(edit);
    EXPECT_EQ(recorder.shown[0].text, Rejected("1x"));
    EXPECT_EQ(recorder.shown[0].icon, platform::MsgIcon::Error);
    // Replaces the rejected text before the next box is tested, and clears its message.
    Prepare(edit, "1");
  }
}

TEST_F(FieldsTest, EmptyFourBitFieldIsReportedByTheSave) {
  Load();
  const auto before = ScenarioFixture::ReadFile(path);
  // A valid change made alongside the bad field: because the save stops at the empty box, this 200
  // must reach neither the file nor AllWJ.
  Prepare(w->edtWS, "200");
  Prepare(w->edtYZ, "3");
  Play(w->edtYZ, {K(Qt::Key_Backspace)});
  ASSERT_EQ(w->edtYZ->Text(), "");
  // Emptying the field is accepted quietly; only the save needs a number and reports it.
  ASSERT_TRUE(recorder.shown.empty());
  Click(w->btnSave);
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].text, Rejected(""));
  // 城塞 comes before 野战 in the file; nothing after it is written.
  const auto after = ScenarioFixture::ReadFile(path);
  const std::size_t at = ScenarioFixture::RecordOffset(0, 0);
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Byte 12 is left out of the comparison because the save may already have written to it; its
    // high half is checked after the loop.
    if (i != at + 12) {
      ASSERT_EQ(after[i], before[i]) << i;
    }
  }
  EXPECT_EQ(after[at + 12] >> 4, 0);
  // The value in memory is also still the loaded one.
  EXPECT_EQ(AllWJ[0][0].WS, 255);
}

}  // namespace
}  // namespace window_test
