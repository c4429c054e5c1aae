// The DLL's headers, export and import tables, read from the loaded image,
// and its version resource.
#include <gtest/gtest.h>
#include <windows.h>

#include "tq3220.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Finds the DLL already mapped into the test process: GetModuleHandleA neither loads it nor adds a
// reference, and gives null when it is not loaded.
HMODULE Library()
{
    return GetModuleHandleA("TQ3220.dll");
}

// An HMODULE is the address the image is mapped at, so adding a relative virtual address (RVA) to
// it gives a usable pointer. This holds only for a loaded image; in the file on disk, sections lie
// at other offsets.
template <typename T>
const T* At(HMODULE module, DWORD rva)
{
    return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

// Goes from the DOS header at the image's base through e_lfanew to the NT headers.
// IMAGE_NT_HEADERS is the 32- or 64-bit layout of the test build, which matches the DLL because
// both share one process.
const IMAGE_OPTIONAL_HEADER& OptionalHeader(HMODULE module)
{
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    return At<IMAGE_NT_HEADERS>(module, dos->e_lfanew)->OptionalHeader;
}

const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int index)
{
    return OptionalHeader(module).DataDirectory[index];
}

// Maps each exported name to its public ordinal. AddressOfNames and AddressOfNameOrdinals run in
// parallel, and the second holds indexes counted from zero, so Base must be added: with a Base of
// 1, a stored 99 is ordinal 100. An export that has an ordinal but no name does not appear.
std::map<std::string, int> ExportedOrdinals(HMODULE module)
{
    std::map<std::string, int> exports;
    auto* dir = At<IMAGE_EXPORT_DIRECTORY>(module, Directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
    auto* names = At<DWORD>(module, dir->AddressOfNames);
    auto* ordinals = At<WORD>(module, dir->AddressOfNameOrdinals);
    for (DWORD i = 0; i < dir->NumberOfNames; ++i)
        exports[At<char>(module, names[i])] = int(dir->Base + ordinals[i]);
    return exports;
}

// Walks the import descriptors up to the one whose Name is zero, which ends the table. Names are
// put in upper case because their spelling in an import table can vary in case; callers must
// compare with upper-case names.
std::set<std::string> ImportedModules(HMODULE module)
{
    std::set<std::string> modules;
    auto* import = At<IMAGE_IMPORT_DESCRIPTOR>(module, Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
    for (; import->Name; ++import) {
        std::string name = At<char>(module, import->Name);
        // The unsigned char parameter keeps a negative char away from std::toupper, whose
        // behaviour is undefined for it.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        modules.insert(name);
    }
    return modules;
}

// Whether any module's import names the function.
bool ImportsFunction(HMODULE module, const std::string& function)
{
    // Reads OriginalFirstThunk, since the loader overwrites the FirstThunk list with function
    // addresses while this one keeps the names. Entries with the ordinal flag hold a number
    // instead of an RVA to a name, so they are skipped before being followed.
    auto* import = At<IMAGE_IMPORT_DESCRIPTOR>(module, Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
    for (; import->Name; ++import)
        for (auto* thunk = At<IMAGE_THUNK_DATA>(module, import->OriginalFirstThunk); thunk->u1.AddressOfData; ++thunk)
            if (!(thunk->u1.Ordinal & IMAGE_ORDINAL_FLAG) &&
                function == reinterpret_cast<const char*>(At<IMAGE_IMPORT_BY_NAME>(module, thunk->u1.AddressOfData)->Name))
                return true;
    return false;
}

}  // namespace

// The image version is the product's major and minor number; the DLL
// belongs to windowed programs, as a Windows developer's linker makes it.
TEST(Exports, ImageCarriesTheVersionAndTheWindowsSubsystem)
{
    ASSERT_NE(Library(), nullptr);
    const IMAGE_OPTIONAL_HEADER& header = OptionalHeader(Library());
    EXPECT_EQ(header.MajorImageVersion, TQ3220_VERSION_MAJOR);
    EXPECT_EQ(header.MinorImageVersion, TQ3220_VERSION_MINOR);
    EXPECT_EQ(header.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST(Exports, NamesAndOrdinalsMatchTheExportTable)
{
    ASSERT_NE(Library(), nullptr);
    // The maps must be equal, so a missing, extra or renumbered name fails the test. The ordinals
    // leave a gap between 17 and 100.
    const std::map<std::string, int> expected = {
        {"MainTableProc", 1},
        {"TB_InitTable", 2},
        {"TB_SetupTable", 3},
        {"TB_ExtendText", 4},
        {"TB_FitToWindow", 5},
        {"TB_BestFit", 6},
        {"TB_RedrawTable", 7},
        {"TB_CurrencyToString", 8},
        {"TB_DateToString", 9},
        {"TB_FitHeadingToTable", 10},
        {"TB_StartEdit", 11},
        {"TB_StartEditEx", 12},
        {"TB_EndEdit", 13},
        {"TB_DragStart", 14},
        {"TB_StartCache", 15},
        {"TB_RefreshCache", 16},
        {"TB_SetEditClass", 17},
        {"TB_SetEditClassEx", 100},
        {"TB_CopyCells", 101},
        {"TB_ExtendTextW", 102},
        {"TB_CurrencyToStringW", 103},
        {"TB_DateToStringW", 104},
        {"TB_StartEditExW", 105},
        {"TB_StartEditW", 106},
        {"TB_DragStartW", 107},
        {"TB_SetEditClassExW", 108},
        {"TB_SetEditClassW", 109},
    };
    EXPECT_EQ(ExportedOrdinals(Library()), expected);
}

TEST(Exports, ExportsAreStandardCallEntryPoints)
{
    // Undecorated names resolve; the decorated ones do not exist.
    EXPECT_NE(GetProcAddress(Library(), "TB_InitTable"), nullptr);
    // "@4" is the x86 stdcall decoration for four bytes of arguments.
    EXPECT_EQ(GetProcAddress(Library(), "TB_InitTable@4"), nullptr);
    EXPECT_EQ(GetProcAddress(Library(), MAKEINTRESOURCEA(2)), GetProcAddress(Library(), "TB_InitTable"));
}

// The wide formatters, found by name and by ordinal and called through the
// header's declarations, answer in UTF-16 with the caller's symbol and
// separator whole (a sign outside the Basic Multilingual Plane included).
TEST(Exports, WideFormattersAnswerThroughTheirOrdinals)
{
    // decltype takes the signature and calling convention from the header without evaluating the
    // function, so the call goes through the looked-up address.
    auto currency = reinterpret_cast<decltype(&TB_CurrencyToStringW)>(
        GetProcAddress(Library(), "TB_CurrencyToStringW"));
    auto date = reinterpret_cast<decltype(&TB_DateToStringW)>(GetProcAddress(Library(), "TB_DateToStringW"));
    ASSERT_NE(currency, nullptr);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(reinterpret_cast<FARPROC>(currency), GetProcAddress(Library(), MAKEINTRESOURCEA(103)));
    EXPECT_EQ(reinterpret_cast<FARPROC>(date), GetProcAddress(Library(), MAKEINTRESOURCEA(104)));

    WCHAR text[64];
    EXPECT_EQ(currency(text, -1234567.891, 1, L"\u20AC"), 1);
    EXPECT_EQ(std::wstring(text), L"-\u20AC 1,234,567.89");
    // In 0x13, the 3 chooses day, month name, year and bit 0x10 a four-digit year. Each separator
    // here is a surrogate pair, so the text is 13 units long.
    EXPECT_EQ(date(text, 5, 1, 1999, L"\U0001F4C5", 0x13), 1);
    EXPECT_EQ(std::wstring(text), L"05\U0001F4C5Jan\U0001F4C51999");
}

TEST(Exports, ImportsOnlyWindowsSystemLibraries)
{
    // The check goes one way: an import outside this list fails, but a listed library need not be
    // imported.
    const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "SHELL32.DLL",
                                          "MSVCRT.DLL", "ADVAPI32.DLL", "OLE32.DLL", "USP10.DLL"};
    for (const std::string& module : ImportedModules(Library()))
        EXPECT_TRUE(system.count(module)) << "non-system import " << module;
}

// The accessibility services are looked up when a client first asks; the
// import table names neither their libraries nor any of their functions.
TEST(Exports, ImportsNothingForScreenReaders)
{
    // NotifyWinEvent lives in USER32, which the DLL may import, so checking modules alone would
    // not catch it; the function names are searched too.
    std::set<std::string> modules = ImportedModules(Library());
    EXPECT_FALSE(modules.count("OLEACC.DLL"));
    EXPECT_FALSE(modules.count("OLEAUT32.DLL"));
    for (const char* function : {"NotifyWinEvent", "LresultFromObject", "CreateStdAccessibleObject",
                                 "SysAllocStringLen"})
        EXPECT_FALSE(ImportsFunction(Library(), function)) << function;
}

namespace {

// Looks up a string under the U.S. English, Unicode block. The pointer found lies inside info and
// is copied on return; an absent string gives "<missing>", so a comparison fails readably.
std::string VersionString(const std::vector<char>& info, const char* name)
{
    char* text = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
        return "<missing>";
    return text;
}

}  // namespace

TEST(Exports, VersionResourceCarriesTheReleaseNumbers)
{
    char path[MAX_PATH] = "";
    ASSERT_GT(GetModuleFileNameA(Library(), path, MAX_PATH), 0u);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u) << "TQ3220.dll has no version resource";
    // Later queries return pointers into this block, so it must outlive fixed.
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first: version 2.1 would give 0x00020001. The patch number
    // likewise goes in the high word of the second half, above a zero.
    const DWORD high = MAKELONG(TQ3220_VERSION_MINOR, TQ3220_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, TQ3220_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));

    // The text has three parts, without the zero that ends the binary version.
    const std::string text = std::to_string(TQ3220_VERSION_MAJOR) + "." + std::to_string(TQ3220_VERSION_MINOR) +
                             "." + std::to_string(TQ3220_VERSION_PATCH);
    EXPECT_EQ(VersionString(info, "FileVersion"), text);
    EXPECT_EQ(VersionString(info, "ProductVersion"), text);
    EXPECT_EQ(VersionString(info, "OriginalFilename"), "TQ3220.dll");
    EXPECT_NE(VersionString(info, "FileDescription").find("table control"), std::string::npos);
}
