// The rngchisq window. The maths units build their global state before main() runs (the
// big-integer unit, then the prime table) and release it after main() returns, in reverse.

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include "startup/locale_settings.h"
#include "window/main_window.h"
#include "window/message_boxes.h"

namespace {

// Answers --help and --version and exits, before the window's application exists, so that
// both work without a display. Qt's own options (-platform ...) are left to QApplication.
void AnswerInformationOptions(int argc, char* argv[]) {
  const QCoreApplication core(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Tests pseudo-random number generators with the chi-square statistic.");
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  parser.parse(QCoreApplication::arguments());
  if (parser.isSet(version)) parser.showVersion();
  if (parser.isSet(help)) parser.showHelp();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setApplicationName("rngchisq");
  QCoreApplication::setApplicationVersion(RNGCHISQ_VERSION);
  AnswerInformationOptions(argc, argv);
  QApplication application(argc, argv);
  LoadLocaleSeparators();
  TForm1 form;
  InstallMessageBoxes(&form);
  form.show();
  return QApplication::exec();
}
