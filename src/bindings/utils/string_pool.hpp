// The process-wide pool of interned texts: created on first use, never freed,
// texts never removed.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace zq {

// The pool's shared copy of `text`.
std::shared_ptr<const std::string> string_pool_intern(std::string_view text);
size_t string_pool_size();

}  // namespace zq
