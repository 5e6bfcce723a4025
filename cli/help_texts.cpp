/*
 * Holds the help texts of the runner's commands other than battery, each returned as one string.
 * ProcedureHelp serves the demonstrations and the two commands of the window's third page; the
 * other functions serve one command each. The limits, defaults and exit statuses are written out
 * as plain text and not taken from the option specs or from cli/exit_status.h, so a change to one
 * of them has to be repeated here by hand.
 */
#include "cli/help_texts.h"

// Demo and Dice return their own fixed text from the switch. Digits and Quantiles take nearly the
// same options, so they leave the switch and share one text below, put together from common and
// differing pieces.
std::string ProcedureHelp(TCliCommand command) {
  switch (command) {
    case TCliCommand::Demo:
      return "Usage: rngchisq-cli demo\n\n"
             "The chi-square demonstration of the window's first page: 2000 exponential deviates\n"
             "of a fixed-seed generator counted into ten bins.\n"
             "\nExit status 0, or 1 after an error.\n"
             "\nFor example:\n"
             "  $ rngchisq-cli demo\n";
    case TCliCommand::Dice:
      return "Usage: rngchisq-cli dice\n\n"
             "The dice example of the window's second page: the sums of two dice thrown 144 times\n"
             "against fair dice, a set that fits far too badly and one that fits too well. Exit\n"
             "status 0, or 1 after an error.\n"
             "\nFor example:\n"
             "  $ rngchisq-cli dice\n";
    // Leaves the switch for the shared text. There is no default branch, so a command without a
    // case of its own would also arrive there and get the help of digits.
    case TCliCommand::Digits:
    case TCliCommand::Quantiles:
      break;
  }
  // The one choice that steers the shared text: the usage and description, the --bins line that
  // digits does not have, and the closing example.
  const bool quantiles = command == TCliCommand::Quantiles;
  // The first piece is made a std::string because two string literals cannot be joined with +. The
  // parentheses around each choice are needed as well, since + binds tighter than ?: and would
  // otherwise become part of the condition. Adjacent literals are joined before either operator
  // applies, so the lines of one branch need no + between them.
  return std::string(quantiles ? "Usage: rngchisq-cli quantiles [OPTION]...\n\n"
                                 "The quantile test of the window's third page: values of the\n"
                                 "platform's 32-bit generator and of the 64-bit generator over B\n"
                                 "equal-width bins of each one's range, side by side.\n"
                               : "Usage: rngchisq-cli digits [OPTION]...\n\n"
                                 "The single-digit test of the window's third page: digits 0 to 9\n"
                                 "of the platform's 32-bit generator and of the 64-bit generator,\n"
                                 "side by side.\n") +
         "\nOptions of " + ProcedureCommandName(command) + ":\n"
         "  --trials T   trials, 1 to 1000000 (default 10)\n"
         "  --samples N  samples per trial, 2 to 2147483647 (default 10000)\n" +
         (quantiles ? "  --bins B     bins, 2 to 777 (default 10; more: rngchisq-cli test bins)\n"
                    : "") +
         "  --seed32 S   state of the platform's 32-bit generator, 0 to 4294967295\n"
         "  --seed64 S   state of the 64-bit generator, 0 to 18446744073709551615\n"
         "  --jobs J     workers, 1 to 4096 (default: one per core); the lines are the same\n"
         "  --progress   a progress line on stderr (the default when stderr is a terminal)\n"
         "Without both seeds the run seeds from the clock and prints the seeds on stderr.\n"
         "\nExit status 0, 1 after an error, 130 when Ctrl+C stops the run.\n"
         "\nFor example:\n" +
         (quantiles ? "  $ rngchisq-cli quantiles --trials 100 --bins 20 --seed32 1 --seed64 2\n"
                    : "  $ rngchisq-cli digits --trials 1000 --samples 100000 --jobs 4\n");
}

// The families and their counts are spelled out in the text, so adding a generator to the
// program's own, the C++ library's or PCG's means changing the sentence too. The example greps
// with -i because the listed names may differ in case from what a user types, and test accepts any
// case.
std::string GeneratorsHelp() {
  return "Usage: rngchisq-cli generators\n\n"
         "Lists the lab's named generators, one a line: name, range of values, description. The\n"
         "names are the program's own two (platform32, lcg64), every generator of the GNU\n"
         "Scientific Library, four of the C++ library and PCG's pcg32 and pcg64; test takes them\n"
         "in any case of letters.\n"
         "\nExit status 0.\n"
         "\nFor example:\n"
         "  $ rngchisq-cli generators | grep -i mt19937\n";
}

// Describes the list without naming a single test, so a new test needs no change here. The help of
// test in turn points to this command for the tests and their options.
std::string TestsHelp() {
  return "Usage: rngchisq-cli tests\n\n"
         "Lists the tests that test takes beside the four views: what a sample is, what the test\n"
         "catches, and each option with its default.\n"
         "\nExit status 0.\n"
         "\nFor example:\n"
         "  $ rngchisq-cli tests\n";
}

