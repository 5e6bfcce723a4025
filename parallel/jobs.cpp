/*
 * Settles how many workers a run gets, at least one in every case.
 */
#include "parallel/jobs.h"

#include <algorithm>
#include <thread>

unsigned ResolveJobs(unsigned requested) {
  if (requested != 0) return requested;
  // hardware_concurrency may return 0 when the number of cores is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}
