// Input rules of the six attribute fields.
#include "editor/Main.h"

#include "platform/IntConv.h"

namespace {

// Only backspace and the digits may be typed.
void FilterKey(char& Key) {
  if (Key != 8 && (Key < '0' || Key > '9')) Key = 0;
}

int ValueOf(const TEdit* edit) { return platform::StrToInt(edit->Text().toStdString()); }

// A whole byte: never empty or "0", at most 255. Setting a text runs this again, nested; the
// texts it sets pass both steps unchanged.
void ClampByte(TEdit* edit) {
  const QString text = edit->Text();
  if (text.isEmpty() || text == QLatin1String("0")) edit->SetText(QStringLiteral("1"));
  if (ValueOf(edit) > 255) edit->SetText(QStringLiteral("255"));
}

// Four bits of a byte: at most 15. Empty and 0 stay; the save reports an empty text.
void ClampNibble(TEdit* edit) {
  if (edit->Text().isEmpty()) return;
  if (ValueOf(edit) > 15) edit->SetText(QStringLiteral("15"));
}

}  // namespace

void TfrmMain::edtWSKeyPress(QObject* /*Sender*/, char& Key) { FilterKey(Key); }

void TfrmMain::edtWSChange(QObject* /*Sender*/) { ClampByte(edtWS); }

void TfrmMain::edtTSChange(QObject* /*Sender*/) { ClampByte(edtTS); }

void TfrmMain::edtTSKeyPress(QObject* /*Sender*/, char& Key) { FilterKey(Key); }

void TfrmMain::edtZZKeyPress(QObject* /*Sender*/, char& Key) { FilterKey(Key); }

void TfrmMain::edtZZChange(QObject* Sender) {
  if (Sender == edtZZ) {
    ClampByte(edtZZ);
    return;
  }
  for (TEdit* edit : {edtCS, edtYZ, edtSZ})
    if (Sender == edit) ClampNibble(edit);
}
