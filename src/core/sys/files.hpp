// File steps shared by the task store, the model registry and the viewer: per-user
// default folders, reads that never follow a symbolic link, and whole-file
// writes that go to a temporary name in the same folder and are renamed
// into place, so a reader sees the old content or the new, never half.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "core/text/utf8.hpp"

namespace zq::files {

// The value of an environment variable when it is set and valid UTF-8.
std::optional<std::string> env_text(const char* name);

inline bool valid_utf8(std::string_view s) { return text::is_valid_utf8(s); }

// The text of a path with byte sequences that are not UTF-8 replaced by U+FFFD.
std::string path_text(const std::filesystem::path& p);

// The current user's cache base: XDG_CACHE_HOME when set to an absolute path,
// else ~/.cache (HOME, else the password database). Empty when none is known.
std::filesystem::path user_cache_base();
// The current user's home: HOME, else the password database; empty when none.
std::filesystem::path user_home();

// Creates `dir` and its missing parents with mode 0700 and checks that it is
// a real directory (not a link) owned by the current user. Returns the
// reason when it cannot be used, empty on success.
std::string ensure_private_dir(const std::filesystem::path& dir);

// Creates `dir` and its missing parents; failures are ignored.
void ensure_dir(const std::filesystem::path& dir);

// Reads a regular file whole without following a link at its last step.
// Returns 0 or the errno of the failure (ENOENT when missing).
int read_file_nofollow(const std::filesystem::path& p, std::string& out);

// Writes `content` to a new temporary file in the folder of `p` (created
// exclusively, never through a link, with `mode` less the umask) and renames
// it over `p`: a link planted at `p` is replaced, never written through.
// Returns 0 or an errno.
int write_file_replace(const std::filesystem::path& p, std::string_view content, mode_t mode = 0600);

// The outcome of a save: 0 or the errno of the failure, and a text that says
// more than the system's text for the errno (empty when the system's text
// says it all).
struct SaveError {
  int err = 0;
  std::string text;
};

// Saves a document the user names, by the kind of file the name holds:
// - nothing: a new file is made (through a temporary file, as below);
// - a regular file: it is replaced whole: `content` goes to a temporary file
//   in its folder, which is renamed over it, so a reader sees the old file or
//   the new one and a failure leaves the old one; the new file keeps its
//   permission bits (a private page stays private), a new one gets `mode`
//   less the umask;
// - a symbolic link: followed; what it ends on is saved by these rules (a
//   regular file is replaced in its own folder, the link stays), except
//   that a regular file reached through one of the process's own open
//   descriptors (/dev/stdout sent to a file) is written to that descriptor
//   where it stands, as a print to it would be;
// - a character device or a FIFO: written in place, never replaced (a FIFO
//   that nobody reads fails with ENXIO rather than waiting);
// - anything else (a folder, a block device, a socket) is refused.
// Before a regular file is written, the temporary files that killed saves of
// it left beside it are removed (see stale_temps).
SaveError save_over(const std::filesystem::path& p, std::string_view content, mode_t mode = 0666);

// save_over, for callers that only need the errno.
int write_file_over(const std::filesystem::path& p, std::string_view content, mode_t mode = 0666);

// A file written beside a document under a name the caller did not choose
// (a page's style sheet): a regular file, a link or nothing there is replaced
// by a new file (a link is replaced, never followed); any other kind of file
// is left alone and the write refused (EISDIR for a folder, else EEXIST).
int write_side_file(const std::filesystem::path& p, std::string_view content, mode_t mode = 0666);

// As write_file_replace, but never replaces: EEXIST when `p` already names
// a file (or a link, or anything else).
int write_file_new(const std::filesystem::path& p, std::string_view content);

// Removes a file (a link is removed, not followed). Missing is no failure.
void remove_file(const std::filesystem::path& p);

// An exclusive advisory lock (flock) on a lock file, held for the object's
// life, so processes sharing a folder take turns at read-change-write. The
// lock file is made with mode 0600 and never followed when it is a link; when
// it cannot be opened (a read-only folder) nothing is held and `held()` is
// false, which only readers can live with; `error()` tells why (an errno, 0
// when held).
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& lock_file);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }
  int error() const { return error_; }
  // The folder refuses to be written (no lock file can be made there), as
  // opposed to a failure of the process or the device (descriptors, I/O).
  bool folder_read_only() const;

 private:
  int fd_ = -1;
  int error_ = 0;
};

// "<strerror> (os error N)".
std::string os_error_text(int err);

}  // namespace zq::files
