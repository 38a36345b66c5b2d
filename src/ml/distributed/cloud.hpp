// Sizing a job before it runs: worker and chunk recommendations, and a data
// row count of a delimited file read through one fixed buffer.
#pragma once
#include <cstdint>
#include <string>

namespace zq::ml::distributed {

struct CloudPlan {
  uint64_t n_rows;
  uint64_t n_cols;
  uint64_t bytes_total;
  uint64_t mem_budget_mb;
  uint64_t recommended_workers;
  uint64_t recommended_chunk_rows;
  uint64_t n_chunks;
  double estimated_seconds;
  std::string strategy;  // "in_memory", "chunked" or "streamed"
};

CloudPlan cloud_plan_compute(uint64_t n_rows, uint64_t n_cols, uint64_t mem_budget_mb, uint64_t workers);

struct RowCount {
  uint64_t rows = 0;
  int error = 0;  // errno of a failed open or read; 0 on success
};

// Lines end at a line feed (a carriage return before it is part of the
// break); a last line without one counts; the header, when asked, is
// subtracted from a non-zero count.
RowCount csv_count_rows_chunked(const std::string& path, bool has_header);

}  // namespace zq::ml::distributed
