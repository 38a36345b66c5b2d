// A page kept in pieces until it reaches the buffer that holds it for good.
//
// A large chart's marks are written in chunks over the pool; joining them
// into one text and then copying that text into its final owner (a Python
// str) moves every byte twice. A `PageText` keeps the page as its pieces in
// order: the texts written on the calling thread and, between them, the
// chunks written over the pool, so that the one copy that is needed puts
// each piece straight at its place. The edits that finish a page
// (`replace_first`) give the bytes they give on the joined page.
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
  PageText(std::string page) { append_text(std::move(page)); }  // NOLINT: a whole page is a PageText

  bool empty() const { return size() == 0; }
  size_t size() const;
  bool in_one_piece() const { return pieces_.size() <= 1; }

  // Pieces added after those so far: a text, or a bulk of chunks.
  void append_text(std::string text);
  void append_bulk(PageBulk bulk);
  // The text at the end of the page, for what is written after everything
  // else: the last piece, unless that is a chunk known to hold no closing
  // tag (a new piece then).
  std::string& back();

  // The first `from` of the page (as on the joined text) replaced by `to`;
  // false when absent. A match across pieces joins the page first.
  bool replace_first(std::string_view from, std::string_view to);
  // Where the first `from` is in the joined page (npos when absent).
  size_t find(std::string_view from) const;
  // How many times `what` stands inside the pieces (a match across two
  // pieces is not counted), counting no further than `most`.
  size_t count_within_pieces(std::string_view what, size_t most) const;

  // Copies the page into `dst` (room for size() bytes), the pieces over the
  // pool, and tells whether every byte is ASCII.
  bool copy_checking_ascii(char* dst) const;
  // The page as one text.
  std::string join() &&;

 private:
  struct Piece {
    std::string text;
    bool closes = true;  // may hold "</"
  };
  void flatten();

  std::vector<Piece> pieces_;
};

// replace_first (html/page.hpp) on a page kept in pieces.
inline bool replace_first(PageText& page, std::string_view from, std::string_view to) {
  return page.replace_first(from, to);
}

}  // namespace zq::html
