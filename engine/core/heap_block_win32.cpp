// heap_block_win32.cpp - a heap block's size from the C runtime's heap (_msize).
#include "heap_block.h"

#include <malloc.h>

size_t vl::HeapBlockSize(const void* block) {
  if (!block) return 0;
  const size_t size = _msize(const_cast<void*>(block));
  return size == static_cast<size_t>(-1) ? 0 : size;
}
