// heap_block_posix.cpp - a heap block's size from glibc's allocator (malloc_usable_size; under
// AddressSanitizer the size that was asked for).
#include "heap_block.h"

#include <malloc.h>

size_t vl::HeapBlockSize(const void* block) {
  return block ? malloc_usable_size(const_cast<void*>(block)) : 0;
}
