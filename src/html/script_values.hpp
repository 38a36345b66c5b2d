// Reading back the data a page script declares for itself (the canvas and
// 3D pages: `var W=900,TT='A title',GD=['...'],X=[1.00,2.00]`), in the
// forms our writers give them: numbers as the number writers write them
// (NaN and Infinity included), strings in single or double quotes with
// JavaScript escapes, and lists of those.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::html {

// One list item: a number or a string (a nested list is not an item).
struct ScriptItem {
  bool is_text = false;
  double number = 0.0;
  std::string text;
};

class ScriptValues {
 public:
  // `script` is the text of one script element, declarations first.
  explicit ScriptValues(std::string_view script) : script_(script) {}

  // The text after the first declaration of `name` ("name=" after "var ",
  // "," or ";"), none when it is not declared.
  std::optional<std::string_view> after(std::string_view name) const;

  std::optional<double> number(std::string_view name) const;
  std::optional<std::string> text(std::string_view name) const;
  // [1,2.5,-3]; an item that is not a number reads as NaN.
  std::optional<std::vector<double>> numbers(std::string_view name) const;
  // ['a','b']
  std::optional<std::vector<std::string>> texts(std::string_view name) const;
  // [[1,2],[3,4,5]]
  std::optional<std::vector<std::vector<double>>> number_lists(std::string_view name) const;
  // [[0.5,'1.2','left'],...]
  std::optional<std::vector<std::vector<ScriptItem>>> item_lists(std::string_view name) const;

 private:
  std::string_view script_;
};

// The script element that follows `marker` in the page (its text between
// "<script>" and "</script>"); empty when there is none.
std::string_view script_after(std::string_view page, std::string_view marker);

// The value of a JavaScript string literal that starts at text[0] (a quote),
// and the length it takes in `used`; none when it is not one.
std::optional<std::string> read_script_string(std::string_view text, size_t& used);

}  // namespace zq::html
