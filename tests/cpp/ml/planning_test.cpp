/*
 * Checks planning arithmetic and probing: how rows are cut into shards, how chunk sizes follow
 * from rows, columns, budget and workers, how CSV rows are counted, and which compute devices are
 * reported. Shard cases go through spans, which turns a shard list into plain pairs that can be
 * compared in one step. The CSV and device cases build a scratch directory under /tmp and pass its
 * path to the code under test. The device case also edits process-wide environment variables and
 * puts the old values back at its end.
 */
#include "ml/distributed/cloud.hpp"
#include "ml/distributed/worker_pool.hpp"
#include "ml/gpu/backend.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;
using namespace zq::ml;

namespace {
// Reduces shards to start and end pairs, the end exclusive, and checks on the way that each id
// equals its position in the list.
std::vector<std::pair<uint64_t, uint64_t>> spans(const std::vector<distributed::RowShard>& s) {
  std::vector<std::pair<uint64_t, uint64_t>> out;
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].id, i);
    out.emplace_back(s[i].start, s[i].end);
  }
  return out;
}
using Spans = std::vector<std::pair<uint64_t, uint64_t>>;
}  // namespace

TEST(WorkerPool, Shards) {
  // The shard size is rows over workers, rounded up, and the last shard takes the rest: 10 over 4
  // gives 3, 3, 3, 1. With 9 rows the size is still 3, so three shards cover them and the fourth
  // worker gets none.
  EXPECT_EQ(spans(distributed::split_rows(10, 4)), (Spans{{0, 3}, {3, 6}, {6, 9}, {9, 10}}));
  EXPECT_EQ(spans(distributed::split_rows(9, 4)), (Spans{{0, 3}, {3, 6}, {6, 9}}));
  EXPECT_EQ(spans(distributed::split_rows(2, 4)), (Spans{{0, 1}, {1, 2}}));
  EXPECT_TRUE(distributed::split_rows(0, 4).empty());
  // Huge counts neither overflow nor allocate a list per worker.
  const uint64_t max = std::numeric_limits<uint64_t>::max();
  // The maximum is odd, so half of it rounded up is max / 2 + 1. Adding workers - 1 to the rows
  // before dividing would wrap to zero here.
  EXPECT_EQ(spans(distributed::split_rows(max, 2)), (Spans{{0, max / 2 + 1}, {max / 2 + 1, max}}));
  EXPECT_EQ(spans(distributed::split_rows(3, max)), (Spans{{0, 1}, {1, 2}, {2, 3}}));
  EXPECT_EQ(distributed::split_rows(max, 1).size(), 1u);
  EXPECT_THROW(distributed::split_rows(max, max), distributed::TooManyShards);
  distributed::WorkerPoolState pool(max);
  EXPECT_THROW(pool.scatter(max), distributed::TooManyShards);
  EXPECT_EQ(pool.scatter(5), 1u);  // the refused split used no handle
}

TEST(WorkerPool, HandlesAndReductions) {
  distributed::WorkerPoolState pool(4);
  EXPECT_EQ(pool.scatter(10), 1u);
  // A released handle reads as an empty list, just like 99, which was never handed out. Its number
  // is not used again, and a split of zero rows still takes a handle.
  pool.release(1);
  EXPECT_TRUE(pool.shards(1).empty());
  EXPECT_EQ(pool.scatter(0), 2u);
  EXPECT_TRUE(pool.shards(2).empty());
  EXPECT_TRUE(pool.shards(99).empty());
  EXPECT_GE(distributed::WorkerPoolState(0).n_workers(), 1u);

  using V = std::vector<std::vector<double>>;
  // The first vector fixes the length of the result. Entries missing from later vectors count as
  // zero, and extra ones, like the 20 below, are dropped.
  EXPECT_EQ(distributed::allreduce_sum(V{{1, 2, 3}, {10}}), (std::vector<double>{11, 2, 3}));
  EXPECT_EQ(distributed::allreduce_sum(V{{1}, {10, 20}}), (std::vector<double>{11}));
  // The divisor is the number of vectors, even where one has no entry: (1 + 3) / 2 = 2, then 2 / 2
  // = 1.
  EXPECT_EQ(distributed::allreduce_mean(V{{1, 2}, {3}}), (std::vector<double>{2, 1}));
  EXPECT_TRUE(distributed::allreduce_mean(V{{}, {1, 2}}).empty());
  EXPECT_TRUE(distributed::allreduce_sum(V{}).empty());
}

