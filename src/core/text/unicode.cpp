#include "core/text/unicode.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <memory>
#include <vector>

#include "core/text/utf8.hpp"

namespace zq::text {

char32_t next_scalar(std::string_view text, std::size_t& pos) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = text.size() - pos > static_cast<std::size_t>(INT32_MAX)
                             ? INT32_MAX
                             : static_cast<int32_t>(text.size() - pos);
  const uint8_t* at = s + pos;
  int32_t i = 0;
  UChar32 c = 0;
  U8_NEXT(at, i, length, c);
  if (c < 0) {
    pos += 1;  // one replacement per byte that starts nothing well-formed
    return replacement_character;
  }
  pos += static_cast<std::size_t>(i);
  return static_cast<char32_t>(c);
}

std::size_t scalar_count(std::string_view text) {
  std::size_t n = 0;
  for_each_scalar(text, [&](char32_t) { ++n; });
  return n;
}

namespace {

// The character (grapheme) break iterator of this thread, made once.
icu::BreakIterator* grapheme_breaks() {
  thread_local std::unique_ptr<icu::BreakIterator> it = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> b(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? std::move(b) : nullptr;
  }();
  return it.get();
}

// The start of the scalar holding byte n (a cut that splits no UTF-8 sequence).
std::size_t scalar_start(std::string_view text, std::size_t n) {
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

std::size_t grapheme_cut(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text.size();
  if (max_bytes == 0) return 0;
  const auto ascii = [&](std::size_t i) { return static_cast<unsigned char>(text[i]) < 0x80; };
  if (ascii(max_bytes) && ascii(max_bytes - 1) && !(text[max_bytes - 1] == '\r' && text[max_bytes] == '\n'))
    return max_bytes;
  // A cluster that runs on past the cut is decided within the next few
  // hundred bytes; the text beyond them takes no part.
  const std::string_view near = text.substr(0, std::min<std::size_t>(text.size(), max_bytes + 256));
  icu::BreakIterator* breaks = grapheme_breaks();
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = breaks ? utext_openUTF8(nullptr, near.data(), static_cast<int64_t>(near.size()), &status) : nullptr;
  if (!ut || U_FAILURE(status)) {
    if (ut) utext_close(ut);
    return scalar_start(text, max_bytes);
  }
  breaks->setText(ut, status);
  // The iterator moves an offset inside a character to its start first.
  const auto n = static_cast<int32_t>(scalar_start(text, max_bytes));
  const int32_t at = !U_SUCCESS(status) ? -1 : breaks->isBoundary(n) ? n : breaks->preceding(n);
  // The iterator keeps a shallow clone of the text; it is not read again
  // before the next call hands it new text.
  utext_close(ut);
  return at == icu::BreakIterator::DONE || at < 0 ? scalar_start(text, max_bytes) : static_cast<std::size_t>(at);
}

bool ends_right_to_left(std::string_view text) {
  bool rtl = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      const char c = text[pos++];
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) rtl = false;
      continue;
    }
    const UCharDirection d = u_charDirection(static_cast<UChar32>(next_scalar(text, pos)));
    if (d == U_LEFT_TO_RIGHT) rtl = false;
    else if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) rtl = true;
  }
  return rtl;
}

bool is_uppercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE); }

bool is_wide(char32_t c) {
  const int32_t w = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
  return w == U_EA_WIDE || w == U_EA_FULLWIDTH;
}

bool is_zero_width(char32_t c) {
  const int8_t t = u_charType(static_cast<UChar32>(c));
  return t == U_NON_SPACING_MARK || t == U_ENCLOSING_MARK || t == U_FORMAT_CHAR;
}

namespace {

std::u16string to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for_each_scalar(text, [&](char32_t c) {
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      out += static_cast<char16_t>(U16_LEAD(c));
      out += static_cast<char16_t>(U16_TRAIL(c));
    }
  });
  return out;
}

std::string to_utf8(const char16_t* s, std::size_t n) {
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n;) {
    UChar32 c = 0;
    U16_NEXT(s, i, n, c);
    append_utf8(out, static_cast<uint32_t>(c));
  }
  return out;
}

using CaseMapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::string map_case(std::string_view text, CaseMapper mapper) {
  const std::u16string src = to_utf16(text);
  if (src.size() > static_cast<std::size_t>(INT32_MAX / 4)) return std::string(text);
  // Full mappings grow a string at most threefold; one retry covers the rest.
  std::vector<UChar> dst(src.size() * 3 + 4);
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = mapper(dst.data(), static_cast<int32_t>(dst.size()), reinterpret_cast<const UChar*>(src.data()),
                     static_cast<int32_t>(src.size()), "", &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    dst.resize(static_cast<std::size_t>(n) + 1);
    status = U_ZERO_ERROR;
    n = mapper(dst.data(), static_cast<int32_t>(dst.size()), reinterpret_cast<const UChar*>(src.data()),
               static_cast<int32_t>(src.size()), "", &status);
  }
  if (U_FAILURE(status)) return to_utf8(src.data(), src.size());
  return to_utf8(reinterpret_cast<const char16_t*>(dst.data()), static_cast<std::size_t>(n));
}

}  // namespace

std::string to_upper_full(std::string_view text) { return map_case(text, u_strToUpper); }
std::string to_lower_full(std::string_view text) { return map_case(text, u_strToLower); }

}  // namespace zq::text
