/*
 * Tests the open dialog in two ways. Most tests call Confirm directly or put a scripted runner in
 * place of the user, to check how OnCanClose accepts or refuses a path and what FileName holds
 * afterwards. The last two run Qt's real file dialog; Execute blocks there, so a timer set
 * beforehand operates the dialog from inside its event loop.
 */
#include "platform/OpenDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/support/RecordingBoxes.h"

namespace {

// Stands in for the user: confirms the given paths one after another, or cancels.
class ScriptedRunner : public OpenDialogRunner {
 public:
  // The runner is one setting for the whole program. The destructor resets it, so a later test
  // neither calls a dead object nor misses the real dialog.
  ScriptedRunner() { SetOpenDialogRunner(this); }
  ~ScriptedRunner() override { SetOpenDialogRunner(nullptr); }
  bool Run(TOpenDialog& dialog, QWidget*) override {
    // Stops at the first accepted path. A refusal moves on to the next, as a user would try again,
    // and running out of paths counts as a cancel, so an empty list cancels at once.
    for (const QString& path : paths)
      if (dialog.Confirm(path)) return true;
    return false;
  }
  QStringList paths;
};

TEST(PlatformOpenDialog, ConfirmShowsThePathDuringTheHandler) {
  TOpenDialog dialog;
  dialog.FileName = QStringLiteral("/old/SINARIO.DAT");
  QStringList seen;
  bool refuse = false;
  // FileName already holds the new path while the handler runs, and canClose arrives as true, so a
  // handler that does nothing accepts.
  dialog.OnCanClose = [&](QObject* sender, bool& canClose) {
    EXPECT_EQ(sender, &dialog);
    EXPECT_TRUE(canClose);
    seen << dialog.FileName;
    if (refuse) canClose = false;
  };
  EXPECT_TRUE(dialog.Confirm(QStringLiteral("/a/SINARIO.DAT")));
  EXPECT_EQ(dialog.FileName, QStringLiteral("/a/SINARIO.DAT"));
  refuse = true;
  EXPECT_FALSE(dialog.Confirm(QStringLiteral("/b/SINARIO.DAT")));
  // The name falls back to the last accepted path, not to the one set before the first Confirm.
  EXPECT_EQ(dialog.FileName, QStringLiteral("/a/SINARIO.DAT")) << "a refused path is not kept";
  EXPECT_EQ(seen, (QStringList{"/a/SINARIO.DAT", "/b/SINARIO.DAT"}));
}

TEST(PlatformOpenDialog, HandlerErrorIsShownAndTheDialogCloses) {
  RecordingBoxes boxes;
  TOpenDialog dialog;
  // The error is shown, but canClose was left true, so Confirm still accepts the path.
  dialog.OnCanClose = [](QObject*, bool&) { throw std::runtime_error("cannot read"); };
  EXPECT_TRUE(dialog.Confirm(QStringLiteral("/a/SINARIO.DAT")));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("cannot read."));
}

TEST(PlatformOpenDialog, ExecuteGoesThroughTheRunner) {
  ScriptedRunner runner;
  TOpenDialog dialog;
  dialog.FileName = QStringLiteral("/old/SINARIO.DAT");
  EXPECT_FALSE(dialog.Execute(nullptr)) << "cancelled";
  EXPECT_EQ(dialog.FileName, QStringLiteral("/old/SINARIO.DAT"));
  int asked = 0;
  // Refuses the first question and accepts the second, so /x is turned down and /y becomes the
  // result.
  dialog.OnCanClose = [&](QObject*, bool& canClose) { canClose = ++asked > 1; };
  runner.paths = {QStringLiteral("/x/SINARIO.DAT"), QStringLiteral("/y/SINARIO.DAT")};
  EXPECT_TRUE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.FileName, QStringLiteral("/y/SINARIO.DAT"));
}

// Filter lists descriptions and patterns in turn, split by '|'. Each pair becomes one Qt filter,
// with the semicolons between patterns turned into spaces.
TEST(PlatformOpenDialog, NameFilters) {
  TOpenDialog dialog;
  dialog.Filter = QStringLiteral("SINARIO.DAT|SINARIO.DAT");
  EXPECT_EQ(dialog.NameFilters(), QStringList{"SINARIO.DAT (SINARIO.DAT)"});
  dialog.Filter = QStringLiteral("Text|*.txt;*.log|All|*");
  EXPECT_EQ(dialog.NameFilters(), (QStringList{"Text (*.txt *.log)", "All (*)"}));
}

