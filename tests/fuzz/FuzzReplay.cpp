// Feeds every stored fuzzing input (tests/fuzz/corpus/<Name>/*) to its entry,
// so that a crash once found stays fixed in every build.

#include "tests/fuzz/FuzzEntries.h"
#include "tests/support/lib/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Sorted because directory order is unspecified, so the inputs run in the same order each time.
std::vector<std::string> CorpusFiles(const std::string& name)
{
    std::vector<std::string> files;
    const std::filesystem::path folder = std::filesystem::path(CRESTWING_FUZZ_CORPUS) / name;
    std::error_code error;
    // Given an error code, the iterator does not throw on a missing folder but equals the end, so
    // the list comes back empty and the caller's ASSERT reports it.
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
    {
        if (item.is_regular_file())
            files.push_back(item.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The parameter is an index into FuzzEntries, giving one test per entry.
class FuzzReplay : public ::testing::TestWithParam<size_t>
{
};
} // namespace

TEST_P(FuzzReplay, StoredInputsRunCleanly)
{
    const FuzzEntry& entry = FuzzEntries[GetParam()];
    const std::vector<std::string> files = CorpusFiles(entry.name);
    ASSERT_FALSE(files.empty()) << "no stored inputs in corpus/" << entry.name;
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const std::vector<unsigned char> bytes = ReadWholeFile(file);
        const int result = entry.entry(bytes.data(), bytes.size());
        // The entries abort when a rule is broken, which ends the whole run; -1 only declines an
        // input and is no failure.
        EXPECT_TRUE(result == 0 || result == -1);
    }
}

// The reverse of the check for empty folders: inputs in a folder that matches no entry would never
// be replayed.
TEST(FuzzCorpus, EveryFolderHasAnEntry)
{
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(CRESTWING_FUZZ_CORPUS, error))
    {
        if (!item.is_directory())
            continue;
        const std::string name = item.path().filename().string();
        const bool known = std::any_of(FuzzEntries, FuzzEntries + FuzzEntryCount,
                                       [&](const FuzzEntry& e) { return name == e.name; });
        EXPECT_TRUE(known) << "corpus/" << name << " has no " << name << "Fuzz.cpp";
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, FuzzReplay, ::testing::Range(size_t(0), FuzzEntryCount),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // gtest accepts only unique names of letters, digits and underscores
                             // here, so entry names must keep to that.
                             return std::string(FuzzEntries[info.param].name);
                         });
