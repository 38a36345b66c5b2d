// The file side of the telemetry store (no JSON here).
#include "telemetry/store.hpp"

#include "telemetry/user_dir.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zq::telemetry {

namespace {

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool read_fd(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
  }
}

// The consent file and the log are trusted only in the user's own folder (a
// directory of this user that others cannot write), and only as regular
// files of this user that others cannot write: a file planted by someone else
// must not turn recording on. They are opened without following a link and
// without blocking, so a FIFO in their place is refused rather than waited on.
bool is_own_folder(const std::string& dir) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & S_IWOTH) == 0;
}

int open_own_file(const std::string& path, int flags) {
  if (!is_own_folder(user_config_dir())) return -1;
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & S_IWOTH) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Holds an advisory lock on the log while it is appended to or rewritten, so
// processes sharing one log never interleave a line with a rewrite.
class LockedFd {
 public:
  LockedFd(const std::string& path, int flags) : fd_(open_own_file(path, flags)) {
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~LockedFd() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  LockedFd(const LockedFd&) = delete;
  LockedFd& operator=(const LockedFd&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

void write_telemetry_consent(bool enabled) {
  if (!ensure_user_config_dir()) return;
  std::string_view content =
      enabled ? R"({"enabled":true,"version":"2.7.5"})" : R"({"enabled":false,"version":"2.7.5"})";
  // Written beside the file and renamed into place, so a reader never sees a
  // half-written consent file.
  std::string path = consent_file_path();
  std::string tmp = path + ".tmp." + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  bool ok = write_all(fd, content);
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) ::unlink(tmp.c_str());
}

namespace {
// The whole text behind an open descriptor (closed here), when it is UTF-8.
std::optional<std::string> take_text(int fd) {
  if (fd < 0) return std::nullopt;
  std::string text;
  const bool ok = read_fd(fd, text);
  ::close(fd);
  if (!ok || !is_valid_utf8(text)) return std::nullopt;
  return text;
}
}  // namespace

std::optional<std::string> read_file_text(const std::string& path) {
  return take_text(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

void append_usage_record(std::string_view json_line) {
  std::string line;
  line.reserve(json_line.size() + 1);
  line.append(json_line);
  line.push_back('\n');
  LockedFd f(telemetry_log_path(), O_WRONLY | O_APPEND | O_CREAT);
  if (f.fd() < 0) return;
  write_all(f.fd(), line);
}

std::optional<std::string> read_own_file_text(const std::string& path) {
  return take_text(open_own_file(path, O_RDONLY));
}

std::optional<std::string> read_log_text() { return read_own_file_text(telemetry_log_path()); }

std::vector<std::string_view> split_log_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

void clear_telemetry_log() {
  LockedFd f(telemetry_log_path(), O_WRONLY | O_CREAT);
  if (f.fd() >= 0) (void)::ftruncate(f.fd(), 0);
}

bool remove_sent_prefix(std::string_view sent) {
  LockedFd f(telemetry_log_path(), O_RDWR);
  if (f.fd() < 0) return false;
  std::string now;
  if (!read_fd(f.fd(), now) || now.compare(0, sent.size(), sent) != 0) return false;
  std::string_view rest = std::string_view(now).substr(sent.size());
  if (!rest.empty()) {
    if (::lseek(f.fd(), 0, SEEK_SET) != 0 || ::pwrite(f.fd(), rest.data(), rest.size(), 0) !=
                                                   static_cast<ssize_t>(rest.size()))
      return false;
  }
  return ::ftruncate(f.fd(), static_cast<off_t>(rest.size())) == 0;
}

}  // namespace zq::telemetry
