// Points HOME at a fresh directory (and clears USERPROFILE) for one test.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace zq::test {

class TempHome {
 public:
  TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zq-home-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    ::unsetenv("USERPROFILE");
    ::setenv("HOME", dir_.c_str(), 1);
  }
  ~TempHome() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }
  std::string zdir() const { return dir_ + "/.zavaroza"; }

 private:
  std::string dir_;
};

}  // namespace zq::test
