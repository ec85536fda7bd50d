/*
 * Tests the path of a key through the edit box: a key that makes a character is first offered to
 * OnKeyPress as one byte, which may keep, replace or discard it, then the box edits its text and
 * raises OnChange. Keys without a character skip the filter, and input method text goes through it
 * character by character. The fixture logs both events in keys and changes. Most of the tests
 * install a filter, send input, then compare the text with these logs.
 */
#include "platform/Edit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/RecordingBoxes.h"

namespace {

// Gives every test a shown, focused edit box. The window owns the box as its parent, so the raw
// pointer needs no delete.
class PlatformEdit : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(200, 60);
    edit = new TEdit(&window);
    window.show();
    window.activateWindow();
    edit->setFocus();
    // The text is read inside the handler, so an entry in changes shows what a handler sees at
    // that moment.
    edit->OnChange = [this](QObject* sender) {
      EXPECT_EQ(sender, edit);
      changes.push_back(edit->Text());
    };
  }
  // The digit filter of the attribute fields.
  void FilterDigits() {
    // The byte is logged before it is judged, so keys also lists discarded characters. Setting key
    // to 0 discards; 8 is the backspace and has to pass, or the user could not delete. The cast
    // keeps bytes above 127 positive where char is signed.
    edit->OnKeyPress = [this](QObject*, char& key) {
      keys.push_back(static_cast<unsigned char>(key));
      if (key != 8 && (key < '0' || key > '9')) key = 0;
    };
  }
  void RecordKeys() {
    // Takes the place of any filter set before, since OnKeyPress holds one handler; the byte is
    // left as it is, so everything is kept.
    edit->OnKeyPress = [this](QObject*, char& key) { keys.push_back(static_cast<unsigned char>(key)); };
  }
  void SendText(const QString& text) {
    // Key code 0 with a text stands for a character that has no key of its own, such as a Chinese
    // one.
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
  // A null string empties the box and is reported as "", even though the box is disabled.
  edit->SetText(QString());
  EXPECT_EQ(changes, (QStringList{"3", ""}));
  edit->setEnabled(true);
  // A disabled widget loses the keyboard focus, so it is given back before the next key.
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
  // Return (13) and Escape (27) reach the filter as characters too, though they would add nothing
  // to the text.
  EXPECT_EQ(keys, (std::vector<int>{'1', 'a', ' ', '-', '.', '2', 13, 27}));
}

TEST_F(PlatformEdit, EditingKeysDeliverNoCharacterButStillEdit) {
  FilterDigits();
  edit->SetText(QStringLiteral("1234"));
  changes.clear();
  // Two steps left from the end put the caret at 12|34, so Delete takes the 3. Home and Delete
  // then take the 1 and leave 24.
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

  // With the filter now dropping even 8, the backspace must be stopped before the box acts on it.
  edit->OnKeyPress = [](QObject*, char& key) { key = 0; };
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), QStringLiteral("2")) << "a discarded backspace deletes nothing";
}

TEST_F(PlatformEdit, CtrlLettersDeliverTheirControlCode) {
  QGuiApplication::clipboard()->setText(QStringLiteral("99"));
  RecordKeys();
  // Ctrl with a letter delivers the letter's place in the alphabet: V is the 22nd, so 22. Keeping
  // that code lets the paste happen, and the pasted digits are not offered to OnKeyPress.
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), QStringLiteral("99"));
  EXPECT_EQ(keys, std::vector<int>{22});
  EXPECT_EQ(changes, QStringList{"99"}) << "a paste passes no filter";

  // The same key now meets a filter that turns 22 into 0, which stops the whole paste.
  FilterDigits();
  keys.clear();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), QStringLiteral("99")) << "discarded Ctrl+V pastes nothing";
  EXPECT_EQ(keys, std::vector<int>{22});
}

// One key with its modifiers; `text` when it differs from what QTest gives the key.
struct Stroke {
  Qt::Key key;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  QString text = {};
};

// From "12 345" with the caret at `at`, the undo history holding the typed "5" and "99" on the
// clipboard: the keys that reached OnKeyPress, then the text, selection and clipboard.
struct KeyCase {
  const char* name;
  int at;
  std::vector<Stroke> strokes;
  std::vector<int> keys;
  QString text;
  QString selected = {};
  QString clipboard = QStringLiteral("99");
};

