#include "html/html_export/html_export.hpp"

#include "core/sys/files.hpp"
#include "core/text/json/writer.hpp"
#include "html/html_export/page_assets.hpp"
#include "html/escape.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include "core/sys/pool_threads.hpp"

#include <algorithm>
#include <cstring>

namespace zq::html {

namespace {

// Long lists are written in blocks on the pool, each block its own piece,
// in block order; `write(out, begin, end)` writes elements [begin, end),
// each but the list's first after a comma.
template <class Write>
void append_elements(std::vector<std::string>& pieces, size_t n, Write&& write) {
  constexpr size_t kBlock = 8192;
  if (n <= kBlock) {
    write(pieces.back(), 0, n);
    return;
  }
  std::vector<std::string> parts((n + kBlock - 1) / kBlock);
  run_pooled([&] {
    tbb::parallel_for(tbb::blocked_range<size_t>(0, parts.size(), 1), [&](const tbb::blocked_range<size_t>& r) {
      for (size_t b = r.begin(); b != r.end(); ++b) write(parts[b], b * kBlock, std::min(n, (b + 1) * kBlock));
    });
  });
  for (std::string& part : parts) pieces.push_back(std::move(part));
  pieces.emplace_back();
}

// The page state when the exporter holds no state object of its own: the
// members are written in sorted key order.
void append_default_state(std::vector<std::string>& pieces, const HtmlExport& e) {
  std::string& head = pieces.back();
  head += "{\"hover_data\":";
  json::write(head, e.page_state, json::KeyOrder::Sorted, json::Escape::Script);
  head += ",\"labels\":[";
  append_elements(pieces, e.labels.size(), [&](std::string& part, size_t begin, size_t end) {
    part.reserve(part.size() + 16 * (end - begin));
    if (begin) part += ',';
    json::append_string_list(part, std::span(e.labels).subspan(begin, end - begin), json::Escape::Script);
  });
  pieces.back() += "],\"values\":[";
  append_elements(pieces, e.values.size(), [&](std::string& part, size_t begin, size_t end) {
    part.reserve(part.size() + 24 * (end - begin));
    json::NumberRun run(part);
    for (size_t i = begin; i < end; ++i) {
      if (i) run.comma();
      run.number(e.values[i]);
    }
  });
  std::string& tail = pieces.back();
  tail += "],\"visible_count\":";
  json::append_uint(tail, e.labels.size());
  tail += '}';
}

// Pages are ordinary documents: readable as the umask allows. The page goes
// where the caller said, as every save does (a link followed, a device
// written in place, never replaced). The style sheet and the script beside it
// take names the caller did not choose: a link planted there is replaced,
// never followed, and any other kind of file is left alone.
std::optional<std::string> write_page(const std::string& path, std::string_view bytes) {
  const files::SaveError error = files::save_over(path, bytes, 0666);
  if (error.err == 0) return std::nullopt;
  return path + ": " + (error.text.empty() ? std::string(std::strerror(error.err)) : error.text);
}

std::optional<std::string> write_side(const std::string& path, std::string_view bytes) {
  if (int err = files::write_side_file(path, bytes, 0666)) return path + ": " + std::strerror(err);
  return std::nullopt;
}

}  // namespace

uint8_t html_export_theme(uint8_t code) { return code == 1 || code == 2 ? code : 0; }

std::vector<std::string> html_export_page_pieces(const HtmlExport& e) {
  std::vector<std::string> pieces(1);
  std::string& out = pieces.back();
  out.reserve(e.svg.size() + 15000);
  out += "<!DOCTYPE html><html><head><meta charset=UTF-8><title>";
  append_xml_escaped(out, e.title);
  out += "</title><style>";
  out += kExportPageStyle;
  out +=
      "</style></head><body><div class=chart-container><div class=zoom-controls>"
      "<button class=zoom-btn onclick=zo()>\u2212</button><button class=zoom-btn onclick=zr()>\u2299</button>"
      "<button class=zoom-btn onclick=zi()>+</button><button class=zoom-btn onclick=rbs()>\u2715</button>"
      "<button class=zoom-btn onclick=of()>\u26F6</button></div>";
  out += e.svg;
  out +=
      "</div><div id=zavaroza-modal class=modal><div class=modal-content><div class=modal-header><h2>ZavaRoza</h2>"
      "<button id=modal-close-btn class=modal-close>&times;</button></div><div class=modal-body>"
      "<svg id=modal-svg></svg></div></div></div><script>window.__ZAVAROZA_STATE__=";
  if (e.page_state.kind() == json::Value::Kind::Object)
    json::write(out, e.page_state, json::KeyOrder::Sorted, json::Escape::Script);
  else
    append_default_state(pieces, e);
  std::string& tail = pieces.back();
  tail += "</script><script>";
  tail += kExportPageScript;
  tail += "</script></body></html>";
  return pieces;
}

std::string html_export_build_page(const HtmlExport& e) {
  const std::vector<std::string> pieces = html_export_page_pieces(e);
  size_t size = 0;
  for (const std::string& p : pieces) size += p.size();
  std::string out;
  out.reserve(size);
  for (const std::string& p : pieces) out += p;
  return out;
}

std::string html_export_side_dir(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  if (path.find_first_not_of('/') == std::string_view::npos) return ".";  // a root
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::optional<std::string> html_export_save_files(const HtmlExport& e, std::string_view path) {
  const std::string dir = html_export_side_dir(path);
  const std::string sep = dir.back() == '/' ? "" : "/";
  if (auto err = write_side(dir + sep + "s.css", kExportPageStyle)) return err;
  if (auto err = write_side(dir + sep + "s.js", kExportPageScript)) return err;
  return write_page(std::string(path), html_export_build_page(e));
}

}  // namespace zq::html
