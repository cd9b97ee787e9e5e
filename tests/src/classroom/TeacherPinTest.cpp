#include "classroom/TeacherPin.h"

#include <gtest/gtest.h>

#include "classroom/Pbkdf2.h"

using namespace classroom;

namespace {

std::string hex(const Bytes& bytes) {
    static const char* DIGITS = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

TEST(Pbkdf2, MatchesThePublishedVectors) {
    const Digest abc = sha256(reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(hex(Bytes(abc.begin(), abc.end())),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const Bytes salt = {'s', 'a', 'l', 't'};
    EXPECT_EQ(hex(pbkdf2Sha256("password", salt, 1, 32)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(hex(pbkdf2Sha256("password", salt, 2, 32)),
              "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    EXPECT_EQ(hex(pbkdf2Sha256("password", salt, 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    const std::string longSalt = "saltSALTsaltSALTsaltSALTsaltSALTsalt";
    EXPECT_EQ(hex(pbkdf2Sha256("passwordPASSWORDpassword", Bytes(longSalt.begin(), longSalt.end()),
                               4096, 40)),
              "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

TEST(TeacherPin, IsStoredAsTheSaltedSlowHashThePageWrites) {
    // The page's Web Crypto gives this key for PIN 1234 and the salt bytes 0 to 15.
    std::string salt;
    for (char c = 0; c < 16; ++c) {
        salt.push_back(c);
    }
    const std::string stored = TeacherPin::hashWithSalt("1234", salt);
    Bytes key;
    const size_t last = stored.rfind('$');
    ASSERT_TRUE(fromBase64(stored.substr(last + 1), key));
    EXPECT_EQ(hex(key), "5026faee3a1304fc6cd62c95902d596340177ede4d50189707d39a26720e8fba");
    EXPECT_EQ(stored.substr(0, last), "pbkdf2-sha256$200000$AAECAwQFBgcICQoLDA0ODw==");
    EXPECT_TRUE(TeacherPin::matches("1234", stored));

    // Fewer rounds from here on: each of the game's own takes seconds in a sanitizer build.
    const std::optional<std::string> fresh = TeacherPin::hash("2468", 10000);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->find("2468"), std::string::npos);
    EXPECT_NE(*fresh, *TeacherPin::hash("2468", 10000));  // a new salt each time
    EXPECT_TRUE(TeacherPin::matches("2468", *fresh));
    EXPECT_FALSE(TeacherPin::matches("2469", *fresh));
    EXPECT_FALSE(TeacherPin::matches("24680", *fresh));
}

TEST(TeacherPin, RefusesImpossiblePinsAndDamagedHashes) {
    for (const char* pin : {"", "123", "123456789", "12a4", " 1234", "١٢٣٤"}) {
        EXPECT_FALSE(TeacherPin::possible(pin)) << pin;
        EXPECT_FALSE(TeacherPin::hash(pin)) << pin;
    }
    const std::string good = TeacherPin::hashWithSalt("1234", "0123456789abcdef", 10000);
    EXPECT_TRUE(TeacherPin::matches("1234", good));
    for (const std::string& damaged :
         {std::string(""), std::string("1234"), good.substr(0, good.size() - 4),
          std::string("pbkdf2-sha256$1$AAAAAAAAAAA=$") + good.substr(good.rfind('$') + 1),
          std::string("pbkdf2-sha256$99999999$AAAAAAAAAAA=$") + good.substr(good.rfind('$') + 1),
          std::string("sha1$10000$AAAAAAAAAAA=$AAAA"), good + "$x"}) {
        EXPECT_FALSE(TeacherPin::wellFormed(damaged)) << damaged;
        EXPECT_FALSE(TeacherPin::matches("1234", damaged)) << damaged;
    }
}

TEST(PinAttempts, FiveWrongTriesWaitAMinute) {
    PinAttempts attempts;
    int64_t now = 1000;
    for (int i = 0; i < 4; ++i) {
        attempts.record(false, now);
        EXPECT_EQ(attempts.waitLeft(now), 0);
    }
    attempts.record(false, now);
    EXPECT_EQ(attempts.waitLeft(now), 60000);
    EXPECT_EQ(attempts.waitLeft(now + 59999), 1);
    EXPECT_EQ(attempts.waitLeft(now + 60000), 0);
    // A right PIN starts the count again.
    now += 60000;
    attempts.record(false, now);
    attempts.record(true, now);
    for (int i = 0; i < 4; ++i) {
        attempts.record(false, now);
    }
    EXPECT_EQ(attempts.waitLeft(now), 0);
}

}  // namespace