constexpr auto kAlt = Qt::AltModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kAltGr = Qt::GroupSwitchModifier;

// Runs tables of key strokes against one known starting state, so a case does not depend on the
// one before it.
class PlatformEditKeys : public PlatformEdit {
 protected:
  void Run(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
      // Set in two steps: the 5 is typed, not set by code, so that undo has exactly that step to
      // take back and gives "12 34".
      edit->SetText(QStringLiteral("12 34"));
      edit->end(false);
      QTest::keyClick(edit, Qt::Key_5);
      ASSERT_EQ(edit->Text(), QStringLiteral("12 345"));
      edit->setCursorPosition(c.at);
      // Renewed for each case because a copy in an earlier one, such as Ctrl+Insert, replaces the
      // clipboard.
      QGuiApplication::clipboard()->setText(QStringLiteral("99"));
      // The 5 typed above went through OnKeyPress as well; without this, each case would start
      // with an extra entry.
      keys.clear();
      for (const Stroke& s : c.strokes) {
        // An empty text lets QTest derive it from the key. A given one is sent as it stands,
        // needed where the modifiers would otherwise yield a different text, as for AltGr with @.
        if (s.text.isEmpty())
          QTest::keyClick(edit, s.key, s.mods);
        else
          QTest::sendKeyEvent(QTest::Click, edit, s.key, s.text, s.mods);
      }
      EXPECT_EQ(keys, c.keys) << c.name;
      EXPECT_EQ(edit->Text(), c.text) << c.name;
      EXPECT_EQ(edit->selectedText(), c.selected) << c.name;
      EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard) << c.name;
    }
  }
};

// The attribute fields' filter: the text changes only through a kept 8 or digit, and Delete.
TEST_F(PlatformEditKeys, ModifiedKeysIntoTheDigitFilter) {
  // Alt combinations deliver no character and change nothing, and Ctrl+Backspace arrives as 127,
  // which the filter drops. Shift+Delete removes text without cutting: the clipboard still holds
  // 99. From caret 3, Shift+End selects 345 and the 7 replaces it, giving "12 7"; Ctrl+Left from
  // the end stops before 345, so the 7 gives "12 7345".
  FilterDigits();
  Run({
      {"Alt+A", 6, {{Qt::Key_A, kAlt}}, {}, "12 345"},
      {"Alt+5", 6, {{Qt::Key_5, kAlt}}, {}, "12 345"},
      {"Alt+Minus", 6, {{Qt::Key_Minus, kAlt}}, {}, "12 345"},
      {"Ctrl+Alt+A", 6, {{Qt::Key_A, kCtrl | kAlt}}, {}, "12 345"},
      {"Alt+Shift+A", 6, {{Qt::Key_A, kAlt | kShift, "A"}}, {}, "12 345"},
      {"Alt+Backspace", 6, {{Qt::Key_Backspace, kAlt}}, {}, "12 345"},
      {"Alt+Delete", 0, {{Qt::Key_Delete, kAlt}}, {}, "12 345"},
      {"Ctrl+Backspace", 6, {{Qt::Key_Backspace, kCtrl}}, {127}, "12 345"},
      {"Ctrl+H", 6, {{Qt::Key_H, kCtrl}}, {8}, "12 34"},
      {"Shift+Backspace", 6, {{Qt::Key_Backspace, kShift}}, {8}, "12 34"},
      {"Ctrl+V", 6, {{Qt::Key_V, kCtrl}}, {22}, "12 345"},
      {"Ctrl+Z", 6, {{Qt::Key_Z, kCtrl}}, {26}, "12 345"},
      {"Shift+Insert", 6, {{Qt::Key_Insert, kShift}}, {}, "12 345"},
      {"Ctrl+Shift+Insert", 6, {{Qt::Key_Insert, kCtrl | kShift}}, {}, "12 345"},
      {"Delete", 0, {{Qt::Key_Delete}}, {}, "2 345"},
      {"Shift+Delete", 0, {{Qt::Key_Delete, kShift}}, {}, "2 345"},
      {"Ctrl+Delete", 0, {{Qt::Key_Delete, kCtrl}}, {}, "2 345"},
      {"Shift+Delete on a selection",
       0,
       {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}, {Qt::Key_Delete, kShift}},
       {},
       " 345"},
      {"Shift+Home", 6, {{Qt::Key_Home, kShift}}, {}, "12 345", "12 345"},
      {"Shift+Left", 6, {{Qt::Key_Left, kShift}}, {}, "12 345", "5"},
      {"Ctrl+Shift+Left", 6, {{Qt::Key_Left, kCtrl | kShift}}, {}, "12 345", "345"},
      {"Shift+End, then a digit", 3, {{Qt::Key_End, kShift}, {Qt::Key_7}}, {'7'}, "12 7"},
      {"Ctrl+Left, then a digit", 6, {{Qt::Key_Left, kCtrl}, {Qt::Key_7}}, {'7'}, "12 7345"},
      {"Ctrl+Insert copies", 6, {{Qt::Key_Home, kShift}, {Qt::Key_Insert, kCtrl}}, {}, "12 345", "12 345",
       "12 345"},
      {"AltGr digit", 6, {{Qt::Key_5, kAltGr, "5"}}, {'5'}, "12 3455"},
      {"AltGr @", 6, {{Qt::Key_At, kAltGr, "@"}}, {'@'}, "12 345"},
  });
}

