// Files and directories the user may not read or write. The checks run as an unprivileged user
// (root passes every permission check), each in a child process of its own: the standard message
// or a sensible carry-on, and nothing else changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/descriptions.hpp"
#include "files/file_selector.hpp"
#include "files/palette_file.hpp"
#include "platform/dos/dos.hpp"
#include "state/program_state.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/test_pc.hpp"

namespace {

namespace fs = std::filesystem;
using fault_support::error_of;
using fault_support::pattern;
using fault_support::run_unprivileged;
using fault_support::snapshot;
using testing_support::TestPc;

// "" when `error` is the run-time error with the standard message `expected`.
std::string expect_error(const std::optional<platform::ErrorCode>& error,
                         const std::string& expected) {
    if (!error) return "no error, expected " + expected;
    const std::string message = platform::standard_message(*error);
    return message == expected ? "" : "error " + message + ", expected " + expected;
}

std::string expect_unchanged(const std::set<std::string>& before, const fs::path& root) {
    return snapshot(root) == before ? "" : "the drive changed";
}

TEST(Permissions, UnreadablePaletteFileIsAnAccessError) {
    EXPECT_EQ(run_unprivileged([] {
                  TestPc pc;
                  pc.write_file("FOO.PRC", pattern(768, 1));
                  fs::permissions(pc.start_dir / "FOO.PRC", fs::perms::none);
                  const auto before = snapshot(pc.root);
                  const std::string verdict =
                      expect_error(error_of([] { files::read_palette_file("FOO.PRC"); }),
                                   "Path/File access error");
                  return verdict.empty() ? expect_unchanged(before, pc.root) : verdict;
              }),
              "");
}

TEST(Permissions, ReadOnlyPaletteFileIsReadButNotOverwritten) {
    EXPECT_EQ(
        run_unprivileged([] {
            TestPc pc;
            const auto old = pattern(1000, 2);
            pc.write_file("FOO.PRC", old);
            fs::permissions(pc.start_dir / "FOO.PRC",
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            if (error_of([] { files::read_palette_file("FOO.PRC"); }))
                return std::string("read failed");
            if (!std::equal(old.end() - 768, old.end(), state::palettes().working_palette.begin()))
                return std::string("wrong palette read");
            const auto before = snapshot(pc.root);
            state::palettes().working_palette.fill(7);
            const std::string verdict = expect_error(
                error_of([] { files::write_palette_file("FOO.PRC"); }), "Path/File access error");
            return verdict.empty() ? expect_unchanged(before, pc.root) : verdict;
        }),
        "");
}

TEST(Permissions, DescriptionsInAReadOnlyDirectoryStayAsTheyWere) {
    EXPECT_EQ(run_unprivileged([] {
                  TestPc pc("", "GAME");
                  pc.write_text("FOO.CDT", "old\r\n");
                  fs::permissions(pc.start_dir, fs::perms::owner_read | fs::perms::owner_exec);
                  const auto before = snapshot(pc.root);
                  state::palettes().description_path = "FOO.CDT";
                  state::palettes().colour_descriptions.fill("new");
                  const std::string verdict =
                      expect_error(error_of(files::write_descriptions), "Path/File access error");
                  return verdict.empty() ? expect_unchanged(before, pc.root) : verdict;
              }),
              "");
}

// Walking into a directory that cannot be read shows it with no entries; Esc leaves as usual.
TEST(Permissions, UnreadableDirectoryListsEmpty) {
    EXPECT_EQ(run_unprivileged([] {
                  TestPc pc("Down Down Enter Esc");
                  pc.write_file("LOCKED/FOO.PRC", pattern(768, 1));
                  fs::permissions(pc.start_dir / "LOCKED", fs::perms::owner_exec);
                  const auto before = snapshot(pc.root);
                  state::selector().wanted_extension = "PRC";
                  if (auto error = error_of(files::select_file))
                      return std::string("error ") + platform::standard_message(*error);
                  if (state::last_key() != 27) return std::string("selector did not end with Esc");
                  if (state::selector().current_dir_path != "C:\\LOCKED\\")
                      return "listed " + state::selector().current_dir_path;
                  if (state::selector().entry_count != 2)
                      return "entries shown: " + std::to_string(state::selector().entry_count);
                  return expect_unchanged(before, pc.root);
              }),
              "");
}

}  // namespace
