// What every kind of seed is made of: a file's bytes, named seeds, and text as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzz_corpus {

using Bytes = std::vector<std::uint8_t>;
using Seeds = std::vector<std::pair<std::string, Bytes>>;

inline Bytes text_bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace fuzz_corpus
