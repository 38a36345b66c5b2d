#include "html/page_text.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include "core/sys/pool_threads.hpp"

#include <algorithm>

#include "core/text/page_copy.hpp"
#include "html/find_text.hpp"

namespace zq::html {

namespace {

constexpr std::string_view kCloseTag = "</";
// Pieces to search of more bytes than this are searched over the pool.
constexpr size_t kPoolSearch = size_t{4} << 20;

}  // namespace

size_t PageText::size() const {
  size_t n = 0;
  for (const Piece& p : pieces_) n += p.text.size();
  return n;
}

void PageText::append_text(std::string text) { pieces_.push_back({std::move(text), true}); }

void PageText::append_bulk(PageBulk bulk) {
  bulk.closes.resize(bulk.chunks.size(), true);
  for (size_t i = 0; i < bulk.chunks.size(); ++i) pieces_.push_back({std::move(bulk.chunks[i]), bulk.closes[i]});
}

std::string& PageText::back() {
  // A chunk stays as written; later text goes into a piece of its own.
  if (pieces_.empty() || !pieces_.back().closes) append_text({});
  return pieces_.back().text;
}

size_t PageText::count_within_pieces(std::string_view what, size_t most) const {
  size_t n = 0;
  for (const Piece& p : pieces_) {
    if (n >= most) break;
    n += count_text(p.text, what, most - n);
  }
  return n;
}

size_t PageText::find(std::string_view from) const {
  if (pieces_.empty()) return from.empty() ? 0 : std::string_view::npos;
  if (in_one_piece()) return find_text(pieces_.front().text, from);
  if (from.empty()) return 0;
  const bool closing_tag = from.substr(0, kCloseTag.size()) == kCloseTag;
  const size_t k = from.size();
  // The first match inside each piece that may hold one, many pieces at
  // once over the pool.
  std::vector<size_t> inside(pieces_.size(), std::string_view::npos);
  size_t searched = 0;
  for (const Piece& p : pieces_)
    if (!closing_tag || p.closes) searched += p.text.size();
  auto search = [&](size_t i) {
    if (!closing_tag || pieces_[i].closes) inside[i] = find_text_here(pieces_[i].text, from);
  };
  if (searched > kPoolSearch) {
    run_pooled([&] {
      tbb::parallel_for(tbb::blocked_range<size_t>(0, pieces_.size(), 1), [&](const tbb::blocked_range<size_t>& r) {
        for (size_t i = r.begin(); i != r.end(); ++i) search(i);
      });
    });
  }
  size_t at = 0;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const std::string& p = pieces_[i].text;
    if (searched <= kPoolSearch) search(i);
    if (inside[i] != std::string_view::npos) return at + inside[i];
    const size_t end = at + p.size();
    // A match across the end of this piece starts in the last k - 1 bytes
    // before it; none lies wholly before them (the searches above found none).
    if (i + 1 < pieces_.size() && k > 1) {
      const size_t lead = std::min(end, k - 1);
      std::string window;
      // The lead bytes, then k - 1 bytes after the end, over short pieces too.
      for (size_t j = i + 1; j-- > 0 && window.size() < lead;) {
        const std::string& q = pieces_[j].text;
        const size_t take = std::min(q.size(), lead - window.size());
        window.insert(0, q, q.size() - take, take);
      }
      for (size_t j = i + 1; j < pieces_.size() && window.size() < lead + k - 1; ++j)
        window.append(pieces_[j].text, 0, lead + k - 1 - window.size());
      const size_t hit = window.find(from);
      if (hit != std::string::npos && hit < lead) return end - lead + hit;
    }
    at = end;
  }
  return std::string_view::npos;
}

bool PageText::replace_first(std::string_view from, std::string_view to) {
  const size_t at = find(from);
  if (at == std::string_view::npos) return false;
  size_t begin = 0;
  for (Piece& p : pieces_) {
    if (at >= begin && at + from.size() <= begin + p.text.size()) {
      p.text.replace(at - begin, from.size(), to);
      p.closes = true;
      return true;
    }
    begin += p.text.size();
  }
  flatten();
  pieces_.front().text.replace(at, from.size(), to);
  return true;
}

bool PageText::copy_checking_ascii(char* dst) const {
  std::vector<std::string_view> views;
  views.reserve(pieces_.size());
  for (const Piece& p : pieces_) views.push_back(p.text);
  return text::copy_checking_ascii(dst, views);
}

void PageText::flatten() {
  if (in_one_piece()) return;
  std::string all;
  all.reserve(size());
  for (Piece& p : pieces_) {
    all.append(p.text);
    std::string().swap(p.text);  // hand the memory back as the join goes
  }
  pieces_.clear();
  append_text(std::move(all));
}

std::string PageText::join() && {
  flatten();
  if (pieces_.empty()) return {};
  return std::move(pieces_.front().text);
}

}  // namespace zq::html
