// The emulated DOS drive and its file table. Drive C: is a host directory, every path below it
// resolved beneath it (a link that leads out is neither listed nor opened); T: is the program's
// private scratch directory, kept in memory; D: (when the program has a data folder) is that
// folder, read-only. DOS paths are resolved one component at a time against the 8.3 aliases of each
// host directory, case-insensitively; the current directory is the emulated one, never the
// process's.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dir_listing.hpp"
#include "platform/dos/dos.hpp"
#include "platform/dos/dos_names.hpp"
#include "platform/dos/dos_open_file.hpp"
#include "platform/dos/host_files_beneath.hpp"
#include "platform/dos/printer.hpp"

namespace platform {

class HostFile;
class MemoryArea;

class Drive {
  public:
    static constexpr char kScratchLetter = 'T';
    static constexpr char kDataLetter = 'D';
    static constexpr int kMaxFiles = kFileNumbers - 1;

    // `start_dir` must lie inside `root` (std::invalid_argument otherwise); `data_dir` may be
    // empty.
    Drive(const std::filesystem::path& root, const std::filesystem::path& start_dir,
          const std::filesystem::path& data_dir);
    ~Drive();  // drops unfinished files
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    // --- Paths and the current directory ---
    std::string current_directory();
    // False when the directory does not exist (nothing changes). Only drive C: has one.
    bool change_directory(std::string_view dos_path);
    std::filesystem::path host_path_of(std::string_view dos_path);
    std::optional<std::string> dos_path_of_host(const std::filesystem::path& host_path);
    std::optional<HostEntry> host_entry(std::string_view dos_path);
    std::string scratch_path(std::string_view name) const;
    // The start file (a host name in the start directory) until start_file_shown; see dos.hpp.
    void set_start_file(std::string host_name) { start_file_ = std::move(host_name); }
    std::string start_file_path();
    void start_file_shown() { start_file_.clear(); }
    std::string data_path(std::string_view name) const;  // "" without a data folder
    // The entries of a directory matching `pattern` ("*.QZ"), dirs first, in name order.
    // A directory that cannot be read lists no entries. Raises "Path not found".
    ListingContents list(std::string_view dos_directory, std::string_view pattern);
    // Whether the DOS path names an existing directory.
    bool is_directory(std::string_view dos_path);
    // Whether two DOS paths name the same existing host file.
    bool same_file(std::string_view a, std::string_view b);

    // --- File services (see dos.hpp) ---
    FileNumber free_file_number() const;
    void open_binary(std::string_view path, FileNumber number, Missing missing);
    void open_input(std::string_view path, FileNumber number);
    void open_replacing(std::string_view path, FileNumber number);
    void open_device(std::string_view device, FileNumber number, const PrinterSetting& printer);
    void seek(FileNumber number, std::int64_t position);
    std::int64_t file_position(FileNumber number);
    std::int64_t file_length(FileNumber number);
    bool at_end(FileNumber number);
    std::vector<std::uint8_t> read_bytes(FileNumber number, std::size_t count);
    std::uint8_t read_byte(FileNumber number);
    int read_byte_or_end(FileNumber number);
    std::string read_text_line(FileNumber number);
    void write_bytes(FileNumber number, std::span<const std::uint8_t> bytes);
    void close_file(FileNumber number);
    void close_all_files();
    void discard_file(FileNumber number);
    void discard_open_files();
    void delete_file(std::string_view path);
    bool file_exists(std::string_view path);
    void write_file_tail(std::string_view path, std::span<const std::uint8_t> bytes);
    std::optional<FileIdentity> file_identity(FileNumber number);
    std::string path_of_file(std::string_view path, const std::optional<FileIdentity>& identity);
    void set_fault_plan(const FaultPlan& plan);
    // The table read_byte_or_end reads from, by file number.
    ReadWindow* read_windows() { return windows_.data(); }
    // From now on drive C: is one directory kept in memory (see memory_area.hpp) instead of the
    // host directory: for a private PC whose files are the caller's, not the user's. The scratch
    // drive keeps its own memory directory; the data drive stays on the host.
    void keep_files_in_memory();
    // The memory directory of drive C:, or nullptr while the drive is a host directory.
    MemoryArea* memory() { return memory_.get(); }
    // Off: a file opened with open_replacing is renamed into place without syncing it first.
    void set_durable_writes(bool on) { durable_writes_ = on; }
    // On: nothing but this drive and callers of forget_listings() change its directories, so
    // their listings are kept until the drive changes them (see ShortNameCache::set_private).
    void set_private(bool on) { names_.set_private(on); }
    // After a directory of the drive was changed on the host behind the drive's back.
    void forget_listings() { names_.forget_all(); }

