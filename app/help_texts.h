#pragma once
// The help texts of the three pages.

#include <QString>

QString ChiSquaredHelpText();  // first page
QString TolvaHelpText();       // second page
QString MyRngHelpText();       // third page
