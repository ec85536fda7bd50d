// The window's behaviour: start state, opening, the pickers, grid presses and the save.
#include <sys/stat.h>

#include <QEvent>

#include "tests/editor/window_harness.h"

namespace window_test {
namespace {

using qsl_test::GeneralAttrs;
using qsl_test::ScenarioFixture;

// Drives the window with presses, keys and prepared dialog answers, then compares picker, fields,
// grid and file bytes with the data a ScenarioFixture put on disk. A typical test writes such a
// file, loads it with PressOpen from the current directory or with LoadThroughDialog from
// elsewhere, and checks the window along with the shared FileLoaded, DatPath and AllWJ. The file
// has to be in place before Open is pressed, since that press reads it. The dialog member counts
// runs and offers hooks into them, and recorder keeps the message boxes shown.
const char kZhangFei[] = "\xB1\x69\xAD\xB8";  // 張飛 in Big5

// What stands at path, without opening anything but a regular file: its bytes, or its kind.
std::string FileBytes(const std::string& path) {
  // symlink_status looks at the link itself. Following a link to /dev/zero would make ReadFile
  // read without end, and opening a fifo that has no writer would block the test.
  const auto st = std::filesystem::symlink_status(path);
  if (std::filesystem::is_symlink(st)) return "link to " + std::filesystem::read_symlink(path).string();
  if (std::filesystem::is_fifo(st)) return "fifo";
  const auto bytes = ScenarioFixture::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(WindowTest, StartsWithOnlyOpenResponding) {
  EXPECT_EQ(QApplication::focusWidget(), w->btnOpen);
  for (QWidget* c : Controls()) EXPECT_EQ(c->isEnabled(), c == w->btnOpen) << c->objectName().toStdString();

  // With a single enabled control, the focus chain leads back to the button in both directions.
  QTest::keyClick(w->btnOpen, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), w->btnOpen);
  QTest::keyClick(w->btnOpen, Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), w->btnOpen);

  EXPECT_EQ(w->cbbWJName->Count(), 0);
  EXPECT_EQ(w->cbbJB->ItemIndex(), -1);
  for (const QString& t : FieldTexts()) EXPECT_TRUE(t.isEmpty());
  // Row 0 is part of the loop: the headings, too, appear only with a load.
  for (int r = 0; r < 128; ++r) EXPECT_EQ(GridRow(r), QStringList(7, QString())) << r;

