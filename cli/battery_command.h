#pragma once
// The runner's battery command:
//   rngchisq-cli battery [--tier quick|standard|deep] [options] SOURCE [SOURCE]
//   rngchisq-cli battery --list [--tier T]

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// A size as --start and --until take it: an integer of bytes with an optional binary unit,
// K, M, G or T (also KB, KiB ...; any case): 64K, 1M, 1G, 1T. None when it is not one.
std::optional<uint64_t> ParseSize(const std::string& text);

// Runs the battery command (args[0] is "battery"): its lines on out as each length is judged,
// seeds, progress and errors on err. Returns the exit status as test does; 130 after Ctrl+C,
// with the lengths judged by then.
int RunBatteryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      bool stderrIsTerminal);

// The battery's part of the usage text.
std::string BatteryUsage();
