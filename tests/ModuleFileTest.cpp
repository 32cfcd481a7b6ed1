// The module file as Windows and a host's plug-in scanner read it: its version resource, through the
// version API and block by block, and its export directory, read from the PE file itself.
#include "HostText.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
std::wstring moduleFileWide()
{
    // The version API and LoadLibraryW are called in their wide forms here, so both tests get the
    // path through this one conversion.
    return vst3host::toWide (testenv::moduleFile());
}

std::vector<unsigned char> versionBlock()
{
    // The API asks for this variable only to set it to zero; nothing reads it afterwards.
    DWORD handle = 0;
    const auto size = GetFileVersionInfoSizeW (moduleFileWide().c_str(), &handle);
    std::vector<unsigned char> block (size);
    // A size of 0 means there is no version resource, and the second call is then skipped. Either
    // failure gives an empty block, which is the one sign of failure a caller has to test.
    if (size == 0 || ! GetFileVersionInfoW (moduleFileWide().c_str(), 0, size, block.data()))
        block.clear();
    return block;
}

/** One node of a version resource: key, value as text (string nodes) or bytes, children. */
struct VersionNode
{
    std::wstring key;
    bool isText = false;
    std::wstring text;
    std::vector<unsigned char> bytes;
    std::vector<VersionNode> children;
};

std::size_t alignedTo4 (std::size_t offset)
{
    // Rounds up to the next multiple of 4 and leaves a multiple as it is: 38 gives 41 with its low
    // two bits cleared, 40, and 40 gives 40 again.
    return (offset + 3) & ~static_cast<std::size_t> (3);
}

/** Parses the node at offset of a version block (each node: wLength, wValueLength, wType, the key in
    UTF-16 with its NUL, padding to 4 bytes, the value, padding, the children). False when the block is
    malformed there. */
bool parseNode (const std::vector<unsigned char>& block, std::size_t offset, VersionNode& node)
{
    // Reads a little-endian 16-bit number, so the bytes 09 04 give 0x0409. It checks no bounds
    // itself; the size checks around its calls have to come first.
    const auto word = [&] (std::size_t at)
    { return static_cast<std::size_t> (block[at] | (block[at + 1] << 8)); };
    if (offset + 6 > block.size())
        return false;
    const auto length = word (offset);
    const auto valueLength = word (offset + 2);
    node.isText = word (offset + 4) == 1;
    const auto end = offset + length;
    // The minimum of 6 also keeps the loop over the children moving: a child of length 0 would
    // otherwise be parsed at the same offset for ever.
    if (length < 6 || end > block.size())
        return false;

    auto at = offset + 6;
    for (; at + 1 < end && word (at) != 0; at += 2)
        node.key += static_cast<wchar_t> (word (at));
    // Steps over the key's NUL and the padding. For the root, the 15 characters of VS_VERSION_INFO
    // take bytes 6 to 35, the NUL is at 36, and 38 rounds up to 40, where the value begins.
    at = alignedTo4 (at + 2);

    // A text value's length counts UTF-16 units, its NUL included; a binary one counts bytes.
    const auto valueBytes = node.isText ? valueLength * 2 : valueLength;
    if (at + valueBytes > end)
        return false;
    // Stops at the first NUL, so the text holds no terminator and compares equal to a plain
    // literal.
    if (node.isText)
        for (std::size_t unit = 0; unit < valueLength && word (at + 2 * unit) != 0; ++unit)
            node.text += static_cast<wchar_t> (word (at + 2 * unit));
    else
        node.bytes.assign (block.begin() + static_cast<std::ptrdiff_t> (at),
                           block.begin() + static_cast<std::ptrdiff_t> (at + valueBytes));
    at = alignedTo4 (at + valueBytes);

    // What is left up to the node's end is children, each parsed by recursion. A node whose value
    // reaches its end has none.
    while (at < end)
    {
        VersionNode child;
        if (! parseNode (block, at, child))
            return false;
        // A child's stored length leaves out the padding behind it, so the next sibling begins at
        // the rounded-up offset. The length can be read again here because the recursive call has
        // already checked it.
        at = alignedTo4 (at + word (at));
        node.children.push_back (std::move (child));
    }
    return true;
}

