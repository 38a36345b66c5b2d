#include "html/page_names.hpp"

#include <gtest/gtest.h>

#include "html/escape.hpp"

using namespace zq::html;

namespace {

// A page shown in a frame of a page, `levels` frames deep.
std::string framed(std::string page, int levels) {
  for (int i = 0; i < levels; ++i) page = "<body><iframe srcdoc=\"" + srcdoc_escape(page) + "\"></iframe></body>";
  return page;
}

}  // namespace

TEST(PageNames, SrcdocDepthCountsTheFramesAround) {
  const std::string chart = "<p class=\"c\">&amp;</p><svg width=\"9\"></svg>";
  for (int levels = 0; levels <= 3; ++levels) {
    // A frame before the chart's holds no place of it.
    const std::string page = "<iframe srcdoc=\"x&quot;\"></iframe>" + framed(chart, levels);
    const size_t at = page.find("<svg");
    EXPECT_EQ(srcdoc_depth(page, at), static_cast<size_t>(levels)) << levels;
    EXPECT_EQ(srcdoc_depth(page, 0), 0u);
    // What is read there and written back unchanged keeps the bytes.
    const std::string tag = page.substr(at, page.find('>', at) + 1 - at);
    EXPECT_EQ(srcdoc_unescaped_times(tag, levels), "<svg width=\"9\">");
    EXPECT_EQ(srcdoc_escaped_times(srcdoc_unescaped_times(tag, levels), levels), tag);
  }
}

TEST(PageNames, TitlesOfPagesAndFrames) {
  const std::string page = "<html><head><title>Q &quot;1&quot; &lt;</title></head><body></body></html>";
  EXPECT_EQ(head_title(page), "Q \"1\" <");
  // The title of a page it embeds is not the composed page's own.
  EXPECT_EQ(head_title("<head></head><body><iframe srcdoc=\"<title>In</title>\"></iframe>"), "");
  std::string attribute;
  append_frame_title(attribute, page, 0);
  append_frame_title(attribute, "<p>untitled</p>", 1);
  EXPECT_EQ(attribute, " title=\"Q &quot;1&quot; &lt;\" title=\"Chart 2\"");
  const std::string_view pages[] = {page, "<p/>", "<head><title>B</title></head><body>"};
  EXPECT_EQ(composed_title(pages), "Q \"1\" <, B");
  std::string element;
  append_document_title(element, "a<b&\"");
  EXPECT_EQ(element, "<title>a&lt;b&amp;&quot;</title>");
  EXPECT_TRUE(is_composed_page(framed("<svg/>", 1)));
  EXPECT_FALSE(is_composed_page("<svg/>"));
}
