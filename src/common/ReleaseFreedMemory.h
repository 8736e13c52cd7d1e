#pragma once

namespace quorlin {

// Hands the memory that the program has freed back to the system, where the allocator would keep
// it: after a large piece of work whose results have gone (a year's preview builds tens of
// megabytes on several threads), so that the program's footprint returns to what it was. Does
// nothing where the allocator gives memory back by itself.
void ReleaseFreedMemory();

}  // namespace quorlin
