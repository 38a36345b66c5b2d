// Style rules kept to one element: every rule of a style sheet rewritten to
// match only inside the element that `scope` selects (an "#id"), so that a
// drawing placed in a document of others styles itself alone.
#pragma once
#include <string>
#include <string_view>

namespace zq::html {

// The rules under `scope`: a selector led by `svg` (the drawing's root)
// selects the scope itself ("svg rect" becomes "#s rect"), one led by
// `html`, `body` or `:root` and going on inside them is the scope's
// descendant ("body .t" becomes "#s .t"), `:root` alone is the scope; rules
// for the page's own box (`html`, `body` alone) and statements such as
// `@import` are left out; every other selector becomes a descendant of the
// scope. Rules inside `@media`, `@supports`, `@container` and `@layer`
// blocks are scoped the same; other blocks (`@keyframes`, `@font-face`)
// stay as they are. Comments go.
std::string scoped_css(std::string_view css, std::string_view scope);

}  // namespace zq::html
