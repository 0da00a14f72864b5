// Finding a format in the table, and its lists of formats as text.
#include "interchange/file_formats.hpp"

#include "interchange/file_names.hpp"

namespace interchange {

namespace {

// "a, b, c or d".
std::string listed(const std::vector<std::string>& items, const char* last_joint) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? last_joint : ", ";
        out += items[i];
    }
    return out;
}

// The format's extensions, in the table's order.
std::vector<std::string> extensions_of(const FileFormat& format) {
    std::vector<std::string> extensions;
    for (const char* extension : format.extensions) {
        if (extension) extensions.emplace_back(extension);
    }
    return extensions;
}

}  // namespace

const FileFormat* file_format_of(const std::string& name, std::span<const std::uint8_t> bytes) {
    for (const FileFormat& format : file_formats()) {
        if (format.named && format.named(name, bytes)) return &format;
    }
    for (const FileFormat& format : file_formats()) {
        if (format.signature && format.signature(bytes)) return &format;
    }
    for (const FileFormat& format : file_formats()) {
        if (format.shape && format.shape(name, bytes)) return &format;
    }
    return nullptr;
}

const char* kind_name(const FileFormat* format) {
    return format ? format->kind : "unknown";
}

const FileFormat* format_named_by(const std::string& name) {
    const std::string extension = lower_extension(name);
    for (const FileFormat& format : file_formats()) {
        for (const char* own : format.extensions) {
            if (own && extension == own) return &format;
        }
    }
    return nullptr;
}

const FileFormat* palette_format_of(const std::string& name) {
    const std::string extension = lower_extension(name);
    for (const FileFormat& format : file_formats()) {
        for (const char* own : format.extensions) {
            if (format.write && own && extension == own) return &format;
        }
    }
    return nullptr;
}

std::string related_extension(const FileFormat& format) {
    std::string extension = format.extensions[0] ? format.extensions[0] + 1 : "";
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return extension;
}

const FileFormat* palette_format_named(const std::string& word) {
    for (const FileFormat& format : file_formats()) {
        if (format.write && format.word && word == format.word) return &format;
    }
    return nullptr;
}

std::string palette_extensions_text() {
    std::vector<std::string> items;
    for (const FileFormat& format : file_formats()) {
        if (!format.write || !format.extensions[0]) continue;
        items.push_back(listed(extensions_of(format), " or ") + " (" + format.written_as + ")");
    }
    return listed(items, ", ");
}

std::string palette_words_text(bool explained) {
    std::vector<std::string> items;
    for (const FileFormat& format : file_formats()) {
        if (!format.write || !format.word) continue;
        items.emplace_back(format.word);
        if (explained && !format.extensions[0])
            items.back() += std::string(" (") + format.written_as + ")";
    }
    return listed(items, " or ");
}

std::string six_bit_extensions_text() {
    std::vector<std::string> extensions;
    for (const FileFormat& format : file_formats()) {
        if (!format.six_bit) continue;
        const std::vector<std::string> own = extensions_of(format);
        extensions.insert(extensions.end(), own.begin(), own.end());
    }
    return listed(extensions, " or ");
}

std::string name_keeping_formats_text() {
    std::vector<std::string> items;
    for (const FileFormat& format : file_formats()) {
        if (format.keeps_names) items.emplace_back(format.written_as);
    }
    return listed(items, ", ");
}

}  // namespace interchange
