/*
 * Holds the explanatory prose of four pages, each function returning one fixed text. Adjacent
 * literals are joined with nothing between them, so a piece that continues a sentence must end in
 * a space, and a blank line between paragraphs has to be written as two newlines. Numbers inside
 * the texts are plain characters and do not follow the user's locale.
 */
#include "window/help_texts.h"

QString ChiSquaredHelpText() {
  return QStringLiteral(
      "This program puts two random number generators to the test: the platform's own 32-bit "
      "generator and this program's 64-bit generator. At the very least, a generator's output "
      "should be spread evenly. The chi-square statistic measures how far a set of random "
      "samples strays from the distribution it is expected to follow, so it is the tool used "
      "here.\n\n"
      "The pages are in the order in which they were written.\n\n"
      "This first page replays the demonstration that comes with the one-sample chi-square "
      "routine, which compares one random variable with a known distribution. It was run to "
      "make sure the routine had been carried over correctly from an older textbook listing. "
      "Note that the demonstration sets the degrees of freedom to the number of bins, not to "
      "the number of bins minus one.\n\n"
      "The next page repeats a classic chi-square example from the literature.");
}

// The expected counts are 144 throws times the ways to reach each sum, over 36: sum 2 has one way
// and gives 4, sum 7 has six and gives 24, and the eleven counts add up to 144. Eleven bins less
// one make 10 degrees of freedom. The statistic 7.1458 is repeated here by hand and must agree
// with what the dice example prints.
QString TolvaHelpText() {
  return QStringLiteral(
      "A pseudo-random generator is a deterministic formula, so sooner or later its sequence "
      "repeats itself. How random it looks before then is what tests such as this one "
      "measure.\n\n"
      "The chi-square test compares the counts that were observed with the counts that theory "
      "predicts. The worked example throws two dice 144 times and counts how often each sum "
      "from 2 to 12 comes up. Fair dice would give 4, 8, 12, 16, 20, 24, 20, 16, 12, 8 and 4. "
      "Against the observed throws the statistic is 7.1458, with the number of bins minus one "
      "degrees of freedom.\n\n"
      "Probabilities between 0.25 and 0.75 should turn up about half the time. A very high "
      "statistic (a very low probability) is suspicious, and so is a very low one: counts that "
      "fit too well are not random either. Two made-up sets show both ends.\n\n"
      "With only 144 throws this is a weak test. The next page uses many more samples and "
      "many trials.");
}

// The range of 49 % to 51 % follows from the spread of a mean of uniform values: one probability
// has a standard deviation of about 0.289, so the mean of 1,000 has 0.289 / 31.6, about 0.009. One
// percentage point is thus little more than one standard deviation, which is why the text says
// "usually" and a mean slightly outside is no alarm.
QString MyRngHelpText() {
  return QStringLiteral(
      "These tests were written to check the new 64-bit generator, side by side with the "
      "platform's 32-bit one.\n\n"
      "Random numbers should be spread uniformly, so every bin should fill about equally. One "
      "test counts the single digits 0 to 9; the other divides each generator's whole range "
      "into the chosen number of bins of equal width.\n\n"
      "A single trial can land almost anywhere on the probability scale. Averaged over many "
      "trials, though, the probability should sit close to the 50 % point: 1,000 trials of "
      "1,000 samples usually give between 49 % and 51 %.\n\n"
      "The first 10 trials are shown in detail, followed by the means over all trials.");
}

// The cell counts grow with the view: with B = 10, bins has 10 cells, pairs 100 and triples 1,000,
// while bytes has 256 whatever B is. The view name "bins" is also the word that rngchisq-cli takes
// on its command line.
QString LabHelpText() {
  return QStringLiteral(
      "The lab tests any generator of its list, or the numbers in a file, two side by side. "
      "Leave a seed box empty and the clock picks the seed; the results name the seed used, "
      "so the same run can be made again, here or with rngchisq-cli.\n\n"
      "Every trial counts its samples into cells and judges the counts by chi-square. "
      "The views differ in what a sample is:\n"
      "bins: one value into one of B equal bins, which catches values that do not spread "
      "evenly over the range;\n"
      "pairs: two successive values into B × B cells, which catches a value that depends on "
      "the one before it;\n"
      "triples: three successive values into B × B × B cells, which also shows the lattice "
      "that the points of a linear congruential generator lie on;\n"
      "bytes: every byte of a file or of a generator's raw output into 256 cells, as "
      "a byte-oriented tool would see it.\n\n"
      "Over all trials the probabilities should be spread evenly between 0 and 1. The "
      "Kolmogorov-Smirnov and Anderson-Darling tests say how far they are from that, and a "
      "source fails when either probability falls below the level. The charts below show the "
      "last run: the probabilities' histogram and distribution, and the last trial's "
      "residuals per cell.");
}
