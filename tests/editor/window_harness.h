#pragma once
// A real main window on the offscreen platform, with the message boxes and the open dialog
// replaced through their seams, and the current directory in a fresh temp folder.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/GridSort.h"
#include "editor/Main.h"
#include "platform/Application.h"
#include "platform/OpenDialog.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/ScenarioFixture.h"

namespace window_test {

// Confirms `paths` one after another as a user would, stopping at the first the dialog accepts;
// cancels when none is left.
class FakeDialog : public OpenDialogRunner {
 public:
  bool Run(TOpenDialog& dialog, QWidget*) override {
    ++runs;
    if (onRun) onRun();
    for (const QString& path : paths) {
      const bool closed = dialog.Confirm(path);
      results.push_back(closed);
      if (afterConfirm) afterConfirm(closed);
      if (closed) return true;
    }
    return false;
  }
  QStringList paths;
  std::vector<bool> results;
  std::function<void(bool closed)> afterConfirm;
  std::function<void()> onRun;  // as the dialog comes up
  int runs = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AllWJ = WJTable{};
    DatPath.clear();
    FileLoaded = false;
    LastSortCol = 50;
    SetOpenDialogRunner(&dialog);
    oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(cwd.Path());

    w = std::make_unique<TfrmMain>();
    frmMain = w.get();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  }

  void TearDown() override {
    w.reset();
    frmMain = nullptr;
    std::filesystem::current_path(oldCwd);
    SetOpenDialogRunner(nullptr);
  }

  std::string CwdFile() const { return std::filesystem::current_path().string() + "/SINARIO.DAT"; }

  static std::string Write(const qsl_test::ScenarioFixture& f, const std::string& path) {
    f.Write(path);
    return path;
  }

  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

  void PressOpen() { Click(w->btnOpen); }

  // Loads `path` through the dialog (no SINARIO.DAT in the current directory).
  void LoadThroughDialog(const std::string& path) {
    dialog.paths = {QString::fromStdString(path)};
    PressOpen();
    dialog.paths.clear();
  }

  // Moves a picker's selection with the arrow keys, as the user would.
  static void Choose(TComboBox* box, int index) {
    while (box->ItemIndex() < index) QTest::keyClick(box, Qt::Key_Down);
    while (box->ItemIndex() > index) QTest::keyClick(box, Qt::Key_Up);
  }

  // A press on the given cell of the grid (scrolled into view first).
  void PressCell(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
    TStringGrid* g = w->sgQWJ;
    if (row >= g->FixedRows() && (row < g->TopRow() || row >= g->TopRow() + g->VisibleRowCount()))
      g->SetTopRow(row);
    QWidget* vp = g->viewport();
    for (int y = 0; y < vp->height(); ++y) {
      for (int x = 0; x < vp->width(); ++x) {
        int c = -1, r = -1;
        g->MouseToCell(x, y, c, r);
        if (c == col && r == row) {
          QTest::mouseClick(vp, button, Qt::NoModifier, QPoint(x + 4, y + 4));
          return;
        }
      }
    }
    ADD_FAILURE() << "cell " << col << "," << row << " not on screen";
  }

  QStringList FieldTexts() const {
    return {w->edtWS->Text(), w->edtTS->Text(), w->edtZZ->Text(),
            w->edtCS->Text(), w->edtYZ->Text(), w->edtSZ->Text()};
  }

  static QStringList Texts(const qsl_test::GeneralAttrs& a) {
    return {QString::number(a.WS), QString::number(a.TS), QString::number(a.ZZ),
            QString::number(a.CS), QString::number(a.YZ), QString::number(a.SZ)};
  }

  QStringList GridRow(int row) const {
    QStringList cells;
    for (int c = 0; c < w->sgQWJ->ColCount(); ++c) cells << w->sgQWJ->Cells(c, row);
    return cells;
  }

  std::vector<QWidget*> Controls() const {
    return {w->cbbJB, w->cbbWJName, w->edtWS, w->edtTS, w->edtZZ, w->btnOpen,
            w->btnSave, w->sgQWJ, w->edtCS, w->edtYZ, w->edtSZ};
  }

  // What the window looks like to the user, for "nothing changed" checks.
  struct Snapshot {
    bool enabled[11];
    int scenario, general, generals;
    QStringList fields;
    QStringList grid;
    friend bool operator==(const Snapshot& a, const Snapshot& b) {
      return std::equal(a.enabled, a.enabled + 11, b.enabled) && a.scenario == b.scenario &&
             a.general == b.general && a.generals == b.generals && a.fields == b.fields && a.grid == b.grid;
    }
  };
  Snapshot Snap() const {
    Snapshot s{};
    auto controls = Controls();
    for (int i = 0; i < 11; ++i) s.enabled[i] = controls[i]->isEnabled();
    s.scenario = w->cbbJB->ItemIndex();
    s.general = w->cbbWJName->ItemIndex();
    s.generals = w->cbbWJName->Count();
    s.fields = FieldTexts();
    for (int r = 0; r < w->sgQWJ->RowCount(); ++r) s.grid << GridRow(r);
    return s;
  }

  qsl_test::TempDir cwd;    // the current directory during the test
  qsl_test::TempDir other;  // somewhere else, for files chosen in the dialog
  std::filesystem::path oldCwd;
  RecordingBoxes recorder;
  FakeDialog dialog;
  std::unique_ptr<TfrmMain> w;
};

}  // namespace window_test
