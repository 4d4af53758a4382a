#include "platform/forms/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform::forms {

bool LoadQtChineseTranslations() {
  // The names come with the locale, not the translation: widgets made from now on take them.
  // Numbers and dates the program stores or shows itself keep their own formats.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  // The translator is the application's child: loaded once, gone with it.
  if (app->findChild<QTranslator*>(QStringLiteral("qtbase_zh_CN"), Qt::FindDirectChildrenOnly)) return true;
  auto* translator = new QTranslator(app);
  translator->setObjectName(QStringLiteral("qtbase_zh_CN"));
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace platform::forms
