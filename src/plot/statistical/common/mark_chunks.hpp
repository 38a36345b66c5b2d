// Writing many marks, in order, over the oneTBB pool.
//
//   write_marks(out, n, bytes_per_mark, [&](MarkWriter& w, size_t i) { ...mark i... });
//
// gives the bytes of the plain loop over i. Long runs are cut into fixed
// chunks of consecutive marks, each written into its own buffer by any
// thread, then joined in chunk order; a mark must depend on its index only.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"

namespace zq::plot {

// Marks [begin, end) appended to `out`.
using MarkRange = std::function<void(std::string& out, size_t begin, size_t end)>;

// Runs below this many marks are written on the calling thread.
inline constexpr size_t kParallelMarks = 32768;

// `bytes_per_mark` is what a chunk's buffer reserves per mark (a hint).
void write_mark_ranges(std::string& out, size_t n, size_t bytes_per_mark, const MarkRange& range);

// The same over rows of about `marks_per_row` marks each (a row's whole
// group of elements), chunked so that each chunk holds about as many marks
// as write_mark_ranges puts in one; `range` writes rows [begin, end).
void write_row_ranges(std::string& out, size_t rows, size_t marks_per_row, size_t bytes_per_row,
                      const MarkRange& range);

// The same rows of a page: many rows become a bulk of the page, kept in
// their chunks until the page reaches its final buffer (html::PageText);
// what the renderer writes into `canvas.out` afterwards follows them.
void canvas_write_row_ranges(ChartCanvas& canvas, size_t rows, size_t marks_per_row, size_t bytes_per_row,
                             const MarkRange& range);
// Whether canvas_write_row_ranges sets these rows aside in chunks.
bool canvas_rows_in_chunks(size_t rows, size_t marks_per_row);

template <class One>
void write_marks(std::string& out, size_t n, size_t bytes_per_mark, One&& one) {
  write_mark_ranges(out, n, bytes_per_mark, [&one](std::string& s, size_t begin, size_t end) {
    MarkWriter w(s);
    for (size_t i = begin; i < end; ++i) one(w, i);
  });
}

}  // namespace zq::plot
