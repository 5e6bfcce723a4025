#pragma once
// The save dialog every export of the program opens: it starts in the folder of the last file
// saved (the home folder at first) and remembers the folder chosen, across runs.

#include <QString>

class QWidget;

// Asks for a file to save, proposing fileName in the last folder; empty when cancelled.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& fileName,
                        const QString& filter);

// The folder the next save dialog starts in.
QString LastSaveFolder();