  private:
    enum class AreaKind { Drive, Data };
    // A host directory: the drive area and the host names below its root.
    struct Location {
        AreaKind area = AreaKind::Drive;
        std::vector<std::string> components;
    };
    struct Entry {
        Location parent;
        std::string written;                   // the last component as written
        std::optional<std::string> host_name;  // the existing entry's host name
    };
    using Mode = OpenMode;
    static constexpr unsigned kReadModes =
        static_cast<unsigned>(Mode::Binary) | static_cast<unsigned>(Mode::Input);
    static constexpr unsigned kPositionModes = kReadModes | static_cast<unsigned>(Mode::Replacing);
    static constexpr unsigned kWriteModes = static_cast<unsigned>(Mode::Binary) |
                                            static_cast<unsigned>(Mode::Replacing) |
                                            static_cast<unsigned>(Mode::Device);
    using OpenFile = platform::OpenFile;

    std::filesystem::path area_root(AreaKind area);
    std::filesystem::path host_directory(const Location& location);
    std::string pinned_child(const Location& location) const;
    const DirectoryNames* names_of(const Location& location);
    std::string dos_path_of(const Location& location);
    // The DOS path of the entry named `alias` in `location`.
    std::string dos_path_of(const Location& location, const std::string& alias);
    Location resolve_directory(std::string_view dos_path);
    Entry resolve_entry(std::string_view dos_path);
    std::filesystem::path target_of_new_file(const Entry& entry);
    void check_writable_area(const Location& location) const;
    int open_existing(AreaKind area, const std::filesystem::path& path, bool write, bool& writable);
    // Host paths of drive C: are confined beneath its root; the program's own areas are not.
    const HostRoot& root_of(AreaKind area) const;

    // A file of a directory kept in memory: the scratch drive's, or drive C:'s when it is kept in
    // memory.
    struct MemoryEntry {
        MemoryArea* area = nullptr;
        std::string name;
        bool operator==(const MemoryEntry&) const = default;
    };
    // The file a DOS path names in memory, or nothing when it names a host file.
    std::optional<MemoryEntry> memory_entry(std::string_view dos_path) const;
    // For a DOS path of a drive kept in memory: whether it names its one directory, with the
    // drive's letter. Nothing for a host path.
    struct MemoryDirectory {
        MemoryArea* area = nullptr;
        char letter = 'C';
        bool root = false;
    };
    std::optional<MemoryDirectory> memory_directory(std::string_view dos_path) const;
    void memory_open(const MemoryEntry& entry, FileNumber number, Mode mode, Missing missing);
    ListingContents memory_list(const MemoryDirectory& directory, std::string_view pattern) const;

    void check_free(FileNumber number) const;
    OpenFile& file(FileNumber number);
    // The open file under `number` when its mode is one of `modes`, else "Bad file mode".
    OpenFile& file_for(FileNumber number, unsigned modes);
    void add_file(FileNumber number, std::unique_ptr<OpenFile> open);
    // Takes back the published window of `number`: its file's position is set to where the
    // inline reads left it, and the window is empty until publish_window.
    void take_window(FileNumber number, OpenFile& open);
    void publish_window(FileNumber number, OpenFile& open);
    // Before a write to bytes kept in memory, which may move them: the windows other files
    // published over the same bytes are taken back.
    void take_windows_over(const MemoryBytes& bytes, FileNumber writer);
    std::unique_ptr<OpenFile> remove_file(FileNumber number);
    void charge_write(std::size_t count);
    void finish(OpenFile& open);
    void abandon(OpenFile& open) noexcept;

    std::filesystem::path root_;
    HostRoot host_root_;
    std::filesystem::path data_dir_;
    std::vector<std::string> start_components_;
    std::string start_file_;  // host name in the start directory; empty: none, or shown
    std::vector<std::string> current_;
    std::vector<std::string> current_aliases_;  // the aliases when last entered
    ShortNameCache names_;
    std::array<std::unique_ptr<OpenFile>, kMaxFiles + 1> files_;
    // What of each file's window is published for read_byte_or_end (see take_window).
    std::array<ReadWindow, kMaxFiles + 1> windows_{};
    FaultPlan plan_;
    std::int64_t written_since_plan_ = 0;
    bool durable_writes_ = true;
    std::unique_ptr<MemoryArea> memory_;          // drive C:, when kept in memory
    std::unique_ptr<MemoryArea> scratch_memory_;  // the scratch drive T:, always in memory
};

}  // namespace platform
