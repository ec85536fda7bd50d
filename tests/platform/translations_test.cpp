/*
 * Checks that InstallQtTranslations puts Qt's own texts into the language of the default locale,
 * and that it returns null and stays quiet when there is nothing to load. Each test sets or passes
 * a locale, installs, then builds fresh Qt widgets and reads their texts. The default locale and
 * the installed translators are shared by the whole process, so every test has to undo what it
 * changed before the next one runs.
 */
#include "platform/Translations.h"

#include <memory>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include "tests/platform/QtMessages.h"

using platform::InstallQtTranslations;

namespace {

// The default locale for one test.
class DefaultLocale {
 public:
  // saved_ is initialised before this body runs, and a default-constructed QLocale is the current
  // default, so it holds the old locale by the time the new one is set.
  explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~DefaultLocale() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

// Builds a new box on each call, because the button takes its text from the translators installed
// at that moment. The box is never shown.
QString OkButtonText() {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("t"), QStringLiteral("m"), QMessageBox::Ok);
  return box.button(QMessageBox::Ok)->text();
}

// findChildren searches all levels, so labels nested in inner widgets are included.
QStringList LabelTexts(const QWidget& widget) {
  QStringList texts;
  for (const QLabel* label : widget.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

TEST(PlatformTranslations, ChineseLocaleGivesChineseQtTexts) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_zh_CN.qm")))
    GTEST_SKIP() << "no qtbase_zh_CN.qm in " << folder.toStdString() << " (Debian package qt6-translations-l10n)";
  const DefaultLocale zh(QLocale(QLocale::Chinese, QLocale::China));

  // The caller owns the returned translator. It is declared after zh and so is destroyed first,
  // even when an assertion ends the test early.
  std::unique_ptr<QTranslator> translator(InstallQtTranslations());
  ASSERT_NE(translator, nullptr);
  // Qt looks up standard button texts under this context. This line checks the lookup itself, the
  // next one checks it through a widget.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
  EXPECT_EQ(OkButtonText(), QStringLiteral("确定"));
  {
    // The open dialog as the program shows it: Qt's own widgets.
    QFileDialog dialog;
    // A native dialog would have no Qt child widgets to search for labels and buttons.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList labels = LabelTexts(dialog);
    EXPECT_TRUE(labels.contains(QStringLiteral("查找范围："))) << labels.join(u'|').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("Look in:")));
    EXPECT_FALSE(labels.contains(QStringLiteral("File name:")));
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
  }

  // The QTranslator destructor removes it from the application, so a box built afterwards is
  // English again.
  translator.reset();  // uninstalls it
  EXPECT_EQ(OkButtonText(), QStringLiteral("OK"));
}

// English has an empty translation file, C and Welsh none: Qt's texts stay as they are.
TEST(PlatformTranslations, OtherLocalesLeaveTheEnglishTexts) {
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                QLocale(QLocale::Welsh)}) {
    const DefaultLocale set(locale);
    QtMessages messages;
    // Called without arguments, so the locale set just above decides the result.
    EXPECT_EQ(InstallQtTranslations(), nullptr) << locale.name().toStdString();
    EXPECT_EQ(OkButtonText(), QStringLiteral("OK")) << locale.name().toStdString();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
  }
}

TEST(PlatformTranslations, MissingTranslationFileIsQuiet) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  // Two ways to be missing: a folder that exists but is empty, and one that does not exist. The
  // locale is passed in, so the default stays unchanged.
  for (const QString& folder : {empty.path(), empty.filePath(QStringLiteral("gone"))}) {
    QtMessages messages;
    EXPECT_EQ(InstallQtTranslations(QLocale(QLocale::Chinese, QLocale::China), folder), nullptr)
        << folder.toStdString();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
  }
  EXPECT_EQ(OkButtonText(), QStringLiteral("OK"));
}

}  // namespace
