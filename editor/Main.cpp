#include "editor/Main.h"

#include <array>
#include <exception>
#include <filesystem>
#include <functional>

#include <QFile>
#include <QFont>
#include <QStringList>

#include "editor/GridSort.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "ui_Main.h"

WJTable AllWJ;
std::string DatPath;
bool FileLoaded = false;
TfrmMain* frmMain = nullptr;

namespace {

const char kFileName[] = "SINARIO.DAT";

// Grid header, in the order of the WJSZ fields.
const std::array<QString, 7> kHeader = {
    QStringLiteral("武将名"), QStringLiteral("武力"), QStringLiteral("统率"), QStringLiteral("政治"),
    QStringLiteral("城塞"),   QStringLiteral("野战"), QStringLiteral("水战")};

QString NameText(const WJSZ& wj) { return platform::AnsiToQString(wj.Name); }

// The six fields in the order WS TS ZZ CS YZ SZ; each change runs that field's rules.
void ShowWJ(TfrmMain& f, const WJSZ& wj) {
  f.edtWS->SetText(QString::number(wj.WS));
  f.edtTS->SetText(QString::number(wj.TS));
  f.edtZZ->SetText(QString::number(wj.ZZ));
  f.edtCS->SetText(QString::number(wj.CS));
  f.edtYZ->SetText(QString::number(wj.YZ));
  f.edtSZ->SetText(QString::number(wj.SZ));
}

bool ValidScenario(int s) { return s >= 0 && s < scenario::kScenarios; }
bool ValidGeneral(int g) { return g >= 0 && g < scenario::kGenerals; }

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent) {
  Q_INIT_RESOURCE(editor);

  // A Song face first. The bitmap one has a 12-pixel strike only, so it is left out where a pixel
  // is not a device pixel; the scalable faces after it also draw what it lacks. The application
  // gets it too: a line edit lays out its text in that font before it takes the window's, and the
  // boxes and the open dialog then match the window.
  QFont font;
  QStringList families = {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun")};
  if (devicePixelRatio() == 1) families << QStringLiteral("WenQuanYi Bitmap Song");
  families << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("Noto Sans CJK")
           << QStringLiteral("WenQuanYi Zen Hei") << QStringLiteral("Source Han Sans SC");
  font.setFamilies(families);
  font.setPixelSize(12);
  font.setWeight(QFont::Normal);
  QApplication::setFont(font);
  setFont(font);

  Ui::TfrmMain ui;
  ui.setupUi(this);
  cbbWJName = ui.cbbWJName;
  btnOpen = ui.btnOpen;
  edtWS = ui.edtWS;
  edtTS = ui.edtTS;
  edtZZ = ui.edtZZ;
  btnSave = ui.btnSave;
  Label1 = ui.Label1;
  Label2 = ui.Label2;
  Label3 = ui.Label3;
  odMain = new TOpenDialog(this);
  cbbJB = ui.cbbJB;
  Label4 = ui.Label4;
  Label5 = ui.Label5;
  sgQWJ = ui.sgQWJ;
  Label8 = ui.Label8;
  edtCS = ui.edtCS;
  Label9 = ui.Label9;
  edtYZ = ui.edtYZ;
  Label10 = ui.Label10;
  edtSZ = ui.edtSZ;

  // Title bar with the system menu and the close button only.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  move(240, 229);

  sgQWJ->SetColCount(7);
  sgQWJ->SetRowCount(128);
  sgQWJ->SetFixedRows(1);
  sgQWJ->SetFixedCols(0);
  sgQWJ->SetDefaultColWidth(34);
  sgQWJ->SetDefaultRowHeight(18);
  sgQWJ->SetColWidths(0, 69);

  odMain->setObjectName(QStringLiteral("odMain"));
  odMain->Filter = QStringLiteral("SINARIO.DAT|SINARIO.DAT");
  odMain->FilterIndex = 1;

  btnOpen->OnClick = std::bind_front(&TfrmMain::btnOpenClick, this);
  btnSave->OnClick = std::bind_front(&TfrmMain::btnSaveClick, this);
  cbbJB->OnChange = std::bind_front(&TfrmMain::cbbJBChange, this);
  cbbWJName->OnChange = std::bind_front(&TfrmMain::cbbWJNameChange, this);
  edtWS->OnChange = std::bind_front(&TfrmMain::edtWSChange, this);
  edtWS->OnKeyPress = std::bind_front(&TfrmMain::edtWSKeyPress, this);
  edtTS->OnChange = std::bind_front(&TfrmMain::edtTSChange, this);
  edtTS->OnKeyPress = std::bind_front(&TfrmMain::edtTSKeyPress, this);
  for (TEdit* edit : {edtZZ, edtCS, edtYZ, edtSZ}) {
    edit->OnChange = std::bind_front(&TfrmMain::edtZZChange, this);
    edit->OnKeyPress = std::bind_front(&TfrmMain::edtZZKeyPress, this);
  }
  sgQWJ->OnMouseDown = std::bind_front(&TfrmMain::sgQWJMouseDown, this);
  odMain->OnCanClose = std::bind_front(&TfrmMain::odMainCanClose, this);
}

void TfrmMain::btnOpenClick(QObject* /*Sender*/) {
  // The name in any letter case; a root directory gives two separators in a row.
  const auto candidate = platform::FindFile(std::filesystem::current_path().string(), kFileName);
  if (candidate && LoadWJ(*candidate)) {
    CanDo();
    ShowAll();
    FileLoaded = true;
    return;
  }
  // No file here, or it did not load (its message is shown): the user picks one.
  odMain->Execute(this);
}

void TfrmMain::odMainCanClose(QObject* /*Sender*/, bool& CanClose) {
  if (!LoadWJ(QFile::encodeName(odMain->FileName).toStdString())) {
    CanClose = false;  // stay open for another choice
    return;
  }
  CanDo();
  ShowAll();
  FileLoaded = true;
}

bool TfrmMain::LoadWJ(const std::string& path) {
  WJTable table;
  try {
    table = scenario::LoadScenarioFile(path);
  } catch (const ScenarioFileError&) {
    platform::ShowException(std::current_exception());  // shown like any other error, caught here
    return false;
  }
  DatPath = path;
  AllWJ = std::move(table);

  cbbJB->SetItemIndex(0);
  cbbWJName->Clear();
  for (const WJSZ& wj : AllWJ[0]) cbbWJName->AddItem(NameText(wj));
  cbbWJName->SetItemIndex(0);
  cbbJBChange(this);
  return true;
}

void TfrmMain::cbbWJNameChange(QObject* /*Sender*/) {
  const int s = cbbJB->ItemIndex();
  const int g = cbbWJName->ItemIndex();
  if (!ValidScenario(s) || !ValidGeneral(g)) return;
  ShowWJ(*this, AllWJ[s][g]);
}

void TfrmMain::cbbJBChange(QObject* /*Sender*/) {
  const int s = cbbJB->ItemIndex();
  if (!ValidScenario(s)) return;
  cbbWJName->Clear();
  for (const WJSZ& wj : AllWJ[s]) cbbWJName->AddItem(NameText(wj));
  cbbWJName->SetItemIndex(0);
  ShowWJ(*this, AllWJ[s][0]);
  ShowAll();
}

void TfrmMain::btnSaveClick(QObject* /*Sender*/) {
  const AttributeTexts texts{
      edtCS->Text().toStdString(), edtYZ->Text().toStdString(), edtSZ->Text().toStdString(),
      edtWS->Text().toStdString(), edtTS->Text().toStdString(), edtZZ->Text().toStdString()};
  scenario::SaveGeneral(DatPath, AllWJ, cbbJB->ItemIndex(), cbbWJName->ItemIndex(), texts);
}

void TfrmMain::CanDo() {
  cbbJB->setEnabled(true);
  edtWS->setEnabled(true);
  edtTS->setEnabled(true);
  edtZZ->setEnabled(true);
  sgQWJ->setEnabled(true);
  edtCS->setEnabled(true);
  edtYZ->setEnabled(true);
  edtSZ->setEnabled(true);
  btnSave->setEnabled(true);
  cbbWJName->setEnabled(true);
}

void TfrmMain::ShowAll() {
  for (int row = 0; row < sgQWJ->RowCount(); ++row)
    for (int col = 0; col < sgQWJ->ColCount(); ++col) sgQWJ->SetCells(col, row, QString());
  for (int col = 0; col < static_cast<int>(kHeader.size()); ++col) sgQWJ->SetCells(col, 0, kHeader[col]);

  const int s = cbbJB->ItemIndex();
  if (!ValidScenario(s)) return;
  for (int g = 0; g < scenario::kGenerals; ++g) {
    const WJSZ& wj = AllWJ[s][g];
    const int row = g + 1;
    sgQWJ->SetCells(0, row, wj.Name.empty() ? QStringLiteral(" ") : NameText(wj));
    sgQWJ->SetCells(1, row, QString::number(wj.WS));
    sgQWJ->SetCells(2, row, QString::number(wj.TS));
    sgQWJ->SetCells(3, row, QString::number(wj.ZZ));
    sgQWJ->SetCells(4, row, QString::number(wj.CS));
    sgQWJ->SetCells(5, row, QString::number(wj.YZ));
    sgQWJ->SetCells(6, row, QString::number(wj.SZ));
  }
}

void TfrmMain::sgQWJMouseDown(QObject* /*Sender*/, TMouseButton Button, Qt::KeyboardModifiers /*Shift*/,
                              int X, int Y) {
  if (!FileLoaded) return;
  GridTitleClick(*sgQWJ, Button, X, Y);

  const QString text = sgQWJ->Cells(0, sgQWJ->Row());
  int found = -1;
  for (int k = 0; k < cbbWJName->Count() && found < 0; ++k)
    if (QString::compare(cbbWJName->Item(k), text, Qt::CaseInsensitive) == 0) found = k;
  // An empty name stands in the grid as a single space.
  if (found < 0 && text == QStringLiteral(" "))
    for (int k = 0; k < cbbWJName->Count() && found < 0; ++k)
      if (cbbWJName->Item(k).isEmpty()) found = k;
  if (found < 0) return;  // no such general: selection and fields stay

  cbbWJName->SetItemIndex(found);
  cbbWJNameChange(this);
}
