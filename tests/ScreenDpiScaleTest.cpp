// The conversions from the engine's physical pixels to JUCE's logical pixels, and the screen DPI of
// the Wine prefix the program runs in (PROJECT_SCREEN_DPI).
#include "ScreenDpiScale.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
struct ConversionCase
{
    const char* name;
    int physical;
    double scale;
    int truncated;
    int covering;
};

// Rows whose rounded or floored quotient differs from the expected ones say which they catch.
// clang-format off
constexpr ConversionCase conversionCases[] {
    { "UnchangedAt96Dpi",                        600,      1.0,  600,      600      },
    { "WidthAt120DpiTruncatesOrRoundsUp",        801,      1.25, 640,      641      },
    { "HeightAt120DpiTruncatesOrRoundsUp",       601,      1.25, 480,      481      },
    { "WidthAt144DpiTruncatesOrRoundsUp",        1000,     1.5,  666,      667      },
    { "HeightAt144DpiTruncatesOrRoundsUp",       601,      1.5,  400,      401      },
    { "JustAboveAnExactQuotient",                881,      1.5,  587,      588      },
    { "ExactQuotientStaysExact",                 800,      1.25, 640,      640      },
    { "ExactQuotientOfAnInexactScaleStaysExact", 21,       0.7,  30,       30       },
    { "OnePixelAbove96Dpi",                      1,        1.25, 0,        1        },
    { "ZeroStaysZero",                           0,        1.5,  0,        0        },
    { "NegativeGoesTowardZeroNotDown",           -1,       1.25, 0,        0        },
    { "NegativeWidthAt120Dpi",                   -801,     1.25, -640,     -640     },
    { "NegativeWidthAt144Dpi",                   -1000,    1.5,  -666,     -666     },
    { "Below96DpiGrows",                         300,      0.75, 400,      400      },
    { "DividesInDoubleNotFloat",                 16777217, 1.0,  16777217, 16777217 },
    { "LargestInt32",                            INT_MAX,  1.0,  INT_MAX,  INT_MAX  },
    { "SmallestInt32",                           INT_MIN,  1.0,  INT_MIN,  INT_MIN  },
    { "Below96DpiLargestStaysInRange",           INT_MAX,  0.75, INT_MAX,  INT_MAX  },
    { "Below96DpiSmallestStaysInRange",          INT_MIN,  0.75, INT_MIN,  INT_MIN  },
};
// clang-format on

class PixelConversion : public testing::TestWithParam<ConversionCase>
{
};

TEST_P (PixelConversion, TruncatesTowardZeroOrTakesTheFewestLogicalPixelsThatHoldThePhysicalOnes)
{
    const auto& row = GetParam();
    EXPECT_EQ (physicalToLogicalPixels (row.physical, row.scale), row.truncated) << row.physical << " / " << row.scale;
    EXPECT_EQ (logicalPixelsCovering (row.physical, row.scale), row.covering) << row.physical << " / " << row.scale;
}

INSTANTIATE_TEST_SUITE_P (Table, PixelConversion, testing::ValuesIn (conversionCases),
                          [] (const testing::TestParamInfo<ConversionCase>& info)
                          { return std::string (info.param.name); });

int prefixDpi()
{
    const char* text = std::getenv ("PROJECT_SCREEN_DPI");
    return text != nullptr ? std::atoi (text) : 96;
}

TEST (ScreenDpiScale, IsThePrefixDpiOver96)
{
    EXPECT_EQ (screenDpiScale(), prefixDpi() / 96.0);
}

/** Replaces one function that the test program imports, in its import address table, for the
    lifetime of the object. The program is linked statically, so our own code and JUCE call through
    this one table. */
class ScopedImportReplacement
{
public:
    ScopedImportReplacement (const char* dllName, const char* functionName, void* replacement)
    {
        auto* base = reinterpret_cast<BYTE*> (GetModuleHandleW (nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*> (base + dos->e_lfanew);
        const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];

        for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*> (base + directory.VirtualAddress);
             import->Name != 0; ++import)
        {
            if (_stricmp (reinterpret_cast<const char*> (base + import->Name), dllName) != 0)
                continue;

            const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*> (base + import->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*> (base + import->FirstThunk);

            for (; names->u1.AddressOfData != 0; ++names, ++slots)
            {
                if (IMAGE_SNAP_BY_ORDINAL (names->u1.Ordinal))
                    continue;

                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*> (base + names->u1.AddressOfData);

                if (std::strcmp (reinterpret_cast<const char*> (byName->Name), functionName) == 0)
                {
                    slot = &slots->u1.Function;
                    original = *slot;
                    write (reinterpret_cast<ULONG_PTR> (replacement));
                    return;
                }
            }
        }
    }

    ~ScopedImportReplacement()
    {
        if (slot != nullptr)
            write (original);
    }

    ScopedImportReplacement (const ScopedImportReplacement&) = delete;
    ScopedImportReplacement& operator= (const ScopedImportReplacement&) = delete;

    bool isActive() const { return slot != nullptr; }

    /** The function the table held before. */
    void* originalFunction() const { return reinterpret_cast<void*> (original); }

private:
    void write (ULONG_PTR value)
    {
        DWORD oldProtection = 0;
        VirtualProtect (slot, sizeof (*slot), PAGE_READWRITE, &oldProtection);
        *slot = value;
        VirtualProtect (slot, sizeof (*slot), oldProtection, &oldProtection);
    }

    ULONG_PTR* slot = nullptr;
    ULONG_PTR original = 0;
};

using GetDeviceCapsFunction = int (WINAPI*) (HDC, int);
GetDeviceCapsFunction realGetDeviceCaps = nullptr;

/** A screen context that reports no DPI, as Windows does when no screen context is available. */
int WINAPI getDeviceCapsWithoutDpi (HDC dc, int index)
{
    return index == LOGPIXELSX || index == LOGPIXELSY ? 0 : realGetDeviceCaps (dc, index);
}

TEST (ScreenDpiScale, IsOneWhenTheScreenReportsNoDpi)
{
    // NOTE: Wine always answers a DPI for the screen context, so the answer 0 is made here.
    ScopedImportReplacement replacement ("gdi32.dll", "GetDeviceCaps", reinterpret_cast<void*> (&getDeviceCapsWithoutDpi));
    ASSERT_TRUE (replacement.isActive()) << "the program imports no GetDeviceCaps from gdi32.dll";
    realGetDeviceCaps = reinterpret_cast<GetDeviceCapsFunction> (replacement.originalFunction());

    HDC screen = GetDC (nullptr);
    const int reported = GetDeviceCaps (screen, LOGPIXELSX);
    ReleaseDC (nullptr, screen);
    ASSERT_EQ (reported, 0) << "the replacement did not take effect";

    EXPECT_EQ (screenDpiScale(), 1.0);
}
} // namespace
