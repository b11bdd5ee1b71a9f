#include "platform/keystream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace vrn::platform {
namespace {

using Events = std::vector<KeyEvent>;
using std::chrono::milliseconds;

const KeyStream::Clock::time_point kT0{std::chrono::seconds(100)};
const milliseconds kTimeout(kEscapeTimeoutMs);

std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST(KeyStream, SequenceTricklingInIsWaitedForFromItsFirstRead) {
  KeyStream stream;
  EXPECT_EQ(stream.Feed(Bytes("a\x1b"), kT0), Events{KeyEvent::Key('a')});
  EXPECT_EQ(stream.Deadline(), kT0 + kTimeout);
  // More of the sequence does not move the deadline on.
  EXPECT_EQ(stream.Feed(Bytes("[1;"), kT0 + milliseconds(20)), Events{});
  EXPECT_EQ(stream.Deadline(), kT0 + kTimeout);
  EXPECT_EQ(stream.Kept(), 4u);
  EXPECT_EQ(stream.Feed(Bytes("5Db"), kT0 + milliseconds(25)),
            (Events{KeyEvent::Extended(scan::kCtrlLeft), KeyEvent::Key('b')}));
  EXPECT_FALSE(stream.Deadline().has_value());
  EXPECT_EQ(stream.Kept(), 0u);
}

TEST(KeyStream, LoneEscIsTheEscKeyOnceTheDeadlinePassed) {
  KeyStream stream;
  EXPECT_EQ(stream.Feed(Bytes("\x1b"), kT0), Events{});
  EXPECT_EQ(stream.Deadline(), kT0 + kTimeout);
  EXPECT_EQ(stream.TimeoutPassed(), Events{KeyEvent::Key(key::kEsc)});
  EXPECT_FALSE(stream.Deadline().has_value());
  // What comes after the timeout no longer belongs to that Esc.
  EXPECT_EQ(stream.Feed(Bytes("[A"), kT0 + kTimeout + milliseconds(5)),
            (Events{KeyEvent::Key('['), KeyEvent::Key('A')}));
  EXPECT_FALSE(stream.Deadline().has_value());
  // A new partial sequence gets a deadline of its own.
  const auto later = kT0 + milliseconds(500);
  EXPECT_EQ(stream.Feed(Bytes("\x1bO"), later), Events{});
  EXPECT_EQ(stream.Deadline(), later + kTimeout);
}

TEST(KeyStream, LfAfterCrCountsOnceOnlyWhenItCameTogetherWithTheCr) {
  struct Case {
    const char* name;
    milliseconds gap;  // between the read that ends with the CR and the one that starts with LF
    Events want;
  };
  const KeyEvent enter = KeyEvent::Key(key::kEnter);
  const Case cases[] = {
      {"same read time", milliseconds(0), {enter, KeyEvent::Key('x')}},
      {"within the timeout", kTimeout - milliseconds(10), {enter, KeyEvent::Key('x')}},
      {"ctrl-j typed after enter", kTimeout + milliseconds(1), {enter, enter, KeyEvent::Key('x')}},
  };
  for (const Case& c : cases) {
    KeyStream stream;
    Events got = stream.Feed(Bytes("\r"), kT0);
    const Events rest = stream.Feed(Bytes("\nx"), kT0 + c.gap);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, c.want) << c.name;
  }
}

}  // namespace
}  // namespace vrn::platform
