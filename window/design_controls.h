#pragma once
// The fonts, the pale-yellow help texts and the placed controls that the window's pages share.

#include <QFont>
#include <QPlainTextEdit>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class TSpinEdit;

// Arial of the given character height in pixels, or the free font with its metrics.
QFont ArialFont(int pixels);

// Courier of the given character height in pixels, or a free fixed-pitch font with Courier
// New's metrics.
QFont CourierFont(int pixels);

// Gives the widget its object name, and its font when given one.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}
template <class T>
T* Named(T* widget, const char* name, const QFont& font) {
  widget->setFont(font);
  return Named(widget, name);
}

// A pale yellow, read-only help text.
QPlainTextEdit* HelpText(QWidget* page, const char* name, QRect geometry, const QString& text,
                         Qt::ScrollBarPolicy verticalBar);

// A button of the design at its place, its caption wrapping inside it.
QPushButton* DesignButton(QWidget* page, const char* name, QRect geometry, const QString& caption);

// A label of the design at its place, as tall as its wrapped caption needs.
QLabel* DesignLabel(QWidget* page, const char* name, QRect geometry, const QString& caption,
                    int fontPixels);

// A spin edit of the design with its limits and start value, wide enough for its largest value
// and keeping the designed right edge.
TSpinEdit* DesignSpinEdit(QWidget* page, const char* name, QRect geometry, int minValue,
                          int maxValue, int startValue);
