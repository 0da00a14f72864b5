// The batch commands' operand loop: the work of several operands at once, and yet what each tells
// and writes comes out in the order of the operands, and a file is read only once the work that
// replaces it is done and its file in place.
#include "cli/operand_loop.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/batch_test_support.hpp"

namespace {

namespace fs = std::filesystem;

struct Loop {
    batch_test::Scratch scratch;
    std::ostringstream errors;
    cli::BatchConsole console;
    Loop() {
        console.write_output = [](std::span<const std::uint8_t>) {};
        console.errors = &errors;
    }
    int run(const std::vector<std::string>& operands, const cli::OperandCommand& command) {
        cli::BatchArguments args;
        for (const std::string& operand : operands) args.operands.push_back(path(operand));
        return cli::convert_each_operand(args, console, command);
    }
    std::string path(const std::string& name) const { return scratch.path(name).string(); }
};

std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(OperandLoop, AReadWaitsForTheWorkThatReplacesItsFileAndMessagesKeepTheOperandsOrder) {
    Loop loop;
    loop.scratch.write_text("a.in", "");
    loop.scratch.write_text("b.in", "");
    loop.scratch.write_text("c.in", "");
    loop.scratch.write_text("a.out", "old a");
    cli::OperandCommand command;
    command.name = "test";
    command.output_of = [](const fs::path& operand, platform::HostNamesIgnoringCase&) {
        return fs::path(operand).replace_extension(".out");
    };
    command.convert = [&](const std::string& operand, const fs::path&,
                          cli::BatchOutputs& outputs) -> std::optional<cli::OperandWork> {
        const std::string name = fs::path(operand).stem().string();
        if (name == "b") throw cli::BatchError("b refused");
        if (name == "a") {
            return [](cli::PictureConverter&, std::vector<std::string>& told) {
                told.push_back("a says");
                return bytes("new a");
            };
        }
        // c's work reads a's output, which a's work is still making.
        const fs::path a_out = fs::path(operand).replace_filename("a.out");
        outputs.ready_to_read(a_out);
        return [a_out](cli::PictureConverter&, std::vector<std::string>& told) {
            told.push_back("c says");
            std::vector<std::uint8_t> out = platform::read_whole_host_file(a_out);
            out.push_back('!');
            return out;
        };
    };
    EXPECT_EQ(loop.run({"a.in", "b.in", "c.in"}, command), cli::kBatchFailed);
    EXPECT_EQ(loop.scratch.read_text("a.out"), "new a");
    EXPECT_EQ(loop.scratch.read_text("c.out"), "new a!");
    EXPECT_FALSE(loop.scratch.exists("b.out"));
    EXPECT_EQ(loop.errors.str(), "a says\nvgapal test: b refused\nc says\n");
}

TEST(OperandLoop, ManyOperandsAtOnceTellAndFailInTheirOrder) {
    // More operands than are under way at once, and than are placed together.
    Loop loop;
    std::vector<std::string> operands;
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "f" + std::to_string(i) + ".in";
        loop.scratch.write_text(name, std::to_string(i));
        operands.push_back(name);
        expected += i % 7 == 0 ? "vgapal test: " + std::to_string(i) + " failed\n"
                               : "told " + std::to_string(i) + "\n";
    }
    cli::OperandCommand command;
    command.name = "test";
    command.output_of = [](const fs::path& operand, platform::HostNamesIgnoringCase&) {
        return fs::path(operand).replace_extension(".out");
    };
    command.convert = [](const std::string& operand, const fs::path&,
                         cli::BatchOutputs&) -> std::optional<cli::OperandWork> {
        return [operand](cli::PictureConverter&, std::vector<std::string>& told) {
            const auto in = platform::read_whole_host_file(operand);
            const std::string number(in.begin(), in.end());
            if (std::stoi(number) % 7 == 0) throw cli::BatchError(number + " failed");
            told.push_back("told " + number);
            return bytes("out " + number);
        };
    };
    EXPECT_EQ(loop.run(operands, command), cli::kBatchFailed);
    EXPECT_EQ(loop.errors.str(), expected);
    for (int i = 0; i < 300; ++i) {
        const std::string out = "f" + std::to_string(i) + ".out";
        if (i % 7 == 0) {
            EXPECT_FALSE(loop.scratch.exists(out)) << out;
        } else {
            EXPECT_EQ(loop.scratch.read_text(out), "out " + std::to_string(i)) << out;
        }
    }
}

}  // namespace
