// How the process's allocator treats the memory a program frees, for the batch commands, which
// allocate and free buffers of a few hundred kilobytes on several threads at once.
#pragma once

namespace platform {

// From now on memory freed stays with the process for the next allocations instead of going back
// to the system each time: handing it back costs every core that runs one of the process's threads
// a flush of its address cache. The memory kept is bounded; nothing changes where the allocator has
// no such setting.
void keep_freed_memory();

}  // namespace platform