const VersionNode* childNamed (const VersionNode& node, const std::wstring& key)
{
    // The first match wins, and case counts. The result points into the node's own children, so it
    // is valid only while that node lives unchanged.
    for (const auto& child : node.children)
        if (child.key == key)
            return &child;
    return nullptr;
}

std::wstring queryText (const std::vector<unsigned char>& block, const std::wstring& path)
{
    void* value = nullptr;
    UINT length = 0;
    // The marker text makes a missing entry differ from one that is present but empty, and shows
    // up readably in a failed comparison.
    if (! VerQueryValueW (block.data(), path.c_str(), &value, &length) || value == nullptr)
        return L"<none>";
    return static_cast<const wchar_t*> (value);
}
} // namespace

TEST (ModuleVersionResource, GivesVersion1000AndOneUsEnglishTableInCodePage1252)
{
    // The pointers that VerQueryValueW hands out below point into this block, so it has to outlive
    // them.
    const auto block = versionBlock();
    ASSERT_FALSE (block.empty()) << "no version resource, error " << GetLastError();

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    ASSERT_TRUE (VerQueryValueW (block.data(), L"\\", reinterpret_cast<void**> (&fixed), &fixedSize));
    ASSERT_EQ (fixedSize, sizeof (VS_FIXEDFILEINFO));
    EXPECT_EQ (fixed->dwSignature, 0xFEEF04BDu);
    // The high 16 bits hold the first number and the low 16 bits the second, so 0x00010000 is 1
    // and 0.
    EXPECT_EQ (fixed->dwFileVersionMS, 0x00010000u) << "1,0";
    EXPECT_EQ (fixed->dwFileVersionLS, 0x00000000u) << "0,0";
    // These binary fields are stored apart from the string table, whose ProductVersion is expected
    // to read 1.0.0 although these are zero.
    EXPECT_EQ (fixed->dwProductVersionMS, 0u);
    EXPECT_EQ (fixed->dwProductVersionLS, 0u);
    EXPECT_EQ (fixed->dwFileFlagsMask, 0u);
    EXPECT_EQ (fixed->dwFileFlags, 0u);
    EXPECT_EQ (fixed->dwFileOS, 0u);
    EXPECT_EQ (fixed->dwFileType, 0u);
    EXPECT_EQ (fixed->dwFileSubtype, 0u);
    EXPECT_EQ (fixed->dwFileDateMS, 0u);
    EXPECT_EQ (fixed->dwFileDateLS, 0u);

    WORD* translations = nullptr;
    UINT translationBytes = 0;
    ASSERT_TRUE (VerQueryValueW (block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**> (&translations),
                                 &translationBytes));
    ASSERT_EQ (translationBytes, 4u) << "one language and code page";
    EXPECT_EQ (translations[0], 0x0409) << "US English";
    EXPECT_EQ (translations[1], 1252);

    // What a host's scanner shows.
    const std::wstring table = L"\\StringFileInfo\\040904E4\\";
    // The table's name joins the language and the code page checked above, both in hexadecimal:
    // 0409, then 04E4, which is 1252.
    EXPECT_EQ (queryText (block, table + L"CompanyName"), L"Orvex");
    EXPECT_EQ (queryText (block, table + L"FileDescription"), L"Korvathen");
    EXPECT_EQ (queryText (block, table + L"FileVersion"), L"1.0.0");
    EXPECT_EQ (queryText (block, table + L"ProductName"), L"Korvathen");
    EXPECT_EQ (queryText (block, table + L"ProductVersion"), L"1.0.0");

    // Block by block: exactly one string table, holding the five keys and one legal notice.
    VersionNode root;
    // The queries above find only what they ask for by path. Walking the whole tree also reveals
    // an additional table or key.
    ASSERT_TRUE (parseNode (block, 0, root));
    EXPECT_EQ (root.key, L"VS_VERSION_INFO");
    const auto* strings = childNamed (root, L"StringFileInfo");
    ASSERT_NE (strings, nullptr);
    ASSERT_EQ (strings->children.size(), 1u);
    const auto& stringTable = strings->children.front();
    // The name is a hexadecimal number, so its letters may be in either case.
    EXPECT_TRUE (_wcsicmp (stringTable.key.c_str(), L"040904E4") == 0) << vst3host::toUtf8 (stringTable.key);
    std::map<std::wstring, std::wstring> entries;
    for (const auto& entry : stringTable.children)
        entries[entry.key] = entry.text;
    // Checked before the loop below, because operator[] there inserts an empty entry for a missing
    // key and would change the count.
    EXPECT_EQ (entries.size(), 6u);
    const std::map<std::wstring, std::wstring> fixedEntries = {
        {L"CompanyName", L"Orvex"},      {L"FileDescription", L"Korvathen"}, {L"FileVersion", L"1.0.0"},
        {L"ProductName", L"Korvathen"}, {L"ProductVersion", L"1.0.0"},
    };
    for (const auto& [key, value] : fixedEntries)
        EXPECT_EQ (entries[key], value) << vst3host::toUtf8 (key);
    // Uses find, not operator[], so that a missing notice is noticed instead of being inserted as
    // empty text.
    const auto legal = entries.find (L"LegalCopyright");
    ASSERT_NE (legal, entries.end()) << "a legal notice";
    EXPECT_NE (legal->second.find (L"Orvex"), std::wstring::npos) << vst3host::toUtf8 (legal->second);

    const auto* variables = childNamed (root, L"VarFileInfo");
    ASSERT_NE (variables, nullptr);
    ASSERT_EQ (variables->children.size(), 1u);
    EXPECT_EQ (variables->children.front().key, L"Translation");
}

