/* SmallCrush on a GSL generator, for the battery benchmark only (bench/peers/compare.sh builds it
   outside the repository against TestU01): smallcrush_gsl NAME SEED */
#include <gsl/gsl_rng.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "unif01.h"
#include "bbattery.h"

/* The callback takes no arguments, so the generator and its offset live at file scope; main must
   set both before SmallCrush draws its first word. */
static gsl_rng *rng;
static unsigned long gmin, gspan;
/* Subtracting the minimum makes the smallest output 0: with a minimum of 1, an output of 1 becomes
   0. */
static unsigned int next32(void) { return (unsigned int)(gsl_rng_get(rng) - gmin); }

int main(int argc, char **argv) {
  if (argc != 3) { fprintf(stderr, "usage: smallcrush_gsl NAME SEED\n"); return 2; }
  const gsl_rng_type **t = gsl_rng_types_setup();
  const gsl_rng_type *type = NULL;
  /* The list of types ends with a null pointer, which stops the scan. */
  for (; *t; ++t) if (strcmp((*t)->name, argv[1]) == 0) type = *t;
  if (!type) { fprintf(stderr, "unknown generator %s\n", argv[1]); return 2; }
  rng = gsl_rng_alloc(type);
  gsl_rng_set(rng, strtoul(argv[2], NULL, 10));
  gmin = gsl_rng_min(rng);
  gspan = gsl_rng_max(rng) - gmin;
  if (gspan != 0xFFFFFFFFul) fprintf(stderr, "note: %s gives %lu values, not 2^32\n", argv[1], gspan + 1);
  unif01_Gen *gen = unif01_CreateExternGenBits((char *)argv[1], next32);
  bbattery_SmallCrush(gen);
  /* The wrapper goes first, while the generator its callback reads still exists. */
  unif01_DeleteExternGenBits(gen);
  gsl_rng_free(rng);
  return 0;
}
