#pragma once
// The editor's one window and the state kept beside it.

#include <string>

#include <QWidget>

#include "editor/ScenarioFile.h"
#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/Label.h"
#include "platform/OpenDialog.h"
#include "platform/StringGrid.h"

class TfrmMain : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);

  TComboBox* cbbWJName;
  TButton* btnOpen;
  TEdit* edtWS;
  TEdit* edtTS;
  TEdit* edtZZ;
  TButton* btnSave;
  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TOpenDialog* odMain;
  TComboBox* cbbJB;
  TLabel* Label4;
  TLabel* Label5;
  TStringGrid* sgQWJ;
  TLabel* Label8;
  TEdit* edtCS;
  TLabel* Label9;
  TEdit* edtYZ;
  TLabel* Label10;
  TEdit* edtSZ;

  void btnOpenClick(QObject* Sender);
  void odMainCanClose(QObject* Sender, bool& CanClose);
  // Reads the file into AllWJ and shows its first scenario. On a failure it says so in a message
  // box, changes nothing and returns false.
  bool LoadWJ(const std::string& path);
  void cbbWJNameChange(QObject* Sender);
  void cbbJBChange(QObject* Sender);
  void btnSaveClick(QObject* Sender);
  void CanDo();
  void ShowAll();
  void edtWSKeyPress(QObject* Sender, char& Key);
  void edtWSChange(QObject* Sender);
  void edtTSChange(QObject* Sender);
  void edtTSKeyPress(QObject* Sender, char& Key);
  void edtZZKeyPress(QObject* Sender, char& Key);
  void edtZZChange(QObject* Sender);
  void sgQWJMouseDown(QObject* Sender, TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
};

extern WJTable AllWJ;         // the four scenarios' generals, file order
extern std::string DatPath;   // the file AllWJ was read from; empty until the first load
extern bool FileLoaded;       // set by every load, never reset
extern TfrmMain* frmMain;
