// Runs a loop body over [0, n) on all cores. Each index is independent, so the result does not
// depend on how the work is split.
#pragma once
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

inline unsigned WorkerCount() { return std::max(1u, std::thread::hardware_concurrency()); }

inline void ParallelFor(int n, const std::function<void(int)>& body) {
  std::atomic<int> next{0};
  auto run = [&] {
    for (int i; (i = next.fetch_add(1)) < n;) body(i);
  };
  std::vector<std::thread> pool;
  unsigned count = std::min<unsigned>(WorkerCount(), static_cast<unsigned>(std::max(n, 1)));
  for (unsigned t = 1; t < count; ++t) pool.emplace_back(run);
  run();
  for (auto& t : pool) t.join();
}
