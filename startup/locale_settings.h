#pragma once
// Fills the formatter's separators from the user's regional settings. The window and the runner
// both read them through Qt Core's QLocale::system(), which is why the runner links Qt Core: the
// C++ library's locale (std::locale("")) fails for a locale the machine has not generated and
// takes glibc's separators, which differ from Qt's for some locales, while the runner must print
// exactly the lines the window shows.

// Sets FormatSettings' decimal and thousands separators from QLocale::system().
void LoadLocaleSeparators();
