#pragma once
// The help texts of the pages.

#include <QString>

QString ChiSquaredHelpText();  // first page
QString TolvaHelpText();       // second page
QString MyRngHelpText();       // third page
QString LabHelpText();         // the lab page