  // Presses and keys on the disabled controls change nothing.
  const Snapshot before = Snap();
  PressCell(0, 2);
  QTest::keyClick(w->cbbJB, Qt::Key_Down);
  QTest::keyClicks(w->edtWS, "12");
  EXPECT_TRUE(Snap() == before);
  EXPECT_FALSE(FileLoaded);
  EXPECT_TRUE(recorder.shown.empty());
}

TEST_F(WindowTest, TabOrderAfterLoad) {
  Write(ScenarioFixture(3), CwdFile());
  PressOpen();
  ASSERT_TRUE(FileLoaded);
  for (QWidget* c : Controls()) EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();

  w->cbbJB->setFocus(Qt::TabFocusReason);
  // The start and 11 Tab presses make 12 entries, matching the 11 controls in their order and then
  // cbbJB again, so the focus has gone round exactly once.
  std::vector<QWidget*> visited{QApplication::focusWidget()};
  for (int i = 0; i < 11; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  std::vector<QWidget*> expected = Controls();
  expected.push_back(w->cbbJB);
  EXPECT_EQ(visited, expected);
}

TEST_F(WindowTest, OpenLoadsTheFileInTheCurrentDirectory) {
  ScenarioFixture f(7);
  f.SetName(0, 0, kZhangFei);
  const std::string path = Write(f, CwdFile());
  PressOpen();

  EXPECT_EQ(dialog.runs, 0);
  EXPECT_TRUE(recorder.shown.empty());
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(DatPath, path);
  EXPECT_EQ(AllWJ, scenario::LoadScenarioFile(path));

  EXPECT_EQ(w->cbbJB->ItemIndex(), 0);
  ASSERT_EQ(w->cbbWJName->Count(), 127);
  EXPECT_EQ(w->cbbWJName->ItemIndex(), 0);
  // The name goes into the file as traditional Big5 and has to come out in simplified characters.
  EXPECT_EQ(w->cbbWJName->Item(0), QStringLiteral("张飞"));
  // AllWJ was compared with a separate parse of the file above, so it can serve as the expected
  // value here.
  for (int g = 0; g < 127; ++g) EXPECT_EQ(w->cbbWJName->Item(g), platform::AnsiToQString(AllWJ[0][g].Name));
  EXPECT_EQ(FieldTexts(), Texts(f.Attrs(0, 0)));

  EXPECT_EQ(GridRow(0), (QStringList{"武将名", "武力", "统率", "政治", "城塞", "野战", "水战"}));
  for (int g = 0; g < 127; ++g)
    EXPECT_EQ(GridRow(g + 1), QStringList{w->cbbWJName->Item(g)} + Texts(f.Attrs(0, g))) << g;

  // Pressed again, Open reads the file anew and replaces everything.
  ScenarioFixture f2(8);
  Write(f2, path);
  PressOpen();
  EXPECT_EQ(dialog.runs, 0);
  EXPECT_EQ(AllWJ, scenario::LoadScenarioFile(path));
  EXPECT_EQ(FieldTexts(), Texts(f2.Attrs(0, 0)));
  // Row 5 is general 4, as row 0 holds the headings. mid(1) drops the name column and leaves the
  // six values.
  EXPECT_EQ(GridRow(5).mid(1), Texts(f2.Attrs(0, 4)));
}

// Field changes run while the fields are still disabled, the grid is filled inside the scenario
// change and once more after the controls are enabled, and FileLoaded comes last.
TEST_F(WindowTest, OrderOfEventsOfALoad) {
  Write(ScenarioFixture(5), CwdFile());
  std::vector<std::string> log;

  // Calls onEnable when a watched control has just become enabled; a change to disabled is passed
  // over. Returning false lets the event go on to the control, so watching does not alter the
  // load.
  struct Filter : QObject {
    std::function<void(QObject*)> onEnable;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::EnabledChange && static_cast<QWidget*>(o)->isEnabled()) onEnable(o);
      return false;
    }
  } filter;
  filter.onEnable = [&](QObject* o) {
    // The heading cell is empty until the first fill, so it tells whether the grid was filled
    // before this control was enabled.
    const bool filled = w->sgQWJ->Cells(0, 0) == QStringLiteral("武将名");
    log.push_back("enable " + o->objectName().toStdString() + (filled ? " filled" : " empty") +
                  (FileLoaded ? " loaded" : ""));
    w->sgQWJ->SetCells(1, 1, QStringLiteral("#"));  // a later fill overwrites it
  };
  for (QWidget* c : Controls()) c->installEventFilter(&filter);

  for (TEdit* e : {w->edtWS, w->edtTS, w->edtZZ, w->edtCS, w->edtYZ, w->edtSZ}) {
    // The capture inner copies the window's own handler before the assignment replaces it; reading
    // e->OnChange at call time instead would make the wrapper call itself. e is captured by value
    // because the loop variable is gone when the handler runs.
    e->OnChange = [&, e, inner = e->OnChange](QObject* sender) {
      log.push_back("change " + e->objectName().toStdString() + (e->isEnabled() ? " enabled" : " disabled") +
                    (w->sgQWJ->Cells(0, 0).isEmpty() ? " grid-empty" : " grid-filled") +
                    (w->cbbWJName->Count() == 127 && w->cbbWJName->ItemIndex() == 0 ? " picker" : ""));
      inner(sender);
    };
  }

  PressOpen();
  ASSERT_TRUE(FileLoaded);
  // Each field changes once, with the picker already filled and standing on its first item. No
  // enable entry ends in "loaded", so FileLoaded is still false when the last control is enabled.
  const std::vector<std::string> expected = {
      "change edtWS disabled grid-empty picker", "change edtTS disabled grid-empty picker",
      "change edtZZ disabled grid-empty picker", "change edtCS disabled grid-empty picker",
      "change edtYZ disabled grid-empty picker", "change edtSZ disabled grid-empty picker",
      "enable cbbJB filled",  "enable edtWS filled", "enable edtTS filled", "enable edtZZ filled",
      "enable sgQWJ filled",  "enable edtCS filled", "enable edtYZ filled", "enable edtSZ filled",
      "enable btnSave filled", "enable cbbWJName filled",
  };
  EXPECT_EQ(log, expected);
  // The filter put # into this cell at each enabling, the last one included, so a number here
  // proves a fill after all of them.
  EXPECT_EQ(w->sgQWJ->Cells(1, 1), QString::number(AllWJ[0][0].WS));  // filled again after CanDo

