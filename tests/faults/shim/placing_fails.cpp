// Preloaded into the program by the fault tests: every link or rename that would give a file the
// name in VGAPAL_FAULT_PLACING (its last part, e.g. "hills.cdt") fails with EIO, as a disk that
// fails at that moment would; every other call goes through.
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

bool refused(const char* new_path) {
    const char* name = ::getenv("VGAPAL_FAULT_PLACING");
    if (name == nullptr || *name == '\0' || new_path == nullptr) return false;
    const char* slash = ::strrchr(new_path, '/');
    if (::strcmp(slash == nullptr ? new_path : slash + 1, name) != 0) return false;
    errno = EIO;
    return true;
}

template <typename Call>
Call real(const char* symbol) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    using Call = int (*)(int, const char*, int, const char*, int);
    static const Call call = real<Call>("linkat");
    return refused(to) ? -1 : call(from_dir, from, to_dir, to, flags);
}

extern "C" int link(const char* from, const char* to) {
    using Call = int (*)(const char*, const char*);
    static const Call call = real<Call>("link");
    return refused(to) ? -1 : call(from, to);
}

extern "C" int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    using Call = int (*)(int, const char*, int, const char*);
    static const Call call = real<Call>("renameat");
    return refused(to) ? -1 : call(from_dir, from, to_dir, to);
}

extern "C" int renameat2(int from_dir, const char* from, int to_dir, const char* to,
                         unsigned flags) {
    using Call = int (*)(int, const char*, int, const char*, unsigned);
    static const Call call = real<Call>("renameat2");
    return refused(to) ? -1 : call(from_dir, from, to_dir, to, flags);
}

extern "C" int rename(const char* from, const char* to) {
    using Call = int (*)(const char*, const char*);
    static const Call call = real<Call>("rename");
    return refused(to) ? -1 : call(from, to);
}
