#pragma once
#include <set>

namespace engine::testing {

// What the disk under SQLite does wrong. Writes count, from 1, over every file; so do syncs.
struct FaultPlan {
    // The power goes at this write (before it lands): every file is put back to what its last
    // good sync made durable and the process ends at once. 0: never.
    int powerCutAtWrite = 0;
    // At the cut, each write since the file's last sync lands whole, not at all, or torn after a
    // whole number of 512-byte sectors, instead of not at all.
    bool tornWrites = false;
    // These syncs fail, and the writes they were to make durable never will be (the kernel drops
    // the dirty pages after a failed write-back), though reads still see them until the power goes.
    std::set<int> failingSyncs;
    // The first reads of a main database file fail with an I/O error.
    int failingReads = 0;
    // Files open for reading only; nothing can be created, written or deleted.
    bool readOnlyFileSystem = false;
    unsigned seed = 1;
};

// A SQLite VFS over the default one that carries out a FaultPlan, installed as the default VFS
// for its lifetime (one at a time). Syncs that succeed are only recorded, not made: what is
// durable is tracked here, which is all a power cut needs and keeps the tests off the disk's
// own sync times.
class FaultVfs {
public:
    explicit FaultVfs(FaultPlan plan);
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    int writes() const;
    int syncs() const;
};

}  // namespace engine::testing