  // A second load enables nothing new: the controls are enabled already.
  log.clear();
  PressOpen();
  // rfind from position 0 can match only at the start, so this asks whether the entry begins with
  // "enable". Qt sends EnabledChange only when the state really changes.
  for (const std::string& entry : log) EXPECT_EQ(entry.rfind("enable", 0), std::string::npos) << entry;
}

TEST_F(WindowTest, DialogConfirmAndCancelBeforeAnyLoad) {
  const Snapshot start = Snap();
  // The current directory has no scenario file, so Open has to ask, and with no path prepared the
  // dialog counts as cancelled.
  PressOpen();  // cancelled
  EXPECT_EQ(dialog.runs, 1);
  EXPECT_TRUE(Snap() == start);
  EXPECT_FALSE(FileLoaded);
  EXPECT_TRUE(DatPath.empty());

  ScenarioFixture f(11);
  const std::string path = Write(f, other.File("SINARIO.DAT"));
  std::vector<bool> loadedInside;
  // Takes the state from inside the dialog run. A check after LoadThroughDialog could not tell a
  // load done by the confirmation from one done after the dialog had closed.
  dialog.afterConfirm = [&](bool) { loadedInside.push_back(FileLoaded && w->btnSave->isEnabled()); };
  LoadThroughDialog(path);
  EXPECT_EQ(dialog.runs, 2);
  EXPECT_EQ(dialog.results, std::vector<bool>{true});
  EXPECT_EQ(loadedInside, std::vector<bool>{true});  // complete before the dialog closes
  EXPECT_EQ(DatPath, path);
  EXPECT_EQ(w->odMain->FileName, QString::fromStdString(path));
  EXPECT_EQ(AllWJ, scenario::LoadScenarioFile(path));
  EXPECT_EQ(w->cbbJB->ItemIndex(), 0);
  EXPECT_EQ(w->cbbWJName->ItemIndex(), 0);
  EXPECT_EQ(FieldTexts(), Texts(f.Attrs(0, 0)));
  EXPECT_TRUE(recorder.shown.empty());
}

TEST_F(WindowTest, DialogAfterAnEarlierLoad) {
  const std::string first = Write(ScenarioFixture(1), other.File("first.dat"));
  LoadThroughDialog(first);
  ASSERT_EQ(DatPath, first);
  // General 3 takes the picker off the position a load gives it, so a cancel that reset the window
  // would show, and the return to 0 after the second load means something.
  Choose(w->cbbWJName, 3);
  const Snapshot loaded = Snap();
  const WJTable table = AllWJ;

  PressOpen();  // cancelled
  EXPECT_TRUE(Snap() == loaded);
  EXPECT_EQ(DatPath, first);
  EXPECT_EQ(AllWJ, table);

  ScenarioFixture f2(2);
  const std::string second = Write(f2, other.File("second.dat"));
  LoadThroughDialog(second);
  EXPECT_EQ(DatPath, second);
  EXPECT_EQ(AllWJ, scenario::LoadScenarioFile(second));
  EXPECT_EQ(w->cbbWJName->ItemIndex(), 0);
  EXPECT_EQ(FieldTexts(), Texts(f2.Attrs(0, 0)));
}

TEST_F(WindowTest, FolderNamedLikeTheFileCountsAsNone) {
  std::filesystem::create_directory(CwdFile());
  PressOpen();
  EXPECT_EQ(dialog.runs, 1);
  // No message here: a folder is passed over like a missing name, whereas a file that is found but
  // does not load is reported first.
  EXPECT_TRUE(recorder.shown.empty());
  EXPECT_FALSE(FileLoaded);
}

