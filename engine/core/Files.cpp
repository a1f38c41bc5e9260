/*
 * Finds the program's two data folders and reads and replaces whole files, reporting file errors
 * as text. Each folder is resolved on the first request and kept in a static, so later changes to
 * the environment have no effect, while a setter replaces the kept path for later calls. Reading
 * goes through one capped routine, which the text variant wraps. Writing builds a complete
 * temporary beside the target and renames it into place. The statics have no lock.
 */
#include "engine/core/Files.h"

#include "engine/core/DataFolders.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/core/Platform.h"

namespace engine {

namespace {
std::optional<std::filesystem::path> s_Persistent;
std::optional<std::filesystem::path> s_Application;

// Reads errno at the moment of the call, so it must run before any other call that could overwrite
// it.
std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }
} // namespace

std::filesystem::path Files::PersistentDataPath()
{
    if (s_Persistent) return *s_Persistent;
    // A variable set to an empty string counts as unset and falls through to the next choice.
    if (const char* env = std::getenv("REFRACT_DATA_DIR"); env != nullptr && *env != '\0') {
        s_Persistent = std::filesystem::path(env);
    } else if (char* pref = SDL_GetPrefPath("", "Refract"); pref != nullptr) {
        s_Persistent = std::filesystem::path(pref);
        SDL_free(pref);
    } else {
        s_Persistent = std::filesystem::temp_directory_path() / "Refract";
    }
    std::error_code ec;
    // The error code is dropped, so the path is returned even when the folder could not be
    // created.
    std::filesystem::create_directories(*s_Persistent, ec);
    return *s_Persistent;
}

void Files::SetPersistentDataPath(const std::filesystem::path& path)
{
    s_Persistent = path;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

std::filesystem::path Files::ApplicationDataPath()
{
    if (s_Application) return *s_Application;
    if (const char* env = std::getenv("REFRACT_APP_DIR"); env != nullptr && *env != '\0') {
        s_Application = std::filesystem::path(env);
        return *s_Application;
    }
    s_Application = DataFolders::FindApplicationData();
    return *s_Application;
}

void Files::SetApplicationDataPath(const std::filesystem::path& path) { s_Application = path; }

Files::ReadResult Files::ReadFile(const std::filesystem::path& path, std::uint64_t maxBytes)
{
    ReadResult result;
    const std::string name = path.string();
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.Error = "cannot open " + name + ": " + ErrnoText();
        return result;
    }
    // Closes the descriptor on each of the returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asking the open descriptor rather than the path means the checks describe the very file that
    // is read, even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        result.Error = "cannot read " + name + ": " + ErrnoText();
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.Error = name + " is not a regular file";
        return result;
    }
    const auto tooLarge = [&](std::uint64_t size) {
        return name + " is " + std::to_string(size) + " bytes, above the limit of " + std::to_string(maxBytes) +
            " bytes for this kind of file";
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        result.Error = tooLarge(static_cast<std::uint64_t>(info.st_size));
        return result;
    }
    // The file may grow between the size check and the read: read at most one byte past the
    // cap, which is enough to tell.
    const std::uint64_t limit = maxBytes == UINT64_MAX ? maxBytes : maxBytes + 1;
    std::string& buffer = result.Bytes;
    buffer.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        // A full buffer does not prove the end of the file, only a read of 0 does. With a 10-byte
        // file and a cap of 100, the buffer grows from 10 to 101, the next read returns 0, and the
        // result is trimmed back to 10.
        if (filled == buffer.size()) {
            if (buffer.size() >= limit) break;
            buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, buffer.size() + 65536)));
        }
        const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.Error = "cannot read " + name + ": " + ErrnoText();
            buffer.clear();
            return result;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    buffer.resize(filled);
    if (filled > maxBytes) {
        // Reading stopped one byte past the cap, so for a file that grew this reports cap + 1, not
        // its full size.
        result.Error = tooLarge(filled);
        buffer.clear();
    }
    return result;
}

std::optional<std::string> Files::ReadText(const std::filesystem::path& path)
{
    ReadResult read = ReadFile(path, MaxAnyBytes);
    if (!read.Ok()) return std::nullopt;
    return std::move(read.Bytes);
}

std::optional<std::string> Files::WriteAtomic(const std::filesystem::path& path, std::string_view bytes)
{
    // The temporary shares the target's folder because rename cannot cross file systems; a bare
    // file name has no parent and uses the current folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A fresh name per attempt; O_EXCL | O_NOFOLLOW refuse anything already there, a link included.
    static std::atomic<std::uint64_t> s_Counter{0};
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder /
            ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." + std::to_string(s_Counter.fetch_add(1)) +
                ".tmp");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name collision is worth another attempt with the next counter value.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return "cannot create a temporary file in " + folder.string() + ": " + ErrnoText();

    const auto fail = [&](const std::string& what) -> std::optional<std::string> {
        // The text is built first, since close and unlink may change errno.
        const std::string text = what + ": " + ErrnoText();
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return text;
    };
    std::size_t written = 0;
    // write may accept fewer bytes than asked, so continue from what was taken.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + temp.string());
        }
        written += static_cast<std::size_t>(n);
    }
    // Syncing must precede the rename, or a crash could leave the target's name on content that
    // never reached the disk.
    if (::fsync(fd) != 0) return fail("cannot sync " + temp.string());
    const int closed = ::close(fd);
    // Keeps the fail helper from closing the number again, which another thread may already have
    // been given.
    fd = -1;
    if (closed != 0) return fail("cannot write " + temp.string());
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path.string());
    // The rename itself is durable only once the folder's entry is on disk.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Platform::PersistentDataWritten();
    return std::nullopt;
}

} // namespace engine
