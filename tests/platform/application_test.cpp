/*
 * Tests what the program shares across its windows: its title, the wording and display of errors,
 * the screen cursor, and conversion between GB bytes and QString. Errors thrown in a handler or
 * under Guard end up as entries in RecordingBoxes::shown, which the tests read in order. Real
 * button and edit widgets are used where one handler runs inside another.
 */
#include "platform/Application.h"

#include <stdexcept>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Edit.h"
#include "tests/support/RecordingBoxes.h"

using namespace platform;

// The folder goes, the name is cut at its first dot, the first character keeps its case and later
// capitals fall. So mIxEd.Case gives "mixed" and .hidden gives nothing, as its dot comes first.
TEST(PlatformApplication, TitleFromProgramPath) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/x/ABC.DEF.EXE", "Abc"},
      {"/usr/local/bin/qingshilu-editor", "qingshilu-editor"},
      {"qingshilu-editor", "qingshilu-editor"},
      {"/opt/Game Tools/QingShiLu.Editor.bin", "Qingshilu"},
      {"/a.b/PROG", "Prog"},  // a dot in the folder does not count
      {"/x/a", "a"},
      {"/x/.hidden", ""},
      {"/x/mIxEd.Case", "mixed"},
      {"/x/1st.exe", "1st"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TitleFromProgramPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
  EXPECT_EQ(TitleFromProgramPath(QStringLiteral(u"/x/青石ABC.exe")), QStringLiteral(u"青石abc"));
}

// The results fit a comparison by character code: a last character above '.' gets a full stop, one
// at or below it does not. Hence ':' and '/' gain one, while '-', ')' and a space do not.
TEST(PlatformApplication, FullStopRule) {
  const struct {
    const char16_t* message;
    const char16_t* shown;
  } cases[] = {
      {u"value", u"value."},  {u"ends in 7", u"ends in 7."}, {u"colon:", u"colon:."},
      {u"中国", u"中国."},    {u"done.", u"done."},          {u"(bracket)", u"(bracket)"},
      {u"bang!", u"bang!"},   {u"'quoted'", u"'quoted'"},    {u"space ", u"space "},
      {u"", u""},             {u"slash/", u"slash/."},       {u"dash-", u"dash-"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorDisplayText(QString::fromUtf16(c.message)), QString::fromUtf16(c.shown))
        << QString::fromUtf16(c.message).toStdString();
}

TEST(PlatformApplication, ErrorDisplayGoesToTheServiceWithTitleAndErrorIcon) {
  RecordingBoxes boxes;
  QWidget holder;
  holder.show();
  // The grab must be in place before Guard runs, or the later check for a released mouse would
  // prove nothing.
  holder.grabMouse();
  ASSERT_EQ(QWidget::mouseGrabber(), &holder);
  Guard([] { throw std::runtime_error("'abc' is not a valid integer value"); });
  // An int has no what(), so the box falls back to a fixed text.
  Guard([] { throw 42; });
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("'abc' is not a valid integer value."));
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("platform_widgets_test"));
  EXPECT_EQ(boxes.shown[0].caption, ApplicationTitle());
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
  EXPECT_EQ(boxes.shown[0].mouseGrabber, nullptr) << "capture released before the box";
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Unknown error."));
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// A text set inside a handler raises a change whose error cuts short only that nested handler.
TEST(PlatformApplication, NestedHandlerErrorLeavesOuterHandlerRunning) {
  RecordingBoxes boxes;
  QWidget window;
  TButton button(QStringLiteral("Go"), &window);
  TEdit edit(&window);
  edit.move(0, 40);
  window.show();
  std::vector<std::string> steps;
  // The throw skips "change done", so that step is recorded for "good" and is missing for "bad".
  edit.OnChange = [&](QObject*) {
    steps.push_back("change " + edit.Text().toStdString());
    if (edit.Text() == "bad") throw std::runtime_error("bad text");
    steps.push_back("change done");
  };
  button.OnClick = [&](QObject* sender) {
    EXPECT_EQ(sender, &button);
    steps.push_back("click");
    edit.SetText(QStringLiteral("bad"));
    steps.push_back("after bad");
    edit.SetText(QStringLiteral("good"));
    steps.push_back("after good");
    // Thrown after the last step, so its box must come second, behind the one from the nested
    // change.
    throw std::logic_error("outer");
  };
  QTest::mouseClick(&button, Qt::LeftButton);
  const std::vector<std::string> expected = {"click",       "change bad",  "after bad",
                                             "change good", "change done", "after good"};
  EXPECT_EQ(steps, expected);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("bad text."));
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("outer."));
  // The program runs on: the next click is handled as before.
  steps.clear();
  button.OnClick = [&](QObject*) { steps.push_back("again"); };
  QTest::keyClick(&button, Qt::Key_Space);
  EXPECT_EQ(steps, std::vector<std::string>{"again"});
}

TEST(PlatformApplication, ScreenCursor) {
  EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
  SetScreenCursor(TCursor::crHourGlass);
  // Qt keeps override cursors on a stack. Setting the same shape twice must leave one entry,
  // because the single return to crDefault below has to empty it.
  SetScreenCursor(TCursor::crHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(ScreenCursor(), TCursor::crHourGlass);
  SetScreenCursor(TCursor::crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
}

// An undecodable byte or a cut-off pair becomes U+FFFD without losing the text around it. The
// literal before "C" is split because the hex escape would otherwise take in the C as a digit.
TEST(PlatformApplication, AnsiToQString) {
  const struct {
    std::string_view gb;
    const char16_t* text;
  } cases[] = {
      {"\xD6\xD0\xB9\xFA", u"中国"},
      {"\xC7\xE0 \xCA\xAF", u"青 石"},
      {"  ", u"  "},
      {"", u""},
      {"AB\xFF" "C", u"AB\uFFFDC"},
      {"\xD6\xD0\xD6", u"中\uFFFD"},  // cut off after a lead byte
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiToQString(c.gb), QString::fromUtf16(c.text));
  EXPECT_EQ(QStringToAnsi(QStringLiteral(u"中国 1")), "\xD6\xD0\xB9\xFA 1");
}
