// The suite loader over small tables of its own, against the stand-in host's basic suite.

#include "framework/SuiteLoader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/FrameworkSuites.h"
#include "hostsim/HostApp.h"

namespace {

struct AlphaSuite {
    static constexpr const char* kName = "Alpha Suite";
    static constexpr int32_t kVersion = 21;
    int marker;
};

const AlphaSuite* sAlpha = nullptr;
const void* sBeta = nullptr;
const void* sGamma = nullptr;
const void* sDelta = nullptr;
const void* sOptional = nullptr;

class SuiteLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewHost();
        framework::suiteUseCount = 0;
        sAlpha = nullptr;
        sBeta = sGamma = sDelta = sOptional = nullptr;
        // Framework table: Alpha 21, Beta 4. Import table: Gamma 2, an entry without slot,
        // Delta 7, terminator, Optional 3, closing entry.
        framework_[0] = {"Alpha Suite", 21, &sAlpha};
        framework_[1] = {"Beta Suite", 4, &sBeta};
        import_[0] = {"Gamma Suite", 2, &sGamma};
        import_[1] = {"Skipped Suite", 1, nullptr};
        import_[2] = {"Delta Suite", 7, &sDelta};
        import_[3] = {nullptr, 0, nullptr};
        import_[4] = {"Optional Suite", 3, &sOptional};
        import_[5] = {nullptr, 0, nullptr};
    }

    void TearDown() override
    {
        sBasic = nullptr;
        framework::suiteUseCount = 0;
    }

    framework::SuiteTableSet Tables() { return {framework_, 2, import_}; }

    // A fresh host (every suite offered at every version, no tries yet) behind sBasic.
    void NewHost()
    {
        host_.emplace();
        sBasic = host_->Basic();
    }

    // The host offers each suite of the tables only at the version the table asks.
    void OfferAll()
    {
        host_->OfferSuite("Alpha Suite", {21});
        host_->OfferSuite("Beta Suite", {4});
        host_->OfferSuite("Gamma Suite", {2});
        host_->OfferSuite("Delta Suite", {7});
        host_->OfferSuite("Optional Suite", {3});
    }

    const hostsim::SuiteRegistry& Suites() { return host_->Suites(); }
    int ReleaseCount()
    {
        int releases = 0;
        for (const hostsim::SuiteTry& t : host_->SuiteTries()) releases += t.release ? 1 : 0;
        return releases;
    }

    std::optional<hostsim::HostApp> host_;
    framework::SuiteTableEntry framework_[2];
    framework::SuiteTableEntry import_[6];
};

// The six-version rule: v, v-1, v-2, v-3, v+1, v+2 of the remembered v, the entry rewritten on
// every try and holding the obtained version (or v+2 after six failures).
TEST_F(SuiteLoaderTest, VersionFallbackTriesSixVersionsAroundTheRememberedOne)
{
    struct Case {
        const char* name;
        std::vector<int32_t> offered;
        std::vector<int32_t> tries;
        int32_t heldVersion;
        HostErr result;
    };
    const Case cases[] = {
        {"asked version", {21, 19}, {21}, 21, kNoErr},
        {"v-1", {20}, {21, 20}, 20, kNoErr},
        {"v-2 only", {19}, {21, 20, 19}, 19, kNoErr},
        {"v-3", {18, 22}, {21, 20, 19, 18}, 18, kNoErr},
        {"v+1", {22, 23}, {21, 20, 19, 18, 22}, 22, kNoErr},
        {"v+2", {23}, {21, 20, 19, 18, 22, 23}, 23, kNoErr},
        {"v+3 only", {24}, {21, 20, 19, 18, 22, 23}, 23, kSuiteNotFoundErr},
        {"not offered", {}, {21, 20, 19, 18, 22, 23}, 23, kSuiteNotFoundErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewHost();
        sAlpha = nullptr;
        host_->OfferSuite("Alpha Suite", c.offered);
        framework::SuiteTableEntry entry{"Alpha Suite", 21, &sAlpha};

        EXPECT_EQ(framework::SuiteLoader::AcquireSuite(entry), c.result);
        EXPECT_EQ(Suites().TriedVersions("Alpha Suite"), c.tries);
        EXPECT_EQ(entry.version, c.heldVersion);
        EXPECT_EQ(sAlpha != nullptr, c.result == kNoErr);

        // The release hands back the version obtained; a suite not held is not released.
        EXPECT_EQ(framework::SuiteLoader::ReleaseSuite(entry), kNoErr);
        if (c.result == kNoErr) {
            EXPECT_EQ(Suites().ReleasedVersions("Alpha Suite"),
                      std::vector<int32_t>{c.heldVersion});
        } else {
            EXPECT_TRUE(Suites().ReleasedVersions("Alpha Suite").empty());
        }
        EXPECT_EQ(sAlpha, nullptr);
    }
}

TEST_F(SuiteLoaderTest, EntryWithoutSlotIsSkippedWithoutAskingTheHost)
{
    framework::SuiteTableEntry entry{"Anything", 5, nullptr};
    EXPECT_EQ(framework::SuiteLoader::AcquireSuite(entry), kNoErr);
    EXPECT_EQ(framework::SuiteLoader::ReleaseSuite(entry), kNoErr);
    EXPECT_TRUE(host_->SuiteTries().empty());
    EXPECT_EQ(entry.version, 5);
}

TEST_F(SuiteLoaderTest, AcquiresBothTablesInOrderAndCountsTheEntries)
{
    OfferAll();
    framework::SuiteLoader loader(Tables());
    EXPECT_EQ(loader.error, kNoErr);
    EXPECT_EQ(loader.requiredCount, 3);
    // The terminator's version is 0: nothing behind it counts as optional, nor is acquired.
    EXPECT_EQ(loader.optionalCount, 0);
    EXPECT_EQ(sOptional, nullptr);
    EXPECT_EQ(framework::suiteUseCount, 1);

    std::vector<std::string> order;
    for (const hostsim::SuiteTry& t : host_->SuiteTries()) order.push_back(t.name);
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha Suite", "Beta Suite", "Gamma Suite",
                                               "Delta Suite"}));
    EXPECT_NE(sAlpha, nullptr);
    EXPECT_NE(sDelta, nullptr);
}

