#pragma once
// How the process hands memory back. The pictures and sounds are made on short-lived worker
// threads; left to itself the allocator keeps a pool per thread and holds on to what was freed.

namespace engine {

// One allocator pool for every thread, so what the workers free serves the main thread too.
// Call first thing in main, before any thread starts.
void ShareOneAllocatorPool();
// Gives memory the allocator holds but no one uses back to the system.
void ReturnFreedMemory();

} // namespace engine
