// Inputs the fuzzers found for the 8.3 aliases of host names, each kept as a case that must hold.
#include "platform/dos/dos_names.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Every alias is unique and leads back to its own host name.
void expect_aliases_resolve(const std::vector<std::string>& host_names) {
    const platform::DirectoryNames directory(platform::make_short_names(host_names));
    std::set<std::string> aliases;
    ASSERT_EQ(directory.entries().size(), host_names.size());
    for (const platform::ShortName& entry : directory.entries()) {
        EXPECT_TRUE(aliases.insert(entry.alias).second) << "alias given twice: " << entry.alias;
        const platform::ShortName* found = directory.by_alias(entry.alias);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->host_name, entry.host_name) << entry.alias;
    }
}

// Names that share their part before the last dot and whose extensions become the same 8.3
// extension (a character DOS refuses, or a cut to three letters) once got one alias for both.
TEST(FuzzRegressionDosNames, ExtensionsThatCollapseKeepApartAliases) {
    const std::vector<std::vector<std::string>> cases = {
        {"a b.x?", "a b.x*"},
        {"ab cd.prcx", "ab cd.prcy"},
        {"long name.pr;", "long name.pr,", "long name.pr="},
        {"verylongname.abcd", "verylongname.abce", "verylongname.abc"},
    };
    for (const auto& names : cases) {
        SCOPED_TRACE(names.front());
        expect_aliases_resolve(names);
    }
}

}  // namespace