namespace
{
/** The export directory of a PE32+ file as it is on disk. */
struct ExportDirectory
{
    std::string moduleName;
    DWORD ordinalBase = 0;
    // Counts the slots of the function table, which also include functions exported without a
    // name.
    DWORD functionCount = 0;
    // The numbers are the ones GetProcAddress accepts, with the ordinal base already added.
    std::map<std::string, DWORD> ordinals; // by name
    // When it is set, the other fields may be empty or only partly filled, so it has to be checked
    // first.
    std::string problem;                   // empty when the file was read
};

ExportDirectory readExportDirectory (const std::string& path)
{
    ExportDirectory result;
    // A file that cannot be opened gives an empty image, which then fails the first header read
    // and is reported as no PE32+ image.
    std::ifstream file (std::filesystem::path (vst3host::toWide (path)), std::ios::binary);
    const std::vector<unsigned char> image ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());

    // Subtracting from the image size, instead of adding offset and size, keeps a huge offset from
    // wrapping round: with 12 bytes, offset 10 and size 4, the test is 4 <= 2, which fails.
    const auto fits = [&] (std::size_t offset, std::size_t size) { return offset <= image.size() && size <= image.size() - offset; };
    const auto read = [&] (std::size_t offset, auto& value)
    {
        if (! fits (offset, sizeof (value)))
            return false;
        // Copied rather than read through a cast pointer, since a structure in the file need not
        // be aligned for its type.
        std::memcpy (&value, image.data() + offset, sizeof (value));
        return true;
    };

    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS64 nt{};
    // The order matters: e_lfanew means something only once the DOS signature has matched. A
    // negative one becomes a huge offset that the bounds check refuses. The last test turns away
    // 32-bit images, whose optional header is laid out differently.
    if (! read (0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || ! read (static_cast<std::size_t> (dos.e_lfanew), nt) ||
        nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
    {
        result.problem = "no PE32+ image";
        return result;
    }

    std::vector<IMAGE_SECTION_HEADER> sections (nt.FileHeader.NumberOfSections);
    // The table follows the optional header, whose real length is the one stored in the file
    // header. With e_lfanew at 128, 24 bytes of signature and file header and an optional header
    // of 240 bytes, it begins at 392.
    const auto sectionTable = static_cast<std::size_t> (dos.e_lfanew) + offsetof (IMAGE_NT_HEADERS64, OptionalHeader) +
                              nt.FileHeader.SizeOfOptionalHeader;
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (! read (sectionTable + i * sizeof (IMAGE_SECTION_HEADER), sections[i]))
        {
            result.problem = "section table cut short";
            return result;
        }

    // Relative virtual address -> file offset, through the section that holds it (0 when none does).
    const auto fileOffset = [&] (DWORD rva) -> std::size_t
    {
        for (const auto& section : sections)
        {
            const auto size = std::max (section.Misc.VirtualSize, section.SizeOfRawData);
            // A section at address 0x2000 whose data begins at file offset 0x1400 maps 0x2010 to
            // 0x1410.
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + size)
                return rva - section.VirtualAddress + section.PointerToRawData;
        }
        return 0;
    };
    const auto textAt = [&] (DWORD rva)
    {
        std::string text;
        // Offset 0 stands for an address in no section and gives an empty text. The size test ends
        // a text that has no NUL before the end of the file.
        for (auto at = fileOffset (rva); at != 0 && at < image.size() && image[at] != 0; ++at)
            text += static_cast<char> (image[at]);
        return text;
    };

    const auto& entry = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    IMAGE_EXPORT_DIRECTORY exports{};
    if (entry.VirtualAddress == 0 || ! read (fileOffset (entry.VirtualAddress), exports))
    {
        result.problem = "no export directory";
        return result;
    }
    result.moduleName = textAt (exports.Name);
    result.ordinalBase = exports.Base;
    result.functionCount = exports.NumberOfFunctions;
    for (DWORD i = 0; i < exports.NumberOfNames; ++i)
    {
        // The name table and the ordinal table run in parallel: entry i of one belongs to entry i
        // of the other, with 4 bytes for a name's address and 2 for its index.
        DWORD nameRva = 0;
        WORD ordinalIndex = 0;
        if (! read (fileOffset (exports.AddressOfNames) + i * sizeof (DWORD), nameRva) ||
            ! read (fileOffset (exports.AddressOfNameOrdinals) + i * sizeof (WORD), ordinalIndex))
        {
            result.problem = "name table cut short";
            return result;
        }
        // The file stores an index into the function table, not the ordinal itself. With base 1,
        // index 1 becomes ordinal 2.
        result.ordinals[textAt (nameRva)] = exports.Base + ordinalIndex;
    }
    return result;
}
} // namespace

