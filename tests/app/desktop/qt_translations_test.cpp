// Qt's own texts in the language of the program's questions: Japanese by default, another
// language only when the user's locale names one that Qt has a translation for.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include "app/desktop/qt_translations.h"

namespace tw {
namespace {

TEST(QtTranslations, JapaneseUnlessTheLocaleNamesAnotherTranslatedLanguage) {
  const QString folder = QtTranslationsFolder();
  ASSERT_TRUE(QDir(folder).exists("qtbase_ja.qm")) << "qt6-translations-l10n is not installed";
  const struct {
    QLocale user;
    QLocale::Language shown;
  } cases[] = {
      {QLocale::c(), QLocale::Japanese},
      {QLocale(QLocale::Japanese, QLocale::Japan), QLocale::Japanese},
      {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::Japanese},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::Japanese},
      {QLocale(QLocale::German, QLocale::Germany), QLocale::German},
      {QLocale(QLocale::Korean, QLocale::SouthKorea), QLocale::Korean},
      // A language without Qt's translation.
      {QLocale(QLocale::Swahili, QLocale::Kenya), QLocale::Japanese},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user.name().toStdString());
    EXPECT_EQ(QtTextsLocale(c.user, folder).language(), c.shown);
  }
  // Without any translation at hand the texts stay as Qt has them, and nothing fails.
  EXPECT_EQ(QtTextsLocale(QLocale(QLocale::German, QLocale::Germany), "/nonexistent").language(), QLocale::Japanese);
}

QString YesText() {
  QMessageBox box(QMessageBox::Question, "t", "質問", QMessageBox::Yes | QMessageBox::No);
  return box.button(QMessageBox::Yes)->text();
}

TEST(QtTranslations, AMessageBoxAnswersInJapanese) {
  ASSERT_EQ(YesText(), "&Yes");
  ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance(), QLocale::c()));
  EXPECT_TRUE(YesText().startsWith(QString::fromUtf8("はい"))) << YesText().toStdString();
  for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  EXPECT_EQ(YesText(), "&Yes");
}

}  // namespace
}  // namespace tw
