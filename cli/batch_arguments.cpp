// Parsing a batch command's arguments: operands ("-" among them), options with a value ("-o OUT"
// or --output, "--background DZV", "--from SOURCE", ...) and flags; "--name=value" works too.
#include <algorithm>

#include "cli/batch_console.hpp"

namespace cli {

namespace {

bool takes_value(const std::string& option) {
    return option == "-o" || option == "--background" || option == "--from" ||
           option == "--palette" || option == "--format" || option == "--levels" ||
           option == "--to" || option == "--avoid" || option == "--map" || option == "--allowed";
}

std::string canonical_name(const std::string& name) {
    if (name == "--output") return "-o";
    if (name == "-h") return "--help";
    if (name == "--no-clobber") return "-n";
    if (name == "--verbose") return "-v";
    return name;
}

}  // namespace

BatchArguments parse_batch_arguments(const std::vector<std::string>& args,
                                     const std::vector<std::string>& allowed) {
    BatchArguments out;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
            out.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = canonical_name(arg.substr(0, equals));
        const bool known =
            name == "--help" || std::find(allowed.begin(), allowed.end(), name) != allowed.end();
        if (!known) throw BatchUsageError("unknown option '" + arg + "'");
        if (takes_value(name)) {
            std::string value;
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                throw BatchUsageError(name + " needs a value");
            }
            if (value.empty()) throw BatchUsageError(name + " needs a value");
            if (out.has(name)) throw BatchUsageError(name + " is given twice");
            out.values[name] = value;
        } else {
            if (equals != std::string::npos) throw BatchUsageError(name + " takes no value");
            if (name == "--json") out.json = true;
            if (name == "--help") out.help = true;
            out.flags.insert(name);
        }
    }
    return out;
}

}  // namespace cli
