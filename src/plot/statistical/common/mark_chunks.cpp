#include "plot/statistical/common/mark_chunks.hpp"

#include "html/find_text.hpp"
#include "plot/statistical/common/page_buffer.hpp"
#include "core/sys/pool_threads.hpp"
#include "plot/statistical/common/text_contrast.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <vector>

namespace zq::plot {

namespace {
// Small enough to balance over the pool, large enough that a chunk's buffer
// and its join are cheap beside its marks.
constexpr size_t kChunk = 8192;
// Chunks kept apart are never joined: smaller ones share the work out over
// the pool more evenly (some forty for ten thousand rows of eight marks).
constexpr size_t kBulkChunk = 2048;
// Marks written between two searches of a chunk for closing tags.
constexpr size_t kScanStep = 256;

// Items [begin, end) appended to `part`, `step` at a time; tells whether
// they hold a closing tag ("</"), each step searched right after it is
// written, while its few tens of kilobytes are still in the cache.
bool write_searching(std::string& part, size_t begin, size_t end, size_t step, const MarkRange& range) {
  bool closing = false;
  for (size_t at = begin; at < end; at += step) {
    // A tag split between two steps is seen from the byte before.
    const size_t from = part.empty() ? 0 : part.size() - 1;
    range(part, at, std::min(at + step, end));
    closing = closing || html::find_text_here(std::string_view(part).substr(from), "</") != std::string_view::npos;
  }
  return closing;
}

// Items [0, n) in chunks of `chunk` over the pool, in order. With a `step`
// each chunk is searched for closing tags as it is written (write_searching);
// without one (0) every chunk counts as holding one.
html::PageBulk chunk_bulk(size_t n, size_t chunk, size_t step, size_t bytes_per_mark, const MarkRange& range) {
  const size_t chunks = (n + chunk - 1) / chunk;
  html::PageBulk bulk;
  bulk.chunks.resize(chunks);
  std::vector<char> closes(chunks, 1);
  // The marks' texts pick their ink for the page being written, on every
  // thread that writes a chunk of it.
  const uint32_t background = page_background();
  run_pooled([&] {
    tbb::parallel_for(tbb::blocked_range<size_t>(0, chunks, 1), [&](const tbb::blocked_range<size_t>& r) {
      const PageBackgroundScope page(background);
      for (size_t c = r.begin(); c != r.end(); ++c) {
        const size_t begin = c * chunk, end = std::min(begin + chunk, n);
        std::string& part = bulk.chunks[c];
        reserve_page_text(part, (end - begin) * bytes_per_mark);
        if (step == 0) range(part, begin, end);
        else closes[c] = write_searching(part, begin, end, step, range);
      }
    });
  });
  bulk.closes.assign(closes.begin(), closes.end());
  return bulk;
}

// The same joined into `out`.
void write_chunks(std::string& out, size_t n, size_t chunk, size_t bytes_per_mark, const MarkRange& range) {
  std::vector<std::string> parts = chunk_bulk(n, chunk, 0, bytes_per_mark, range).chunks;
  size_t total = out.size();
  for (const std::string& p : parts) total += p.size();
  reserve_page_text(out, total);
  for (std::string& p : parts) {
    out.append(p);
    std::string().swap(p);  // hand the memory back as the join goes
  }
}

// One thread gains nothing from chunks but their join.
bool one_thread() { return tbb::this_task_arena::max_concurrency() == 1; }

}  // namespace

void write_mark_ranges(std::string& out, size_t n, size_t bytes_per_mark, const MarkRange& range) {
  if (n < kParallelMarks || one_thread()) return range(out, 0, n);
  write_chunks(out, n, kChunk, bytes_per_mark, range);
}

bool canvas_rows_in_chunks(size_t rows, size_t marks_per_row) {
  return rows >= kParallelMarks / std::max<size_t>(1, marks_per_row);
}

namespace {

size_t rows_per_chunk(size_t marks_per_row, size_t chunk = kChunk) {
  return std::max<size_t>(1, chunk / marks_per_row);
}

}  // namespace

void write_row_ranges(std::string& out, size_t rows, size_t marks_per_row, size_t bytes_per_row,
                      const MarkRange& range) {
  marks_per_row = std::max<size_t>(1, marks_per_row);
  if (!canvas_rows_in_chunks(rows, marks_per_row) || one_thread()) return range(out, 0, rows);
  write_chunks(out, rows, rows_per_chunk(marks_per_row), bytes_per_row, range);
}

void canvas_write_row_ranges(ChartCanvas& canvas, size_t rows, size_t marks_per_row, size_t bytes_per_row,
                             const MarkRange& range) {
  marks_per_row = std::max<size_t>(1, marks_per_row);
  // Kept apart, chunks pay off on one thread too: they are searched while
  // in the cache and copied once, into the page's final buffer.
  if (!canvas_rows_in_chunks(rows, marks_per_row)) return range(canvas.out, 0, rows);
  html::PageBulk bulk = chunk_bulk(rows, rows_per_chunk(marks_per_row, kBulkChunk), std::max<size_t>(1, kScanStep / marks_per_row),
                                   bytes_per_row, range);
  canvas.before.append_text(std::move(canvas.out));
  canvas.before.append_bulk(std::move(bulk));
  canvas.out = std::string();
}

}  // namespace zq::plot
