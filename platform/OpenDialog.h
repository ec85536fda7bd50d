#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

class TOpenDialog : public QObject {
 public:
  explicit TOpenDialog(QObject* parent = nullptr);

  QString Filter;  // "description|pattern|description|pattern..."; patterns separated by ";"
  int FilterIndex = 1;
  QString FileName;  // during OnCanClose: the path being confirmed; afterwards the last confirmed path
  std::function<void(QObject* Sender, bool& CanClose)> OnCanClose;  // CanClose true on entry

  bool Execute(QWidget* parent);  // modal; true when a file was confirmed and the dialog closed
  // Called by the dialog on confirmation: sets FileName, fires OnCanClose, returns CanClose
  // (FileName goes back to what it was when false).
  bool Confirm(const QString& fullPath);

  // Filter as the name filters of a file dialog: "SINARIO.DAT (SINARIO.DAT)".
  QStringList NameFilters() const;
};

// How the dialog is shown. The default shows a non-native QFileDialog, which lists the files whose
// names match a pattern in any letter case and shows each filter by its description alone, and calls
// dialog.Confirm(path) when the user confirms a file.
class OpenDialogRunner {
 public:
  virtual ~OpenDialogRunner() = default;
  virtual bool Run(TOpenDialog& dialog, QWidget* parent) = 0;
};
void SetOpenDialogRunner(OpenDialogRunner* runner);  // nullptr restores the default
