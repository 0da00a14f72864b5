// The file services of dos.hpp, acting on the drive of the installed machine.
#include <array>

#include "platform/dos/dos.hpp"
#include "platform/dos/dos_drive.hpp"
#include "platform/dos/machine.hpp"

namespace platform {

namespace {
// Forwards file calls made as free functions to the drive of the installed machine. The drive is
// looked up anew on every call, so nothing here keeps a reference that could outlive a change of
// machine. Open files and their numbers are therefore the drive's state, and its results and
// errors reach the caller untouched. Two parts do more than forward: opening a device adds a
// callback that runs while a printout is delivered, and the read windows are reached through a
// pointer that each thread holds for itself.
Drive& drive() {
    return machine().drive();
}
// The read windows while no machine is installed: all empty, never written.
std::array<ReadWindow, kFileNumbers> no_read_windows{};
}  // namespace

namespace detail {
// Starts at the empty table, not at null, so a thread for which no windows were set can still
// index it by file number.
thread_local constinit ReadWindow* read_windows = no_read_windows.data();

// Null switches back to the empty table, which keeps read_windows from ever being null. Only the
// calling thread's pointer changes. The array is not copied, so it must outlive its use here.
void use_read_windows(ReadWindow* windows) {
    read_windows = windows != nullptr ? windows : no_read_windows.data();
}
}  // namespace detail

std::string scratch_path(const std::string& name) {
    return drive().scratch_path(name);
}
std::string program_data_path(const std::string& name) {
    return drive().data_path(name);
}
std::string start_file_path() {
    return drive().start_file_path();
}
void start_file_shown() {
    drive().start_file_shown();
}

FileNumber free_file_number() {
    return drive().free_file_number();
}
void open_binary(const std::string& path, FileNumber number, Missing missing) {
    drive().open_binary(path, number, missing);
}
void open_input(const std::string& path, FileNumber number) {
    drive().open_input(path, number);
}
void open_replacing(const std::string& path, FileNumber number) {
    drive().open_replacing(path, number);
}
void open_device(const std::string& device, FileNumber number) {
    // A copy, so the callback set below belongs to this one opening and the machine's own setting
    // stays as it was.
    PrinterSetting printer = machine().printer;
    // While a printout is delivered the host goes on drawing and taking events.
    printer.while_waiting = [] {
        // Looked up when the callback runs, not captured, so the callback holds no reference to a
        // machine.
        Machine& m = machine();
        m.host.pump(m.vga, m.keyboard);
    };
    drive().open_device(device, number, printer);
}

void seek(FileNumber number, std::int64_t position) {
    drive().seek(number, position);
}
std::int64_t file_position(FileNumber number) {
    return drive().file_position(number);
}
std::int64_t file_length(FileNumber number) {
    return drive().file_length(number);
}
bool at_end(FileNumber number) {
    return drive().at_end(number);
}
std::vector<std::uint8_t> read_bytes(FileNumber number, std::size_t count) {
    return drive().read_bytes(number, count);
}
std::uint8_t read_byte(FileNumber number) {
    return drive().read_byte(number);
}
namespace detail {
// The int result leaves room for a value outside 0 to 255, which the std::uint8_t of read_byte
// cannot carry.
int read_byte_or_end_slow(FileNumber number) {
    return drive().read_byte_or_end(number);
}
}  // namespace detail
void write_bytes(FileNumber number, std::span<const std::uint8_t> bytes) {
    drive().write_bytes(number, bytes);
}
void write_byte(FileNumber number, std::uint8_t byte) {
    // The span covers the parameter itself, so it is valid only until this call returns.
    drive().write_bytes(number, std::span<const std::uint8_t>(&byte, 1));
}
std::string read_text_line(FileNumber number) {
    return drive().read_text_line(number);
}
void write_text(FileNumber number, std::string_view text) {
    // The length comes from the view, so zero bytes inside the text are passed on too, and no line
    // end is added here: "AB" goes out as two bytes.
    drive().write_bytes(
        number, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size()));
}

void close_file(FileNumber number) {
    drive().close_file(number);
}
void close_all_files() {
    drive().close_all_files();
}
void discard_open_files() {
    drive().discard_open_files();
}

void delete_file(const std::string& path) {
    drive().delete_file(path);
}
bool file_exists(const std::string& path) {
    return drive().file_exists(path);
}
void write_file_tail(const std::string& path, std::span<const std::uint8_t> bytes) {
    drive().write_file_tail(path, bytes);
}
std::optional<FileIdentity> file_identity(FileNumber number) {
    return drive().file_identity(number);
}
// An empty identity, which file_identity may return, is handed on as it is.
std::string path_of_file(const std::string& path, const std::optional<FileIdentity>& identity) {
    return drive().path_of_file(path, identity);
}

std::string current_directory() {
    return drive().current_directory();
}
bool change_directory(const std::string& dos_path) {
    return drive().change_directory(dos_path);
}
std::filesystem::path host_path_of(const std::string& dos_path) {
    return drive().host_path_of(dos_path);
}
std::optional<std::string> dos_path_of_host(const std::string& host_path) {
    return drive().dos_path_of_host(host_path);
}
std::optional<HostEntry> host_entry(const std::string& dos_path) {
    return drive().host_entry(dos_path);
}

// Reaches the drive installed at the time of the call, so the machine meant to carry the plan must
// be installed first.
void set_fault_plan(const FaultPlan& plan) {
    drive().set_fault_plan(plan);
}

}  // namespace platform
