/*
 * Tests that OnChange reports choices made by the user and stays silent when code changes the list
 * or the selection. The fixture's handler logs the index after each change, so a test compares
 * that log with the keys or clicks it sent.
 */
#include "platform/ComboBox.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PlatformComboBox : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(200, 100);
    combo = new TComboBox(&window);
    combo->setGeometry(10, 10, 115, 20);
    // The index is read inside the handler, so the log also proves that the selection has moved
    // before the event is raised.
    combo->OnChange = [this](QObject* sender) {
      EXPECT_EQ(sender, combo);
      changes.push_back(combo->ItemIndex());
    };
    for (const char* item : {"d", "b", "c", "a"}) combo->AddItem(QString::fromLatin1(item));
    window.show();
    window.activateWindow();
    combo->setFocus();
  }
  QWidget window;
  TComboBox* combo = nullptr;
  std::vector<int> changes;
};

TEST_F(PlatformComboBox, ChangesFromCodeRaiseNothing) {
  EXPECT_EQ(combo->ItemIndex(), -1) << "adding items selects none";
  EXPECT_EQ(combo->Count(), 4);
  EXPECT_EQ(combo->Item(0), QStringLiteral("d")) << "never sorted";
  EXPECT_EQ(combo->Item(3), QStringLiteral("a"));
  EXPECT_FALSE(combo->isEditable());
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->ItemIndex(), 2);
  combo->AddItem(QStringLiteral("e"));
  EXPECT_EQ(combo->ItemIndex(), 2);
  combo->Clear();
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Count(), 0);
  // A plain QComboBox selects the first item added to an empty list; here the selection must stay
  // at -1.
  combo->AddItem(QStringLiteral("x"));
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_TRUE(changes.empty());
}

TEST_F(PlatformComboBox, UserChoiceByKeyboardFires) {
  combo->SetItemIndex(0);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->ItemIndex(), 1);
  QTest::keyClick(combo, Qt::Key_Up);
  QTest::keyClick(combo, Qt::Key_Up);  // already the first: no change
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

TEST_F(PlatformComboBox, UserChoiceByMouseFires) {
  combo->SetItemIndex(1);
  auto chooseByMouse = [&](int index) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // Item rectangles are usable once the popup is on screen, so the click has to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect rect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    // The popup may close a little after the click, so this polls for up to 100 times 10 ms.
    for (int i = 0; i < 100 && view->isVisible(); ++i) QTest::qWait(10);
    EXPECT_FALSE(view->isVisible());
  };
  chooseByMouse(3);
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(changes, std::vector<int>{3});
  chooseByMouse(3);  // the same item again changes nothing
  EXPECT_EQ(changes, std::vector<int>{3});
  // Moves the selection away without an event, so the next click on item 3 counts as a change and
  // adds one more 3.
  combo->SetItemIndex(0);
  chooseByMouse(3);
  EXPECT_EQ(changes, (std::vector<int>{3, 3}));
}

}  // namespace