// A kept character is taken as its plain key; the modifiers never reach the box's shortcuts.
TEST_F(PlatformEditKeys, ModifiedKeysIntoAFilterThatKeepsAll) {
  // Even when kept, 127, 11 and 21 edit nothing, so Ctrl+K and Ctrl+U do not clear the line.
  // Ctrl+Z (26) and Ctrl+V (22) still undo and paste, but Ctrl+Y (25) after an undo brings nothing
  // back.
  RecordKeys();
  Run({
      {"Alt+A", 6, {{Qt::Key_A, kAlt}}, {}, "12 345"},
      {"Alt+Backspace", 6, {{Qt::Key_Backspace, kAlt}}, {}, "12 345"},
      {"Ctrl+Backspace", 6, {{Qt::Key_Backspace, kCtrl}}, {127}, "12 345"},
      {"Ctrl+H", 6, {{Qt::Key_H, kCtrl}}, {8}, "12 34"},
      {"Ctrl+K", 0, {{Qt::Key_K, kCtrl}}, {11}, "12 345"},
      {"Ctrl+U", 6, {{Qt::Key_U, kCtrl}}, {21}, "12 345"},
      {"Ctrl+Z undoes", 6, {{Qt::Key_Z, kCtrl}}, {26}, "12 34"},
      {"Ctrl+Y after it", 6, {{Qt::Key_Z, kCtrl}, {Qt::Key_Y, kCtrl}}, {26, 25}, "12 34"},
      {"Ctrl+V pastes", 6, {{Qt::Key_V, kCtrl}}, {22}, "12 34599"},
      {"Shift+Insert", 6, {{Qt::Key_Insert, kShift}}, {}, "12 345"},
      {"Shift+A", 6, {{Qt::Key_A, kShift, "A"}}, {'A'}, "12 345A"},
      {"AltGr @", 6, {{Qt::Key_At, kAltGr, "@"}}, {'@'}, "12 345@"},
  });
}

// A key the box has no use for goes on to the parent, as in any widget; a character the filter
// discards is used up.
TEST_F(PlatformEdit, UnusedKeysGoToTheParent) {
  // Sits on the parent window and notes key presses that the edit box passed up. Presses of the
  // modifier keys themselves are left out, because QTest sends them as separate events. Returning
  // false lets the event go on as usual.
  struct Recorder : QObject {
    std::vector<int> reached;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) reached.push_back(key);
      }
      return false;
    }
  } parent;
  window.installEventFilter(&parent);
  auto play = [this](const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) QTest::keyClick(edit, s.key, s.mods);
  };

  FilterDigits();
  edit->SetText(QStringLiteral("12"));
  // The first four keys give the filter no character and the box no work, so they go up. The rest
  // are discarded or used: 3 makes 123, Left and Delete take the 3 away again, and Backspace
  // leaves 1.
  play({{Qt::Key_A, kAlt}, {Qt::Key_F5}, {Qt::Key_Insert, kShift}, {Qt::Key_1, kCtrl}, {Qt::Key_Return},
        {Qt::Key_Backspace, kCtrl}, {Qt::Key_A}, {Qt::Key_3}, {Qt::Key_Left}, {Qt::Key_Delete},
        {Qt::Key_Backspace}});
  EXPECT_EQ(parent.reached, (std::vector<int>{Qt::Key_A, Qt::Key_F5, Qt::Key_Insert, Qt::Key_1}));
  EXPECT_EQ(edit->Text(), QStringLiteral("1"));

  RecordKeys();
  parent.reached.clear();
  // Return, Escape, Ctrl+K and Ctrl+Backspace are now kept instead of discarded, yet the box has
  // no use for them, so they travel on to the parent. The 2 is used and does not.
  play({{Qt::Key_Return}, {Qt::Key_Escape}, {Qt::Key_K, kCtrl}, {Qt::Key_Backspace, kCtrl}, {Qt::Key_2}});
  EXPECT_EQ(parent.reached,
            (std::vector<int>{Qt::Key_Return, Qt::Key_Escape, Qt::Key_K, Qt::Key_Backspace}))
      << "kept, but nothing the box does";
  EXPECT_EQ(edit->Text(), QStringLiteral("12"));
}

