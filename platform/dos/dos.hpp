// The emulated DOS: drive C: over a host directory, 8.3 names, the current directory, the file
// services (file numbers, binary and text access) and the command interpreter of the program's
// own. Everything is spoken in DOS paths ("C:\GAME\FOO.PRC", or relative to the current
// directory); failures raise the standard run-time errors.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/types.hpp"

namespace platform {

class Dos;

// --- Command interpreter --------------------------------------------------------------------
// Carries out one of the program's command lines (dir with an optional pattern and redirection,
// cd, CD .., cd\, del, COPY ... > NUL). Other lines are refused like a bad command and change
// nothing. A line longer than 124 characters raises "Illegal function call".
void run_command(const std::string& line);

// DOS path of a file on the program's scratch drive (kept in memory, gone when the program ends),
// for the listing file and the screen-save file: never in the user's directories.
std::string scratch_path(const std::string& name);

// DOS path of a file in the folder the program is installed with (its data folder), e.g. the title
// file when the start directory has none. Read-only.
std::string program_data_path(const std::string& name);

// --- File services --------------------------------------------------------------------------
using FileNumber = int;

enum class Missing {
    Create,  // as DOS does for binary access: a missing file is created empty
    Fail,    // "File not found"
};

// The lowest file number that is not open (1 and up).
FileNumber free_file_number();
// Binary access, read and write, at position 1.
void open_binary(const std::string& path, FileNumber number, Missing missing = Missing::Create);
// Text lines for reading; a missing file raises "File not found".
void open_input(const std::string& path, FileNumber number);
// A new file for writing that replaces `path` only when it is closed whole: until then the old
// file stays as it was, and on an error the partial file is discarded.
void open_replacing(const std::string& path, FileNumber number);
// An output device, e.g. the printer "LPT1:".
void open_device(const std::string& device, FileNumber number);

// Positions count from 1; a position below 1 raises "Bad record number".
void seek(FileNumber number, std::int64_t position);
std::int64_t file_position(FileNumber number);  // position of the next byte, from 1
std::int64_t file_length(FileNumber number);
bool at_end(FileNumber number);  // no byte left to read at the position
// Reads up to `count` bytes from the position (fewer at the end of the file).
std::vector<std::uint8_t> read_bytes(FileNumber number, std::size_t count);
// One byte; past the end raises "Input past end of file".
std::uint8_t read_byte(FileNumber number);
// at_end and read_byte in one call, for byte-wise readers: the next byte, or -1 when no byte is
// left at the position. Inline: a byte inside the open file's buffered window is taken from
// there; the file layer is asked only at the window's edge.
int read_byte_or_end(FileNumber number);
void write_bytes(FileNumber number, std::span<const std::uint8_t> bytes);
void write_byte(FileNumber number, std::uint8_t byte);
// Text: a line up to CR, a LF right after it skipped; at the end raises "Input past end of file".
std::string read_text_line(FileNumber number);
void write_text(FileNumber number, std::string_view text);  // no line end added

void close_file(FileNumber number);
void close_all_files();
// After a run-time error: drops files opened with open_replacing unfinished, closes the rest.
void discard_open_files();

void delete_file(const std::string& path);  // "File not found" when missing
bool file_exists(const std::string& path);

// Replaces the last bytes.size() bytes of the existing file at `path` with `bytes`; its length
// and the bytes in front stay. The change is whole or none: a new file with the bytes in front
// copied is put in place once complete, or, where the file must be changed in place (several
// hard links, a folder that may not be written), only those bytes are written, their old bytes
// kept in a backup until the new ones are on the disk. A missing file raises "File not found",
// one shorter than the bytes "Bad record number".
void write_file_tail(const std::string& path, std::span<const std::uint8_t> bytes);

// The identity of the file open under `number` (nothing for a device or a file kept in memory).
std::optional<FileIdentity> file_identity(FileNumber number);
// The DOS path of the file of `identity` in the directory of `path`: `path` while it names that
// file, else the name the file shows under now, else (it is gone) `path`.
std::string path_of_file(const std::string& path, const std::optional<FileIdentity>& identity);

// The bytes of an open file's buffered window still unread at its position: what
// read_byte_or_end takes without asking the file layer. Empty (next == end) when the file layer
// must be asked.
struct ReadWindow {
    const std::uint8_t* next = nullptr;
    const std::uint8_t* end = nullptr;
};
inline constexpr int kFileNumbers = 256;  // the table's size: file numbers 0..255

namespace detail {
// The installed machine's table, by file number (an empty one without a machine), on the calling
// thread.
extern thread_local constinit ReadWindow* read_windows;
// Makes `windows` (a drive's table, or nullptr for none) the table read_byte_or_end reads.
void use_read_windows(ReadWindow* windows);
int read_byte_or_end_slow(FileNumber number);
}  // namespace detail

inline int read_byte_or_end(FileNumber number) {
    if (static_cast<unsigned>(number) < static_cast<unsigned>(kFileNumbers)) {
        ReadWindow& window = detail::read_windows[number];
        if (window.next != window.end) return *window.next++;
    }
    return detail::read_byte_or_end_slow(number);
}

// read_byte_or_end for a loop that reads one file byte by byte and calls no other file service
// meanwhile: the same bytes, errors and end, with the window's position kept in the reader (in
// registers) and handed back to the file layer at the window's edge and when the reader goes.
class ByteReader {
  public:
    explicit ByteReader(FileNumber number) : number_(number) { load(); }
    ~ByteReader() { store(); }
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    int next_or_end() {
        if (next_ != end_) return *next_++;
        return at_edge();
    }
    // The bytes next_or_end would give from the window without asking the file layer (maybe
    // none), for a loop that takes many at once; take() passes the first `count` of them.
    std::span<const std::uint8_t> window() const {
        return {next_, static_cast<std::size_t>(end_ - next_)};
    }
    void take(std::size_t count) { next_ += count; }

