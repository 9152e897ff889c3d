/*
 * Wraps POSIX and std::filesystem calls so that a failure comes back as a return value instead of
 * an exception. Look sorts out what a path leads to, and the companion checks, MoveAside and
 * RemoveIfEmpty act on its answer. Descriptors live in Fd, which closes them on an early return.
 * No state is kept between calls; the order that matters is on disk: a copy is synced before it
 * counts as done, a folder after a rename in it.
 */
#include "engine/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::store {

namespace {

// read(2) and write(2) until done, past interruptions; false with errno set on failure.
bool ReadAll(int fd, char* data, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // End of file is a success with `got` below `size`; ReadHeader and CopySynced both rely on
        // that short count.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// One write(2) may take only part of the data, so pointer and size move on by what was accepted:
// 60 of 100 bytes taken leaves 40 for the next turn.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting what close(2) says: a delayed write error can surface only here.
    bool Close() {
        const int fd = fd_;
        // Given up before close(2), whatever that returns, so the destructor cannot close a number
        // that may by then belong to another open file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool SyncFolder(const fs::path& folder, std::string& error) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder at all; the rename is then as durable as it gets.
    if (dir.get() < 0 || (::fsync(dir.get()) != 0 && errno != EINVAL)) {
        error = "cannot sync the folder " + folder.string() + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool IsMissing(const fs::path& path) {
    return Look(path).kind == PathState::Kind::Missing;
}

}  // namespace

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

PathState Look(const fs::path& path) {
    PathState state;
    std::error_code ec;
    // The link itself is asked about first: followed at once, a dangling link would count as not
    // found, and MoveAside would take its name for a free one.
    fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return state;
    if (status.type() == fs::file_type::symlink) {
        status = fs::status(path, ec);
        if (status.type() == fs::file_type::not_found) {
            state.kind = PathState::Kind::Unreachable;
            state.error = "it is a link that leads nowhere";
            return state;
        }
    }
    if (status.type() == fs::file_type::none || status.type() == fs::file_type::unknown) {
        state.kind = PathState::Kind::Unreachable;
        state.error = ec ? ec.message() : "its type is unknown";
        return state;
    }
    if (status.type() != fs::file_type::regular) {
        state.kind = PathState::Kind::NotAFile;
        return state;
    }
    state.size = fs::file_size(path, ec);
    state.kind = ec ? PathState::Kind::Unreachable : PathState::Kind::File;
    if (ec) state.error = ec.message();
    return state;
}

Header ReadHeader(const fs::path& file, std::string& error) {
    constexpr std::size_t kHeaderSize = 100;
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; O_NOCTTY keeps
    // a terminal from becoming the controlling one.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    std::array<char, kHeaderSize> header{};
    std::size_t got = 0;
    if (fd.get() < 0 || !ReadAll(fd.get(), header.data(), header.size(), got)) {
        error = ErrnoText(errno);
        return Header::Unreadable;
    }
    if (got == 0) return Header::Empty;
    // The length counts as well as the text: a file of 1 to 99 bytes is NotADatabase even when it
    // starts with the right 16.
    return got == kHeaderSize && std::memcmp(header.data(), kMagic, sizeof kMagic) == 0
               ? Header::Database
               : Header::NotADatabase;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

// Returns the first obstacle among the three suffixes. The size limits come before the access
// check, and an empty -journal passes the journal test because it holds no pages.
std::optional<std::string> UnusableCompanion(const fs::path& file, std::uintmax_t maxBytes) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path companion = WithSuffix(file, suffix);
        const PathState state = Look(companion);
        const std::string name = companion.filename().string();
        switch (state.kind) {
            case PathState::Kind::Missing:
                continue;
            case PathState::Kind::Unreachable:
                return "its companion " + name + " cannot be looked at: " + state.error;
            case PathState::Kind::NotAFile:
                return "its companion " + name + " is not a file";
            case PathState::Kind::File:
                break;
        }
        // The store never keeps a rollback journal: one with pages in it was left by another database.
        if (std::string_view(suffix) == "-journal" && state.size > 0)
            return "its companion " + name + " is a rollback journal it never made";
        if (state.size > maxBytes)
            return "its companion " + name + " is larger than the store's journal grows";
        if (::access(companion.c_str(), R_OK | W_OK) != 0)
            return "its companion " + name + " cannot be used: " + ErrnoText(errno);
    }
    return std::nullopt;
}

bool HasJournalFrames(const fs::path& file) {
    constexpr std::uintmax_t kWalHeaderSize = 32;
    const PathState wal = Look(WithSuffix(file, "-wal"));
    return wal.kind == PathState::Kind::File && wal.size > kWalHeaderSize;
}

// O_EXCL makes this fail when the name exists, even as a link, so an existing file is not emptied.
// The mode applies from creation, with no moment of wider access.
bool CreatePrivateFile(const fs::path& file, std::string& error) {
    Fd fd(::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        error = ErrnoText(errno);
        return false;
    }
    return true;
}

bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
    constexpr int kMaxAsideNames = 10000;
    aside.clear();
    // Takes the lowest free number: with .broken-1 and .broken-2 present, the file becomes
    // .broken-3. `aside` is also the stop flag, hence the clear before the loop.
    for (int n = 1; n <= kMaxAsideNames && aside.empty(); ++n)
        if (fs::path candidate = WithSuffix(file, ".broken-" + std::to_string(n)); IsMissing(candidate))
            aside = candidate;
    if (aside.empty()) {
        error = "every name for a damaged file is taken";
        return false;
    }
    std::error_code ec;
    // The main file goes first: if it cannot be moved, the journals still lie untouched beside the
    // file they belong to.
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // Each journal keeps its suffix after the new name, as in .broken-3-wal, which is where SQLite
    // looks for it when the moved file is opened.
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path companion = WithSuffix(file, suffix);
        const PathState state = Look(companion);
        if (state.kind == PathState::Kind::Missing) continue;
        // An empty journal holds nothing; opening the file to look at it may have made it.
        if (state.kind == PathState::Kind::File && state.size == 0)
            fs::remove(companion, ec);
        else
            fs::rename(companion, WithSuffix(aside, suffix), ec);
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    // The damaged file is out of the way whether or not the new names reach the disk.
    std::string notSynced;
    SyncFolder(FolderOf(file), notSynced);
    return true;
}

// rename(2) replaces an existing `to` in one step. False does not prove that nothing moved: the
// rename may have worked and only the folder sync failed.
bool RenameDurably(const fs::path& from, const fs::path& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = "cannot rename " + from.string() + " to " + to.string() + ": " + ErrnoText(errno);
        return false;
    }
    return SyncFolder(FolderOf(to), error);
}

