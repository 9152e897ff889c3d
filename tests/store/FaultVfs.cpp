/*
 * Stands between SQLite and the real files and makes reads, writes and syncs go wrong as a
 * FaultPlan says. Open puts a ShimFile in front of each real file, and SQLite's later calls on it
 * arrive through kMethods. Writes and truncations go to the real file and are also recorded; Sync
 * folds the records into the bytes held as durable, and PowerCut writes those bytes back and ends
 * the process. All of this works on one global Shim, so a FaultVfs must exist before SQLite opens
 * its files and must outlive them.
 */
#include "tests/store/FaultVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace engine::testing {

namespace {

// A write of `bytes` at `offset`, or a truncation to `offset` bytes.
struct Change {
    sqlite3_int64 offset = 0;
    std::string bytes;
    bool truncation = false;
};

// One file's bytes as the disk holds them for sure, and the changes since that may not survive.
// Files are renamed behind SQLite's back (backups into place), so a path is followed only while
// it still names the same file.
struct Tracked {
    ino_t inode = 0;
    // The real file may be ahead of this, because writes reach it at once and only Sync brings
    // them here.
    std::string durable;
    // Kept in the order they were made, since a later change may overlap an earlier one.
    std::vector<Change> unsynced;
};

// SQLite allocates this and the real file's structure behind it; it knows nothing of C++ objects.
struct ShimFile {
    // Must stay the first member: SQLite passes pointers to it, and Of casts them back to the
    // whole structure.
    sqlite3_file base;
    sqlite3_file* real;
    // An index rather than a pointer, so the record is looked up by name at each use and may be
    // replaced in between.
    int path;  // into Shim::paths; -1 for a temporary file
    bool mainDb;
};

// What the callbacks share. SQLite keeps a pointer to vfs while it is registered, so a Shim must
// not move.
struct Shim {
    FaultPlan plan;
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    std::map<std::string, Tracked> files;
    // Grows with each tracked open and never shrinks, so the indexes in open files stay valid.
    std::vector<std::string> paths;
    // Counts writes to temporary files as well, but not those refused by a read-only file system.
    int writes = 0;
    int syncs = 0;
    std::mt19937 random;
};
std::unique_ptr<Shim> shim;

// A file that cannot be opened gives an empty string.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Applies the change, of a write its first `keep` bytes.
void Apply(std::string& bytes, const Change& change, std::size_t keep) {
    const auto offset = static_cast<std::size_t>(change.offset);
    if (change.truncation) {
        // A truncation ignores `keep`. Resizing can also lengthen the file, with zeros.
        bytes.resize(offset, '\0');
        return;
    }
    // A write past the end leaves a gap of zeros: 512 bytes at offset 512 in a file of 100 make it
    // 1024 long, with zeros from 100 to 511.
    if (bytes.size() < offset + keep) bytes.resize(offset + keep, '\0');
    // `keep` must not exceed the size of the change, or replace would take out more bytes than it
    // puts in and shift the rest.
    bytes.replace(offset, keep, change.bytes, 0, keep);
}

// The power goes: each file becomes what was durable, plus whatever the disk happened to finish.
[[noreturn]] void PowerCut() {
    constexpr std::size_t kSector = 512;
    for (auto& [path, tracked] : shim->files) {
        struct stat now {};
        // A path that is gone or names another file now is left alone. Writing the old bytes there
        // would destroy the file that was renamed into place.
        if (::stat(path.c_str(), &now) != 0 || now.st_ino != tracked.inode) continue;
        std::string bytes = tracked.durable;
        if (shim->plan.tornWrites) {
            for (const Change& change : tracked.unsynced) {
                const std::size_t size = change.bytes.size();
                // Without tornWrites this loop is skipped and all unsynced changes are lost. With
                // it, each change draws its own fate, so a later one may land where an earlier one
                // did not.
                switch (std::uniform_int_distribution<int>(0, 2)(shim->random)) {
                    case 0:
                        break;
                    case 1:
                        Apply(bytes, change, size);
                        break;
                    default:
                        // A torn write keeps at least one sector and never all of it: of 4096
                        // bytes, 4095 / 512 = 7 gives 1 to 7 sectors. A write of 512 bytes or less
                        // cannot be torn and is lost here, as is a truncation, whose size is 0.
                        if (size > kSector)
                            Apply(bytes, change,
                                  kSector * std::uniform_int_distribution<std::size_t>(
                                                1, (size - 1) / kSector)(shim->random));
                }
            }
        }
        // Truncates first, because the real file may be longer than its durable bytes.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            _exit(70);
        ::close(fd);
    }
    // _exit runs no destructors or exit handlers, so SQLite gets no chance to close the database
    // in good order. Status 70 above marks a file that could not be put back, as opposed to a
    // completed cut.
    _exit(0);
}

ShimFile* Of(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file);
}

