#pragma once
// The runner's exit statuses.

inline constexpr int kExitSuccess = 0;       // the command was done (and every source passes)
inline constexpr int kExitRunFailed = 1;     // the run could not be done
inline constexpr int kExitBadArguments = 2;  // the command line was refused
inline constexpr int kExitSourceFails = 3;   // a source of a lab run fails its test
// A run that Ctrl+C stopped: 128 + SIGINT, as the shells report it.
inline constexpr int kInterruptedStatus = 130;