// A file in the current directory that cannot be loaded: a message naming it, then the dialog for
// another choice. The file itself is left as it was.
TEST_F(WindowTest, FileInTheCurrentDirectoryThatDoesNotLoad) {
  // One byte less than a complete file, the longest length that still has to be refused.
  ScenarioFixture shortFile(4, ScenarioFixture::kFileSize - 1);
  const std::string path = CwdFile();
  const struct {
    const char* what;
    // Creates the bad entry at path. ASSERT_EQ contains a plain return, so the function must
    // return void; a failure there leaves the lambda and not the test.
    std::function<void()> make;
  } cases[] = {
      {"short", [&] { Write(shortFile, path); }},
      {"fifo", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); }},
  };
  const std::string good = Write(ScenarioFixture(9), other.File("SINARIO.DAT"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the entry of the round before, since mkfifo and create_symlink fail on an existing
    // name. For a link, the link goes and not its target; in the first round there is nothing to
    // remove, which is no error.
    std::filesystem::remove(path);
    c.make();
    const std::string before = FileBytes(path);
    const std::size_t boxesBefore = recorder.shown.size();
    // The expected state is taken anew in each round: the first starts with nothing loaded, the
    // later ones with the good file loaded at the end of the round before.
    const bool loadedBefore = FileLoaded;
    const std::string datPathBefore = DatPath;
    const Snapshot start = Snap();
    std::vector<std::size_t> boxesAtDialog;
    // Counts the boxes at the moment the dialog starts. The total after PressOpen would be the
    // same if the message came after the dialog.
    dialog.onRun = [&] { boxesAtDialog.push_back(recorder.shown.size()); };
    PressOpen();  // cancelled: nothing changes
    ASSERT_EQ(boxesAtDialog, std::vector<std::size_t>{boxesBefore + 1}) << "the message comes first";
    const ShownBox& box = recorder.shown.back();
    EXPECT_TRUE(box.text.contains(QString::fromStdString(path))) << box.text.toStdString();
    EXPECT_EQ(box.caption, platform::ApplicationTitle());
    EXPECT_EQ(box.icon, platform::MsgIcon::Error);
    EXPECT_TRUE(Snap() == start);
    EXPECT_EQ(FileLoaded, loadedBefore);
    EXPECT_EQ(DatPath, datPathBefore);
    EXPECT_EQ(FileBytes(path), before);

    LoadThroughDialog(good);  // the user picks another file
    EXPECT_EQ(DatPath, good);
    EXPECT_TRUE(FileLoaded);
    EXPECT_EQ(AllWJ, scenario::LoadScenarioFile(good));
    // Open tries the file in the current directory again at each press: one box from the cancelled
    // press and one from this load make two.
    EXPECT_EQ(recorder.shown.size(), boxesBefore + 2) << "one more message for the same file";
  }
}

// The file name in the current directory in any letter case; the exact spelling wins, then the
// first name in byte order; folders count as no file.
TEST_F(WindowTest, OpenFindsTheFileInAnyLetterCase) {
  // In the fourth case neither spelling is exact, and S (0x53) sorts before s (0x73), so
  // Sinario.dat is loaded. In the last one the folder does not count and the longer names do not
  // match, which leaves the dialog. The cases need a file system that tells letter case apart.
  const struct {
    std::vector<std::string> files, folders;
    const char* loaded;  // nullptr: the dialog
  } cases[] = {
      {{"sinario.dat"}, {}, "sinario.dat"},
      {{"Sinario.Dat"}, {}, "Sinario.Dat"},
      {{"sinario.dat", "SINARIO.DAT", "Sinario.dat"}, {}, "SINARIO.DAT"},
      {{"sinario.dat", "Sinario.dat"}, {}, "Sinario.dat"},
      {{"sinario.dat"}, {"SINARIO.DAT"}, "sinario.dat"},
      {{"sinario.dat.bak", "xsinario.dat"}, {"sinario.dat"}, nullptr},
  };
  // Raised for each file, so that files in one folder differ in content and the comparison of
  // AllWJ shows which one was read.
  std::uint32_t seed = 30;
  for (const auto& c : cases) {
    qsl_test::TempDir dir;
    std::filesystem::current_path(dir.Path());
    for (const std::string& name : c.files) Write(ScenarioFixture(++seed), dir.File(name));
    for (const std::string& name : c.folders) std::filesystem::create_directory(dir.File(name));
    const int runs = dialog.runs;
    const std::string before = DatPath;
    PressOpen();
    if (c.loaded == nullptr) {
      EXPECT_EQ(dialog.runs, runs + 1);
      EXPECT_EQ(DatPath, before);
    } else {
      EXPECT_EQ(dialog.runs, runs) << c.loaded;
      EXPECT_EQ(DatPath, dir.File(c.loaded));
      EXPECT_EQ(AllWJ, scenario::LoadScenarioFile(dir.File(c.loaded)));
    }
    // Returns to the fixture's directory before dir is destroyed at the end of the round, so the
    // process is not left standing in that folder.
    std::filesystem::current_path(cwd.Path());
  }
  EXPECT_TRUE(recorder.shown.empty());
}

