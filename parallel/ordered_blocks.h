#pragma once
// Blocks of work made by several workers at once and taken up in order by the caller, so that
// whatever the caller does with them (arithmetic, output, errors) happens exactly as if one
// thread had made and taken them one after the other.

#include <cstddef>
#include <functional>
#include <stop_token>

// Makes one block; `stop` is requested when the run ends early, so that a long block can be
// given up (ForEachChunk in parallel/chunks.h looks at it).
using TBlockProducer = std::function<void(size_t block, const std::stop_token& stop)>;

// Takes up one made block, on the caller's thread.
using TBlockConsumer = std::function<void(size_t block)>;

// Runs produce(b) for the blocks b = 0 ... count - 1 on `jobs` worker threads and consume(b)
// on the calling thread in the order of b, each as soon as its block is made. At most `ahead`
// blocks are made beyond the one being consumed, so results can live in `ahead` slots reused
// in turn (block b in slot b % ahead). With one job the caller makes and consumes each block
// in turn itself. produce must be safe to run on several threads at once. An exception from
// consume, or from produce once the blocks before have been consumed, leaves this function
// after the workers have ended, as does a stop request (platform/interrupt.h) with EInterrupted.
void RunBlocksInOrder(size_t count, unsigned jobs, size_t ahead, const TBlockProducer& produce,
                      const TBlockConsumer& consume);
