#pragma once
// The catalogue of the lab's tests beyond the four views: each one's name, options with their
// defaults, what it catches, and how it is made for a source's range.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lab/lab_test.h"
#include "lab/value_source.h"
#include "platform/extended.h"

// An option of a test: --NAME VALUE, an integer or (fraction) a number in [0, 1].
struct TTestOption {
  std::string name;
  Extended defaultValue;
  Extended min, max;
  bool fraction = false;
  std::string help;  // one line
};

// The options of a test by name, every one with its value.
using TTestArgs = std::map<std::string, Extended>;

struct TTestInfo {
  std::string name;
  std::string sample;   // what one sample is and its cells, one line
  std::string catches;  // one line
  std::vector<TTestOption> options;
  // The test for a source's range; throws TLabArgumentError when the range or the options
  // cannot give exact probabilities (saying why).
  std::function<std::unique_ptr<TLabTest>(const TTestArgs& args, const TValueRange& range)> make;
};

// Every test, in the order `tests` lists them.
const std::vector<TTestInfo>& TestCatalogue();

// The entry of a name, or none.
const TTestInfo* FindTest(const std::string& name);

// An option's value as the output writes it: an integer, or a fraction in shortest form.
std::string TestOptionText(const TTestOption& option, Extended value);

// A test's options with their values as the output writes them: "from 0, to 0.0625, classes 64".
std::string TestOptionsText(const TTestInfo& test, const TTestArgs& args);

// The options of a test with their defaults, then the values given (by name) checked against
// each option's range: TLabArgumentError for an unknown option or a value out of range.
TTestArgs TestArgs(const TTestInfo& test, const std::map<std::string, Extended>& given);
