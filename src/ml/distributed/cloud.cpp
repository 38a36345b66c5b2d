/*
 * Plans a job by arithmetic alone, and counts the lines of a file through raw reads. The plan goes
 * from a saturated byte total to chunk size, chunk count, strategy and time; the count hands a
 * failed open or read back as an errno in its result. The two functions share no state.
 */
#include "ml/distributed/cloud.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zq::ml::distributed {

CloudPlan cloud_plan_compute(uint64_t n_rows, uint64_t n_cols, uint64_t mem_budget_mb, uint64_t workers) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  workers = std::max<uint64_t>(workers, 1);
  CloudPlan plan{};
  plan.n_rows = n_rows;
  plan.n_cols = n_cols;
  plan.mem_budget_mb = mem_budget_mb;
  plan.recommended_workers = workers;
  // Saturates, as the budget does: a wrapped product would call a huge table
  // small enough to hold in memory.
  plan.bytes_total = n_cols != 0 && n_rows > kMax / 8 / n_cols ? kMax : n_rows * n_cols * 8;
  if (n_cols == 0) {
    plan.recommended_chunk_rows = n_rows;
    plan.n_chunks = 1;
  } else {
    const uint64_t budget_bytes = mem_budget_mb > kMax / 1048576 ? kMax : mem_budget_mb * 1048576;
    const uint64_t rows_fit = budget_bytes / 8 / n_cols;
    const uint64_t per_worker = n_rows / workers;
    // For 1,000,000 rows of 10 columns, 8 MB and 4 workers, 104,857 rows fit the budget and
    // 250,000 fall to each worker, so the chunk is 104,857 rows and there are 10 chunks. The
    // minimum of 1024 outranks the budget when rows are very wide, and the row count caps both.
    const uint64_t chunk =
        std::min({n_rows == 0 ? uint64_t{1} : n_rows, std::max<uint64_t>(rows_fit, 1024), std::max<uint64_t>(per_worker, 1024)});
    plan.recommended_chunk_rows = chunk;
    plan.n_chunks = n_rows == 0 ? 0 : n_rows / chunk + (n_rows % chunk != 0 ? 1 : 0);
  }
  // The strategy follows from bytes_total alone; the memory budget affects only the chunk size.
  if (plan.bytes_total < 67108864ULL)
    plan.strategy = "in_memory";
  else if (plan.bytes_total < 2147483648ULL)
    plan.strategy = "chunked";
  else
    plan.strategy = "streamed";
  plan.estimated_seconds =
      static_cast<double>(n_cols) * static_cast<double>(n_rows) / (static_cast<double>(workers) * 100000000.0);
  return plan;
}

RowCount csv_count_rows_chunked(const std::string& path, bool has_header) {
  RowCount out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.error = errno;
    return out;
  }
  struct stat st {};
  // A directory can be opened read-only without an error, so it is turned away here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    out.error = EISDIR;
    return out;
  }
  constexpr size_t kBuffer = 1048576;
  auto buf = std::make_unique<char[]>(kBuffer);
  uint64_t lines = 0;
  bool open_line = false;  // bytes seen since the last line feed
  for (;;) {
    ssize_t got = ::read(fd, buf.get(), kBuffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Saved before the close, which may overwrite errno.
      out.error = errno;
      ::close(fd);
      return out;
    }
    if (got == 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (buf[i] == '\n') {
        ++lines;
        open_line = false;
      } else {
        open_line = true;
      }
    }
  }
  ::close(fd);
  // One terminated line followed by an unterminated one gives 1 + 1 = 2, or 1 data row when there
  // is a header.
  if (open_line) ++lines;
  out.rows = has_header && lines >= 1 ? lines - 1 : lines;
  return out;
}

}  // namespace zq::ml::distributed
