#pragma once

namespace eng {

// Hands memory the allocator keeps after large frees (decoding buffers, pictures let go after
// their upload) back to the system, where the C library can; does nothing elsewhere.
void returnFreeMemory();

// Tunes the C library's allocator, before any thread starts, for a program that decodes large
// pictures on worker threads and lets them go after the upload: two pools at most (a pool per
// thread keeps what its thread freed, about 100 MB of the "hd" set), and blocks of a megabyte
// and more taken straight from the system and given back the moment they are freed. Where it
// can; nothing elsewhere.
void tuneAllocatorForPictures();

}  // namespace eng