// In the dialog a failed load keeps the dialog open for another choice.
TEST_F(WindowTest, DialogStaysOpenWhenTheChosenFileCannotBeLoaded) {
  // The folder "gone" is not created, so this path fails at opening, while the next one opens but
  // is too short.
  const std::string missing = other.File("gone/SINARIO.DAT");
  const std::string tooShort = Write(ScenarioFixture(4, 1000), other.File("short.dat"));
  const std::string good = Write(ScenarioFixture(6), other.File("SINARIO.DAT"));
  const Snapshot start = Snap();
  std::vector<bool> unchanged;
  // Called after each confirmed choice; closed is false when the load was refused. Each refusal
  // must leave the window, FileLoaded and DatPath at their start values while the dialog is still
  // up.
  dialog.afterConfirm = [&](bool closed) {
    if (!closed) unchanged.push_back(Snap() == start && !FileLoaded && DatPath.empty());
  };
  // Three choices within one run of the dialog, tried in this order: two refusals with one message
  // each, then the file that closes it.
  dialog.paths = {QString::fromStdString(missing), QString::fromStdString(tooShort),
                  QString::fromStdString(good)};
  PressOpen();

  EXPECT_EQ(dialog.results, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(unchanged, (std::vector<bool>{true, true}));
  ASSERT_EQ(recorder.shown.size(), 2u);
  EXPECT_TRUE(recorder.shown[0].text.contains(QString::fromStdString(missing)));
  EXPECT_TRUE(recorder.shown[1].text.contains(QString::fromStdString(tooShort)));
  for (const ShownBox& b : recorder.shown) {
    EXPECT_EQ(b.caption, platform::ApplicationTitle());
    EXPECT_EQ(b.icon, platform::MsgIcon::Error);
  }
  EXPECT_EQ(DatPath, good);
  EXPECT_TRUE(FileLoaded);
  EXPECT_EQ(w->odMain->FileName, QString::fromStdString(good));
}

TEST_F(WindowTest, ScenarioChangeShowsItsFirstGeneral) {
  ScenarioFixture f(12);
  Write(f, CwdFile());
  PressOpen();
  Choose(w->cbbWJName, 40);
  ASSERT_EQ(FieldTexts(), Texts(f.Attrs(0, 40)));
  // Read before the scenario change, which refills picker, fields and grid rows but has to leave
  // the highlight where it was.
  const int highlighted = w->sgQWJ->Row();

  Choose(w->cbbJB, 1);
  EXPECT_EQ(w->cbbWJName->Count(), 127);
  EXPECT_EQ(w->cbbWJName->ItemIndex(), 0);
  EXPECT_EQ(w->cbbWJName->Item(0), platform::AnsiToQString(AllWJ[1][0].Name));
  EXPECT_EQ(FieldTexts(), Texts(f.Attrs(1, 0)));
  for (int g = 0; g < 127; ++g) EXPECT_EQ(GridRow(g + 1).mid(1), Texts(f.Attrs(1, g))) << g;
  EXPECT_EQ(w->sgQWJ->Row(), highlighted);
}

TEST_F(WindowTest, EqualNamesAreToldApartByIndexInThePicker) {
  ScenarioFixture f(13);
  f.SetName(0, 5, kZhangFei);
  f.SetName(0, 9, kZhangFei);
  // The names are equal but the values differ, so the fields reveal which general was taken. A
  // lookup by name would stop at general 5 for both choices.
  f.SetAttrs(0, 5, {10, 20, 30, 1, 2, 3});
  f.SetAttrs(0, 9, {40, 50, 60, 4, 5, 6});
  Write(f, CwdFile());
  PressOpen();

  Choose(w->cbbWJName, 9);
  EXPECT_EQ(FieldTexts(), Texts(f.Attrs(0, 9)));
  Choose(w->cbbWJName, 5);
  EXPECT_EQ(FieldTexts(), Texts(f.Attrs(0, 5)));
}

TEST_F(WindowTest, GridPressSelectsTheGeneralOfTheHighlightedRow) {
  ScenarioFixture f(14);
  f.SetName(0, 5, kZhangFei);
  f.SetName(0, 9, kZhangFei);
  f.SetName(0, 20, "ab");
  f.SetName(0, 30, "AB");
  // A1 40 ends a name, so nothing is read from this field although the bytes of 張飛 follow.
  f.SetNameField(0, 3, std::string("\xA1\x40\xB1\x69\xAD\xB8", 6));  // empty name
  f.SetNameField(0, 7, std::string("\xA1\x40\xA1\x40\xA1\x40", 6));  // empty name
  f.SetAttrs(0, 5, {10, 20, 30, 1, 2, 3});
  f.SetAttrs(0, 9, {40, 50, 60, 4, 5, 6});
  Write(f, CwdFile());

  PressCell(1, 3);  // nothing before a load (the grid is disabled, too)
  EXPECT_EQ(w->cbbWJName->Count(), 0);
  PressOpen();

  struct Case {
    int col, row;
    Qt::MouseButton button;
    // A press looks up the name in the row, not the row number. Row 10 is general 9, whose name
    // general 5 also has, so 5 is expected.
    int general;  // expected picker selection
  };
  const Case cases[] = {
      {2, 3, Qt::LeftButton, 2},     // a plain row
      {0, 12, Qt::LeftButton, 11},   // scrolled into view
      {3, 10, Qt::LeftButton, 5},    // the second 張飛: the first of that name wins
      {0, 31, Qt::LeftButton, 20},   // "AB" equals "ab" when case is ignored
      {0, 8, Qt::LeftButton, 3},     // an empty name: the first empty one
      {0, 4, Qt::LeftButton, 3},
  };
  for (const Case& c : cases) {
    PressCell(c.col, c.row, c.button);
    EXPECT_EQ(w->sgQWJ->Row(), c.row);
    EXPECT_EQ(w->cbbWJName->ItemIndex(), c.general) << c.row;
    EXPECT_EQ(FieldTexts(), Texts(f.Attrs(0, c.general))) << c.row;
  }
  // Row 4 is general 3, whose empty name stands in the grid as one space and not as an empty
  // string.
  EXPECT_EQ(w->sgQWJ->Cells(0, 4), QStringLiteral(" "));

  // Right and middle presses leave the highlight and pick its general.
  PressCell(1, 3);
  // The picker already stands on general 2, so the unsaved 77 is what shows that the press fills
  // the fields again from the table.
  w->edtWS->SetText(QStringLiteral("77"));
  PressCell(1, 6, Qt::RightButton);
  EXPECT_EQ(w->sgQWJ->Row(), 3);
  EXPECT_EQ(w->cbbWJName->ItemIndex(), 2);
  EXPECT_EQ(FieldTexts(), Texts(f.Attrs(0, 2)));
  // Moves the picker away first; otherwise finding it on 2 after the middle press would prove
  // nothing.
  Choose(w->cbbWJName, 50);
  PressCell(1, 6, Qt::MiddleButton);
  EXPECT_EQ(w->cbbWJName->ItemIndex(), 2);

  // A row whose name is in no item leaves selection and fields alone.
  w->sgQWJ->SetCells(0, 3, QStringLiteral("nobody"));
  Choose(w->cbbWJName, 50);
  PressCell(1, 3);
  EXPECT_EQ(w->cbbWJName->ItemIndex(), 50);
  EXPECT_EQ(FieldTexts(), Texts(f.Attrs(0, 50)));
}

TEST_F(WindowTest, HeaderPressSelectsTheGeneralNowInTheCurrentRow) {
  Write(ScenarioFixture(15), CwdFile());
  PressOpen();
  PressCell(0, 5);
  for (int col : {1, 0, 4}) {
    PressCell(col, 0);
    // Read after the press, because the test leaves open which row is current then; it asks that
    // picker and fields agree with that row's name. Letter case is ignored, as in the lookup
    // itself.
    const QString name = w->sgQWJ->Cells(0, w->sgQWJ->Row());
    // Must hold before the index is used on the picker and on AllWJ below; -1 would mean no
    // selection.
    ASSERT_GE(w->cbbWJName->ItemIndex(), 0);
    EXPECT_EQ(w->cbbWJName->Item(w->cbbWJName->ItemIndex()).compare(name, Qt::CaseInsensitive), 0) << col;
    const WJSZ& wj = AllWJ[0][w->cbbWJName->ItemIndex()];
    EXPECT_EQ(w->edtWS->Text(), QString::number(wj.WS)) << col;
  }
}

TEST_F(WindowTest, SaveWritesTheChosenGeneral) {
  ScenarioFixture f(16);
  const std::string path = Write(f, CwdFile());
  PressOpen();
  // The scenario has to come first, since changing it puts the picker back on general 0.
  Choose(w->cbbJB, 2);
  Choose(w->cbbWJName, 10);
  w->edtWS->SetText(QStringLiteral("200"));
  w->edtTS->SetText(QStringLiteral("150"));
  w->edtZZ->SetText(QStringLiteral("99"));
  w->edtCS->SetText(QStringLiteral("5"));
  w->edtYZ->SetText(QStringLiteral("15"));
  w->edtSZ->SetText(QStringLiteral("3"));
  Click(w->btnSave);
  EXPECT_TRUE(recorder.shown.empty());

  const std::vector<unsigned char> before = f.Bytes();
  const std::vector<unsigned char> after = ScenarioFixture::ReadFile(path);
  ASSERT_EQ(after.size(), before.size());
  // 17090 + 2 * 22208 + 10 * 32 + 12 = 61838. The literal number also checks RecordOffset, which
  // the next line compares with it.
  const std::size_t at = 61838;  // byte 12 of general 10 of the third scenario
  ASSERT_EQ(ScenarioFixture::RecordOffset(2, 10) + 12, at);
  for (std::size_t i = 0; i < after.size(); ++i) {
    // The six bytes from at onwards hold the edited values; a difference at any other place means
    // the save touched foreign data.
    if (i < at || i >= at + 6) {
      ASSERT_EQ(after[i], before[i]) << i;
    }
  }
  // CS, YZ and SZ sit in the upper four bits of their bytes, which limits them to 15. WS, TS and
  // ZZ take whole bytes, so 200 fits.
  EXPECT_EQ(after[at] >> 4, 5);
  EXPECT_EQ(after[at + 1] >> 4, 15);
  EXPECT_EQ(after[at + 2] >> 4, 3);
  EXPECT_EQ(after[at + 3], 200);
  EXPECT_EQ(after[at + 4], 150);
  EXPECT_EQ(after[at + 5], 99);

  const WJSZ& wj = AllWJ[2][10];
  EXPECT_EQ((GeneralAttrs{wj.WS, wj.TS, wj.ZZ, wj.CS, wj.YZ, wj.SZ}), (GeneralAttrs{200, 150, 99, 5, 15, 3}));
  // The grid keeps the old values until its next fill; a press shows the stored ones.
  EXPECT_EQ(GridRow(11).mid(1), Texts(f.Attrs(2, 10)));
  // Going to general 0 replaces the typed texts in the fields, so what the press shows afterwards
  // comes from the table.
  Choose(w->cbbWJName, 0);
  PressCell(0, 11);
  EXPECT_EQ(w->cbbWJName->ItemIndex(), 10);
  EXPECT_EQ(FieldTexts(), (QStringList{"200", "150", "99", "5", "15", "3"}));
}

TEST_F(WindowTest, FailedSaveReachesTheErrorDisplay) {
  const std::string path = Write(ScenarioFixture(17), CwdFile());
  PressOpen();
  const WJTable table = AllWJ;
  // Removed after the load, so the window still has its path and table but the save finds no file.
  std::filesystem::remove(path);
  w->edtWS->SetText(QStringLiteral("100"));
  Click(w->btnSave);
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_TRUE(recorder.shown[0].text.contains(QString::fromStdString(path)));
  EXPECT_EQ(recorder.shown[0].caption, platform::ApplicationTitle());
  EXPECT_EQ(recorder.shown[0].icon, platform::MsgIcon::Error);
  // A failed save must leave the table at the loaded values, or it would hold a 100 that stands in
  // no file.
  EXPECT_EQ(AllWJ, table);
  EXPECT_FALSE(std::filesystem::exists(path));  // never created
  EXPECT_EQ(w->edtWS->Text(), QStringLiteral("100"));
}

}  // namespace
}  // namespace window_test
