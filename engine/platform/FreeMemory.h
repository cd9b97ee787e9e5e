#pragma once

namespace eng {

// Hands memory the allocator keeps after large frees (decoding buffers, pictures let go after
// their upload) back to the system, where the C library can; does nothing elsewhere.
void returnFreeMemory();

}  // namespace eng
