// The host-file layer of the batch commands and of the program's own reads outside the drive:
// bounded reads of regular files only, the outputs of one call (never an input of it, never a
// device or FIFO replaced, standard output written directly), atomic replacement that keeps what
// the user set on a file, several replacements synced together, private temporary folders
// and case-free names. Failures raise HostFileError with the standard message and, as detail, a
// clear account naming the path.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dos/host_file_error.hpp"
#include "platform/dos/scratch_folder.hpp"

namespace platform {

class PendingHostFile;

// The most the program reads of one file; no real file of its kind comes near.
inline constexpr std::size_t kPictureFileCap = 64u << 20;  // PCX, PNG, DZV, and by default
inline constexpr std::size_t kTextLineCap = 32767;  // a text line; the rest up to its CR is skipped
inline constexpr std::size_t kTextFileCap = 8u << 20;   // description files, text palettes
inline constexpr std::size_t kKeyScriptCap = 1u << 20;  // key scripts (--keys)

// The bytes of a regular file of at most `cap` bytes. A FIFO, device, socket or directory, or a
// larger file, raises HostFileError at once, without reading it.
std::vector<std::uint8_t> read_whole_host_file(const std::filesystem::path& path,
                                               std::size_t cap = kPictureFileCap);
// The same, or nothing when no file is there.
std::optional<std::vector<std::uint8_t>> read_host_file_if_present(
    const std::filesystem::path& path);
// A regular file, or a pipe or FIFO (as a shell's <(...) gives), read to its end, at most `cap`
// bytes; devices, sockets and directories raise HostFileError.
std::vector<std::uint8_t> read_host_stream(const std::filesystem::path& path, std::size_t cap);

// The two ends of a regular file: all of it when it is at most `cap` bytes (`whole`), else its
// first `head` and last `tail` bytes. Memory stays bounded whatever the size.
struct HostFileEnds {
    std::int64_t size = 0;
    bool whole = false;
    std::vector<std::uint8_t> head;  // the whole file when `whole`
    std::vector<std::uint8_t> tail;  // empty when `whole`
};
HostFileEnds read_host_file_ends(const std::filesystem::path& path, std::size_t cap,
                                 std::size_t head, std::size_t tail);

bool is_host_directory(const std::filesystem::path& path);
bool host_file_exists(const std::filesystem::path& path);
// `path` made absolute against the current directory, without . and .. parts.
std::filesystem::path full_host_path(const std::filesystem::path& path);

// The inputs of one call, by device and inode and by name apart from case, so that no output
// of the call lands on one of them.
class HostInputs {
  public:
    void add(const std::filesystem::path& path);
    // No input any more (the directories found stay known).
    void clear() {
        by_id_.clear();
        by_key_.clear();
    }
    // The input that `output` is (the same file, or its name in another case), if any. `absent`:
    // the caller knows no file of that name is there, so only its name is compared.
    std::optional<std::filesystem::path> input_at(const std::filesystem::path& output,
                                                  bool absent = false) const;
    // What the output `path` is, from one look at the file: the descriptor of the standard stream
    // it names (see open_output_stream), else the input it is (see input_at). `absent`: the
    // caller knows no file of that name is there, so it is not looked at.
    struct Output {
        std::optional<int> stream;
        std::optional<std::filesystem::path> input;
    };
    Output examine(const std::filesystem::path& output, bool absent = false) const;
    // Where `path` lies and its name in upper case: two outputs with the same key are one file
    // where names do not depend on case.
    std::pair<std::filesystem::path, std::string> key_of(const std::filesystem::path& path) const;

  private:
    std::optional<std::filesystem::path> input_with(
        const std::filesystem::path& output,
        const std::optional<std::pair<dev_t, ino_t>>& id) const;

