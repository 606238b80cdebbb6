// The process's own settings of its libraries stay its own: a program it starts gets the
// environment as the user gave it.
#include "host/HostEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

bool Holds(const std::vector<char*>& environment, const std::string& entry) {
  for (const char* e : environment) {
    if (e && entry == e) return true;
  }
  return false;
}

TEST(HostEnv, AnOwnDefaultIsLeftOutOfAStartedProgramsEnvironment) {
  unsetenv("KV_TEST_OWN_DEFAULT");
  setenv("KV_TEST_USERS_OWN", "kept", 1);
  host::SetOwnEnvDefault("KV_TEST_OWN_DEFAULT", "3");
  host::SetOwnEnvDefault("KV_TEST_USERS_OWN", "lost");  // the user's stands
  EXPECT_STREQ(std::getenv("KV_TEST_OWN_DEFAULT"), "3");
  EXPECT_STREQ(std::getenv("KV_TEST_USERS_OWN"), "kept");

  const std::vector<char*> children = host::EnvironmentForChildren();
  ASSERT_FALSE(children.empty());
  EXPECT_EQ(children.back(), nullptr);
  EXPECT_FALSE(Holds(children, "KV_TEST_OWN_DEFAULT=3"));
  EXPECT_TRUE(Holds(children, "KV_TEST_USERS_OWN=kept"));
  // A variable whose name only begins with the own one's is another.
  setenv("KV_TEST_OWN_DEFAULT_LONGER", "x", 1);
  EXPECT_TRUE(Holds(host::EnvironmentForChildren(), "KV_TEST_OWN_DEFAULT_LONGER=x"));
  unsetenv("KV_TEST_OWN_DEFAULT_LONGER");
  unsetenv("KV_TEST_USERS_OWN");
  unsetenv("KV_TEST_OWN_DEFAULT");
}

}  // namespace
