#include "platform/host_path.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "testkit/host.h"

namespace vrn::platform {
namespace {

struct PathCase {
  const char* name;
  const char* in;
  const char* want;
};

class NormalPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(NormalPathTest, GivesTheLexicalForm) {
  EXPECT_EQ(NormalPath(GetParam().in), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NormalPathTest,
    testing::Values(PathCase{"Root", "/", "/"}, PathCase{"RootDotDot", "/..", "/"},
                    PathCase{"DotDotTakesTheOneBefore", "/opt/vrn/bin/../share/vrn",
                             "/opt/vrn/share/vrn"},
                    PathCase{"DoubledAndTrailingSlashes", "//a///b/", "/a/b"},
                    PathCase{"Dots", "/a/./b/.", "/a/b"},
                    PathCase{"RelativeKeepsItsLeadingDotDot", "../a/../../b", "../../b"},
                    PathCase{"RelativeToNothing", "a/..", "."}, PathCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class ParentPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(ParentPathTest, DropsTheLastComponent) {
  EXPECT_EQ(ParentPath(GetParam().in), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ParentPathTest,
    testing::Values(PathCase{"Deep", "/a/b/c", "/a/b"}, PathCase{"BelowRoot", "/a", "/"},
                    PathCase{"Root", "/", "/"}, PathCase{"TrailingSlash", "/a/b/", "/a"},
                    PathCase{"Relative", "a/b", "a"}, PathCase{"BareName", "a", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class ExtensionTest : public testing::TestWithParam<PathCase> {};

TEST_P(ExtensionTest, IsTheLastDotOfTheName) {
  EXPECT_EQ(Extension(GetParam().in), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Paths, ExtensionTest,
                         testing::Values(PathCase{"Program", "/a/VRN.EXE", ".EXE"},
                                         PathCase{"TwoDots", "/a/VRN.DAT.BAK", ".BAK"},
                                         PathCase{"None", "/a/VRN", ""},
                                         PathCase{"DotOfTheDirectory", "/a.b/VRN", ""},
                                         PathCase{"HiddenName", "/a/.profile", ""},
                                         PathCase{"DotDot", "/a/..", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PartsBelowTest, GivesTheComponentsInsideTheBaseOnly) {
  EXPECT_EQ(PartsBelow("/home/ann", "/home/ann/vrn/C"), (std::vector<std::string>{"vrn", "C"}));
  EXPECT_EQ(PartsBelow("/home/ann", "/home/ann"), std::vector<std::string>{});
  EXPECT_EQ(PartsBelow("/", "/tmp/x"), (std::vector<std::string>{"tmp", "x"}));
  // A name that only starts like the base is not inside it.
  EXPECT_EQ(PartsBelow("/home/ann", "/home/anna/vrn"), std::nullopt);
  EXPECT_EQ(PartsBelow("/home/ann", "/home"), std::nullopt);
}

TEST(CanonicalPathTest, ResolvesLinksOfThePartThatExistsAndKeepsTheRest) {
  testkit::TempDir tmp;
  const std::string dir = tmp.path();
  const std::string real = dir + "/real";
  ASSERT_EQ(::mkdir(real.c_str(), 0777), 0);
  ASSERT_EQ(::symlink(real.c_str(), (dir + "/link").c_str()), 0);
  const std::string base = *CanonicalPath(dir);

  EXPECT_EQ(CanonicalPath(dir + "/link"), base + "/real");
  EXPECT_EQ(CanonicalPath(dir + "/link/../link/./"), base + "/real");
  EXPECT_EQ(CanonicalPath(dir + "/link/NEW/SUB/../FILE"), base + "/real/NEW/FILE");
}

TEST(MakeDirectoriesTest, MakesEveryMissingLevelAndAcceptsOneThatExists) {
  testkit::TempDir tmp;
  const std::string dir = tmp.path();
  const std::string deep = dir + "/a/b/c";
  EXPECT_TRUE(MakeDirectories(deep));
  struct stat st {};
  EXPECT_EQ(::stat(deep.c_str(), &st), 0);
  EXPECT_TRUE(MakeDirectories(deep));
  // A file in the way is no directory.
  const std::string file = dir + "/file";
  ::close(::creat(file.c_str(), 0666));
  EXPECT_FALSE(MakeDirectories(file + "/sub"));
}

}  // namespace
}  // namespace vrn::platform