    // Each input by its file (device and inode) and by its directory and name in upper case;
    // a lookup costs the same however many inputs a call has.
    std::map<std::pair<dev_t, ino_t>, std::filesystem::path> by_id_;
    std::map<std::pair<std::filesystem::path, std::string>, std::filesystem::path> by_key_;
    // The absolute path of each directory named so far: found once, not for every file.
    mutable std::map<std::filesystem::path, std::filesystem::path> directories_;
};

// The descriptor to write `path` to directly when it names what the program has open for
// writing already as its standard output or error (-o /dev/stdout, /dev/stderr, "-"); else
// nothing.
std::optional<int> open_output_stream(const std::filesystem::path& path);
// Raises HostFileError when `output` is one of `inputs`. `absent`: the caller knows no file of
// that name is there, so only its name is compared.
void check_output(const std::filesystem::path& output, const HostInputs& inputs,
                  bool absent = false);

// Writes one output of a call: directly to a stream the program holds (see open_output_stream),
// else as write_host_file_atomically does; an output that is one of `inputs`, or a FIFO or
// device that is not open already, is refused and left as it is. False when `replace` is false
// and a file was there (it is kept).
bool write_host_output(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       const HostInputs& inputs, bool replace = true);

// Replaces (or creates) `path` with `bytes`: either the whole new file is there afterwards or
// the old one is untouched. A link is followed. The new file keeps the old one's mode, owner
// (where the program may set it) and hard links; a file with several hard links, or one in a
// folder the user may not write, is changed in place behind a backup of its old bytes. A file the
// user may not write, or one that is not a regular file, is refused. The new file and its name
// are synced; a failure to sync the folder is one. `replace` false: a file there (even one made by
// another process meanwhile) is kept, and the result is false.
bool write_host_file_atomically(const std::filesystem::path& path,
                                std::span<const std::uint8_t> bytes, bool replace = true);
// The same with the file's last tail.size() bytes replaced and the bytes in front of them kept,
// copied file to file (memory stays bounded whatever the size), or for a file changed in place,
// only the tail written. A file shorter than the tail raises HostFileError ("Bad record
// number").
void replace_host_file_tail(const std::filesystem::path& path, std::span<const std::uint8_t> tail);

// Replaces several host files, each as write_host_file_atomically does: each new file is staged
// beside its target, and commit() syncs the staged files (several at once) before it puts each in
// place, then each folder that got a new file. A target is never seen partly written; staged
// files not committed leave nothing behind. commit_together() places them all or none.
class HostFileReplacements {
  public:
    HostFileReplacements();
    ~HostFileReplacements();
    HostFileReplacements(const HostFileReplacements&) = delete;
    HostFileReplacements& operator=(const HostFileReplacements&) = delete;

    // Writes the new file for `path` beside it; raises HostFileError. `replace` false: a file
    // at `path` when it is committed (even one another process made since) is kept.
    void stage(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
               bool replace = true);

    // What stage() does, in three steps: the new file for `path` is begun (begin(), which raises
    // what stage() raises before it writes), written, on any thread, with Begun::write, and
    // staged with stage_begun(). A file begun and never staged leaves nothing behind.
    class Begun {
      public:
        Begun();
        ~Begun();
        Begun(Begun&&) noexcept;
        Begun& operator=(Begun&&) noexcept;
        // The new file's bytes, its write-back started at once; raises HostFileError.
        void write(std::span<const std::uint8_t> bytes);

      private:
        friend class HostFileReplacements;
        std::unique_ptr<PendingHostFile> file_;
    };
    static Begun begin(const std::filesystem::path& path);
    // begin() where the new file is an unnamed one in the target's own folder, on any thread;
    // nothing where it would be another kind (then begin() on the thread that commits).
    static std::optional<Begun> begin_beside(const std::filesystem::path& path);
    void stage_begun(const std::filesystem::path& path, Begun file, bool replace = true);
    // Whether a staged file will replace `path`, or a file of its name apart from case in the same
    // directory (so names that the user's directory decides are looked up after commit()).
    bool stages(const std::filesystem::path& path) const;
    std::size_t size() const { return staged_.size(); }

