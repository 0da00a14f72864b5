// Converting each operand of a batch command.
#include "cli/operand_loop.hpp"

#include <chrono>
#include <deque>
#include <exception>
#include <future>
#include <map>
#include <memory>

#include "cli/batch_command_list.hpp"
#include "cli/batch_streams.hpp"
#include "cli/batch_workers.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {

// How many operands may be under way at once: enough to keep the conversion threads busy while the
// command's thread places the files, few enough that their bytes stay a few megabytes.
constexpr std::size_t kOperandsUnderWay = 48;

// What the command's thread found of each operand's output before anything was written: where it
// goes, whether it is a stream the program holds, and what refuses the operand.
struct Examined {
    fs::path out;
    std::optional<int> stream;
    std::string refusal;
};

// What refuses an operand before anything is written: its output is one of the call's inputs,
// or the output of another operand as well (names apart from case are one name).
std::vector<Examined> examine_outputs(const std::vector<std::string>& operands,
                                      const std::function<fs::path(const fs::path&)>& output_of,
                                      const platform::HostInputs& inputs,
                                      platform::HostNamesIgnoringCase& names) {
    std::vector<Examined> examined(operands.size());
    std::map<std::pair<fs::path, std::string>, std::vector<std::size_t>> by_output;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        Examined& e = examined[i];
        e.out = output_of(operands[i]);
        // An output its folder's listing has no entry for is not looked at.
        const bool absent = !names.may_hold(e.out.parent_path(), e.out.filename().string());
        const platform::HostInputs::Output what = inputs.examine(e.out, absent);
        e.stream = what.stream;
        if (e.stream) continue;
        if (what.input) {
            e.refusal = shown_name(operands[i]) + ": its output " + shown_name(e.out) +
                        " is an input of this command; refusing to overwrite it";
            continue;
        }
        by_output[inputs.key_of(e.out)].push_back(i);
    }
    for (const auto& [key, sharing] : by_output) {
        if (sharing.size() < 2) continue;
        std::string names;
        for (const std::size_t i : sharing)
            names += (names.empty() ? "" : " and ") + shown_name(operands[i]);
        const std::string verb = sharing.size() == 2 ? " would both write " : " would all write ";
        for (const std::size_t i : sharing) {
            std::string why = shown_name(operands[i]) + ": ";
            why += names;
            why += verb;
            why += shown_name(examined[i].out);
            why += "; convert them in separate calls";
            examined[i].refusal = std::move(why);
        }
    }
    return examined;
}

// One operand's turn: what came of it, at once or once its work has run.
struct Turn {
    std::string operand;
    fs::path out;
    bool looked_at = false;         // `out` was looked at before anything was written: it is
    bool stream = false;            // a stream the program holds, or none
    bool expected = false;          // its work makes `out`
    std::future<void> work_done;    // while its work may still run
    std::vector<std::string> told;  // the lines it tells, in order
    std::optional<std::vector<std::uint8_t>> bytes;
    // The new file the work writes its bytes into, begun by the work where it needs nothing but
    // its folder (else the bytes are staged), or what kept it from being begun.
    std::optional<platform::HostFileReplacements::Begun> file;
    std::exception_ptr not_begun;
    std::exception_ptr failure;

    bool over() const {
        return !work_done.valid() ||
               work_done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
};

}  // namespace

platform::HostInputs inputs_of(const std::vector<std::string>& operands) {
    platform::HostInputs inputs;
    for (const std::string& operand : operands) {
        if (!is_standard_stream(operand)) inputs.add(operand);
    }
    return inputs;
}

