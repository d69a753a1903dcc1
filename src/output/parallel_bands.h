#pragma once
// Long work split into bands that run side by side, the progress shown on
// the calling thread: the GUI thread keeps its status bar moving and hands no
// input to the window meanwhile.
#include "output/progress.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace morvi {

// Reports the units a band has finished so far (growing); safe on any thread.
using BandDone = std::function<void(int64_t units)>;

// Runs band(b, done) for b = 0 .. count - 1: band 0 on the calling thread,
// every other band on a thread of its own (on the calling thread, after band 0,
// when no thread can be had). Bands must not depend on each other's order.
// While they run, progress advances to the sum of what the bands have
// reported; it is called on the calling thread only.
void runBands(int32_t count, const std::function<void(int32_t, const BandDone&)>& band,
              Progress& progress);

// How many bands work of `work` units is worth: 1 below a size where threads
// pay, else one per core, but at most `most` (each band may hold a buffer).
int32_t bandsFor(int64_t work, int32_t most);

// Splits lines (rows or columns) into `bands` runs of about equal work: end[i]
// is the work of the lines before line i, end.back() the whole. Band b covers
// the lines from result[b] to result[b + 1] - 1; result[bands] is the number
// of lines.
std::vector<int32_t> bandStarts(const std::vector<int64_t>& end, int32_t bands);

} // namespace morvi
