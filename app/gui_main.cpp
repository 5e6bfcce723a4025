// The rngchisq window. The maths units build their global state before main() runs (the
// big-integer unit, then the prime table) and release it after main() returns, in reverse.

#include <QApplication>

#include "app/locale_settings.h"
#include "app/main_window.h"
#include "app/message_boxes.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  LoadLocaleSeparators();
  TForm1 form;
  InstallMessageBoxes(&form);
  form.show();
  return QApplication::exec();
}