int convert_each_operand(const BatchArguments& args, BatchConsole& console,
                         const OperandCommand& command) {
    ProgressLine progress(console, command.name, args.operands.size());
    BatchOutputs outputs(console, args, command.name, progress);
    const auto output_of = [&](const fs::path& operand) {
        return command.output_of(operand, outputs.names());
    };
    const std::vector<Examined> examined =
        examine_outputs(args.operands, output_of, command.inputs, outputs.names());
    int status = kBatchDone;
    std::size_t done = 0;
    bool stopped = false;  // by a usage error
    // The turns outlive the threads that fill them in.
    std::deque<std::unique_ptr<Turn>> turns;
    BatchWorkers workers(BatchWorkers::threads_for(args.operands.size()));

    // The oldest turn's lines, its failure or its file, once its work is over.
    const auto end_turn = [&] {
        const std::unique_ptr<Turn> turn = std::move(turns.front());
        turns.pop_front();
        if (turn->work_done.valid()) turn->work_done.wait();
        if (turn->expected) outputs.settled(turn->out);
        if (!turn->told.empty()) progress.clear();
        for (const std::string& line : turn->told) message_line(console, line);
        try {
            if (turn->failure) std::rethrow_exception(turn->failure);
            if (turn->not_begun) std::rethrow_exception(turn->not_begun);
            if (turn->file) {
                outputs.stage_begun(turn->out, std::move(*turn->file));
            } else if (turn->bytes && turn->looked_at) {
                outputs.stage_known(turn->out, *turn->bytes, turn->stream);
            } else if (turn->bytes) {
                outputs.stage(turn->out, *turn->bytes);
            }
        } catch (const BatchUsageError&) {
            stopped = true;  // the call ends here: no later operand is told
            throw;
        } catch (const std::exception& error) {
            progress.clear();
            const std::string name =
                command.failures_name_the_operand ? shown_name(turn->operand) : "";
            report_batch_error(console, command.name, failure_text(error, name));
            status = kBatchFailed;
        }
        progress.step(++done);
    };
    const auto end_every_turn = [&] {
        while (!turns.empty()) end_turn();
    };
    outputs.set_work_under_way(end_every_turn);

    for (std::size_t i = 0; i < args.operands.size(); ++i) {
        const std::string& operand = args.operands[i];
        auto turn = std::make_unique<Turn>();
        turn->operand = operand;
        outputs.hold_lines(&turn->told);
        try {
            if (!examined[i].refusal.empty()) throw BatchError(examined[i].refusal);
            if (!is_standard_stream(operand)) outputs.ready_to_read(operand);
            turn->out = outputs.settled_name([&] { return output_of(operand); });
            // An output looked at before anything was written is not looked at again.
            turn->looked_at = turn->out == examined[i].out;
            turn->stream = turn->looked_at && examined[i].stream.has_value();
            outputs.looked_at(turn->looked_at ? turn->out : fs::path(), turn->stream);
            if (auto work = command.convert(operand, turn->out, outputs)) {
                outputs.expect(turn->out);
                turn->expected = true;
                // A file's new version is begun and written by the work, off the command's
                // thread, where it needs nothing but its folder.
                const bool beside =
                    !is_standard_stream(turn->out.string()) && !outputs.is_stream(turn->out);
                Turn* const t = turn.get();
                turn->work_done =
                    workers.run([t, beside, work = std::move(*work)](PictureConverter& c) {
                        try {
                            t->bytes = work(c, t->told);
                            try {
                                if (beside) t->file = BatchOutputs::begin_beside(t->out);
                            } catch (const platform::HostFileError&) {
                                t->not_begun = std::current_exception();
                                return;
                            }
                            if (t->file) {
                                t->file->write(*t->bytes);
                                t->bytes.reset();
                            }
                        } catch (...) {
                            t->failure = std::current_exception();
                        }
                    });
            }
        } catch (const BatchUsageError&) {
            // A usage error of this operand ends the call once the operands before it are told.
            outputs.hold_lines(nullptr);
            if (!stopped) end_every_turn();
            throw;
        } catch (const std::exception&) {
            turn->failure = std::current_exception();
        }
        outputs.hold_lines(nullptr);
        turns.push_back(std::move(turn));
        while (!turns.empty() && (turns.size() > kOperandsUnderWay || turns.front()->over()))
            end_turn();
    }
    end_every_turn();
    return outputs.finish() ? status : kBatchFailed;
}

}  // namespace cli
