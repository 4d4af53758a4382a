// tavrin_make_ys <program folder> <UTF-8 source of cspz.ini>: writes the
// template folder "ys" and "cspz.ini" into the program folder, under the table
// password of that folder's installation settings, with the demo unit's books.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/template_folder.h"
#include "core/installation_settings.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tavrin_make_ys <program folder> <cspz.ini source>\n");
    return 2;
  }
  // The demo pay sheet is laid out in the payroll grid, a widget: an application
  // on the offscreen platform, since the build has no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  const std::string folder = argv[1];
  std::string error;
  if (!app::MakeTemplateFolder(folder, argv[2], core::LoadInstallationSettings(folder).tablePassword, &error)) {
    std::fprintf(stderr, "tavrin_make_ys: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
