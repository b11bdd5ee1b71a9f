/*
 * Checks the path operations in two groups. Those that work on the text alone are run from tables
 * or literal strings, with nothing created on disk. CanonicalPath and MakeDirectories depend on
 * what exists, so their tests first build links, directories and files in a temporary directory.
 */
#include "platform/host_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "testkit/host.h"

namespace vrn::platform {
namespace {

// The lexical operations, each case a path and what the operation gives for it.
struct PathCase {
  // Becomes the name of the test in GoogleTest, so it has to be unique in the table and made of
  // letters and digits.
  const char* name;
  std::string (*operation)(std::string_view);
  const char* in;
  const char* want;
};

// These three wrappers give the operations one signature, so that a plain function pointer in
// PathCase can hold each of them.
std::string Normal(std::string_view p) {
  return NormalPath(p);
}
std::string Parent(std::string_view p) {
  return ParentPath(p);
}
std::string ExtensionOf(std::string_view p) {
  return std::string(Extension(p));
}

class LexicalPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(LexicalPathTest, GivesWhatTheNameSays) {
  EXPECT_EQ(GetParam().operation(GetParam().in), GetParam().want);
}

// In "../a/../../b" the second ".." removes "a"; the first and third have no name before them to
// remove and stay, which leaves "../../b". Below the root there is nothing to climb to, so "/.."
// is "/". A dot that begins the name, as in ".profile", starts no extension.
INSTANTIATE_TEST_SUITE_P(
    Paths, LexicalPathTest,
    testing::Values(
        PathCase{"NormalRoot", Normal, "/", "/"}, PathCase{"NormalRootDotDot", Normal, "/..", "/"},
        PathCase{"NormalDotDotTakesTheOneBefore", Normal, "/opt/vrn/bin/../share/vrn",
                 "/opt/vrn/share/vrn"},
        PathCase{"NormalDoubledAndTrailingSlashes", Normal, "//a///b/", "/a/b"},
        PathCase{"NormalDots", Normal, "/a/./b/.", "/a/b"},
        PathCase{"NormalRelativeKeepsItsLeadingDotDot", Normal, "../a/../../b", "../../b"},
        PathCase{"NormalRelativeToNothing", Normal, "a/..", "."},
        PathCase{"NormalEmpty", Normal, "", ""}, PathCase{"ParentDeep", Parent, "/a/b/c", "/a/b"},
        PathCase{"ParentBelowRoot", Parent, "/a", "/"}, PathCase{"ParentRoot", Parent, "/", "/"},
        PathCase{"ParentTrailingSlash", Parent, "/a/b/", "/a"},
        PathCase{"ParentRelative", Parent, "a/b", "a"}, PathCase{"ParentBareName", Parent, "a", ""},
        PathCase{"ExtensionProgram", ExtensionOf, "/a/VRN.EXE", ".EXE"},
        PathCase{"ExtensionTwoDots", ExtensionOf, "/a/VRN.DAT.BAK", ".BAK"},
        PathCase{"ExtensionNone", ExtensionOf, "/a/VRN", ""},
        PathCase{"ExtensionDotOfTheDirectory", ExtensionOf, "/a.b/VRN", ""},
        PathCase{"ExtensionHiddenName", ExtensionOf, "/a/.profile", ""},
        PathCase{"ExtensionDotDot", ExtensionOf, "/a/..", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PathComponentsTest, GivesTheNamesWithoutEmptyOnes) {
  EXPECT_EQ(PathComponents("/home/ann/vrn"), (std::vector<std::string>{"home", "ann", "vrn"}));
  EXPECT_EQ(PathComponents("//home///ann/"), (std::vector<std::string>{"home", "ann"}));
  EXPECT_EQ(PathComponents("/"), std::vector<std::string>{});
}

TEST(CanonicalPathTest, ResolvesLinksOfThePartThatExistsAndKeepsTheRest) {
  testkit::TempDir tmp;
  const std::string dir = tmp.path();
  const std::string real = dir + "/real";
  ASSERT_EQ(::mkdir(real.c_str(), 0777), 0);
  ASSERT_EQ(::symlink(real.c_str(), (dir + "/link").c_str()), 0);
  // The temporary directory may itself be reached through a link, so the expected paths are built
  // on its resolved form.
  const std::string base = *CanonicalPath(dir);

  EXPECT_EQ(CanonicalPath(dir + "/link"), base + "/real");
  EXPECT_EQ(CanonicalPath(dir + "/link/../link/./"), base + "/real");
  // "link" exists and becomes "real"; NEW does not exist and is kept as written, and "SUB/.."
  // cancels out, leaving "real/NEW/FILE".
  EXPECT_EQ(CanonicalPath(dir + "/link/NEW/SUB/../FILE"), base + "/real/NEW/FILE");
}

TEST(MakeDirectoriesTest, MakesEveryMissingLevelAndAcceptsOneThatExists) {
  testkit::TempDir tmp;
  const std::string dir = tmp.path();
  const std::string deep = dir + "/a/b/c";
  EXPECT_TRUE(MakeDirectories(deep));
  struct stat st {};
  EXPECT_EQ(::stat(deep.c_str(), &st), 0);
  // All levels exist by now, and that counts as success.
  EXPECT_TRUE(MakeDirectories(deep));
  // A file in the way is no directory.
  const std::string file = dir + "/file";
  ::close(::creat(file.c_str(), 0666));
  EXPECT_FALSE(MakeDirectories(file + "/sub"));
}

}  // namespace
}  // namespace vrn::platform
