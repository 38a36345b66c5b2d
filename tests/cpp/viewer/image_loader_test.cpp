#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "viewer/image_loader.hpp"

using namespace zq::viewer;

TEST(ImageLoader, CacheNamesHashTheWholeAddress) {
  std::string a = image_cache_name("http://one.example/a.png");
  std::string b = image_cache_name("http://two.example/a.png");
  EXPECT_NE(a, b);  // same last segment, different files
  EXPECT_EQ(a, image_cache_name("http://one.example/a.png"));
  EXPECT_TRUE(a.ends_with(".png"));
  EXPECT_TRUE(image_cache_name("http://x/pic.PNG?size=2").ends_with(".png"));
  for (const char* odd : {"http://x/", "http://x/..", "http://x/a\\b", "http://x/c:d", "http://x/a.p/ng"}) {
    std::string name = image_cache_name(odd);
    EXPECT_EQ(name.find_first_of("/\\:"), std::string::npos) << odd;
    EXPECT_NE(name, "..");
  }
}

TEST(ImageLoader, LocalFilesDecodeByExtensionAndStayInMemory) {
  auto dir = std::filesystem::temp_directory_path() / ("zq_images_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A 1 x 1 binary PPM, under a decodable and an unknown extension.
  const std::string ppm = std::string("P6\n1 1\n255\n") + "\x10\x20\x30";
  std::ofstream(dir / "p.ppm", std::ios::binary) << ppm;
  std::ofstream(dir / "p.xyz", std::ios::binary) << ppm;
  {
    ImageLoader loader(dir / "cache");
    SharedImage img = loader.load((dir / "p.ppm").string());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 1u);
    EXPECT_EQ(img->rgba, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xff}));
    std::filesystem::remove(dir / "p.ppm");
    EXPECT_EQ(loader.load((dir / "p.ppm").string()), img);  // served from memory
    EXPECT_FALSE(loader.load((dir / "p.xyz").string()));
    EXPECT_FALSE(loader.load("HTTPS://x/a.png"));  // not an address: a missing local path
    EXPECT_EQ(loader.downloads_started(), 0u);
    EXPECT_EQ(std::filesystem::status(dir / "cache").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
  }
  std::filesystem::remove_all(dir);
}
