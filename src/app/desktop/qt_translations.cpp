/*
 * Chooses and installs Qt's qtbase translation. It takes the user's locale when its language is
 * not C, English or Japanese and a catalog for it loads from the folder; otherwise it takes
 * Japanese (Japan).
 */
#include "app/desktop/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tw {
namespace {

constexpr const char* kCatalog = "qtbase";

}  // namespace

QLocale QtTextsLocale(const QLocale& userLocale, const QString& translationsFolder) {
  const QLocale::Language language = userLocale.language();
  if (language != QLocale::C && language != QLocale::English && language != QLocale::Japanese) {
    QTranslator probe;
    // The probe only tests whether the catalog loads, and it is discarded.
    if (probe.load(userLocale, kCatalog, "_", translationsFolder)) return userLocale;
  }
  return QLocale(QLocale::Japanese, QLocale::Japan);
}

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallQtTranslations(QCoreApplication& app, const QLocale& userLocale) {
  const QString folder = QtTranslationsFolder();
  // Parented to app so that it lives as long as the application; it is deleted here if loading or
  // installing fails.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QtTextsLocale(userLocale, folder), kCatalog, "_", folder) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace tw
