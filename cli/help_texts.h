#pragma once
// Each command's help, as `rngchisq-cli COMMAND --help` prints it and the man page shows it:
// usage, what it does, its options, its exit statuses and examples.

#include <string>

#include "cli/procedure_options.h"

std::string ProcedureHelp(TCliCommand command);
std::string GeneratorsHelp();
std::string TestsHelp();
std::string TestHelp();
std::string MergeHelp();
