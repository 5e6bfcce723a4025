#pragma once
// Suggestions for a mistyped name: the known names closest to it.

#include <cstddef>
#include <string>
#include <vector>

// Whether two names are the same but for the case of ASCII letters.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

// Up to `most` of the candidates closest to name by edit distance, letters compared without
// regard to case, nearest first (ties in the candidates' order).
std::vector<std::string> NearestNames(const std::string& name,
                                      const std::vector<std::string>& candidates, size_t most);
