/*
 * Checks how the log routes messages: a threshold drops the lower levels and the sink in front
 * receives the rest. Apart from the fatal case, a test creates a LogCapture first, logs, and reads
 * the entries back while the capture lives. The threshold is shared by the whole program, so the
 * fixture returns it to Info after each test.
 */
#include "engine/util/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/util/LogCapture.h"

using eng::log::Level;

namespace {

// Puts the threshold back whatever a test set.
class LogTest : public ::testing::Test {
  protected:
    void TearDown() override { eng::log::setThreshold(Level::Info); }
};

TEST_F(LogTest, EachLevelReachesTheSinkWithItsTextUnchanged) {
    testsupport::LogCapture log;
    eng::log::info("Report written");
    eng::log::warning("Stored record \"players\": 2 impossible value(s) dropped");
    eng::log::error("Data file problem: a.png: missing");
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries()[0].level, Level::Info);
    EXPECT_EQ(log.entries()[1].level, Level::Warning);
    EXPECT_EQ(log.entries()[1].message, "Stored record \"players\": 2 impossible value(s) dropped");
    EXPECT_EQ(log.entries()[2].level, Level::Error);
}

TEST_F(LogTest, MessagesBelowTheThresholdAreDropped) {
    testsupport::LogCapture log;
    // Debug ranks below the Info threshold, so nothing is kept until the threshold is lowered
    // further down.
    eng::log::debug("not by default");
    EXPECT_TRUE(log.entries().empty());
    eng::log::setThreshold(Level::Error);
    eng::log::warning("dropped");
    eng::log::error("kept");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, "kept");
    eng::log::setThreshold(Level::Debug);
    eng::log::debug("now kept");
    EXPECT_TRUE(log.has(Level::Debug, "now kept"));
}

TEST_F(LogTest, AnInnerSinkStandsInFrontUntilItGoes) {
    testsupport::LogCapture outer;
    {
        testsupport::LogCapture inner;
        eng::log::error("inner");
        EXPECT_TRUE(inner.has(Level::Error, "inner"));
    }
    eng::log::error("outer");
    ASSERT_EQ(outer.entries().size(), 1u);
    EXPECT_EQ(outer.entries()[0].message, "outer");
}

TEST_F(LogTest, MessagesOfManyThreadsArriveWhole) {
    testsupport::LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) {
                eng::log::warning("thread " + std::to_string(t) + " message " + std::to_string(i));
            }
        });
    }
    // All writers are joined before the capture is read, since entries() hands out the vector
    // itself without a lock.
    for (std::thread& t : threads) {
        t.join();
    }
    ASSERT_EQ(log.entries().size(), 400u);
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.rfind("thread ", 0), 0u) << e.message;
    }
}

TEST_F(LogTest, AFatalMessageIsWrittenAndEndsTheProgram) {
    // The statement runs in a child process whose stderr is matched as a regular expression, hence
    // the escaped parentheses. No LogCapture is alive here, as it would keep the text from being
    // printed.
    EXPECT_DEATH(eng::log::fatal("Juggler::main() used with no run of the program alive"),
                 "Juggler::main\\(\\) used with no run of the program alive");
}

}  // namespace
