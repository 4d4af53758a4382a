// Program entry.
#include <QApplication>
#include <QLabel>

// QApplication must exist before any widget; exec() returns once the last window is closed.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QString::fromUtf8("Tavrin财务综合管理系统"));
  window.setWindowTitle(QString::fromUtf8("Tavrin财务综合管理系统8.65.0.0"));
  window.resize(640, 400);
  window.show();
  return app.exec();
}
