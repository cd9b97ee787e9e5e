/*
 * Checks the class codes, password hashes, tokens and digests that the server relies on. Each test
 * calls initSecrets first and stops if it fails, so that call has to succeed again when repeated
 * in one process.
 */
#include "classd/auth/Secrets.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SecretsTest, ClassCodesAreRandomAndTypedForgivingly) {
    ASSERT_TRUE(classd::initSecrets());
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        std::string code = classd::newClassCode();
        ASSERT_EQ(code.size(), 11u);
        EXPECT_EQ(code[5], '-');
        EXPECT_TRUE(seen.insert(code).second) << "a repeated code: " << code;
        EXPECT_EQ(classd::canonicalClassCode(code).size(), 10u) << code;
    }
    EXPECT_EQ(classd::canonicalClassCode("abcde-fghjk"), "ABCDEFGHJK");
    EXPECT_EQ(classd::canonicalClassCode("0O1IL 23456"), "0011123456");
    EXPECT_EQ(classd::canonicalClassCode("ABCDE"), "");
    // Without the dash this is eleven symbols, one more than a code has.
    EXPECT_EQ(classd::canonicalClassCode("ABCDE-FGHJKU"), "");
    EXPECT_EQ(classd::canonicalClassCode("' OR 1=1 --"), "");
}

TEST(SecretsTest, PasswordsAreArgon2idHashes) {
    ASSERT_TRUE(classd::initSecrets());
    std::string hash = classd::hashPassword("correct horse");
    // rfind with position 0 matches only at the very start, so this is a prefix test.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("correct horse"), std::string::npos);
    EXPECT_TRUE(classd::verifyPassword(hash, "correct horse"));
    EXPECT_FALSE(classd::verifyPassword(hash, "correct horsf"));
    EXPECT_NE(classd::hashPassword("correct horse"), hash) << "salted";
    EXPECT_FALSE(classd::verifyPassword("", "x"));
}

TEST(SecretsTest, TokensAndDigests) {
    ASSERT_TRUE(classd::initSecrets());
    std::string a = classd::newToken();
    EXPECT_EQ(a.size(), 43u);
    EXPECT_NE(a, classd::newToken());
    EXPECT_EQ(classd::digestOf(a).size(), 64u);
    // A digest must repeat for equal input, unlike the password hash, which differs on each call.
    EXPECT_EQ(classd::digestOf(a), classd::digestOf(a));
    EXPECT_NE(classd::digestOf(a), classd::digestOf(a + "x"));
}

}  // namespace