// The durable state of the file, or none for a temporary one.
Tracked* TrackedOf(sqlite3_file* file) {
    // If Delete has dropped the record of a file that is still open, operator[] makes a blank one.
    // Its inode 0 does not match a real file, so PowerCut passes it over.
    return Of(file)->path < 0 ? nullptr : &shim->files[shim->paths[static_cast<std::size_t>(Of(file)->path)]];
}

// The Tracked record stays after closing, so unsynced changes of a closed file can still be lost
// in a power cut.
int Close(sqlite3_file* file) {
    return Of(file)->real->pMethods->xClose(Of(file)->real);
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    // Each failure uses up one: with 2, the first two reads of main databases fail and the third
    // goes through. Reads of other files, such as the write-ahead log, do not count.
    if (Of(file)->mainDb && shim->plan.failingReads > 0) {
        --shim->plan.failingReads;
        return SQLITE_IOERR_READ;
    }
    return Of(file)->real->pMethods->xRead(Of(file)->real, buffer, amount, offset);
}

int WriteTo(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    ShimFile* f = Of(file);
    if (shim->plan.readOnlyFileSystem) return SQLITE_READONLY;
    // The bytes are copied, because the buffer is SQLite's and holds them only for the length of
    // the call.
    Change change{offset, std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(amount))};
    Tracked* tracked = TrackedOf(file);
    // Counted before comparing, so the first write is number 1 and a plan of 0 does not match.
    if (++shim->writes == shim->plan.powerCutAtWrite) {
        // The write in progress never reaches the real file, but it is recorded so that with
        // tornWrites it too may land whole or in part.
        if (tracked) tracked->unsynced.push_back(std::move(change));
        PowerCut();
    }
    const int rc = f->real->pMethods->xWrite(f->real, buffer, amount, offset);
    // Only a write that succeeded is recorded, else the durable bytes could come to hold something
    // the real file never had.
    if (rc == SQLITE_OK && tracked) tracked->unsynced.push_back(std::move(change));
    return rc;
}

// Recorded like a write but not counted as one, so a power cut cannot be set to strike here.
int TruncateTo(sqlite3_file* file, sqlite3_int64 size) {
    ShimFile* f = Of(file);
    if (shim->plan.readOnlyFileSystem) return SQLITE_READONLY;
    const int rc = f->real->pMethods->xTruncate(f->real, size);
    if (Tracked* tracked = TrackedOf(file); rc == SQLITE_OK && tracked)
        tracked->unsynced.push_back(Change{size, {}, true});
    return rc;
}

int Sync(sqlite3_file* file, int) {
    Tracked* tracked = TrackedOf(file);
    // A temporary file's sync succeeds without being counted, so failingSyncs numbers only the
    // syncs of tracked files.
    if (!tracked) return SQLITE_OK;
    if (shim->plan.failingSyncs.contains(++shim->syncs)) {
        // A later good sync does not bring these back: write A, failed sync, write B, good sync
        // leaves B durable and A not.
        tracked->unsynced.clear();
        return SQLITE_IOERR_FSYNC;
    }
    // Replayed in order and in full, so overlapping writes end as they do in the real file.
    for (const Change& change : tracked->unsynced) Apply(tracked->durable, change, change.bytes.size());
    tracked->unsynced.clear();
    return SQLITE_OK;
}

