/*
 * Tests CredentialCache, a bounded store of name, password and hash that expires its entries by a
 * clock function it is given. Names match without regard to case, while passwords and hashes must
 * match exactly. The last test checks that the service refuses a different password for a login
 * that was accepted before.
 */
#include "credential_cache.h"

#include <gtest/gtest.h>

#include "passwords.h"
#include "server_fixture.h"

namespace {

using namespace std::chrono_literals;
using server_testing::LoginPayload;
using server_testing::ServiceTest;

struct FakeClock {
    CredentialCache::Clock::time_point now{};
};

TEST(CredentialCacheTest, HoldsOnlyWhatPassedWithinItsLifetime) {
    ASSERT_TRUE(StartPasswordHashing());
    FakeClock clock;
    // The cache holds 3 entries for 60 s, and its clock reads clock.now by reference, so moving
    // clock.now moves the cache's time.
    CredentialCache cache(3, 60s, [&clock] { return clock.now; });
    cache.Remember("alice", "secret", "hash-a");
    EXPECT_TRUE(cache.Holds("alice", "secret", "hash-a"));
    EXPECT_TRUE(cache.Holds("ALICE", "secret", "hash-a"));
    const struct {
        const char* name;
        const char* password;
        const char* hash;
    } misses[] = {{"alice", "Secret", "hash-a"}, {"alice", "secret", "hash-b"}, {"bob", "secret", "hash-a"},
                  {"alice", "secre", "thash-a"}};
    for (const auto& m : misses) EXPECT_FALSE(cache.Holds(m.name, m.password, m.hash)) << m.name << " " << m.password;

    clock.now += 59s;
    EXPECT_TRUE(cache.Holds("alice", "secret", "hash-a"));
    // At exactly 60 s the entry has lapsed: the lifetime does not include its end.
    clock.now += 1s;
    EXPECT_FALSE(cache.Holds("alice", "secret", "hash-a"));
    EXPECT_EQ(cache.size(), 0u);  // an expired entry goes when it is met
}

TEST(CredentialCacheTest, AFailedLoginDropsTheNameAndTheCountStaysBounded) {
    ASSERT_TRUE(StartPasswordHashing());
    CredentialCache cache(3);
    cache.Remember("alice", "secret", "h");
    cache.Forget("Alice");
    EXPECT_FALSE(cache.Holds("alice", "secret", "h"));

    // Five names go into three places: a and b are pushed out and c, d and e stay.
    for (const char* name : {"a", "b", "c", "d", "e"}) cache.Remember(name, "pw", "h");
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_FALSE(cache.Holds("a", "pw", "h"));  // the oldest went first
    EXPECT_FALSE(cache.Holds("b", "pw", "h"));
    for (const char* name : {"c", "d", "e"}) EXPECT_TRUE(cache.Holds(name, "pw", "h")) << name;
    cache.Remember("c", "new", "h");  // remembered again: one entry, the new password
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_FALSE(cache.Holds("c", "pw", "h"));
    EXPECT_TRUE(cache.Holds("c", "new", "h"));
}

// The service trusts a remembered login only for the password that passed.
TEST_F(ServiceTest, ARememberedLoginNeverLetsAnotherPasswordIn) {
    // The first login creates the account and answers "Welcome!". Later correct logins answer
    // "Password Correct".
    EXPECT_EQ(service->Login(290, LoginPayload("alice", "secret")).text.rfind("Welcome!", 0), 0u);
    EXPECT_EQ(service->Login(290, LoginPayload("alice", "secret")).text.rfind("Password Correct", 0), 0u);
    EXPECT_EQ(service->Login(290, LoginPayload("alice", "secreT")).text, "WRONG PASSWORD");
    EXPECT_EQ(service->Login(290, LoginPayload("ALICE", "secret")).text.rfind("Password Correct", 0), 0u);
    // A changed case in the name still finds the remembered entry, but the wrong password is
    // refused all the same.
    EXPECT_EQ(service->Login(290, LoginPayload("ALICE", "nope")).text, "WRONG PASSWORD");
    EXPECT_EQ(service->Login(290, LoginPayload("alice", "secret")).text.rfind("Password Correct", 0), 0u);
}

}  // namespace