// The longest text, because test takes views, named tests, sources and slices. The upper limits of
// --bins for pairs and triples come to the same table size: 4096^2 and 256^3 are both 16777216
// cells. In the last example --slice 2/4 meets the default of 100 trials, so the blocks hold 25
// trials each and the part covers trials 26 to 50. The slice paragraph lists by name the
// generators that jump ahead, so it has to follow when that set changes.
std::string TestHelp() {
  return "Usage: rngchisq-cli test VIEW|TEST [OPTION]... SOURCE [SOURCE]\n\n"
         "Chi-square tests of one or two sources side by side: each of T trials of N samples\n"
         "gives a chi-square and its probability, and the Kolmogorov-Smirnov and Anderson-Darling\n"
         "tests of the T probabilities give the verdict (fail below the level).\n"
         "\nViews:\n"
         "  bins     one value into one of B bins\n"
         "  pairs    two successive values into B^2 cells (B up to 4096)\n"
         "  triples  three successive values into B^3 cells (B up to 256)\n"
         "  bytes    the bytes of the raw output into 256 cells\n"
         "  TEST     a test of rngchisq-cli tests, with its options (--NAME VALUE)\n"
         "\nSources:\n"
         "  NAME@SEED  a generator of rngchisq-cli generators with a decimal seed (NAME alone:\n"
         "             a seed from the clock, printed on stderr)\n"
         "  PATH       a binary file of little-endian words, or of text lines with --text; a\n"
         "             name with '/' is always a file (./mt19937 for a file of a generator's name)\n"
         "  -          standard input\n"
         "\nOptions (before or after the operands):\n"
         "  --bins B        bins per value, 2 to 65536 (default 10; not for bytes)\n"
         "  --bits LO..HI   take bits LO to HI (0 the lowest) of each value's offset from the\n"
         "                  source's minimum as the value (a source of 2^k values)\n"
         "  --NAME VALUE    a test's option (see rngchisq-cli tests)\n"
         "  --trials T      trials, 1 to 1000000 (default 100)\n"
         "  --samples N     samples per trial, 1 to 4294967295 (default 100000)\n"
         "  --level L       a source fails when a second-level p is below L, 0 < L < 0.5\n"
         "                  (default 0.0001)\n"
         "  --word W        bits per word of a binary stream: 8, 16, 32 or 64 (default 32)\n"
         "  --text LO..HI   streams are text, one integer in LO..HI per line (LO < HI)\n"
         "  --format F      text, json or csv (default text)\n"
         "  --detail        one line per trial\n"
         "  --jobs J        workers, 1 to 4096 (default: one per core); the results are the same\n"
         "  --progress      a progress line on stderr (the default when stderr is a terminal)\n"
         "  --slice K/M     run only the K-th of M equal blocks of trials and write it as a part\n"
         "                  for merge (with --format json; every generator needs its seed). The\n"
         "                  generators that jump ahead (platform32, lcg64, pcg32, pcg64,\n"
         "                  std_minstd_rand) start at their block at once; every other one makes\n"
         "                  the values of the blocks before its own first, so a later slice of it\n"
         "                  takes about as long as the whole run up to its end.\n"
         "\nExit status: 0 every source passes, 3 a source fails, 1 the run could not be done, 2\n"
         "bad arguments, 130 stopped by Ctrl+C. A slice exits 0 once its part is written: merge\n"
         "gives the verdict.\n"
         "\nFor example:\n"
         "  $ rngchisq-cli test triples --bins 16 --trials 20 randu@1 mt19937@1\n"
         "  $ shuf -i 1-6 -r -n 600000 | rngchisq-cli test bins --text 1..6 --bins 6 -\n"
         "  $ rngchisq-cli test bytes --trials 8 --samples 1000000 hw.bin\n"
         "  $ rngchisq-cli test pairs --slice 2/4 --format json pcg64@9 > part2.json\n";
}

// The other half of the slice option described in TestHelp. A slice exits with 0 once its part is
// written, so a script learns from the status of merge whether a source fails. Only the output
// options are offered here, as the trials, samples and sources were settled when the parts were
// made. Status 1 is for a part that cannot be read, status 2 for parts that can be read but do not
// make up one run.
std::string MergeHelp() {
  return "Usage: rngchisq-cli merge [OPTION]... PART...\n\n"
         "Joins the parts of a sliced run (test --slice K/M --format json), in any order, and\n"
         "prints exactly what the run in one piece prints, verdicts included. Parts of different\n"
         "runs, missing or repeated slices and parts that are not what test writes are refused.\n"
         "\nOptions of merge:\n"
         "  --format F   text, json or csv (default text)\n"
         "  --detail     one line per trial\n"
         "\nExit status: 0 every source passes, 3 a source fails, 1 a part cannot be read, 2 bad\n"
         "arguments or parts that are not one run, 130 stopped by Ctrl+C.\n"
         "\nFor example:\n"
         "  $ rngchisq-cli merge part*.json\n";
}
