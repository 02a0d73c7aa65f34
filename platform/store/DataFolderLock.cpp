/*
 * Creates the data folder and a lock file in it, then holds an exclusive flock through an open
 * descriptor for as long as the object lives. A failed step gives a null result and, if asked for,
 * a message with the cause. The file stays on disk after release, since the flock counts and not
 * the file's existence.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<DataFolderLock> {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return fail("cannot create the data folder " + folder.string() + ": " + ec.message());
    if (!std::filesystem::is_directory(folder, ec))
        return fail("the data folder " + folder.string() + " is not a folder");
    const std::filesystem::path file = folder / kFileName;
    // O_CLOEXEC keeps the descriptor out of programs this process executes, which could otherwise
    // hold the lock after it ends. O_NOFOLLOW makes a symbolic link at this path an error.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int why = errno;
        if (why == EACCES || why == EROFS || why == EPERM)
            return fail("the data folder " + folder.string() + " is read-only (" + std::strerror(why) +
                        "); the game keeps its save there, so give it a folder it can write (--data-dir)");
        return fail("cannot open the lock file " + file.string() + ": " + std::strerror(why));
    }
    // LOCK_NB fails at once instead of waiting for the holder to finish.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int why = errno;
        close(fd);
        if (why == EWOULDBLOCK)
            return fail("another copy of the game is running on the data folder " + folder.string() +
                        "; close it first, or give this one another folder (--data-dir)");
        return fail("cannot lock " + file.string() + ": " + std::strerror(why));
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0)
        close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace platform
