// Saving a page or picture from Python, by the rules of files::save_over: a
// regular file is replaced whole through a temporary file beside it (a full
// disk or any other failure leaves the earlier file whole and no temporary
// behind), a link is followed, a device or FIFO is written in place and never
// replaced.
#pragma once
#include <string_view>

namespace zq::py {

// How the OSError of a failed save describes the system error: the system's
// own text, or that text followed by " (os error N)".
enum class OsErrorText { System, WithCode };

// Writes `bytes` to `path` whole or raises the OSError subclass of the system
// error (FileNotFoundError, PermissionError, ...) with the path as its
// `filename`, so the message names the file.
void save_file_whole(std::string_view path, std::string_view bytes, OsErrorText form = OsErrorText::System);

}  // namespace zq::py
