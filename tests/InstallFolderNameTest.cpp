// Install folders named in the user's own script. Windows hands the loader the install folder in the
// user's ANSI code page; the file test and the engine scan must both name the folder that text names.
// A folder the code page can write plays; one it cannot write (Windows gives "?" or a look-alike
// letter in its place) gets the missing-file box, never a silent instance without its engine.
// The program runs once per ANSI code page (CODE_PAGES in tests/test-list.cmake) and takes the rows
// of the code page it runs at.
#include "InstalledProduct.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr const char* missingFileText =
    "Critical error!\nYour installation is damaged!\nAn important file is missing.\n\n"
    "Solution: You must run the installer to fix it.\n"
    "Do not delete or move files after you installed the plugin!";
constexpr const char* instanceFailedText = "Critical error!\nThe Wrapper instance could not be created!";

struct FolderNameCase
{
    const char* name;
    unsigned int codePage;
    const char* folderName; ///< UTF-8
    bool plays;             ///< else: the missing-file box, then the instance-failed box
};

void PrintTo (const FolderNameCase& row, std::ostream* stream)
{
    *stream << row.name;
}

/** The ANSI code page this run of the program was started for. */
unsigned int intendedCodePage()
{
    const char* value = std::getenv ("PROJECT_CODE_PAGE");
    return value != nullptr ? static_cast<unsigned int> (std::strtoul (value, nullptr, 10)) : 0;
}

std::vector<std::string> boxTexts (const MessageBoxCapture& capture)
{
    std::vector<std::string> texts;
    for (const auto& box : capture.boxes())
        texts.push_back (box.text);
    return texts;
}

/** Peak of the block in which a note starts. */
double peakOfANote (vst3host::PluginInstance& plugin)
{
    if (plugin.startProcessing (44100.0, 512) != kResultOk)
        return -1.0;
    vst3host::EventList events;
    events.addNoteOn (0, 60, 0.8f);
    const auto result = plugin.process (512, &events);
    const auto peak = plugin.outputs().peak (0, 512);
    plugin.stopProcessing();
    return result == kResultOk ? peak : -1.0;
}

class InstallFolderNames : public testing::TestWithParam<FolderNameCase>
{
};
} // namespace

TEST (CodePage, IsTheOneThisRunWasStartedFor)
{
    ASSERT_NE (intendedCodePage(), 0u) << "PROJECT_CODE_PAGE is not set";
    EXPECT_EQ (GetACP(), intendedCodePage());
}

TEST_P (InstallFolderNames, NameTheSameFolderForTheFileTestAndTheScan)
{
    const auto& row = GetParam();
    InstalledProduct installed ("Pellam", {}, InstalledProduct::ModuleFile::productCopy, row.folderName);
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    ASSERT_TRUE (installed.control->isAvailable()) << installed.folder.path();

    std::string error;
    auto created = installed.createInstance (error);
    ASSERT_NE (created.plugin, nullptr) << error;

    if (row.plays)
    {
        EXPECT_TRUE (installed.capture.boxes().empty()) << installed.capture.describe();
        ASSERT_EQ (installed.control->instanceCount(), 1);
        EXPECT_GT (peakOfANote (*created.plugin), 0.0);
    }
    else
    {
        EXPECT_EQ (boxTexts (installed.capture), (std::vector<std::string> { missingFileText, instanceFailedText }));
        EXPECT_TRUE (installed.control->entriesOfKind (0, TestEngineLogCreated).empty());
    }
}

namespace
{
// clang-format off
const FolderNameCase folderNameCases[] = {
    // Western European: the euro sign is 0x80 here, where Latin-1 has a control character.
    {"EuroSignInWesternCodePage",            1252, "Orvex \xE2\x82\xAC Sounds",                            true},
    {"UmlautInWesternCodePage",              1252, "Orvex Kl\xC3\xA4nge",                                  true},
    {"JapaneseInWesternCodePage",            1252, "Orvex \xE9\x9F\xB3\xE6\xBA\x90",                       false},
    // Windows writes "L" for it, which names another folder.
    {"LetterWithOnlyALookAlikeInWesternCodePage", 1252, "\xC5\x81\xC3\xB3" "d\xC5\xBA Sounds",             false},
    // Japanese: double-byte text, some of whose second bytes are a backslash's.
    {"KatakanaAndKanjiInJapaneseCodePage",   932,  "\xE3\x82\xAA\xE3\x83\xAB\xE3\x83\x99\xE3\x82\xAF\xE3\x82\xB9 "
                                                   "\xE9\x9F\xB3\xE6\xBA\x90",                            true},
    {"SecondByteBackslashInJapaneseCodePage", 932, "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\xE8\xA1\xA8",    true},
    {"EuroSignInJapaneseCodePage",           932,  "Orvex \xE2\x82\xAC Sounds",                            false},
    {"UmlautInJapaneseCodePage",             932,  "Orvex Kl\xC3\xA4nge",                                  false},
};
// clang-format on

std::vector<FolderNameCase> rowsAtThisCodePage()
{
    std::vector<FolderNameCase> rows;
    for (const auto& row : folderNameCases)
        if (row.codePage == GetACP())
            rows.push_back (row);
    return rows;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (CodePages, InstallFolderNames, testing::ValuesIn (rowsAtThisCodePage()),
                          [] (const testing::TestParamInfo<FolderNameCase>& info)
                          { return std::string (info.param.name); });