// The rest pass straight through to the real file.
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f)->real->pMethods->xFileSize(Of(f)->real, size);
}
int Lock(sqlite3_file* f, int level) {
    return Of(f)->real->pMethods->xLock(Of(f)->real, level);
}
int Unlock(sqlite3_file* f, int level) {
    return Of(f)->real->pMethods->xUnlock(Of(f)->real, level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->real->pMethods->xCheckReservedLock(Of(f)->real, out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f)->real->pMethods->xFileControl(Of(f)->real, op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Of(f)->real->pMethods->xSectorSize(Of(f)->real);
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->real->pMethods->xDeviceCharacteristics(Of(f)->real);
}
// Shared memory is mapped by the real file and is not tracked, so a power cut does not put it
// back.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Of(f)->real->pMethods->xShmMap(Of(f)->real, region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->real->pMethods->xShmLock(Of(f)->real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Of(f)->real->pMethods->xShmBarrier(Of(f)->real);
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Of(f)->real->pMethods->xShmUnmap(Of(f)->real, deleteFlag);
}
// Pages SQLite gets through a memory map do not pass through Read and so do not use up
// failingReads.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Of(f)->real->pMethods->xFetch(Of(f)->real, offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Of(f)->real->pMethods->xUnfetch(Of(f)->real, offset, p);
}

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory and fetch calls are there, so the real file must offer them too.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    WriteTo,
    TruncateTo,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = Of(file);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
    // open has succeeded.
    f->base.pMethods = nullptr;
    // The real file's structure lies right behind this one, in the room that szOsFile asks for.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    // Asked before the real open, which may create the file. Afterwards a new file could not be
    // told from an old one.
    const bool exists = name && ::access(name, F_OK) == 0;
    if (shim->plan.readOnlyFileSystem && (flags & SQLITE_OPEN_READWRITE)) {
        // Applies to temporary files too: they have no name, so they count as not existing.
        if (!exists) return SQLITE_CANTOPEN;
        // An existing file is opened for reading instead of refused, and outFlags lets SQLite
        // learn of it from the real open.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = shim->real->xOpen(shim->real, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    f->base.pMethods = &kMethods;
    f->path = -1;
    struct stat opened {};
    // A file without a name, or whose name leads nowhere by now, keeps path -1 and is not tracked.
    if (!name || ::stat(name, &opened) != 0) return SQLITE_OK;
    // A file already on the disk when first seen is durable as it is.
    if (auto it = shim->files.find(name); it == shim->files.end() || it->second.inode != opened.st_ino)
        shim->files[name] = Tracked{opened.st_ino, exists ? ReadWhole(name) : "", {}};
    // Opening a path again adds another entry here, but both opens share one Tracked record, as it
    // is found by name.
    f->path = static_cast<int>(shim->paths.size());
    shim->paths.emplace_back(name);
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (shim->plan.readOnlyFileSystem) return SQLITE_IOERR_DELETE;
    // Without a record PowerCut does not bring the file back: a deletion counts as durable at
    // once.
    shim->files.erase(name);
    return shim->real->xDelete(shim->real, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
    const int rc = shim->real->xAccess(shim->real, name, flags, result);
    // Only the question whether the file can be written gets a changed answer. Whether it exists
    // is still answered truthfully.
    if (shim->plan.readOnlyFileSystem && flags == SQLITE_ACCESS_READWRITE) *result = 0;
    return rc;
}

// The VFS's other entries are the real one's.
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return shim->real->xFullPathname(shim->real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return shim->real->xDlOpen(shim->real, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    shim->real->xDlError(shim->real, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return shim->real->xDlSym(shim->real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    shim->real->xDlClose(shim->real, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return shim->real->xRandomness(shim->real, size, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return shim->real->xSleep(shim->real, micros);
}
int CurrentTime(sqlite3_vfs*, double* now) {
    return shim->real->xCurrentTime(shim->real, now);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return shim->real->xGetLastError(shim->real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return shim->real->xCurrentTimeInt64(shim->real, now);
}

}  // namespace

FaultVfs::FaultVfs(FaultPlan plan) {
    shim = std::make_unique<Shim>();
    shim->plan = std::move(plan);
    shim->random.seed(shim->plan.seed);
    // Found by name rather than as the default, so the shim always sits on the real VFS. The name
    // exists in SQLite's builds for Unix.
    shim->real = sqlite3_vfs_find("unix");
    sqlite3_vfs& vfs = shim->vfs;
    // Version 2 ends with xCurrentTimeInt64, so SQLite does not look for the system-call entries
    // of version 3.
    vfs.iVersion = 2;
    // Room for both structures in the one block SQLite allocates for a file.
    vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + shim->real->szOsFile;
    vfs.mxPathname = shim->real->mxPathname;
    vfs.zName = "huntdown-faults";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so code that names no VFS goes through the shim unchanged.
    sqlite3_vfs_register(&vfs, 1);
}

FaultVfs::~FaultVfs() {
    // SQLite must let go of the VFS before the Shim that holds it is freed. A file still open by
    // then would call into a shim that is gone.
    sqlite3_vfs_unregister(&shim->vfs);
    sqlite3_vfs_register(shim->real, 1);
    shim.reset();
}

// The count of a run without a cut gives the range for powerCutAtWrite: if it is 12, cuts at 1 to
// 12 strike an identical run.
int FaultVfs::writes() const {
    return shim->writes;
}
int FaultVfs::syncs() const {
    return shim->syncs;
}

}  // namespace engine::testing
