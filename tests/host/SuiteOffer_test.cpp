// The basic suite: default offers, version limits, refusals and the record of every try.

#include <gtest/gtest.h>

#include "hostsim/HostApp.h"

namespace {

// The plug-in's acquisition rule: v, v-1, v-2, v-3, v+1, v+2; the first success wins.
HostErr AcquireWithFallback(const BasicSuite* basic, const char* name, int32_t version,
                            const void** suite, int32_t* got)
{
    // e starts as kNoErr, but the offset list is never empty, so on failure the value returned is
    // the error of the sixth and last AcquireSuite call.
    HostErr e = kNoErr;
    // Tries the asked version, then three older ones, then two newer ones. For 21 that is 21, 20,
    // 19, 18, 22, 23.
    for (int32_t offset : {0, -1, -2, -3, 1, 2}) {
        *got = version + offset;
        // *got is written before each call, so on success it holds the version actually obtained,
        // which is the version the caller must release with.
        e = basic->AcquireSuite(name, *got, suite);
        if (e == kNoErr) return e;
    }
    return e;
}

// Lists, in order, the versions asked for the name in the host's record of tries, skipping release
// records so that only acquisitions are counted.
std::vector<int32_t> TriedVersions(const hostsim::HostApp& host, const std::string& name)
{
    std::vector<int32_t> v;
    for (const auto& t : host.SuiteTries()) {
        if (t.name == name && !t.release) v.push_back(t.version);
    }
    return v;
}

// A fresh host with no OfferSuite or RefuseSuite call accepts any name at the exact version asked.
TEST(SuiteOffer, EveryNameIsOfferedAtTheVersionAskedByDefault)
{
    hostsim::HostApp host;
    const void* art = nullptr;
    ASSERT_EQ(host.Basic()->AcquireSuite("AI Art Suite", 21, &art), kNoErr);
    // The pointer handed out is the host's own table for that suite type, the same one the static
    // Suite accessor returns.
    EXPECT_EQ(art, host.Suite<ArtSuite>());
    ASSERT_NE(host.Suite<ArtSuite>()->NewArt, nullptr);

    // A suite this host does not implement gets an empty placeholder table.
    const void* other = nullptr;
    ASSERT_EQ(host.Basic()->AcquireSuite("ATE ArrayKashidas Suite", 1, &other), kNoErr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(static_cast<const void* const*>(other)[0], nullptr);
    EXPECT_EQ(hostsim::HostApp::SuiteTable("ATE ArrayKashidas Suite"), nullptr);

    // Each successful acquisition counts as one held suite until it is released, so the two
    // acquisitions above give two.
    EXPECT_EQ(host.HeldSuiteCount(), 2);
    EXPECT_EQ(host.Basic()->ReleaseSuite("AI Art Suite", 21), kNoErr);
    EXPECT_EQ(host.Basic()->ReleaseSuite("ATE ArrayKashidas Suite", 1), kNoErr);
    EXPECT_EQ(host.HeldSuiteCount(), 0);
    // A release without a matching acquisition is an error and changes nothing.
    EXPECT_EQ(host.Basic()->ReleaseSuite("AI Art Suite", 21), kBadParameterErr);
}

TEST(SuiteOffer, FallbackFindsAnOlderVersionAndRecordsEveryTry)
{
    hostsim::HostApp host;
    // Only version 19 is offered, so asking for 21 fails on 21 and 20 and succeeds on 19. That is
    // three tries, and the newer versions are never reached.
    host.OfferSuite("AI Art Suite", {19});
    const void* suite = nullptr;
    int32_t got = 0;
    ASSERT_EQ(AcquireWithFallback(host.Basic(), "AI Art Suite", 21, &suite, &got), kNoErr);
    EXPECT_EQ(got, 19);
    EXPECT_EQ(suite, host.Suite<ArtSuite>());
    EXPECT_EQ(TriedVersions(host, "AI Art Suite"), (std::vector<int32_t>{21, 20, 19}));
    const auto& tries = host.SuiteTries();
    // No release has happened yet, so tries holds only acquisitions: index 0 is the refusal of 21
    // and index 2 the success at 19.
    EXPECT_EQ(tries[0].result, kSuiteNotFoundErr);
    EXPECT_EQ(tries[2].result, kNoErr);
    // Release with the version obtained.
    EXPECT_EQ(host.Basic()->ReleaseSuite("AI Art Suite", 21), kBadParameterErr);
    EXPECT_EQ(host.Basic()->ReleaseSuite("AI Art Suite", 19), kNoErr);
}

TEST(SuiteOffer, OnlyAboveTheFallbackRangeOrRefusedFailsAfterSixTries)
{
    struct Case {
        const char* what;
        std::vector<int32_t> offered;  // empty: refused
    };
    // The first case offers only 15, which is 12 + 3 and one past the fallback's +2. The second
    // refuses the name outright. Both must use up all six tries.
    for (const Case& c : {Case{"v+3 only", {15}}, Case{"refused", {}}}) {
        SCOPED_TRACE(c.what);
        hostsim::HostApp host;
        if (c.offered.empty())
            host.RefuseSuite("AI Path Suite");
        else
            host.OfferSuite("AI Path Suite", c.offered);
        // suite starts non-null so that the null check below shows a failed acquisition writes
        // null rather than leaving the old value.
        const void* suite = reinterpret_cast<const void*>(0x1);
        int32_t got = 0;
        EXPECT_EQ(AcquireWithFallback(host.Basic(), "AI Path Suite", 12, &suite, &got),
                  kSuiteNotFoundErr);
        EXPECT_EQ(suite, nullptr);
        // got ends at 14 = 12 + 2, the last version tried, even though nothing was obtained.
        EXPECT_EQ(got, 14);
        EXPECT_EQ(TriedVersions(host, "AI Path Suite"),
                  (std::vector<int32_t>{12, 11, 10, 9, 13, 14}));
        EXPECT_EQ(host.HeldSuiteCount(), 0);
    }
}

TEST(SuiteOffer, ANewHostStartsFromNothingAndBecomesCurrent)
{
    auto first = std::make_unique<hostsim::HostApp>();
    first->NewDocument(100, 100);
    const void* s = nullptr;
    // This suite is still held when the host is destroyed below.
    first->Basic()->AcquireSuite("AI Art Suite", 21, &s);
    first.reset();
    EXPECT_EQ(hostsim::HostApp::Current(), nullptr);
    // The suites answer without a host instead of crashing.
    ArtHandle art = nullptr;
    // The suite tables stay reachable through the static accessor after the host is gone, and a
    // call then answers kCantHappenErr.
    EXPECT_EQ(hostsim::HostApp::Suite<ArtSuite>()->NewArt(kPathArt, kPlaceAboveAll, nullptr, &art),
              kCantHappenErr);
    hostsim::HostApp second;
    EXPECT_EQ(hostsim::HostApp::Current(), &second);
    // A new host does not inherit the earlier host's record of tries or its documents.
    EXPECT_TRUE(second.SuiteTries().empty());
    EXPECT_TRUE(second.Documents().empty());
}

}  // namespace
