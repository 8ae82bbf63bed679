// heap_block.h - how large a buffer of the shared runtime's heap really is, so that a record
// an importer filled can be checked against the buffer it names.
#pragma once

#include <cstddef>

namespace vl {
// The usable size of a block from the runtime's operator new or malloc; 0 when it cannot be
// told. Windows: _msize; Linux: malloc_usable_size.
size_t HeapBlockSize(const void* block);
}  // namespace vl