TEST_F(PlatformEdit, ReplacedKeyIsTakenInstead) {
  edit->OnKeyPress = [](QObject*, char& key) {
    if (key == 'a') key = 'b';
    if (key == 'x') key = 8;
  };
  // Each a goes in as b, and the x, turned into 8, acts as a backspace: b, b1, b1b, then b1 again.
  QTest::keyClicks(edit, "a1ax");
  EXPECT_EQ(edit->Text(), QStringLiteral("b1"));
  EXPECT_EQ(changes, (QStringList{"b", "b1", "b1b", "b1"}));
}

TEST_F(PlatformEdit, NonAsciiCharacterComesAsAHighByte) {
  RecordKeys();
  SendText(QStringLiteral(u"中"));
  EXPECT_EQ(edit->Text(), QStringLiteral(u"中"));
  // The character is two bytes in GB, D6 D0, but the handler is called once, with the first.
  // Keeping that byte keeps the whole character.
  EXPECT_EQ(keys, std::vector<int>{0xD6});
  FilterDigits();
  // Its byte is no digit and not 8, so the character is dropped and OnChange stays silent.
  SendText(QStringLiteral(u"é"));
  EXPECT_EQ(edit->Text(), QStringLiteral(u"中"));
  EXPECT_EQ(changes, QStringList{QStringLiteral(u"中")});
}

TEST_F(PlatformEdit, InputMethodCommitGoesThroughTheFilter) {
  FilterDigits();
  // Text still being composed is not part of the box's text, so it reaches neither the filter nor
  // OnChange.
  QInputMethodEvent preedit(QStringLiteral("zhong"), {});
  QApplication::sendEvent(edit, &preedit);
  EXPECT_TRUE(edit->Text().isEmpty());
  QInputMethodEvent commit(QString(), {});
  // The commit is filtered one character at a time, but what remains is inserted in one go. The
  // result is a single change to "12", not "1" followed by "12".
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
    // SetText raises OnChange before it returns, so the handler runs again at depth 2. The nested
    // text is "1", which ends the chain.
    if (edit->Text() == "0") edit->SetText(QStringLiteral("1"));
    --depth;
  };
  QTest::keyClick(edit, Qt::Key_0);
  EXPECT_EQ(edit->Text(), QStringLiteral("1"));
  EXPECT_EQ(changes, (QStringList{"0", "1"}));
  EXPECT_EQ(depths, (std::vector<int>{1, 2}));
  // The 5 lands behind the 1, so the caret follows the text that the handler had set.
  QTest::keyClick(edit, Qt::Key_5);
  EXPECT_EQ(edit->Text(), QStringLiteral("15"));
}

TEST_F(PlatformEdit, ErrorInChangeHandlerIsShownAndTheTypedTextStays) {
  RecordingBoxes boxes;
  edit->OnChange = [](QObject*) { throw std::runtime_error("'x' is not a valid integer value"); };
  // Both keys make the handler throw. Each error gets its own box, and neither takes back the
  // character that caused it.
  QTest::keyClicks(edit, "xy");
  EXPECT_EQ(edit->Text(), QStringLiteral("xy"));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("'x' is not a valid integer value."));
}

}  // namespace