// The real file dialog: a typed name that does not exist is confirmed with its full path, a
// refusal keeps the dialog open, and a later showing offers the last path.
TEST(PlatformOpenDialog, DefaultRunnerConfirmsATypedName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString typed = QDir(dir.path()).filePath(QStringLiteral("SINARIO.DAT"));
  TOpenDialog dialog;
  dialog.Filter = QStringLiteral("SINARIO.DAT|SINARIO.DAT");
  QStringList seen;
  bool refuseFirst = true;
  dialog.OnCanClose = [&](QObject*, bool& canClose) {
    seen << dialog.FileName;
    if (refuseFirst) canClose = false;
    refuseFirst = false;
  };
  QString offered;
  QStringList filters;
  bool stayedOpen = false;
  auto typeAndConfirm = [&] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The name field and the type list are found by the object names that Qt's own dialog gives
    // them; a native system dialog would have no such children.
    auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    offered = name->text();
    auto* types = box->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    for (int i = 0; i < types->count(); ++i) filters << types->itemText(i);
    name->setText(typed);
    // The first Return is refused by the handler, so the dialog has to be visible still. The
    // second confirms the same name and closes it, which is why seen holds the path twice.
    QTest::keyClick(name, Qt::Key_Return);  // refused: stays open
    stayedOpen = box->isVisible();
    QTest::keyClick(name, Qt::Key_Return);
  };
  // Queued before Execute, which does not return until the dialog closes; the timer fires once the
  // dialog's event loop runs.
  QTimer::singleShot(0, typeAndConfirm);
  EXPECT_TRUE(dialog.Execute(nullptr));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(seen, (QStringList{typed, typed}));
  EXPECT_EQ(dialog.FileName, typed);
  EXPECT_EQ(filters, QStringList{"SINARIO.DAT"}) << "the description alone";
  // FileName was empty on this first showing, so there was no name to offer.
  EXPECT_TRUE(offered.isEmpty());

  seen.clear();
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Now the accepted name is offered, without its folder.
    offered = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    // Rejecting closes the dialog without a question to OnCanClose, so seen stays empty.
    box->reject();
  });
  EXPECT_FALSE(dialog.Execute(nullptr));
  EXPECT_EQ(offered, QStringLiteral("SINARIO.DAT"));
  EXPECT_TRUE(seen.isEmpty());
  EXPECT_EQ(dialog.FileName, typed) << "a cancel keeps the name";
}

// The real dialog lists the files named like the pattern in any letter case, and folders.
TEST(PlatformOpenDialog, DefaultRunnerListsTheNameInAnyLetterCase) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir d(dir.path());
  // Three spellings of the name should be listed; the .bak and the .txt should not. Together with
  // the folder made below that makes four rows.
  for (const char* name : {"SINARIO.DAT", "sinario.dat", "Sinario.Dat", "SINARIO.DAT.bak", "other.txt"}) {
    QFile file(d.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(d.mkdir(QStringLiteral("game")));
  TOpenDialog dialog;
  dialog.Filter = QStringLiteral("SINARIO.DAT|SINARIO.DAT");
  dialog.FileName = d.filePath(QStringLiteral("SINARIO.DAT"));  // the dialog opens in that folder
  QStringList listed;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* model = box->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex root = model->index(dir.path());
    // The model reads the folder in the background, so the rows appear some time after the dialog
    // opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) >= 4; }, 5000));
    QTest::qWait(50);  // let the model take in every entry
    for (int i = 0; i < model->rowCount(root); ++i) listed << model->index(i, 0, root).data().toString();
    box->reject();
  });
  EXPECT_FALSE(dialog.Execute(nullptr));
  // The model's order is not under test. Sorting by character code puts capitals first, hence
  // "game" between "Sinario.Dat" and "sinario.dat".
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"SINARIO.DAT", "Sinario.Dat", "game", "sinario.dat"}));
}

}  // namespace
