#pragma once
// The catalogue of named generators: the program's own two, every generator of the GNU
// Scientific Library under its own name, the standard library's engines and PCG.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lab/value_source.h"

// One entry of the catalogue.
struct TGeneratorInfo {
  std::string name;
  TValueRange range;
  uint64_t minSeed, maxSeed;  // the seeds, which give distinct streams
  std::string description;
};

// Every generator, in the order `generators` lists them.
const std::vector<TGeneratorInfo>& GeneratorCatalogue();

// The entry of a name, or none.
const TGeneratorInfo* FindGenerator(const std::string& name);

// The entry of a name; an unknown name throws TLabArgumentError naming the nearest ones.
const TGeneratorInfo& GeneratorNamed(const std::string& name);

// Up to three catalogue names closest to a mistyped one (by edit distance), nearest first.
std::vector<std::string> NearestGeneratorNames(const std::string& name);

// A generator of the catalogue seeded with seed. Throws TLabArgumentError for an unknown name
// (naming the nearest ones) or a seed beyond the generator's seeds.
std::unique_ptr<TValueSource> OpenGenerator(const std::string& name, uint64_t seed);