  private:
    bool in_table() const {
        return static_cast<unsigned>(number_) < static_cast<unsigned>(kFileNumbers);
    }
    void load() {
        if (!in_table()) return;
        next_ = detail::read_windows[number_].next;
        end_ = detail::read_windows[number_].end;
    }
    void store() {
        if (next_ != nullptr) detail::read_windows[number_].next = next_;
    }
    int at_edge() {
        store();
        next_ = end_ = nullptr;  // the file layer's until it answers
        const int byte = detail::read_byte_or_end_slow(number_);
        load();
        return byte;
    }

    FileNumber number_;
    const std::uint8_t* next_ = nullptr;
    const std::uint8_t* end_ = nullptr;
};

// --- The drive -----------------------------------------------------------------------------
// Current directory as a full DOS path, e.g. "C:\" or "C:\GAME".
std::string current_directory();
// Changes the current directory to a DOS path of any length (the command interpreter's cd takes
// lines of 124 characters at most); false when there is no such directory, and nothing changes.
bool change_directory(const std::string& dos_path);
// Host path of a DOS path, for the few services that must reach the host (none in the program).
std::filesystem::path host_path_of(const std::string& dos_path);
// The DOS path of the file the user started the program with (FILE on the command line) until a
// file list has highlighted it; "" after that, and without one. It is the machine's, so it
// outlasts the program's restarts until it is shown.
std::string start_file_path();
// A file list has highlighted the start file: no later list does.
void start_file_shown();
// The DOS path of an existing host file or directory on drive C: (an absolute host path, as a
// file dropped on the window gives it); nothing when it lies outside the drive or a name on its
// way has no DOS name (a hidden file).
std::optional<std::string> dos_path_of_host(const std::string& host_path);
// What the user sees of an entry of drive C: outside the emulated PC: its host path (UTF-8), its
// size in bytes and whether it is a directory; nothing when it does not exist or is no host file.
struct HostEntry {
    std::string host_path;
    std::int64_t size = 0;
    bool directory = false;
};
std::optional<HostEntry> host_entry(const std::string& dos_path);

// Fault injection for tests: the file layer can be made to fail after some bytes are written.
struct FaultPlan {
    std::int64_t fail_after_bytes = -1;  // -1: never; otherwise writes past this total fail
    bool disk_full = false;              // every write fails with "Disk full"
};
void set_fault_plan(const FaultPlan& plan);

}  // namespace platform
