// Standard messages of the run-time errors.
#include "platform/pc/run_time_error.hpp"

namespace platform {

const char* standard_message(ErrorCode code) {
    switch (code) {
        case ErrorCode::IllegalFunctionCall:
            return "Illegal function call";
        case ErrorCode::OutOfMemory:
            return "Out of memory";
        case ErrorCode::BadFileMode:
            return "Bad file mode";
        case ErrorCode::FileNotFound:
            return "File not found";
        case ErrorCode::BadRecordNumber:
            return "Bad record number";
        case ErrorCode::InputPastEndOfFile:
            return "Input past end of file";
        case ErrorCode::DiskFull:
            return "Disk full";
        case ErrorCode::PathFileAccessError:
            return "Path/File access error";
        case ErrorCode::PathNotFound:
            return "Path not found";
        case ErrorCode::DeviceTimeout:
            return "Device timeout";
        case ErrorCode::OutOfPaper:
            return "Out of paper";
        case ErrorCode::DeviceIoError:
            return "Device I/O error";
    }
    return "Illegal function call";
}

RunTimeError::RunTimeError(ErrorCode code, std::string detail)
    : std::runtime_error(detail.empty() ? std::string(standard_message(code))
                                        : std::string(standard_message(code)) + ": " + detail),
      code_(code),
      detail_(std::move(detail)) {}

void raise(ErrorCode code, std::string detail) {
    throw RunTimeError(code, std::move(detail));
}

}  // namespace platform