    struct Failure {
        std::filesystem::path path;  // as given to stage()
        HostFileError error;
    };
    // Starts syncing the staged files on a thread of its own, so that the caller goes on (with
    // another object's files) while the disk takes them; commit() waits for it. Nothing more may
    // be staged here until commit().
    void start_syncing();
    // Syncs and places every staged file; what could not be placed is reported, its target
    // untouched, and so is a file placed in a folder whose entries could not be synced. Nothing
    // stays staged afterwards.
    std::vector<Failure> commit();
    // The files kept by the last commit() (staged not to replace, and a file was there).
    const std::vector<std::filesystem::path>& kept() const { return kept_; }
    // Syncs and places every staged file, or none: the old files are kept aside until all new
    // ones are in place, and put back on the first failure, which is raised (HostFileError). A
    // signal meanwhile waits until it is over; after a kill the next run puts the old files back.
    void commit_together();

  private:
    struct Staged {
        std::filesystem::path requested;
        std::unique_ptr<PendingHostFile> file;
        bool replace = true;
    };
    std::vector<Staged> take_staged();
    // Groups of at least this many files are synced by file system, not file by file.
    static constexpr std::size_t kFilesSyncedTogether = 16;
    // Syncs every staged file; the errno of each (0: synced).
    static std::vector<int> sync_files(const std::vector<Staged>& staged);
    // Syncs the files by the file systems they lie on, their errnos into `errors`; the indices of
    // those that are to be synced one by one instead.
    static std::vector<std::size_t> sync_by_file_system(const std::vector<Staged>& staged,
                                                        std::vector<int>& errors);
    static void sync_one_by_one(const std::vector<Staged>& staged,
                                const std::vector<std::size_t>& files, std::vector<int>& errors);

    std::vector<Staged> staged_;
    // The sync start_syncing() began, and the errno of each staged file it synced.
    std::thread syncing_;
    std::vector<int> sync_errors_;
    std::vector<std::filesystem::path> kept_;
    // Where each staged file's target lies and its name in upper case, as given and with a link
    // followed, for stages().
    std::set<std::pair<std::filesystem::path, std::string>> keys_;
    // The absolute path of each directory named so far, until commit(): found once, not for
    // every file.
    mutable std::map<std::filesystem::path, std::filesystem::path> directories_;
};

void write_standard_output(std::span<const std::uint8_t> bytes);

// A new empty directory of the user's alone: a private scratch folder (see ScratchFolder),
// removed with all it holds when the object goes, and made again should a tmp cleaner remove it.
class TemporaryDirectory {
  public:
    TemporaryDirectory();
    const std::filesystem::path& path() const { return folder_.path(); }

  private:
    mutable ScratchFolder folder_;
};

// The name of an existing entry of `directory` that equals `name` apart from case (the exact
// name first), or `name` itself when there is none.
std::string host_name_ignoring_case(const std::filesystem::path& directory,
                                    const std::string& name);

// host_name_ignoring_case for many names: a directory is listed once, the first time a name is
// not there as it stands, and answers from its listing from then on; the caller keeps it current
// with the names it makes there (added()).
class HostNamesIgnoringCase {
  public:
    HostNamesIgnoringCase();
    ~HostNamesIgnoringCase();

    // From now on a directory is listed at its first look-up, for a caller that looks up many
    // names there: no name is then looked for as it stands.
    void list_at_first_look() { list_at_first_look_ = true; }

    std::string name_of(const std::filesystem::path& directory, const std::string& name);
    // Whether `directory` holds a regular file `name` (a link followed), as its listing tells
    // where it has one.
    bool holds_file(const std::filesystem::path& directory, const std::string& name);
    // Whether `directory` may hold an entry `name`: false only where its listing has none.
    bool may_hold(const std::filesystem::path& directory, const std::string& name);
    // Whether the entry `name` of `directory` may be a symbolic link (false when there is none).
    bool may_be_link(const std::filesystem::path& directory, const std::string& name);
    // The caller has made the regular file `name` in `directory`.
    void added(const std::filesystem::path& directory, const std::string& name);
    // Lists again from now on (after others changed the directories).
    void clear();

  private:
    class Listing;
    Listing* listing_of(const std::filesystem::path& directory);
    std::map<std::filesystem::path, std::unique_ptr<Listing>> listings_;
    bool list_at_first_look_ = false;
};

}  // namespace platform
