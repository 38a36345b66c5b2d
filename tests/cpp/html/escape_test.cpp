#include "html/escape.hpp"

#include <gtest/gtest.h>

using namespace zq::html;

TEST(Escape, HtmlText) {
  EXPECT_EQ(html_escape_text("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  EXPECT_EQ(html_escape_text("&amp;"), "&amp;amp;");
}

// One cleaning for XML: the document cleaner drops what XML 1.0 forbids and
// keeps markup; the text escapers drop the same characters as they escape,
// in both their forms.
TEST(Escape, XmlDropsWhatXmlForbids) {
  struct Case {
    std::string text, allowed, escaped;
  };
  const Case cases[] = {
      {"a\x01" "b\tc\nd\re\x1f\x7f", "ab\tc\nd\re\x7f", "ab\tc\nd\re\x7f"},
      {"x\xEF\xBF\xBEy\xEF\xBF\xBFz\xEF\xBF\xBD", "xyz\xEF\xBF\xBD", "xyz\xEF\xBF\xBD"},
      {std::string("n\0l", 3), "nl", "nl"},
      {"plain \xC3\xA9 \xEF\xBC\xA1", "plain \xC3\xA9 \xEF\xBC\xA1", "plain \xC3\xA9 \xEF\xBC\xA1"},
      {"<b>\x0b]]>\x1b&\xEF\xBF", "<b>]]>&\xEF\xBF", "&lt;b&gt;]]&gt;&amp;\xEF\xBF"},
      {"\xEF\xBF\xBF", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xml_allowed_text(c.text), c.allowed);
    EXPECT_EQ(xml_escaped(c.text), c.escaped);
    std::string room(c.text.size() * 6, '?');
    room.resize(static_cast<size_t>(put_xml_escaped(room.data(), c.text) - room.data()));
    EXPECT_EQ(room, c.escaped);
  }
}

TEST(Escape, Srcdoc) { EXPECT_EQ(srcdoc_escape("<a href=\"x&y\">'</a>"), "<a href=&quot;x&amp;y&quot;>'</a>"); }

// The word-at-a-time scan must find every '&' and '"' wherever it falls in a
// word, at the tail, and next to bytes that differ from them by one bit or
// sit above 0x7f.
TEST(Escape, SrcdocEveryPlaceAndByte) {
  auto by_byte = [](std::string_view s) {
    std::string out;
    for (char c : s) out += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
  };
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(srcdoc_escape(all), by_byte(all));
  EXPECT_EQ(srcdoc_escape(""), "");
  for (size_t len = 1; len <= 19; ++len) {
    for (size_t at = 0; at < len; ++at) {
      for (const char* filler : {"a", "\xc3", "$", "'", "!", "\xa6"}) {
        for (char special : {'&', '"'}) {
          std::string s(len, filler[0]);
          s[at] = special;
          if (len > 3) s[len - 1 - at % 3] = at % 2 ? '"' : '&';
          EXPECT_EQ(srcdoc_escape(s), by_byte(s)) << len << " " << at;
        }
      }
    }
  }
}

TEST(Escape, JsStringLiteralTable) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "\"\""},
      {"top", "\"top\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"l\nr\rt\t", "\"l\\nr\\rt\\t\""},
      {"\x01\x1b\x08\x0c", "\"\\u0001\\u001b\\u0008\\u000c\""},
      {"'/\xC3\xA9", "\"'/\xC3\xA9\""},
      {"</script><b>x", "\"\\u003c/script>\\u003cb>x\""},
      {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "\"a\\u2028b\\u2029c\""},
      {"\xE2\x82\xAC", "\"\xE2\x82\xAC\""},
      {"\xE2\x80", "\"\xE2\x80\""},
  };
  for (const Case& c : cases) EXPECT_EQ(js_string_literal(c.in), c.out) << c.in;
  std::string nul("a\0b", 3);
  EXPECT_EQ(js_string_literal(nul), "\"a\\u0000b\"");
}

TEST(Escape, ScriptSafeJson) {
  std::string out;
  append_script_safe(out, "[\"</script>\",\"\xE2\x80\xA9\",1<2]");
  EXPECT_EQ(out, "[\"\\u003c/script>\",\"\\u2029\",1\\u003c2]");
}

TEST(Escape, CssValues) {
  EXPECT_TRUE(css_value_is_safe("#fff"));
  EXPECT_TRUE(css_value_is_safe("rgba(0,0,0,.5)"));
  for (const char* bad : {"red;x", "a{", "}", "</style>", ">"}) EXPECT_FALSE(css_value_is_safe(bad)) << bad;
}

namespace {

std::string minimal_srcdoc(std::string_view page, char* quote = nullptr) {
  std::string out;
  const char q = append_srcdoc_minimal(out, page);
  if (quote) *quote = q;
  return out;
}

std::string svg_data_url(std::string_view svg) {
  std::string out;
  append_svg_data_url(out, svg);
  return out;
}

}  // namespace

// Only the delimiter and the ampersands a parser would read as the start of a
// character reference are escaped; the delimiter is the rarer quote.
TEST(Escape, SrcdocMinimal) {
  struct Case {
    std::string_view page, escaped;
    char quote;
  };
  const Case cases[] = {
      {R"(<a href="x">'</a>)", R"(<a href="x">&#39;</a>)", '\''},
      {R"(<b>'it's'</b> "q")", R"(<b>'it's'</b> &quot;q&quot;)", '"'},
      {"a&&b a && b &amp; &#39; &x9 &", "a&&amp;b a && b &amp;amp; &amp;#39; &amp;x9 &", '"'},
      {"", "", '"'},
  };
  for (const Case& c : cases) {
    char quote = 0;
    EXPECT_EQ(minimal_srcdoc(c.page, &quote), c.escaped) << c.page;
    EXPECT_EQ(quote, c.quote) << c.page;
  }
}

TEST(Escape, SvgDataUrl) {
  struct Case {
    std::string_view svg, url;
  };
  const Case cases[] = {
      {R"(<svg width="2"><rect fill="#fff"/></svg>)", "data:image/svg+xml,<svg width='2'><rect fill='%23fff'/></svg>"},
      // An apostrophe in a value, entities and percent signs in text, a
      // quote in text, a line break.
      {"<text font-family=\"'A B',x\">50% &amp; \"q\"\n</text>",
       "data:image/svg+xml,<text font-family='%26apos;A B%26apos;,x'>50%25 %26amp; %22q%22%0A</text>"},
      {"<g a='1' b=\"x>y\">", "data:image/svg+xml,<g a='1' b='x>y'>"},
      {"<!-- a \"b\" --><![CDATA[ 'c' ]]>", "data:image/svg+xml,<!-- a %22b%22 --><![CDATA[ 'c' ]]>"},
      {"<svg a=\"open", "data:image/svg+xml,<svg a='open"},
  };
  for (const Case& c : cases) EXPECT_EQ(svg_data_url(c.svg), c.url) << c.svg;
}
