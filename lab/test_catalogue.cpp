/*
 * Keeps the table of tests, finds entries by name and turns the options a caller gives into a
 * complete, checked set. TestArgs starts from the defaults and overrides them, so its result has a
 * value for every option of the test. TestOptionsText depends on that, as it looks each one up
 * with at(), which throws for a missing name.
 */
#include "lab/test_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lab/lab_errors.h"
#include "lab/tests/tests.h"

// Built on the first call and kept until the program ends, so pointers from FindTest stay valid.
const std::vector<TTestInfo>& TestCatalogue() {
  static const std::vector<TTestInfo> catalogue = {
      RankTestInfo(),     WeightTestInfo(),      WeightPairsTestInfo(), GapTestInfo(),
      BirthdayTestInfo(), CollisionsTestInfo(),  MaxTestInfo(),         PokerTestInfo(),
      CouponsTestInfo(),  PermutationsTestInfo(), ComplexityTestInfo()};
  return catalogue;
}

const TTestInfo* FindTest(const std::string& name) {
  for (const TTestInfo& test : TestCatalogue())
    if (test.name == name) return &test;
  return nullptr;
}

std::string TestOptionText(const TTestOption& option, Extended value) {
  if (!option.fraction) return std::to_string(static_cast<uint64_t>(value));
  char text[40];
  // Ten significant digits without trailing zeros, so 0.0625 prints as "0.0625".
  std::snprintf(text, sizeof text, "%.10Lg", value);
  return text;
}

std::string TestOptionsText(const TTestInfo& test, const TTestArgs& args) {
  std::string text;
  for (const TTestOption& option : test.options)
    text += (text.empty() ? "" : ", ") + option.name + " " +
            TestOptionText(option, args.at(option.name));
  return text;
}

TTestArgs TestArgs(const TTestInfo& test, const std::map<std::string, Extended>& given) {
  TTestArgs args;
  for (const TTestOption& option : test.options) args[option.name] = option.defaultValue;
  for (const auto& [name, value] : given) {
    const auto option = std::find_if(test.options.begin(), test.options.end(),
                                     [&](const TTestOption& o) { return o.name == name; });
    if (option == test.options.end())
      throw TLabArgumentError("the " + test.name + " test has no option --" + name);
    // An integer option refuses 2.5, since its floor is 2.
    const bool whole = option->fraction || value == std::floor(value);
    // The range test is negated as a whole so that a NaN, for which both comparisons are false, is
    // refused.
    if (!(value >= option->min && value <= option->max) || !whole)
      throw TLabArgumentError(
          "--" + name + " of the " + test.name + " test takes " +
          (option->fraction ? std::string("a number") : std::string("an integer")) + " from " +
          TestOptionText(*option, option->min) + " to " + TestOptionText(*option, option->max));
    args[name] = value;
  }
  return args;
}
