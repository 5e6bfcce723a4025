#include "app/design_controls.h"

#include <QPalette>
#include <QStringList>

namespace {

const QColor kPaleYellow(255, 255, 221);  // colour value 14548991

// A font of the given character height in pixels: the first of the families installed.
QFont DesignFont(const QStringList& families, QFont::StyleHint hint, int pixels) {
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(hint);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

QFont ArialFont(int pixels) {
  return DesignFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
                    QFont::SansSerif, pixels);
}

QFont CourierFont(int pixels) {
  QFont font = DesignFont({QStringLiteral("Courier"), QStringLiteral("Courier New"),
                           QStringLiteral("Liberation Mono")},
                          QFont::TypeWriter, pixels);
  font.setFixedPitch(true);
  return font;
}

QPlainTextEdit* HelpText(QWidget* page, const char* name, QRect geometry, const QString& text,
                         Qt::ScrollBarPolicy verticalBar) {
  auto* memo = Named(new QPlainTextEdit(text, page), name, ArialFont(17));
  memo->setGeometry(geometry);
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, kPaleYellow);
  memo->setPalette(palette);
  memo->setVerticalScrollBarPolicy(verticalBar);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setTabChangesFocus(true);
  return memo;
}
