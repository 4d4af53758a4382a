// The mapping from the Windows face names the program uses to installed
// CJK faces. Installed by the program itself so that "宋体" text looks the same
// whatever the machine's fontconfig aliases say.

#include "platform/gdiplus/font_substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <mutex>
#include <vector>

#include "platform/gdiplus/gp_objects.h"

namespace platform::gdip {

namespace {

struct FaceGroup {
  QStringList windowsNames;
  QStringList candidates;  // installed faces to try, best first
};

enum GroupIndex { kSongGroup = 0, kSansGroup = 1 };

const std::vector<FaceGroup>& Groups() {
  static const std::vector<FaceGroup> groups = {
      {{"宋体", "SimSun", "新宋体", "NSimSun"},
       {"Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC", "WenQuanYi Zen Hei"}},
      {{"Tahoma", "微软雅黑", "Microsoft YaHei", "黑体", "SimHei", "Segoe UI", "MS Shell Dlg", "MS Shell Dlg 2"},
       {"Noto Sans CJK SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "Noto Serif CJK SC"}},
      {{"仿宋", "仿宋_GB2312", "FangSong", "FangSong_GB2312", "楷体", "楷体_GB2312", "KaiTi", "KaiTi_GB2312"},
       {"AR PL UKai CN", "Noto Serif CJK SC", "Noto Sans CJK SC"}},
  };
  return groups;
}

QString FirstInstalled(const QStringList& candidates) {
  if (!HasFontDatabase()) return QString();
  for (const QString& face : candidates)
    if (QFontDatabase::hasFamily(face)) return face;
  return QString();
}

QStringList InstalledOf(const QStringList& candidates) {
  QStringList installed;
  for (const QString& face : candidates)
    if (QFontDatabase::hasFamily(face)) installed << face;
  return installed;
}

}  // namespace

bool HasFontDatabase() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

QString ResolveFace(const QString& name) {
  if (!HasFontDatabase()) return QString();
  for (const FaceGroup& group : Groups())
    if (group.windowsNames.contains(name, Qt::CaseInsensitive)) {
      const QString face = FirstInstalled(group.candidates);
      if (!face.isEmpty()) return face;
    }
  if (!name.isEmpty() && QFontDatabase::hasFamily(name)) return name;
  return QString();
}

QString SansFace() { return FirstInstalled(Groups()[kSansGroup].candidates); }

QString SerifFace() { return FirstInstalled(Groups()[kSongGroup].candidates); }

void InstallFontSubstitutes() {
  // The font database needs the GUI application; the program creates it first.
  if (!HasFontDatabase()) return;
  static std::once_flag once;
  std::call_once(once, [] {
    for (const FaceGroup& group : Groups()) {
      const QStringList installed = InstalledOf(group.candidates);
      if (installed.isEmpty()) continue;
      for (const QString& name : group.windowsNames) QFont::insertSubstitutions(name, installed);
    }
  });
  // The application font may be replaced after start-up; keep it Chinese-capable.
  const QString sans = SansFace();
  if (sans.isEmpty()) return;
  QFont font = QGuiApplication::font();
  if (font.families().value(0) == sans) return;
  QStringList families{sans};
  families << font.families();
  font.setFamilies(families);
  QGuiApplication::setFont(font);
}

std::string SubstituteFaceName(const std::string& windowsFace) {
  return ResolveFace(ToQString(windowsFace)).toStdString();
}

}  // namespace platform::gdip
