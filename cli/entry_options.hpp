// The options of the commands over palette entries that name a set of entries, as a modder writes
// it ("0-15,255"): remap's --avoid and check's --allowed.
#pragma once

#include <string>

#include "cli/batch_console.hpp"
#include "interchange/entry_ranges.hpp"

namespace cli {

// The entries `option` names; none when it is not given. BatchUsageError for a text that is not
// entries and ranges of 0..255.
interchange::EntrySet entry_set_option(const BatchArguments& args, const std::string& option);

}  // namespace cli
