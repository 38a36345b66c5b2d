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
