#include "platform/Edit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/RecordingBoxes.h"

namespace {

class PlatformEdit : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(200, 60);
    edit = new TEdit(&window);
    window.show();
    window.activateWindow();
    edit->setFocus();
    edit->OnChange = [this](QObject* sender) {
      EXPECT_EQ(sender, edit);
      changes.push_back(edit->Text());
    };
  }
  // The digit filter of the attribute fields.
  void FilterDigits() {
    edit->OnKeyPress = [this](QObject*, char& key) {
      keys.push_back(static_cast<unsigned char>(key));
      if (key != 8 && (key < '0' || key > '9')) key = 0;
    };
  }
  void RecordKeys() {
    edit->OnKeyPress = [this](QObject*, char& key) { keys.push_back(static_cast<unsigned char>(key)); };
  }
  void SendText(const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
  }

  QWidget window;
  TEdit* edit = nullptr;
  QStringList changes;
  std::vector<int> keys;
};

TEST_F(PlatformEdit, ChangeOncePerChangeNoneForEqualTextAlsoWhileDisabled) {
  QTest::keyClicks(edit, "12");
  EXPECT_EQ(changes, (QStringList{"1", "12"}));
  changes.clear();
  edit->SetText(QStringLiteral("12"));
  EXPECT_TRUE(changes.isEmpty());
  edit->SetText(QStringLiteral("3"));
  EXPECT_EQ(changes, QStringList{"3"}) << "synchronous, with the new text";
  edit->setEnabled(false);
  edit->SetText(QString());
  EXPECT_EQ(changes, (QStringList{"3", ""}));
  edit->setEnabled(true);
  edit->setFocus();
  changes.clear();
  QTest::keyClick(edit, Qt::Key_Backspace);  // nothing to delete: no change
  EXPECT_TRUE(changes.isEmpty());
}

TEST_F(PlatformEdit, FilterDiscardsCharactersBeforeTheBoxTakesThem) {
  FilterDigits();
  QTest::keyClicks(edit, "1a -.2");
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->Text(), QStringLiteral("12"));
  EXPECT_EQ(changes, (QStringList{"1", "12"}));
  EXPECT_EQ(keys, (std::vector<int>{'1', 'a', ' ', '-', '.', '2', 13, 27}));
}

TEST_F(PlatformEdit, EditingKeysDeliverNoCharacterButStillEdit) {
  FilterDigits();
  edit->SetText(QStringLiteral("1234"));
  changes.clear();
  QTest::keyClick(edit, Qt::Key_Left);
  QTest::keyClick(edit, Qt::Key_Left);
  QTest::keyClick(edit, Qt::Key_Delete);  // 12|4
  EXPECT_EQ(edit->Text(), QStringLiteral("124"));
  QTest::keyClick(edit, Qt::Key_Home);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_Right);
  QTest::keyClick(edit, Qt::Key_Up);
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(edit->Text(), QStringLiteral("24"));
  EXPECT_TRUE(keys.empty()) << "Delete, arrows, Home and End deliver no character";
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), QStringLiteral("2"));
  EXPECT_EQ(keys, std::vector<int>{8});
  EXPECT_EQ(changes, (QStringList{"124", "24", "2"}));

  edit->OnKeyPress = [](QObject*, char& key) { key = 0; };
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), QStringLiteral("2")) << "a discarded backspace deletes nothing";
}

TEST_F(PlatformEdit, CtrlLettersDeliverTheirControlCode) {
  QGuiApplication::clipboard()->setText(QStringLiteral("99"));
  RecordKeys();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), QStringLiteral("99"));
  EXPECT_EQ(keys, std::vector<int>{22});
  EXPECT_EQ(changes, QStringList{"99"}) << "a paste passes no filter";

  FilterDigits();
  keys.clear();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), QStringLiteral("99")) << "discarded Ctrl+V pastes nothing";
  EXPECT_EQ(keys, std::vector<int>{22});
}

TEST_F(PlatformEdit, ReplacedKeyIsTakenInstead) {
  edit->OnKeyPress = [](QObject*, char& key) {
    if (key == 'a') key = 'b';
    if (key == 'x') key = 8;
  };
  QTest::keyClicks(edit, "a1ax");
  EXPECT_EQ(edit->Text(), QStringLiteral("b1"));
  EXPECT_EQ(changes, (QStringList{"b", "b1", "b1b", "b1"}));
}

TEST_F(PlatformEdit, NonAsciiCharacterComesAsAHighByte) {
  RecordKeys();
  SendText(QStringLiteral(u"中"));
  EXPECT_EQ(edit->Text(), QStringLiteral(u"中"));
  EXPECT_EQ(keys, std::vector<int>{0xD6});
  FilterDigits();
  SendText(QStringLiteral(u"é"));
  EXPECT_EQ(edit->Text(), QStringLiteral(u"中"));
  EXPECT_EQ(changes, QStringList{QStringLiteral(u"中")});
}

TEST_F(PlatformEdit, InputMethodCommitGoesThroughTheFilter) {
  FilterDigits();
  QInputMethodEvent preedit(QStringLiteral("zhong"), {});
  QApplication::sendEvent(edit, &preedit);
  EXPECT_TRUE(edit->Text().isEmpty());
  QInputMethodEvent commit(QString(), {});
  commit.setCommitString(QStringLiteral(u"1a中2"));
  QApplication::sendEvent(edit, &commit);
  EXPECT_EQ(edit->Text(), QStringLiteral("12"));
  EXPECT_EQ(keys, (std::vector<int>{'1', 'a', 0xD6, '2'}));
  EXPECT_EQ(changes, QStringList{"12"});
}

// A handler that sets the text runs once more, nested, and the box adds nothing after it.
TEST_F(PlatformEdit, TextSetInsideTheChangeHandler) {
  FilterDigits();
  int depth = 0;
  std::vector<int> depths;
  edit->OnChange = [&](QObject*) {
    changes.push_back(edit->Text());
    depths.push_back(++depth);
    if (edit->Text() == "0") edit->SetText(QStringLiteral("1"));
    --depth;
  };
  QTest::keyClick(edit, Qt::Key_0);
  EXPECT_EQ(edit->Text(), QStringLiteral("1"));
  EXPECT_EQ(changes, (QStringList{"0", "1"}));
  EXPECT_EQ(depths, (std::vector<int>{1, 2}));
  QTest::keyClick(edit, Qt::Key_5);
  EXPECT_EQ(edit->Text(), QStringLiteral("15"));
}

TEST_F(PlatformEdit, ErrorInChangeHandlerIsShownAndTheTypedTextStays) {
  RecordingBoxes boxes;
  edit->OnChange = [](QObject*) { throw std::runtime_error("'x' is not a valid integer value"); };
  QTest::keyClicks(edit, "xy");
  EXPECT_EQ(edit->Text(), QStringLiteral("xy"));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("'x' is not a valid integer value."));
}

}  // namespace
