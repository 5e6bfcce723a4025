#pragma once
// How many workers a run uses.

// The number of workers for a request: the request itself, or one per core for 0.
unsigned ResolveJobs(unsigned requested);
