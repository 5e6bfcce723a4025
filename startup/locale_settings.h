#pragma once
// Fills the formatter's separators from the user's regional settings.

// Sets FormatSettings' decimal and thousands separators from QLocale::system().
void LoadLocaleSeparators();
