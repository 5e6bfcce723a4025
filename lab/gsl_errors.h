#pragma once
// GSL reports errors through a handler whose default aborts the program. The lab installs one
// that records the error instead, and checks for it after the GSL calls it makes.

#include <string>

// Installs the recording handler (once; later calls do nothing).
void InstallGslErrorHandler();

// Throws TLabRunError "GSL error in WHAT: REASON" when GSL reported an error since the last
// check on this thread, and forgets it.
void ThrowIfGslError(const std::string& what);
