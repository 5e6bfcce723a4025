#pragma once
// The runner's battery command:
//   rngchisq-cli battery [--tier quick|standard|deep] [options] SOURCE [SOURCE]
//   rngchisq-cli battery --list [--tier T]

#include <optional>
#include <string>
#include <vector>

#include "cli/runner.h"

// A size as --start and --until take it: an integer of bytes with an optional binary unit,
// K, M, G or T (also KB, KiB ...; any case): 64K, 1M, 1G, 1T. None when it is not one.
std::optional<uint64_t> ParseSize(const std::string& text);

// The runner's battery command.
TRunnerCommand BatteryCommand();

// Its help.
std::string BatteryHelp();
