// A page kept in pieces until it reaches the buffer that holds it for good.
//
// A large chart's marks are written in chunks over the pool; joining them
// into one text and then copying that text into its final owner (a Python
// str) moves every byte twice. A `PageText` keeps the text written before
// the marks (`front`), the chunks in order, and the text written after them
// (`back`), so that the one copy that is needed puts each chunk straight at
// its place. The edits that finish a page (`replace_first`) give the bytes
// they give on the joined page.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zq::html {

// Chunks of marks in page order, with what a search needs to know of them.
struct PageBulk {
  std::vector<std::string> chunks;
  // closes[i]: chunk i holds "</" (a closing tag). Searches for a closing
  // tag skip the chunks without one.
  std::vector<bool> closes;
};

class PageText {
 public:
  PageText() = default;
  // A page in one piece.
  PageText(std::string page) : front_(std::move(page)) {}  // NOLINT: a whole page is a PageText

  bool empty() const { return size() == 0; }
  size_t size() const;
  bool has_bulk() const { return !bulk_.chunks.empty(); }

  // The text before the bulk, and the text after it, for their writers.
  std::string& front() { return front_; }
  std::string& back() { return back_; }
  const std::string& front() const { return front_; }
  const std::string& back() const { return back_; }
  // The bulk goes after everything written so far; later text goes to
  // `back`.
  void set_bulk(PageBulk bulk);

  // The first `from` of the page (as on the joined text) replaced by `to`;
  // false when absent. A match inside the bulk or across its edges joins
  // the page first.
  bool replace_first(std::string_view from, std::string_view to);
  // Where the first `from` is in the joined page (npos when absent).
  size_t find(std::string_view from) const;

  // Copies the page into `dst` (room for size() bytes), the pieces over the
  // pool, and tells whether every byte is ASCII.
  bool copy_checking_ascii(char* dst) const;
  // The page as one text.
  std::string join() &&;
  // Makes the page one piece (front) in place.
  void flatten();

 private:
  // The pieces in page order (front, chunks, back).
  std::vector<std::string_view> pieces() const;

  std::string front_;
  PageBulk bulk_;
  std::string back_;
};

// replace_first (html/page.hpp) on a page kept in pieces.
inline bool replace_first(PageText& page, std::string_view from, std::string_view to) {
  return page.replace_first(from, to);
}

}  // namespace zq::html