bool CopySynced(const fs::path& from, const fs::path& to, std::string& error) {
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (in.get() < 0) {
        error = "cannot read " + from.string() + ": " + ErrnoText(errno);
        return false;
    }
    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.get() < 0) {
        error = "cannot write " + to.string() + ": " + ErrnoText(errno);
        return false;
    }
    std::array<char, 64 * 1024> buffer;
    // `got` starts at a full buffer just to enter the loop, and a short read ends it. A file of
    // exactly 65536 bytes takes two turns, the second copying nothing.
    for (std::size_t got = buffer.size(); got == buffer.size();) {
        if (!ReadAll(in.get(), buffer.data(), buffer.size(), got)) {
            error = "cannot read " + from.string() + ": " + ErrnoText(errno);
            return false;
        }
        if (!WriteAll(out.get(), buffer.data(), got)) {
            error = "cannot write " + to.string() + ": " + ErrnoText(errno);
            return false;
        }
    }
    // The sync must come first, since it needs the descriptor that Close gives up. When either
    // fails, `to` stays behind and must not be used as a copy.
    if (::fsync(out.get()) != 0 || !out.Close()) {
        error = "cannot write " + to.string() + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// A missing path, a folder or a file of even one byte is left alone.
void RemoveIfEmpty(const fs::path& file) {
    if (const PathState state = Look(file); state.kind == PathState::Kind::File && state.size == 0)
        RemoveQuietly(file);
}

}  // namespace engine::store
