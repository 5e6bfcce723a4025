/*
 * Turns a release of the left button over the label into clicked().
 */
#include "window/static_text.h"

#include <QMouseEvent>

void TStaticText::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Dragging off the label before letting go cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}
