#include "html/page_text.hpp"

#include <algorithm>

#include "bindings/utils/page_copy.hpp"
#include "html/find_text.hpp"

namespace zq::html {

namespace {

constexpr std::string_view kCloseTag = "</";

// Bytes [from, from + n) of the pieces taken as one text (fewer at its end).
std::string gather(const std::vector<std::string_view>& pieces, size_t from, size_t n) {
  std::string out;
  size_t at = 0;
  for (std::string_view p : pieces) {
    if (out.size() == n) break;
    const size_t end = at + p.size();
    if (end > from) {
      const size_t begin = from > at ? from - at : 0;
      out.append(p.substr(begin, n - out.size()));
    }
    at = end;
  }
  return out;
}

}  // namespace

size_t PageText::size() const {
  size_t n = front_.size() + back_.size();
  for (const std::string& c : bulk_.chunks) n += c.size();
  return n;
}

void PageText::set_bulk(PageBulk bulk) {
  // One bulk per page: an earlier one, and what follows it, join the front.
  if (has_bulk() || !back_.empty()) flatten();
  bulk_ = std::move(bulk);
  bulk_.closes.resize(bulk_.chunks.size(), true);
}

std::vector<std::string_view> PageText::pieces() const {
  std::vector<std::string_view> out;
  out.reserve(bulk_.chunks.size() + 2);
  out.push_back(front_);
  for (const std::string& c : bulk_.chunks) out.push_back(c);
  out.push_back(back_);
  return out;
}

size_t PageText::find(std::string_view from) const {
  if (!has_bulk() && back_.empty()) return find_text(front_, from);
  if (from.empty()) return 0;
  const std::vector<std::string_view> parts = pieces();
  const bool closing_tag = from.substr(0, kCloseTag.size()) == kCloseTag;
  const size_t k = from.size();
  size_t at = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view p = parts[i];
    // A chunk without "</" holds no closing tag.
    const bool skip = closing_tag && i > 0 && i + 1 < parts.size() && !bulk_.closes[i - 1];
    if (!skip) {
      const size_t hit = find_text(p, from);
      if (hit != std::string_view::npos) return at + hit;
    }
    const size_t end = at + p.size();
    // A match across the end of this piece starts in its last k - 1 bytes;
    // no match lies wholly before them (the searches above found none).
    if (i + 1 < parts.size() && k > 1) {
      const size_t lead = std::min(end, k - 1);
      const std::string window = gather(parts, end - lead, lead + k - 1);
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
  const size_t total = size(), back_at = total - back_.size();
  if (at + from.size() <= front_.size()) {
    front_.replace(at, from.size(), to);
  } else if (at >= back_at) {
    back_.replace(at - back_at, from.size(), to);
  } else {
    flatten();
    front_.replace(at, from.size(), to);
  }
  return true;
}

bool PageText::copy_checking_ascii(char* dst) const {
  const std::vector<std::string_view> parts = pieces();
  return text::copy_checking_ascii(dst, parts);
}

void PageText::flatten() {
  if (!has_bulk() && back_.empty()) return;
  front_.reserve(size());
  for (std::string& c : bulk_.chunks) {
    front_.append(c);
    std::string().swap(c);  // hand the memory back as the join goes
  }
  front_.append(back_);
  bulk_ = {};
  back_ = {};
}

std::string PageText::join() && {
  flatten();
  return std::move(front_);
}

}  // namespace zq::html
