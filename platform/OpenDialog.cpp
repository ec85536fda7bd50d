/*
 * Shows an open-file dialog for a TOpenDialog and lets its callback refuse the chosen file.
 * Execute passes the object to the current runner, which SetOpenDialogRunner can replace. The
 * default runner builds a Qt dialog and blocks in exec; each confirmed file goes back through
 * Confirm, so the callback runs while Execute is still on the stack. FileName serves both as the
 * starting selection and as the result.
 */
#include "platform/OpenDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

#include "platform/Application.h"

namespace {

// A file dialog that asks the TOpenDialog before it closes on a confirmed file.
class ConfirmingFileDialog : public QFileDialog {
 public:
  ConfirmingFileDialog(TOpenDialog& owner, QWidget* parent) : QFileDialog(parent), owner_(owner) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return;
    const QString path = QFileInfo(files.first()).absoluteFilePath();
    if (QFileInfo(path).isDir()) {  // the dialog opens the folder
      QFileDialog::accept();
      return;
    }
    // Leaving out the base accept keeps the box open, so after a refusal the user can pick another
    // file.
    if (owner_.Confirm(path)) QFileDialog::accept();
  }

 private:
  TOpenDialog& owner_;
};

class FileDialogRunner : public OpenDialogRunner {
 public:
  bool Run(TOpenDialog& dialog, QWidget* parent) override {
    ConfirmingFileDialog box(dialog, parent);
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    box.setFileMode(QFileDialog::AnyFile);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setSizeGripEnabled(true);
    box.setOption(QFileDialog::HideNameFilterDetails, true);  // an entry shows its description alone
    box.setFilter(box.filter() & ~QDir::CaseSensitive);        // patterns match in any letter case
    box.setWindowModality(Qt::ApplicationModal);
    const QStringList filters = dialog.NameFilters();
    if (!filters.isEmpty()) {
      box.setNameFilters(filters);
      // FilterIndex counts from 1: 2 selects filters[1], while 0 or a number past the end falls
      // back to the first filter.
      const int index = dialog.FilterIndex - 1;
      box.selectNameFilter(filters.value(index >= 0 && index < filters.size() ? index : 0));
    }
    if (!dialog.FileName.isEmpty()) box.selectFile(dialog.FileName);
    Place(box, parent);
    return box.exec() == QDialog::Accepted;
  }

 private:
  // Centred across the active window's monitor, its top a third of the way down the free height.
  static void Place(QWidget& box, QWidget* parent) {
    QWidget* active = QApplication::activeWindow();
    QWidget* anchor = active != nullptr ? active : parent;
    QScreen* screen = anchor != nullptr ? anchor->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The position below depends on the box's size, so the size is settled first.
    box.resize(box.sizeHint());
    const QRect area = screen->availableGeometry();
    // With 1080 free pixels and a box 480 high, the top lies 200 below the area's top.
    box.move(area.x() + (area.width() - box.width()) / 2, area.y() + (area.height() - box.height()) / 3);
  }
};

FileDialogRunner fileDialogRunner;
OpenDialogRunner* openDialogRunner = &fileDialogRunner;

}  // namespace

void SetOpenDialogRunner(OpenDialogRunner* runner) {
  // The runner is kept by pointer and not owned, so it must outlive its use here.
  openDialogRunner = runner != nullptr ? runner : &fileDialogRunner;
}

TOpenDialog::TOpenDialog(QObject* parent) : QObject(parent) {}

bool TOpenDialog::Execute(QWidget* parent) { return openDialogRunner->Run(*this, parent); }

bool TOpenDialog::Confirm(const QString& fullPath) {
  const QString before = FileName;
  // Set before the handler runs so that it can read the candidate path from FileName.
  FileName = fullPath;
  bool canClose = true;
  if (OnCanClose) platform::Guard([&] { OnCanClose(this, canClose); });
  if (!canClose) FileName = before;
  return canClose;
}

QStringList TOpenDialog::NameFilters() const {
  QStringList result;
  const QStringList parts = Filter.split(u'|');
  // Takes description and pattern in pairs and drops a description left without a pattern.
  // "Data|*.dat;*.bin" gives "Data (*.dat *.bin)", and an empty Filter gives an empty list.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    result << QStringLiteral("%1 (%2)").arg(parts[i], patterns.simplified());
  }
  return result;
}
