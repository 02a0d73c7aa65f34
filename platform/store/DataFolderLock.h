#pragma once
// One copy of the game per data folder. Two copies on one save would fight over its write lock
// (every frame stalls, changes are lost at exit), so a run takes this lock before it touches the
// folder and keeps it to the end. The lock is an flock on "<folder>/paintcrew.lock": the system
// drops it when the process ends, however it ends, so a killed run leaves nothing stale behind.

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class DataFolderLock {
public:
    // Takes the folder's lock (making the folder when missing). Returns nullptr with `error` set
    // when another process holds it or the folder cannot be written.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string* error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "paintcrew.lock";

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace platform
