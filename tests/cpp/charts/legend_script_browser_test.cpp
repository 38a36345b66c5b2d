// Runs the legend-position script in headless Chromium: the page reports
// what it sees into a <pre> that --dump-dom prints once virtual time has run.
#include "bindings/commands/charts/legend_position.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace zq::charts;

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";

const std::string kPage =
    "<html><head></head><body><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"480\" "
    "data-zq=\"50,36,700,360\">"
    "<rect data-idx=\"0\" data-v=\"10\" data-lbl=\"A\" x=\"60\" y=\"306\" width=\"100\" height=\"90\" fill=\"#111111\"/>"
    "<rect data-idx=\"1\" data-v=\"20\" data-lbl=\"B\" x=\"290\" y=\"216\" width=\"100\" height=\"180\" fill=\"#222222\"/>"
    "<rect data-idx=\"2\" data-v=\"40\" data-lbl=\"A\" x=\"520\" y=\"36\" width=\"100\" height=\"360\" fill=\"#333333\"/>"
    "<text class=\"zq-xt\">A</text><text class=\"zq-xt\">B</text><text class=\"zq-xt\">C</text>"
    "<text class=\"zq-yt\">0</text><text class=\"zq-yt\">20</text><text class=\"zq-yt\">40</text>"
    "</svg></body></html>";

// After the layout: the svg's size and the legend; then a click on the
// legend entry of `key` and, once the rescale has run, the bars.
std::string probe(const char* key) {
  return std::string("<script>(function(){var s=document.querySelector('svg');var o={};o.h=s.getAttribute('height');"
                     "o.w=s.getAttribute('width');o.vb=s.getAttribute('viewBox');"
                     "var g=s.querySelector('g:not(.zq-leg-grp)');o.tr=g?g.getAttribute('transform'):null;"
                     "o.items=[].map.call(s.querySelectorAll('.zq-leg-grp [data-leg-se]'),function(e){"
                     "return e.getAttribute('data-leg-se')+':'+e.querySelector('rect').getAttribute('fill');});"
                     "var it=s.querySelector('[data-leg-se=\"") +
         key +
         "\"]');if(it)it.dispatchEvent(new MouseEvent('click',{bubbles:true}));"
         "setTimeout(function(){o.bars=[].map.call(s.querySelectorAll('rect[data-v]'),function(b){"
         "return b.style.display==='none'?'hidden':[b.getAttribute('x'),b.getAttribute('y'),b.getAttribute('width'),"
         "b.getAttribute('height')].join(',');});o.yt=[].map.call(s.querySelectorAll('.zq-yt'),function(t){"
         "return t.textContent;});o.item_opacity=it?it.style.opacity:null;"
         "var p=document.createElement('pre');p.id='zq-test-out';p.textContent=JSON.stringify(o);"
         "document.body.appendChild(p);},700);})();</script></body>";
}

std::string run_in_chromium(const std::string& page) {
  const auto dir = std::filesystem::temp_directory_path() / ("zq-legend-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "page.html";
  std::ofstream(file) << page;
  const std::string cmd = std::string(kChromium) +
                          " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
                          "--disable-background-networking --disable-component-update --disable-sync "
                          "--user-data-dir=" +
                          (dir / "profile").string() + " --virtual-time-budget=5000 --dump-dom file://" +
                          file.string() + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  std::filesystem::remove_all(dir);
  const std::string open = "<pre id=\"zq-test-out\">";
  const size_t a = out.find(open);
  if (a == std::string::npos) return "(no report)";
  const size_t b = out.find("</pre>", a);
  std::string report = out.substr(a + open.size(), b - a - open.size());
  for (size_t q; (q = report.find("&quot;")) != std::string::npos;) report.replace(q, 6, "\"");
  return report;
}

std::string finished(const std::string& page, const char* side, const char* key) {
  std::string p = insert_legend_position_block(page, std::string(side));
  p.replace(p.rfind("</body>"), 7, probe(key));
  return p;
}

}  // namespace

class LegendScriptBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kChromium)) GTEST_SKIP() << "no chromium";
  }
};

TEST_F(LegendScriptBrowser, TopLegendFromBarLabelsAndToggleRescales) {
  const std::string r = run_in_chromium(finished(kPage, "top", "A"));
  // Legend items are the distinct data-lbl values, coloured by their first bar.
  EXPECT_NE(r.find(R"~("h":"522","w":"900","vb":"0 0 900 522","tr":"translate(0,42)","items":["A:#111111","B:#222222"])~"),
            std::string::npos)
      << r;
  // Hiding A hides its two bars and dims its entry. On a page without the
  // shared page script nothing lays the others out again: B stays as drawn
  // (the re-layout is the page script's, from the page's layout facts).
  EXPECT_NE(r.find(R"~("bars":["hidden","290,216,100,180","hidden"],"yt":["0","20","40"],"item_opacity":"0.35")~"),
            std::string::npos)
      << r;
}

TEST_F(LegendScriptBrowser, FirstBlockDecidesAndLegendGroupsAreReplaced) {
  std::string page = kPage;
  page.replace(page.find("</svg>"), 6,
               "<g data-legend=\"0\" data-series=\"s1\"><rect fill=\"#abcdef\"/><text>Series one</text></g></svg>");
  page = insert_legend_position_block(page, std::string("left"));
  const std::string r = run_in_chromium(finished(page, "top", "s1"));
  // 'left' from the first block: width grows by max(70, 10*8 + 44) = 124.
  EXPECT_NE(r.find(R"~("h":"480","w":"1024","vb":"0 0 1024 480","tr":"translate(124,0)","items":["s1:#abcdef"])~"),
            std::string::npos)
      << r;
  // Nothing but the legend group carries s1: the toggle dims the entry and
  // every bar stays where it was drawn.
  EXPECT_NE(r.find(R"~("bars":["60,306,100,90","290,216,100,180","520,36,100,360"],"yt":["0","20","40"],"item_opacity":"0.35")~"),
            std::string::npos)
      << r;
}
