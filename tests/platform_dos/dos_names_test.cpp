// 8.3 aliases of host names: the table of cases, stable numbering, code page 437, new-file names.
#include "platform/dos/dos_names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "tests/support/time_limit.hpp"

namespace {

using platform::make_short_names;
using platform::ShortName;

std::string alias_of(const std::vector<ShortName>& names, const std::string& host) {
    for (const ShortName& n : names)
        if (n.host_name == host) return n.alias;
    return "(not listed)";
}

struct AliasCase {
    const char* host;
    const char* alias;
};

TEST(ShortNames, TableOfCases) {
    const std::vector<AliasCase> cases = {
        {"hill.prc", "HILL.PRC"},
        {"README", "README"},
        {"My Long Hill.pcx", "MYLONG~1.PCX"},
        {"My Long Hill.prc", "MYLONG~1.PRC"},  // one number per host stem
        {"My Long Valley.pcx", "MYLONG~2.PCX"},
        {"FOO", "FOO"},
        {"foo", "FOO~1"},  // clash: the first in host order keeps the plain name
        {"a.b.c", "A~1.C"},
        {"page.html", "PAGE~1.HTM"},
        {"x; touch pwned", "X_TOUC~1"},
        {"$(rm -rf x)", "$(RM-R~1"},
        {"it's \"q\"", "IT'S_Q~1"},
        {"a b", "AB~1"},
        {"caf\xc3\xa9.prc", "CAF\x90.PRC"},  // é is 0x82 in code page 437, upper case É 0x90
        {".hidden", "(not listed)"},
        {"bad\xff.prc", "BAD_~1.PRC"},         // not UTF-8: '_' for the byte, and a ~N alias
        {"caf\xe9.cdt", "CAF_~1.CDT"},         // Latin-1
        {"tab\tname", "TAB_NA~1"},             // control character
        {"\xe2\x82\xac.txt", "_~1.TXT"},       // the euro sign: not in code page 437
        {"trail.", "TRAIL"},
    };
    std::vector<std::string> hosts;
    for (const AliasCase& c : cases) hosts.push_back(c.host);
    const std::vector<ShortName> names = make_short_names(hosts);
    for (const AliasCase& c : cases) EXPECT_EQ(alias_of(names, c.host), c.alias) << c.host;
}

TEST(ShortNames, NumbersPastNineKeepFewerCharacters) {
    std::vector<std::string> hosts;
    for (int i = 1; i <= 11; ++i)
        hosts.push_back("longname" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
    const std::vector<ShortName> names = make_short_names(hosts);
    EXPECT_EQ(alias_of(names, "longname01.txt"), "LONGNA~1.TXT");
    EXPECT_EQ(alias_of(names, "longname09.txt"), "LONGNA~9.TXT");
    EXPECT_EQ(alias_of(names, "longname10.txt"), "LONGN~10.TXT");
    EXPECT_EQ(alias_of(names, "longname11.txt"), "LONGN~11.TXT");
}

TEST(ShortNames, GeneratedNamesAvoidRealOnes) {
    const std::vector<ShortName> names = make_short_names({"MYLONG~1.PCX", "my long.pcx"});
    EXPECT_EQ(alias_of(names, "MYLONG~1.PCX"), "MYLONG~1.PCX");
    EXPECT_EQ(alias_of(names, "my long.pcx"), "MYLONG~2.PCX");
}

TEST(ShortNames, SameAliasesWhateverTheOrderOfReading) {
    std::vector<std::string> hosts = {"Long Name A.prc",
                                      "Long Name B.prc",
                                      "Long Name A.cdt",
                                      "long name a.prc",
                                      "LONGNAME.PRC",
                                      "x y",
                                      "x  y"};
    const std::vector<ShortName> first = make_short_names(hosts);
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(hosts.begin(), hosts.end(), random);
        const std::vector<ShortName> again = make_short_names(hosts);
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(again[i].host_name, first[i].host_name);
            EXPECT_EQ(again[i].alias, first[i].alias);
        }
    }
    std::vector<std::string> aliases;
    for (const ShortName& n : first) aliases.push_back(n.alias);
    std::sort(aliases.begin(), aliases.end());
    EXPECT_EQ(std::adjacent_find(aliases.begin(), aliases.end()), aliases.end()) << "aliases clash";
}

