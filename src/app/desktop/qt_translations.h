#pragma once
// Qt's own texts (the buttons of message boxes, the file, folder and print dialogs) in the
// language of the program's questions: Japanese, unless the user's locale names another language
// that Qt has a translation for. English is Qt's untranslated text, so it gives Japanese too:
// every question of this program is Japanese, and its Yes and No are answers to it.
#include <QLocale>
#include <QString>

class QCoreApplication;

namespace tw {

// The locale of Qt's texts for a user whose locale is userLocale, with Qt's translations (files
// "qtbase_<language>.qm") in translationsFolder.
QLocale QtTextsLocale(const QLocale& userLocale, const QString& translationsFolder);

// Qt's translation folder of this installation.
QString QtTranslationsFolder();

// Loads Qt's translation for QtTextsLocale(userLocale, QtTranslationsFolder()) into app. False
// when it could not be loaded (qt6-translations-l10n is missing): Qt's texts stay English.
bool InstallQtTranslations(QCoreApplication& app, const QLocale& userLocale = QLocale::system());

}  // namespace tw
