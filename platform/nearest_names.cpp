/*
 * Ranks candidates by the edits needed to turn the name into them, computing each distance with a
 * single row of the usual table.
 */
#include "platform/nearest_names.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF.
char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Levenshtein distance, letters folded to lower case.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's entry for j - 1, which the single row has already overwritten when
    // entry j is computed.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // The cheapest of deleting from a, inserting from b, and substituting, which costs 0 when
      // the folded letters agree.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                         diagonal + (Folded(a[i - 1]) != Folded(b[j - 1]))});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

std::vector<std::string> NearestNames(const std::string& name,
                                      const std::vector<std::string>& candidates, size_t most) {
  std::vector<std::pair<size_t, std::string>> ranked;
  for (const std::string& candidate : candidates)
    ranked.emplace_back(EditDistance(name, candidate), candidate);
  // Stability keeps equally distant candidates in their given order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> names;
  for (size_t i = 0; i < ranked.size() && i < most; ++i) names.push_back(ranked[i].second);
  return names;
}
