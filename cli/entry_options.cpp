// Reading a set of entries from an option.
#include "cli/entry_options.hpp"

namespace cli {

interchange::EntrySet entry_set_option(const BatchArguments& args, const std::string& option) {
    if (!args.has(option)) return {};
    const auto entries = interchange::parse_entry_ranges(args.value(option));
    if (!entries) {
        throw BatchUsageError(option +
                              " takes entries and ranges of 0..255 such as 0-15,255, not '" +
                              args.value(option) + "'");
    }
    return *entries;
}

}  // namespace cli
