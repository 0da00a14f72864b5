// The one error type of the program: a failing file, device, command or display operation
// raises it with the run time's standard message; the top level reports it.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

enum class ErrorCode {
    IllegalFunctionCall,
    OutOfMemory,
    BadFileMode,
    FileNotFound,
    BadRecordNumber,
    InputPastEndOfFile,
    DiskFull,
    PathFileAccessError,
    PathNotFound,
    DeviceTimeout,
    OutOfPaper,
    DeviceIoError,
};

// The standard text, e.g. "Illegal function call".
const char* standard_message(ErrorCode code);

class RunTimeError : public std::runtime_error {
  public:
    // `detail` names what failed (a path, a device) for the report; it may be empty.
    explicit RunTimeError(ErrorCode code, std::string detail = {});
    ErrorCode code() const { return code_; }
    const std::string& detail() const { return detail_; }
    // The standard message alone, as the program shows it on screen.
    const char* message() const { return standard_message(code_); }

  private:
    ErrorCode code_;
    std::string detail_;
};

[[noreturn]] void raise(ErrorCode code, std::string detail = {});

// Shorthand for the commonest check of the display and keyboard services.
inline void require(bool condition) {
    if (!condition) raise(ErrorCode::IllegalFunctionCall);
}

}  // namespace platform
