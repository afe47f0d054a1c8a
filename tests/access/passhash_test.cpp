#include <gtest/gtest.h>

#include "access/passhash.h"

using namespace bjadi::access;

TEST(PassHash, FitsTheFieldAndVerifies) {
  std::string stored = hashPassword("rahasia");
  ASSERT_EQ(stored.size(), kPassWidth);
  EXPECT_EQ(stored[0], kPassMarker);
  EXPECT_TRUE(passwordMatches("rahasia", stored));
  EXPECT_TRUE(passwordMatches("rahasia   ", stored + "  "));  // trailing blanks as in the field
  EXPECT_FALSE(passwordMatches("Rahasia", stored));
  EXPECT_FALSE(passwordMatches("rahasia1", stored));
}

TEST(PassHash, SaltedSoEqualPasswordsDiffer) {
  std::string a = hashPassword("1234567890"), b = hashPassword("1234567890");
  EXPECT_TRUE(passwordMatches("1234567890", a));
  EXPECT_TRUE(passwordMatches("1234567890", b));
  // Three salt characters: two fresh salts collide once in 262144 runs.
  EXPECT_NE(a, b);
}

TEST(PassHash, EmptyAndForeignValuesNeverMatch) {
  EXPECT_EQ(hashPassword(""), "");
  EXPECT_EQ(hashPassword("   "), "");
  std::string stored = hashPassword("abc");
  EXPECT_FALSE(passwordMatches("", stored));
  EXPECT_FALSE(passwordMatches("abc", ""));
  // A value typed into the field by hand (or an old scramble) is not a stored form.
  EXPECT_FALSE(passwordMatches("abcdefghij", "abcdefghij"));
  EXPECT_FALSE(passwordMatches(stored, stored));
}
