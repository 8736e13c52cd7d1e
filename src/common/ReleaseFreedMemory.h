#pragma once

namespace quorlin {

// Hands the memory that the program has freed back to the system, where the allocator would keep
// it: after a large piece of work whose results have gone (a year's preview builds tens of
// megabytes on several threads), so that the program's footprint returns to what it was. Does
// nothing where the allocator gives memory back by itself.
void ReleaseFreedMemory();

// Makes every thread allocate from one pool, so that ReleaseFreedMemory can hand back what any of
// them freed: glibc gives each thread a pool of its own, whose free pages it keeps at the top even
// when asked to trim (a year's preview, built on a worker thread, used to leave 15 MB behind). To
// be called first thing in main, before any thread starts. Threads that allocate at once wait
// for each other, which this program's few threads, allocating little at a time, do not feel.
void AllocateFromOnePool();

}  // namespace quorlin
