/*
 * Exercises the random source, the registry helpers, the socket error log texts and the host name
 * lookup of the core layer. The tests do not build on each other's results, but the host name test
 * sets an override that outlives the call, so it clears it before reading the real names.
 * Expectations that need an existing registry key are compiled on Windows only.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/DataBuffer.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "core/SystemServices.h"
#include "../BufferText.h"

TEST(RandomPool, BytesAndRanges) {
    DataBuffer out;
    out.append("x", 1);
    randomBytes(5, out);
    EXPECT_EQ(out.getSize(), 6u);
    // A count of zero is a valid request and leaves the buffer at its 6 bytes.
    randomBytes(0, out);
    EXPECT_EQ(out.getSize(), 6u);
    EXPECT_EQ(randomIntInRange(7, 7), 7u);
    std::set<unsigned> seen;
    // With ten possible values, the chance that 4000 draws miss one is about 0.9 to the power 4000
    // for each, so the set check below does not fail by bad luck.
    for (int i = 0; i < 4000; ++i) {
        EXPECT_EQ(randomIntInRange(0, 1), 0u);
        unsigned v = randomIntInRange(10, 20);
        ASSERT_GE(v, 10u);
        ASSERT_LT(v, 20u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);  // every value of 10..19 turns up
    // A range given upside down is not turned round: the clamp gives its end.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(randomIntInRange(20, 10), 10u);
    // Two draws of 64 bytes differ (an all-equal pool would be a broken generator).
    DataBuffer a, b;
    randomBytes(64, a);
    randomBytes(64, b);
    EXPECT_FALSE(a.equals(b));
    unsigned char sys[16] = {0};
    EXPECT_TRUE(systemRandomBytes(16, sys));
    EXPECT_FALSE(systemRandomBytes(-1, sys));
    EXPECT_FALSE(systemRandomBytes(4, nullptr));
}

TEST(Registry, RootsAreNeverClosedAndMissingKeysGiveNull) {
    closeRegKey(sys::regRootLocalMachine());  // must not close a predefined root
    Logger log;
    EXPECT_EQ(openRegKeyCurrentUser("Software/NoSuchVendor_mailcore/Missing", true, &log), nullptr);
    Logger untouched;
    // Comparing with a fresh logger avoids assuming what text an empty log gives.
    EXPECT_EQ(logText(log), logText(untouched));  // a missing key is an answer, not a logged failure
    EXPECT_EQ(openRegKeyLocalMachine(nullptr, true, nullptr), nullptr);
#ifdef _WIN32
    HKEY_T key = openRegKeyLocalMachine("Software//Microsoft", true, nullptr);
    EXPECT_NE(key, nullptr);
    closeRegKey(key);
    EXPECT_EQ(openRegKeyLocalMachine("///", true, nullptr), sys::regRootLocalMachine());
#endif
}

TEST(SocketErrors, TextsAndFallback) {
    Logger log;
    logSocketError(10060, log);
    EXPECT_NE(logText(log).find("SocketError: WSAETIMEDOUT A connection attempt failed"), std::string::npos);
    log.ClearLog();
    logSocketError(12345, log);
    EXPECT_NE(logText(log).find("SocketError: Error 0x3039"), std::string::npos);
    EXPECT_NE(logText(log).find("Check to make sure the connection is not blocked by a firewall"), std::string::npos);
}

TEST(HostNames, CachedNameIsUsedAndStartupIsNotRepeated) {
    Logger log;
    EXPECT_TRUE(wsaStartup(log));
    EXPECT_TRUE(wsaStartup(log));
    setLocalHostNameForTesting("mail.example.test");
    StringBuffer name;
    EXPECT_TRUE(getLocalHostName(name, log));
    EXPECT_STREQ(name.getString(), "mail.example.test");
    setLocalHostNameForTesting(nullptr);
    StringBuffer user, computer;
    getUserName(user);
    getComputerName(computer);
    EXPECT_FALSE(computer.isEmpty());
}
