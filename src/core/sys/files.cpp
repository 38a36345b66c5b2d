#include "core/sys/files.hpp"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zq::files {

namespace fs = std::filesystem;

std::optional<std::string> env_text(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  std::string s(v);
  if (!valid_utf8(s)) return std::nullopt;
  return s;
}

std::string path_text(const fs::path& p) { return text::utf8_lossy(p.native()); }

fs::path user_home() {
  if (auto h = env_text("HOME"); h && !h->empty()) return fs::path(*h);
  if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] != '\0')
    return fs::path(pw->pw_dir);
  return {};
}

fs::path user_cache_base() {
  if (auto x = env_text("XDG_CACHE_HOME"); x && !x->empty() && (*x)[0] == '/') return fs::path(*x);
  fs::path home = user_home();
  if (home.empty()) return {};
  return home / ".cache";
}

std::string ensure_private_dir(const fs::path& dir) {
  if (dir.empty()) return "no folder";
  // Create each missing level with 0700; existing levels are left as they are.
  fs::path partial;
  for (const fs::path& part : dir) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot create " + path_text(partial) + ": " + os_error_text(errno);
    }
  }
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return "cannot inspect " + path_text(dir) + ": " + os_error_text(errno);
  if (S_ISLNK(st.st_mode)) return path_text(dir) + " is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return path_text(dir) + " is not a directory";
  if (st.st_uid != geteuid()) return path_text(dir) + " is owned by another user";
  return {};
}

void ensure_dir(const fs::path& dir) {
  std::error_code ec;
  if (!dir.empty()) fs::create_directories(dir, ec);
}

int read_file_nofollow(const fs::path& p, std::string& out) {
  out.clear();
  int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return err;
  }
  char buf[65536];
  for (;;) {
    ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return err;
    }
    if (got == 0) break;
    out.append(buf, static_cast<size_t>(got));
  }
  ::close(fd);
  return 0;
}

FolderLock::FolderLock(const fs::path& lock_file) {
  fd_ = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd_);
    fd_ = -1;
    return;
  }
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error_ = errno;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

bool FolderLock::folder_read_only() const { return error_ == EACCES || error_ == EROFS || error_ == EPERM; }

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

namespace {

// Creates `p` exclusively (never through a link) with `mode` and writes
// `content`; on a failure nothing is left at `p`. 0 or an errno.
// `exact_mode`, when given, is set on the file as it is (the umask aside).
int write_created(const fs::path& p, std::string_view content, mode_t mode = 0600,
                  std::optional<mode_t> exact_mode = std::nullopt) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  if (exact_mode && ::fchmod(fd, *exact_mode) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(p.c_str());
    return err;
  }
  size_t done = 0;
  while (done < content.size()) {
    ssize_t put = ::write(fd, content.data() + done, content.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(p.c_str());
      return err;
    }
    done += static_cast<size_t>(put);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(p.c_str());
    return err;
  }
  return 0;
}

// Writes `content` to a new temporary file beside `p`; 0 or an errno.
int write_temp_beside(const fs::path& p, std::string_view content, fs::path& tmp, mode_t mode = 0600,
                      std::optional<mode_t> exact_mode = std::nullopt) {
  static std::atomic<uint64_t> counter{0};
  const fs::path folder = p.parent_path();
  const std::string tmp_name = "." + p.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1));
  tmp = folder.empty() ? fs::path(tmp_name) : folder / tmp_name;
  return write_created(tmp, content, mode, exact_mode);
}

int rename_temp_over(const fs::path& tmp, const fs::path& p) {
  // rename replaces a link at `p` itself rather than writing through it.
  if (::rename(tmp.c_str(), p.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return err;
  }
  return 0;
}

}  // namespace

int write_file_replace(const fs::path& p, std::string_view content, mode_t mode) {
  fs::path tmp;
  if (int err = write_temp_beside(p, content, tmp, mode)) return err;
  return rename_temp_over(tmp, p);
}

int write_file_over(const fs::path& p, std::string_view content, mode_t mode) {
  std::optional<mode_t> kept;
  struct stat st {};
  if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) kept = st.st_mode & 0777;
  fs::path tmp;
  if (int err = write_temp_beside(p, content, tmp, mode, kept)) return err;
  return rename_temp_over(tmp, p);
}

int write_file_new(const fs::path& p, std::string_view content) {
  fs::path tmp;
  if (int err = write_temp_beside(p, content, tmp)) return err;
  // link() fails with EEXIST instead of replacing whatever holds the name.
  int err = ::link(tmp.c_str(), p.c_str()) != 0 ? errno : 0;
  ::unlink(tmp.c_str());
  // A file system without hard links still creates exclusively; a reader may
  // then meet the file before it is whole, which every reader here survives.
  if (err == EPERM || err == EOPNOTSUPP || err == ENOSYS) err = write_created(p, content);
  return err;
}

void remove_file(const fs::path& p) { ::unlink(p.c_str()); }

std::string os_error_text(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

}  // namespace zq::files
