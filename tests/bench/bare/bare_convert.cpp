// The benchmark's floor: the least a program must do to convert the batch files, with the same
// durability as vgapal. `bare_convert import [--syncfs] A.PCX...` reads each picture whole,
// decodes its 47 lines of 1200 pixels and writes the DZV bytes vgapal writes; `bare_convert
// export [--syncfs] A.PRC...` reads each palette file and the DZV beside it whole and writes the
// PCX bytes vgapal writes. Each output is written to a temporary beside its target and synced,
// then renamed over it, and its folder synced, a few hundred files at a time, as vgapal places
// them; with --syncfs the file system is synced once at the end instead, before the renames, to
// compare the two.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kWidth = 1200, kHeight = 47;

[[noreturn]] void fail(const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
}

Bytes read_whole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(path);
    Bytes bytes(256 * 1024);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) fail(path);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

std::string with_extension(const std::string& path, const char* extension) {
    return path.substr(0, path.size() - 3) + extension;
}

struct Staged {
    std::string temp, target;
    int fd;  // -1 once closed
};

// Files placed at most this many at a time, as vgapal does (and never more open at once).
constexpr std::size_t kFilesPerGroup = 256;

Staged stage(const std::string& target, const Bytes& bytes) {
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string temp =
        dir + "." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(temp);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail(temp);
    ::fchmod(fd, 0644);
    return {temp, target, fd};
}

// With --syncfs: the file system synced, then every file renamed. Else: the group's files synced,
// renamed, and their folder synced.
void place(std::vector<Staged>& staged, bool syncfs) {
    if (syncfs && !staged.empty()) {
        const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (::syncfs(dir) != 0) fail("syncfs");
        ::close(dir);
    }
    if (!syncfs) {
        // The files synced by several threads at once, as vgapal does: the file system commits
        // the syncs that wait together in one go.
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 16; ++t) {
            threads.emplace_back([&] {
                for (std::size_t i = next++; i < staged.size(); i = next++) {
                    if (::fsync(staged[i].fd) != 0) fail(staged[i].temp);
                }
            });
        }
        for (std::thread& t : threads) t.join();
    }
    for (Staged& s : staged) {
        if (s.fd >= 0) ::close(s.fd);
        if (::rename(s.temp.c_str(), s.target.c_str()) != 0) fail(s.target);
    }
    if (!syncfs) {
        const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
}

Bytes import_pcx(const Bytes& pcx) {
    Bytes dzv{0x62, 0x73, 0x2A, 0xDE};
    dzv.reserve(4 + kHeight * 1210);
    std::uint8_t line[kWidth];
    std::size_t at = 128;
    for (int y = 0; y < kHeight; ++y) {
        int x = 0;
        while (x < kWidth && at < pcx.size()) {
            const std::uint8_t c = pcx[at++];
            if (c < 192) {
                line[x++] = c;
                continue;
            }
            const std::uint8_t v = at < pcx.size() ? pcx[at++] : 0;
            for (int n = c - 192; n > 0 && x < kWidth; --n) line[x++] = v;
        }
        for (int run = 0; run < 10; ++run) {
            const int length = run < 9 ? 127 : 57;
            dzv.push_back(static_cast<std::uint8_t>(length));
            dzv.insert(dzv.end(), line + 127 * run, line + 127 * run + length);
        }
    }
    return dzv;
}

constexpr std::uint8_t kEga[48] = {
    0,  0,   0,   0,   0,   170, 0,   170, 0,  0,   170, 170, 170, 0,   0,   170,
    0,  170, 170, 85,  0,   170, 170, 170, 85, 85,  85,  85,  85,  255, 85,  255,
    85, 85,  255, 255, 255, 85,  85,  255, 85, 255, 255, 255, 85,  255, 255, 255,
};

Bytes export_pcx(const Bytes& prc, const Bytes& dzv) {
    if (prc.size() < 768) fail("palette");
    Bytes pixels(kWidth * kHeight, 0);
    std::size_t at = 4, out = 0;
    while (at < dzv.size() && out < pixels.size()) {
        const std::uint8_t c = dzv[at++];
        if (c < 128) {
            for (int n = 0; n < c && at < dzv.size() && out < pixels.size(); ++n)
                pixels[out++] = dzv[at++];
        } else if (at < dzv.size()) {
            const std::uint8_t v = dzv[at++];
            for (int n = 257 - c; n > 0 && out < pixels.size(); --n) pixels[out++] = v;
        }
    }
    Bytes pcx(128, 0);
    const std::uint8_t head[] = {10, 5, 1, 8, 0, 0, 0, 0, 0xAF, 0x04, 0x2E, 0, 0x40, 0x01, 0xC8, 0};
    std::memcpy(pcx.data(), head, sizeof head);
    std::memcpy(pcx.data() + 16, kEga, sizeof kEga);
    pcx[65] = 1;
    pcx[66] = 0xB0;
    pcx[67] = 0x04;
    pcx.reserve(128 + 2 * pixels.size() + 769);
    for (const std::uint8_t p : pixels) {
        if (p > 191) pcx.push_back(0xC1);
        pcx.push_back(p);
    }
    pcx.push_back(12);
    for (std::size_t i = prc.size() - 768; i < prc.size(); ++i) {
        if (prc[i] > 63) fail("level");
        pcx.push_back(prc[i] == 0 ? 0 : static_cast<std::uint8_t>(4 * prc[i] + 3));
    }
    return pcx;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bare_convert import|export [--syncfs] FILE...\n");
        return 2;
    }
    const std::string command = argv[1];
    int first = 2;
    const bool syncfs = std::string(argv[2]) == "--syncfs";
    if (syncfs) ++first;
    std::vector<Staged> staged;
    for (int i = first; i < argc; ++i) {
        const std::string path = argv[i];
        if (command == "import") {
            staged.push_back(stage(with_extension(path, "DZV"), import_pcx(read_whole(path))));
        } else {
            const Bytes prc = read_whole(path);
            staged.push_back(stage(with_extension(path, "PCX"),
                                   export_pcx(prc, read_whole(with_extension(path, "DZV")))));
        }
        if (syncfs) {
            // Nothing to sync one by one: the file is done with.
            ::close(staged.back().fd);
            staged.back().fd = -1;
        } else if (staged.size() == kFilesPerGroup) {
            place(staged, false);
            staged.clear();
        }
    }
    place(staged, syncfs);
    return 0;
}