// Acquiring while held only counts; the first release leaves everything held, the last hands
// every suite back.
TEST_F(SuiteLoaderTest, UseCountDefersTheReleaseToTheLastUser)
{
    OfferAll();
    {
        framework::SuiteLoader loader(Tables());
        const std::size_t callsAfterFirst = host_->SuiteTries().size();

        EXPECT_EQ(loader.AcquireSuites(), kNoErr);
        EXPECT_EQ(host_->SuiteTries().size(), callsAfterFirst);
        EXPECT_EQ(framework::suiteUseCount, 2);

        EXPECT_EQ(loader.ReleaseSuites(), kNoErr);
        EXPECT_EQ(ReleaseCount(), 0);
        EXPECT_EQ(host_->HeldSuiteCount(), 4);
        EXPECT_NE(sAlpha, nullptr);
    }
    EXPECT_EQ(framework::suiteUseCount, 0);
    EXPECT_EQ(host_->HeldSuiteCount(), 0);
    EXPECT_EQ(ReleaseCount(), 4);
    EXPECT_EQ(sAlpha, nullptr);
    EXPECT_EQ(sDelta, nullptr);
}

// A suite missing in every version stops the walk with the host's code; what was obtained
// stays held until the loader is destroyed, which hands it back without corrupting the count.
TEST_F(SuiteLoaderTest, FailedAcquisitionStopsAndTheDestructionReleasesWhatWasObtained)
{
    OfferAll();
    host_->RefuseSuite("Gamma Suite");
    {
        framework::SuiteLoader loader(Tables());
        EXPECT_EQ(loader.error, kSuiteNotFoundErr);
        EXPECT_EQ(framework::suiteUseCount, 0);
        EXPECT_TRUE(Suites().TriedVersions("Delta Suite").empty());
        EXPECT_EQ(host_->HeldSuiteCount(), 2);
        EXPECT_EQ(import_[0].version, 4);  // Gamma asked for 2, tried up to 4
    }
    EXPECT_EQ(framework::suiteUseCount, 0);
    EXPECT_EQ(host_->HeldSuiteCount(), 0);
    EXPECT_EQ(sAlpha, nullptr);
    EXPECT_EQ(sBeta, nullptr);

    // Nothing is left over that would make the next loader skip the host.
    host_->OfferSuite("Gamma Suite", {4});
    framework::SuiteLoader second(Tables());
    EXPECT_EQ(second.error, kNoErr);
    EXPECT_NE(sGamma, nullptr);
}

TEST_F(SuiteLoaderTest, MarkedOptionalSuitesAreAcquiredAndReleasedByTheLoader)
{
    OfferAll();
    import_[3].version = framework::kOptionalSuitesMarker;
    {
        framework::SuiteLoader loader(Tables());
        EXPECT_EQ(loader.optionalCount, 1);
        EXPECT_EQ(loader.optionalAcquired, 1);
        EXPECT_NE(sOptional, nullptr);
        // Nothing left to do: the retry asks the host nothing.
        const std::size_t calls = host_->SuiteTries().size();
        loader.AcquireOptionalSuites();
        EXPECT_EQ(host_->SuiteTries().size(), calls);
    }
    EXPECT_EQ(sOptional, nullptr);
    EXPECT_EQ(Suites().ReleasedVersions("Optional Suite"), std::vector<int32_t>{3});
}

TEST_F(SuiteLoaderTest, MissingOptionalSuiteIsRetriedLaterAndDoesNotFailTheLoader)
{
    OfferAll();
    host_->RefuseSuite("Optional Suite");
    import_[3].version = framework::kOptionalSuitesMarker;
    framework::SuiteLoader loader(Tables());
    EXPECT_EQ(loader.error, kNoErr);
    EXPECT_EQ(loader.optionalAcquired, 0);
    EXPECT_EQ(sOptional, nullptr);

    host_->OfferSuite("Optional Suite", {import_[4].version});
    loader.AcquireOptionalSuites();
    EXPECT_EQ(loader.optionalAcquired, 1);
    EXPECT_NE(sOptional, nullptr);
}

TEST_F(SuiteLoaderTest, TypedSlotKnowsItsSuiteAndUntypedSlotDoesNot)
{
    framework::SuiteSlot typed(&sAlpha);
    framework::SuiteSlot untyped(&sBeta);
    framework::SuiteSlot empty;
    EXPECT_STREQ(typed.TypeName(), "Alpha Suite");
    EXPECT_EQ(typed.TypeVersion(), 21);
    EXPECT_EQ(untyped.TypeName(), nullptr);
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Load(), nullptr);
    empty.Store(&sAlpha);  // does nothing

    static const AlphaSuite suite{7};
    typed.Store(&suite);
    EXPECT_EQ(sAlpha, &suite);
    EXPECT_EQ(typed.Load(), &suite);
    typed.Store(nullptr);
    EXPECT_EQ(sAlpha, nullptr);
}

}  // namespace
