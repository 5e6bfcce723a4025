/*
 * Sets both generators' global states; a seed of 0 counts as given.
 */
#include "procedures/seeding.h"

#include "platform/system_random.h"
#include "rng/lcg64.h"

void SeedGenerators(const TSeeds& seeds) {
  if (seeds.seed32)
    RandSeed = *seeds.seed32;
  else
    Randomize();
  if (seeds.seed64)
    Lcg64State = *seeds.seed64;
  else
    Lcg64Seed();
}
