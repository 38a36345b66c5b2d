#include "core/sys/files.hpp"

#include "core/sys/stale_temps.hpp"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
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

// Writes all of `content` to `fd`; 0 or an errno.
int write_all(int fd, std::string_view content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t put = ::write(fd, content.data() + done, content.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(put);
  }
  return 0;
}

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
  if (int err = write_all(fd, content)) {
    ::close(fd);
    ::unlink(p.c_str());
    return err;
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

namespace {

constexpr int kMaxLinkHops = 40;

// The descriptor a link names when it is one of this process's open
// descriptors (/proc/self/fd/N, which /dev/stdout leads to), else -1.
int descriptor_link(const fs::path& link) {
  const std::string name = link.filename().string();
  if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 9) return -1;
  struct statfs folder {};
  const fs::path parent = link.parent_path();
  if (parent.filename() != "fd" || ::statfs(parent.c_str(), &folder) != 0 || folder.f_type != PROC_SUPER_MAGIC)
    return -1;
  const fs::path process = parent.parent_path().filename();
  if (process != "self" && process != std::to_string(::getpid())) return -1;
  return std::stoi(name);
}

// The name a chain of symbolic links starting at `p` ends on (`p` itself
// when it is no link), whether or not something exists there; ELOOP when
// the chain does not end. `descriptor` gets the open descriptor of this
// process the chain passes through, if any (else -1).
int final_link_target(const fs::path& p, fs::path& out, int* descriptor = nullptr) {
  fs::path at = p;
  if (descriptor != nullptr) *descriptor = -1;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      out = at;
      return 0;
    }
    if (descriptor != nullptr && *descriptor < 0) *descriptor = descriptor_link(at);
    std::error_code ec;
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) return ec.value();
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return ELOOP;
}

// Writes `content` into the character device or FIFO that `p` names, in
// place. A FIFO nobody reads gives ENXIO rather than a wait without end.
// Whatever else is found once it is open (the name changed meanwhile) is
// left alone: EAGAIN.
int write_into_node(const fs::path& p, std::string_view content) {
  int fd = ::open(p.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    err = EAGAIN;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
  }
  if (err == 0) err = write_all(fd, content);
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  return err;
}

// A regular file at `target` (or none) replaced whole: the temporary files
// that killed saves of it left go first, then the content goes to a new
// temporary name beside it and is renamed over it. A file saved over keeps
// its permission bits.
int replace_regular(const fs::path& target, std::string_view content, mode_t mode) {
  remove_stale_temps_of(target);
  std::optional<mode_t> kept;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) kept = st.st_mode & 0777;
  fs::path tmp;
  if (int err = write_temp_beside(target, content, tmp, mode, kept)) return err;
  return rename_temp_over(tmp, target);
}

const char* kind_refused(mode_t m) {
  if (S_ISBLK(m)) return "a block device, which a save never writes";
  if (S_ISSOCK(m)) return "a socket, which a save never writes";
  return "neither a regular file, a character device nor a FIFO, which a save never writes";
}

}  // namespace

SaveError save_over(const fs::path& p, std::string_view content, mode_t mode) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat seen {};
    if (::stat(p.c_str(), &seen) != 0) {
      if (errno != ENOENT) return {errno, {}};
      // Nothing there, or a link to nothing: the file is made where the
      // links end.
      fs::path target;
      if (int err = final_link_target(p, target)) return {err, {}};
      return {replace_regular(target, content, mode), {}};
    }
    if (S_ISDIR(seen.st_mode)) return {EISDIR, {}};
    if (S_ISCHR(seen.st_mode) || S_ISFIFO(seen.st_mode)) {
      const int err = write_into_node(p, content);
      if (err == EAGAIN) continue;  // no longer a node: look again
      return {err, {}};
    }
    if (!S_ISREG(seen.st_mode)) return {EINVAL, kind_refused(seen.st_mode)};
    fs::path target;
    int descriptor = -1;
    if (int err = final_link_target(p, target, &descriptor)) return {err, {}};
    // A file the process already has open under that name (its standard
    // output sent to a file) is written through that descriptor, where it
    // stands, as a print to it would be.
    struct stat open_file {};
    if (descriptor >= 0 && ::fstat(descriptor, &open_file) == 0 && open_file.st_dev == seen.st_dev &&
        open_file.st_ino == seen.st_ino)
      return {write_all(descriptor, content), {}};
    struct stat there {};
    if (::lstat(target.c_str(), &there) == 0 && there.st_dev == seen.st_dev && there.st_ino == seen.st_ino)
      return {replace_regular(target, content, mode), {}};
    // The links lead somewhere else than the file found (a name of the
    // process's own descriptors, or a change meanwhile): look again.
  }
  return {EAGAIN, "changed while it was being saved"};
}

int write_file_over(const fs::path& p, std::string_view content, mode_t mode) {
  return save_over(p, content, mode).err;
}

int write_side_file(const fs::path& p, std::string_view content, mode_t mode) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    return S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
  remove_stale_temps_of(p);
  return write_file_replace(p, content, mode);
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
