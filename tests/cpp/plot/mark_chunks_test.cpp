#include "plot/statistical/common/mark_chunks.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zq::plot;

TEST(MarkChunks, ChunkedRunsGiveTheSerialBytes) {
  auto mark = [](MarkWriter& w, size_t i) {
    w.lit("<m i=\"");
    w.end(put_u64(w.begin(24), i));
    w.lit("\">");
    w.xml(i % 7 == 0 ? "a<b" : "c").lit("</m>");
  };
  for (size_t n : {size_t{0}, size_t{1}, kParallelMarks - 1, kParallelMarks, 3 * kParallelMarks + 5}) {
    std::string serial = "head";
    {
      MarkWriter w(serial);
      for (size_t i = 0; i < n; ++i) mark(w, i);
    }
    std::string chunked = "head";
    write_marks(chunked, n, 16, mark);
    ASSERT_EQ(chunked, serial) << n;
  }
}

TEST(MarkChunks, ShortAndLongTextsEscapeAlike) {
  constexpr size_t kInBuffer = MarkWriter::kElementRoom / 6;
  for (size_t len : {size_t{0}, size_t{5}, kInBuffer, kInBuffer + 1, size_t{5000}}) {
    std::string text;
    for (size_t i = 0; i < len; ++i) text += "&<>\"'x"[i % 6];
    std::string out;
    {
      MarkWriter w(out);
      w.lit("[").xml(text).lit("]");
    }
    EXPECT_EQ(out, "[" + xml_escaped(text) + "]") << len;
  }
}

// Rows of several marks: the chunked bytes are the serial ones at and around
// the row count where the pool takes over.
TEST(MarkChunks, ChunkedRowsGiveTheSerialBytes) {
  auto row = [](std::string& out, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      MarkWriter w(out);
      for (size_t j = 0; j < 7; ++j) {
        w.lit("<r i=\"");
        w.end(put_u64(w.begin(24), i * 7 + j));
        w.lit("\"/>");
      }
    }
  };
  const size_t edge = kParallelMarks / 7;
  for (size_t rows : {size_t{0}, edge - 1, edge, 5 * edge + 3}) {
    std::string serial = "head";
    row(serial, 0, rows);
    std::string chunked = "head";
    write_row_ranges(chunked, rows, 7, 64, row);
    ASSERT_EQ(chunked, serial) << rows;
  }
}

// A refused allocation in any chunk reaches the caller as the exception (the
// boundary turns it into MemoryError), never the end of the process.
TEST(MarkChunks, AFailedChunkThrowsToTheCaller) {
  const size_t n = 4 * kParallelMarks;
  for (size_t failing : {size_t{0}, n / 2, n - 1}) {
    std::string out = "head";
    EXPECT_THROW(write_mark_ranges(out, n, 8,
                                   [&](std::string& s, size_t begin, size_t end) {
                                     if (failing >= begin && failing < end) throw std::bad_alloc();
                                     s.append(end - begin, 'x');
                                   }),
                 std::bad_alloc)
        << failing;
  }
}
