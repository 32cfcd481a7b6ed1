// What a host test cannot reach: file names longer than a file system allows, and the loader's two
// text buffers filled to their last byte. Each buffer lies inside a larger one whose guard bytes must
// stay as they were.
#include "InstallPath.h"
#include "ModulePath.h"
#include "ProductTable.h"
#include "ScopedRegistryKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr char guard = '\x7f';
constexpr std::size_t guardBytes = 16;

/** A buffer of size bytes followed by guard bytes. */
class GuardedBuffer
{
public:
    explicit GuardedBuffer (std::size_t bufferSize) : size (bufferSize), bytes (bufferSize + guardBytes, guard) {}

    char* data() { return bytes.data(); }
    /** Up to the first NUL, guard bytes included when the buffer holds none. */
    std::string text() const { return std::string (bytes.data(), strnlen (bytes.data(), bytes.size())); }
    bool guardIntact() const
    {
        return std::all_of (bytes.begin() + static_cast<std::ptrdiff_t> (size), bytes.end(),
                            [] (char c) { return c == guard; });
    }

    const std::size_t size;

private:
    std::vector<char> bytes;
};

struct ModulePathCase
{
    const char* name;
    std::string modulePath;
    std::string productName;
};

void PrintTo (const ModulePathCase& row, std::ostream* stream)
{
    *stream << row.name;
}

class ProductNameFromModulePath : public testing::TestWithParam<ModulePathCase>
{
};

const std::string longName (300, 'K');

const ModulePathCase modulePathCases[] = {
    {"TheFileNameWithoutItsLastFiveBytes", "C:\\Program Files\\VST3\\Korvathen.vst3", "Korvathen"},
    {"APathWithoutBackslashIsTheFileName", "Korvathen.vst3", "Korvathen"},
    {"OnlyTheLastBackslashCounts", "C:\\a.vst3\\b\\Pellam12345", "Pellam"},
    {"ASlashIsNoSeparator", "C:\\VST3/Korvathen.vst3", "VST3/Korvathen"},
    {"FiveBytesGiveTheEmptyName", "C:\\VST3\\.vst3", ""},
    {"SixBytesGiveOne", "C:\\VST3\\K.vst3", "K"},
    {"AFinalBackslashGivesTheEmptyName", "C:\\VST3\\", ""},
    {"ANameOf255BytesIsKept", "C:\\VST3\\" + std::string (255, 'K') + ".vst3", std::string (255, 'K')},
    {"ALongerNameIsCutTo255Bytes", "C:\\VST3\\" + longName + ".vst3", std::string (255, 'K')},
    {"ALongNameBeginningWithAProductIsCut", "C:\\VST3\\Korvathen" + longName + ".vst3",
     "Korvathen" + std::string (246, 'K')},
};

TEST_P (ProductNameFromModulePath, FillsTheBufferAndNoByteBeyond)
{
    const auto& row = GetParam();
    GuardedBuffer productName (productNameSize);

    productNameFromModulePath (row.modulePath.c_str(), productName.data(), productName.size);

    EXPECT_EQ (productName.text(), row.productName);
    EXPECT_TRUE (productName.guardIntact());
    // The table's names are short, so whatever was cut matches none of them.
    if (row.productName.size() > 250)
    {
        EXPECT_EQ (productCodeForName (productName.text().c_str()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P (ModulePath, ProductNameFromModulePath, testing::ValuesIn (modulePathCases),
                          [] (const testing::TestParamInfo<ModulePathCase>& info)
                          { return std::string (info.param.name); });

struct InstallPathCase
{
    const char* name;
    std::size_t storedLength; ///< of the folder text stored with its NUL
    bool found;
};

void PrintTo (const InstallPathCase& row, std::ostream* stream)
{
    *stream << row.name;
}

class ReadInstallPath : public testing::TestWithParam<InstallPathCase>
{
};

constexpr const char* testKey = "Software\\Orvex\\InstallPathTest\\";
constexpr std::size_t smallBuffer = 16;

const InstallPathCase installPathCases[] = {
    {"ATextThatFillsTheBufferWithItsNulIsRead", smallBuffer - 1, true},
    {"OneByteMoreIsNotFound", smallBuffer, false},
    {"AMuchLongerTextIsNotFound", 3000, false},
};

TEST_P (ReadInstallPath, ReadsOnlyWhatFitsWithItsNul)
{
    const auto& row = GetParam();
    const std::string folder = "C:\\" + std::string (row.storedLength - 4, 'f') + "\\";
    ScopedRegistryKey key (testKey);
    key.setString ("Path", folder);
    GuardedBuffer out (smallBuffer);

    EXPECT_EQ (readInstallPath (testKey, out.data(), out.size), row.found);

    EXPECT_EQ (out.text(), row.found ? folder : std::string());
    EXPECT_TRUE (out.guardIntact());
}

INSTANTIATE_TEST_SUITE_P (InstallPath, ReadInstallPath, testing::ValuesIn (installPathCases),
                          [] (const testing::TestParamInfo<InstallPathCase>& info)
                          { return std::string (info.param.name); });
} // namespace
