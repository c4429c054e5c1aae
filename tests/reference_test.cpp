// docs/reference.md against the public header and the export table: every
// name the header declares is listed with the header's value and a
// description, and nothing is listed that the header does not declare.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Spaces, parentheses and backticks do not change a value: "(WM_USER + 110)"
// in the header is "WM_USER+110" in the reference.
std::string Normalized(std::string value)
{
    std::string out;
    for (char c : value)
        if (c != ' ' && c != '\t' && c != '(' && c != ')' && c != '`')
            out += c;
    return out;
}

std::string WithoutComments(const std::string& text)
{
    return std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
}

// What the header declares, with the value the reference must show: a
// constant's value, an exported function's ordinal, a record's size, "-" for
// a callback type.
std::map<std::string, std::string> Declared()
{
    const std::string header = WithoutComments(ReadFile(TQ3220_HEADER));
    std::map<std::string, std::string> declared;

    // Object-like macros with a value; function-like helper macros and the
    // include guard are not part of the interface.
    std::regex define(R"(^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)([ \t]+[^\n]*)?$)", std::regex::multiline);
    for (std::sregex_iterator it(header.begin(), header.end(), define), end; it != end; ++it) {
        std::string value = Normalized((*it)[2]);
        if (!value.empty())
            declared[(*it)[1]] = value;
    }

    std::map<std::string, std::string> sizes;
    std::regex size(R"(sizeof\((\w+)\)\s*==\s*(\d+))");
    for (std::sregex_iterator it(header.begin(), header.end(), size), end; it != end; ++it)
        sizes[(*it)[1]] = (*it)[2];
    std::regex record(R"(typedef\s+struct\s+(\w+))");
    for (std::sregex_iterator it(header.begin(), header.end(), record), end; it != end; ++it)
        declared[(*it)[1]] = sizes.count((*it)[1]) ? sizes[(*it)[1]] : "";

    // Callback types have no value of their own.
    std::regex callback(R"(typedef[^;]*\(\s*\w*\s*\*\s*(\w+)\s*\))");
    for (std::sregex_iterator it(header.begin(), header.end(), callback), end; it != end; ++it)
        declared[(*it)[1]] = "-";

    std::map<std::string, std::string> ordinals;
    const std::string exports = ReadFile(TQ3220_DEF);
    std::regex ordinal(R"(^\s*(\w+)(@\d+)?\s+@(\d+))", std::regex::multiline);
    for (std::sregex_iterator it(exports.begin(), exports.end(), ordinal), end; it != end; ++it)
        ordinals[(*it)[1]] = (*it)[3];
    std::regex function(R"(\bWINAPI\s+(\w+)\s*\()");
    for (std::sregex_iterator it(header.begin(), header.end(), function), end; it != end; ++it)
        declared[(*it)[1]] = ordinals.count((*it)[1]) ? ordinals[(*it)[1]] : "no ordinal in the .def file";
    return declared;
}

struct Entry {
    std::string value;
    std::string description;
    int count = 0;
};

// Table rows of the reference whose first cell is a name in backticks:
// | `NAME` | value | description |
std::map<std::string, Entry> Listed()
{
    const std::string reference = ReadFile(TQ3220_REFERENCE);
    std::map<std::string, Entry> listed;
    std::regex row(R"(^\|\s*`(\w+)`\s*\|([^|\n]*)\|([^|\n]*)\|\s*$)", std::regex::multiline);
    for (std::sregex_iterator it(reference.begin(), reference.end(), row), end; it != end; ++it) {
        Entry& entry = listed[(*it)[1]];
        entry.value = Normalized((*it)[2]);
        entry.description = std::regex_replace(std::string((*it)[3]), std::regex(R"(^\s+|\s+$)"), "");
        ++entry.count;
    }
    return listed;
}

TEST(Reference, FilesAreRead)
{
    EXPECT_FALSE(ReadFile(TQ3220_HEADER).empty()) << TQ3220_HEADER;
    EXPECT_FALSE(ReadFile(TQ3220_DEF).empty()) << TQ3220_DEF;
    EXPECT_FALSE(ReadFile(TQ3220_REFERENCE).empty()) << TQ3220_REFERENCE;
    // The parsers find the whole interface, not a fragment of it.
    EXPECT_GT(Declared().size(), 100u);
}

TEST(Reference, ListsEveryNameTheHeaderDeclares)
{
    const auto listed = Listed();
    for (const auto& [name, value] : Declared())
        EXPECT_TRUE(listed.count(name)) << name << " is declared in tq3220.h but not listed in docs/reference.md";
}

TEST(Reference, ListsNothingTheHeaderDoesNotDeclare)
{
    const auto declared = Declared();
    for (const auto& [name, entry] : Listed()) {
        EXPECT_TRUE(declared.count(name)) << name << " is listed in docs/reference.md but not declared in tq3220.h";
        EXPECT_EQ(entry.count, 1) << name << " is listed more than once";
    }
}

TEST(Reference, ValuesMatchTheHeaderAndTheExportTable)
{
    const auto listed = Listed();
    for (const auto& [name, value] : Declared()) {
        if (listed.count(name)) {
            EXPECT_EQ(listed.at(name).value, value) << "value of " << name;
        }
    }
}

TEST(Reference, EveryEntryHasADescription)
{
    for (const auto& [name, entry] : Listed())
        EXPECT_TRUE(!entry.description.empty() && entry.description != "-") << name << " has no description";
}

}  // namespace
