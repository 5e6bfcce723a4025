#pragma once
// Saving text the window made to a file of the user's choice.

#include <QString>

// Writes text to path as it stands (UTF-8), replacing the file whole or not at all; a failure
// throws std::runtime_error "Could not save the WHAT to PATH: REASON".
void SaveText(const QString& path, const QString& text, const QString& what);