TEST(ShortNames, PinnedHiddenDirectoryIsReachable) {
    const std::vector<ShortName> names =
        make_short_names({".config", ".other", "bad\xfe"}, ".config");
    EXPECT_EQ(alias_of(make_short_names({"game"}, "game"), "game"), "GAME");
    EXPECT_EQ(alias_of(names, ".config"), "CONFIG~1");
    EXPECT_EQ(alias_of(names, ".other"), "(not listed)");
    const std::vector<ShortName> bad = make_short_names({"bad\xfe"}, "bad\xfe");
    EXPECT_EQ(alias_of(bad, "bad\xfe"), "BAD_~1");
}

TEST(ShortNames, TenThousandEntriesAreQuick) {
    std::vector<std::string> hosts;
    for (int i = 0; i < 10000; ++i)
        hosts.push_back("a long file name " + std::to_string(i) + ".pcx");
    const auto start = std::chrono::steady_clock::now();
    const std::vector<ShortName> names = make_short_names(hosts);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(names.size(), hosts.size());
    EXPECT_LT(elapsed, testing_support::time_limit(std::chrono::seconds(1)));
    std::vector<std::string> aliases;
    for (const ShortName& n : names) {
        EXPECT_TRUE(platform::is_short_name(n.alias)) << n.alias;
        aliases.push_back(n.alias);
    }
    std::sort(aliases.begin(), aliases.end());
    EXPECT_EQ(std::adjacent_find(aliases.begin(), aliases.end()), aliases.end());
}

TEST(ShortNames, ArbitraryBytesNeverBreakTheRules) {
    std::mt19937 random(11);
    std::vector<std::string> hosts;
    for (int i = 0; i < 2000; ++i) {
        std::string name(1 + random() % 20, ' ');
        for (char& c : name) c = static_cast<char>(1 + random() % 255);
        if (name.find('/') == std::string::npos) hosts.push_back(name);
    }
    for (const ShortName& n : make_short_names(hosts)) {
        EXPECT_TRUE(platform::is_short_name(n.alias)) << n.alias;
        EXPECT_NE(n.host_name.front(), '.');
    }
}

TEST(Cp437, ConvertsBothWays) {
    EXPECT_EQ(platform::host_name_to_cp437("\xc3\xa9t\xc3\xa9"), std::string("\x82t\x82"));
    EXPECT_EQ(platform::cp437_to_host_name("\x82t\x82"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(platform::host_name_to_cp437("\xc0\xaf"), std::nullopt);      // overlong '/'
    EXPECT_EQ(platform::host_name_to_cp437("\xed\xa0\x80"), std::nullopt);  // a surrogate
    EXPECT_EQ(platform::dos_upper("m\x81nze"), "M\x9aNZE");
}

struct NewNameCase {
    std::vector<std::string> hosts;
    const char* dos_name;
    const char* host_name;
};

TEST(NewFileNames, FollowTheFileBeside) {
    const std::vector<NewNameCase> cases = {
        {{"hill.prc"}, "HILL.CDT", "hill.cdt"},
        {{"Hill.PRC"}, "HILL.CDT", "Hill.CDT"},
        {{"My Long Hill.pcx"}, "MYLONG~1.DZV", "My Long Hill.dzv"},
        {{"My Long Hill.Pcx"}, "MYLONG~1.DZV", "My Long Hill.DZV"},  // mixed case: upper
        {{"my.hill.prc"}, "MY~1.CDT", "my.hill.cdt"},
        {{"other.prc"}, "HILL.CDT", "HILL.CDT"},  // nothing beside: as written
        {{}, "tplrs", "tplrs"},
        {{"readme"}, "README.TXT", "readme.txt"},  // no extension: the name's own case
    };
    for (const NewNameCase& c : cases) {
        const platform::DirectoryNames names(make_short_names(c.hosts));
        EXPECT_EQ(platform::host_name_for_new_file(names, c.dos_name), c.host_name) << c.dos_name;
    }
}

}  // namespace