TEST(CloudPlan, Cases) {
  auto p = distributed::cloud_plan_compute(1000000, 10, 2048, 8);
  EXPECT_EQ(p.bytes_total, 80000000u);
  // One share per worker: 1,000,000 rows / 8 = 125,000.
  EXPECT_EQ(p.recommended_chunk_rows, 125000u);
  EXPECT_EQ(p.n_chunks, 8u);
  EXPECT_DOUBLE_EQ(p.estimated_seconds, 0.0125);
  EXPECT_EQ(p.strategy, "chunked");
  p = distributed::cloud_plan_compute(0, 0, 2048, 8);
  EXPECT_EQ(p.recommended_chunk_rows, 0u);
  EXPECT_EQ(p.n_chunks, 1u);
  EXPECT_EQ(p.strategy, "in_memory");
  // With columns but no rows the chunk size is held at 1, and zero rows then make zero chunks;
  // with no columns either, the plan above is one chunk of size 0.
  p = distributed::cloud_plan_compute(0, 5, 2048, 8);
  EXPECT_EQ(p.recommended_chunk_rows, 1u);
  EXPECT_EQ(p.n_chunks, 0u);
  EXPECT_EQ(distributed::cloud_plan_compute(500, 4, 2048, 8).recommended_chunk_rows, 500u);
  // Rows of 8,000 bytes under a tiny budget still get 1024 rows a chunk. The row count caps that
  // floor, which is why 500 rows stay at 500 above.
  EXPECT_EQ(distributed::cloud_plan_compute(1000000, 1000, 1, 8).recommended_chunk_rows, 1024u);
  // The strategy follows the byte size only: 67108863 is odd, so use n_cols 1 rows.
  EXPECT_EQ(distributed::cloud_plan_compute(8388607, 1, 0, 1).strategy, "in_memory");
  // At 8 bytes a row this is exactly 64 MiB, the first size here that is no longer in_memory; 2^28
  // rows below make 2 GiB.
  EXPECT_EQ(distributed::cloud_plan_compute(8388608, 1, 0, 1).strategy, "chunked");
  EXPECT_EQ(distributed::cloud_plan_compute(268435456, 1, 1 << 20, 1).strategy, "streamed");
  // A budget that overflows in bytes saturates.
  EXPECT_EQ(distributed::cloud_plan_compute(5000, 1, std::numeric_limits<uint64_t>::max(), 1).recommended_chunk_rows, 5000u);
}

TEST(CloudRows, Counting) {
  char tmpl[] = "/tmp/zq_rows_XXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  struct Case {
    // A last line without a newline counts, blank lines count, a lone \r ends nothing, and the
    // header takes one row off but never goes below zero.
    const char* text;
    bool header;
    uint64_t rows;
  } cases[] = {{"h\n1\n2\n", true, 2}, {"h\n1\n2", true, 2},     {"h\n1\n2\n", false, 3}, {"h\r\n1\r\n2\r\n", true, 2},
               {"", true, 0},          {"", false, 0},          {"h\n", true, 0},        {"a\rb\n", false, 1},
               {"\n\n", false, 2},     {"x\xff\xfe\n", false, 1}};
  for (const auto& c : cases) {
    const fs::path p = dir / "f.csv";
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fputs(c.text, f);
    std::fclose(f);
    auto r = distributed::csv_count_rows_chunked(p.string(), c.header);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.rows, c.rows) << c.text;
  }
  EXPECT_NE(distributed::csv_count_rows_chunked((dir / "missing.csv").string(), true).error, 0);
  // On Linux a directory can be opened for reading and fails only at the read, so checking the
  // open alone would miss it.
  EXPECT_NE(distributed::csv_count_rows_chunked(dir.string(), true).error, 0);
  fs::remove_all(dir);
}

TEST(Backends, ParseAndProbe) {
  EXPECT_EQ(gpu::backend_parse("CUDA"), gpu::ComputeBackend::Cuda);
  EXPECT_EQ(gpu::backend_parse("Apple"), gpu::ComputeBackend::Metal);
  EXPECT_EQ(gpu::backend_parse("amd"), gpu::ComputeBackend::Rocm);
  EXPECT_EQ(gpu::backend_parse("auto"), gpu::ComputeBackend::Auto);
  // Empty and unknown names mean the CPU, not Auto.
  EXPECT_EQ(gpu::backend_parse(""), gpu::ComputeBackend::Cpu);
  EXPECT_EQ(gpu::backend_parse("tpu"), gpu::ComputeBackend::Cpu);

  char tmpl[] = "/tmp/zq_root_XXXXXX";
  const fs::path root = ::mkdtemp(tmpl);
  const char* saved[] = {"CUDA_PATH", "CUDA_HOME", "PROCESSOR_IDENTIFIER"};
  // An optional keeps "not set" apart from "set to an empty string" when the values are restored.
  std::vector<std::optional<std::string>> old;
  for (const char* n : saved) {
    const char* v = std::getenv(n);
    old.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    ::unsetenv(n);
  }
  auto devices = gpu::probe_devices(3, root);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].name, "cpu");
  // 3 gives 3 * 2048 = 6144, while the 0 used below gives 2048, as 1 would.
  EXPECT_EQ(devices[0].mem_mb, 6144u);
  EXPECT_TRUE(devices[0].available);

  fs::create_directories(root / "usr/local/cuda");
  fs::create_directories(root / "opt/rocm");
  ::setenv("PROCESSOR_IDENTIFIER", "Model X", 1);
  devices = gpu::probe_devices(0, root);
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].name, "Model X");
  EXPECT_EQ(devices[0].mem_mb, 2048u);
  EXPECT_EQ(devices[1].name, "cuda-detected");
  EXPECT_EQ(devices[1].backend, gpu::ComputeBackend::Cuda);
  EXPECT_FALSE(devices[1].available);
  EXPECT_EQ(devices[2].name, "rocm");
  for (auto code : {gpu::ComputeBackend::Auto, gpu::ComputeBackend::Cuda, gpu::ComputeBackend::Rocm, gpu::ComputeBackend::Metal})
    EXPECT_EQ(gpu::backend_choose(code, 2, root).backend, gpu::ComputeBackend::Cpu);

  for (size_t i = 0; i < 3; ++i) {
    if (old[i]) ::setenv(saved[i], old[i]->c_str(), 1);
    else ::unsetenv(saved[i]);
  }
  fs::remove_all(root);
}
