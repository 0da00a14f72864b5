// Files by name for a drive kept in memory.
#include "platform/dos/memory_area.hpp"

namespace platform {

MemoryBytes MemoryArea::open(const std::string& name) const {
    const auto found = files_.find(name);
    // Hands out the entry's own shared pointer, so the bytes outlive a later remove() or place()
    // of the name.
    return found == files_.end() ? nullptr : found->second;
}

MemoryBytes MemoryArea::make_file() {
    return std::make_shared<std::vector<std::uint8_t>>();
}

std::vector<std::string> MemoryArea::names() const {
    std::vector<std::string> out;
    out.reserve(files_.size());
    for (const auto& [name, bytes] : files_) out.push_back(name);
    return out;
}

std::int64_t MemoryArea::size_of(const std::string& name) const {
    const auto found = files_.find(name);
    // A missing file gives 0 just like an empty one; contains() tells them apart.
    return found == files_.end() ? 0 : static_cast<std::int64_t>(found->second->size());
}

void MemoryArea::put(const std::string& name, std::span<const std::uint8_t> bytes) {
    // Builds a new buffer instead of overwriting, so holders of the old one keep its contents.
    place(name, std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end()));
}

void MemoryArea::put(const std::string& name, std::vector<std::uint8_t>&& bytes) {
    place(name, std::make_shared<std::vector<std::uint8_t>>(std::move(bytes)));
}

std::optional<std::vector<std::uint8_t>> MemoryArea::take_out(const std::string& name) {
    const auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    MemoryBytes bytes = std::move(found->second);
    files_.erase(found);
    // A file still open keeps its bytes: they are copied then.
    if (bytes.use_count() > 1) return *bytes;
    return std::move(*bytes);
}

std::optional<std::vector<std::uint8_t>> MemoryArea::take(const std::string& name) const {
    const auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    // Returns a copy; the entry stays in the area.
    return *found->second;
}

}  // namespace platform
