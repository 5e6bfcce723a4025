#include "window/design_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

#include "window/spin_edit.h"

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
  // Read, not written: the text can be selected and copied, with the mouse or the keys.
  memo->setReadOnly(true);
  memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return memo;
}

QPushButton* DesignButton(QWidget* page, const char* name, QRect geometry, const QString& caption) {
  auto* button = Named(new QPushButton(page), name, ArialFont(14));
  button->setGeometry(geometry);
  // A label inside the button lets a long caption wrap.
  auto* text = new QLabel(caption, button);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(button);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(text);
  button->setAccessibleName(caption);
  return button;
}

QLabel* DesignLabel(QWidget* page, const char* name, QRect geometry, const QString& caption,
                    int fontPixels) {
  auto* label = Named(new QLabel(caption, page), name, ArialFont(fontPixels));
  label->setWordWrap(true);
  // As tall as the wrapped caption needs, should the font run wider than designed.
  geometry.setHeight(std::max(geometry.height(), label->heightForWidth(geometry.width())));
  label->setGeometry(geometry);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

TSpinEdit* DesignSpinEdit(QWidget* page, const char* name, QRect geometry, int minValue,
                          int maxValue, int startValue) {
  auto* edit = Named(new TSpinEdit(minValue, maxValue, startValue, page), name, ArialFont(17));
  // Wide enough for its largest value beside the arrows, keeping the designed right edge.
  const int width = std::max(geometry.width(), edit->sizeHint().width());
  edit->setGeometry(geometry.right() + 1 - width, geometry.y(), width, geometry.height());
  return edit;
}
