/*
 * Checks that writing over a path replaces it through a temporary file and a rename, using real
 * files in a throwaway folder. Results are 0 or an errno value.
 */
#include "core/sys/files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace zq::files;

namespace {

// A fresh folder of its own, removed with its content.
struct Folder {
  fs::path path;
  Folder() {
    // mkdtemp writes the chosen name over the X characters, so it needs a modifiable string.
    std::string tmpl = (fs::temp_directory_path() / "zq_files_XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~Folder() { fs::remove_all(path); }
  // Counts the top level only, so a leftover temporary would raise it above 1.
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(path), {})); }
};

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  // Drops the file type bits, leaving the permissions.
  return st.st_mode & 0777;
}

std::string read(const fs::path& p) {
  std::string out;
  EXPECT_EQ(read_file_nofollow(p, out), 0);
  return out;
}

}  // namespace

TEST(WriteFileOver, ReplacesTheContentAndKeepsTheModeOfTheFileItReplaces) {
  Folder d;
  const fs::path p = d.path / "page.html";
  ASSERT_EQ(write_file_over(p, "old"), 0);
  ::chmod(p.c_str(), 0640);
  ASSERT_EQ(write_file_over(p, "new page"), 0);
  EXPECT_EQ(read(p), "new page");
  EXPECT_EQ(mode_of(p), 0640u);
  EXPECT_EQ(d.entries(), 1u);  // no temporary file left beside it
}

TEST(WriteFileOver, ANewFileTakesTheModeLessTheUmask) {
  Folder d;
  // The umask belongs to the whole process, so it is put back before the mode is checked. With
  // 022, 0666 becomes 0644.
  const mode_t mask = ::umask(022);
  const fs::path p = d.path / "new.svg";
  EXPECT_EQ(write_file_over(p, "<svg/>"), 0);
  ::umask(mask);
  EXPECT_EQ(mode_of(p), 0644u);
}

TEST(WriteFileOver, AFailedRenameLeavesTheTargetAndNoTemporary) {
  Folder d;
  const fs::path p = d.path / "taken";
  fs::create_directory(p);
  fs::create_directory(p / "inside");  // a folder that is not empty cannot be replaced
  const int err = write_file_over(p, "page");
  // Systems differ in the error they report for this rename.
  EXPECT_TRUE(err == EISDIR || err == ENOTEMPTY || err == EEXIST) << err;
  EXPECT_TRUE(fs::is_directory(p / "inside"));
  EXPECT_EQ(d.entries(), 1u);
}