TEST (ModuleExportDirectory, NamesTheAdapterAndNumbersTheThreeEntryPoints)
{
    const auto exports = readExportDirectory (testenv::moduleFile());
    ASSERT_TRUE (exports.problem.empty()) << exports.problem;
    // This is the name stored inside the export directory, which need not be the name of the file
    // on disk.
    EXPECT_EQ (exports.moduleName, "OrvexVST3adapter.vst3");
    EXPECT_EQ (exports.ordinalBase, 1u);
    EXPECT_EQ (exports.functionCount, 3u);
    const std::map<std::string, DWORD> expected = {{"ExitDll", 1}, {"GetPluginFactory", 2}, {"InitDll", 3}};
    // Comparing whole maps also fails on an additional name, not just on a missing or misnumbered
    // one.
    EXPECT_EQ (exports.ordinals, expected);

    // The loader agrees: each ordinal reaches the function of that name.
    const auto library = LoadLibraryW (moduleFileWide().c_str());
    ASSERT_NE (library, nullptr);
    for (const auto& [name, ordinal] : expected)
    {
        const auto byName = GetProcAddress (library, name.c_str());
        // Needed beside the next check, which would also pass if both lookups returned null.
        EXPECT_NE (byName, nullptr) << name;
        // MAKEINTRESOURCEA puts the number where the name pointer goes; GetProcAddress takes a
        // value that fits in the low 16 bits as an ordinal.
        EXPECT_EQ (GetProcAddress (library, MAKEINTRESOURCEA (ordinal)), byName) << name;
    }
    FreeLibrary (library);
}
