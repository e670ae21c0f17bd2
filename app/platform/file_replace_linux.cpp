#include "platform/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace kestrova::platform {

namespace {

std::string failure(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::string replaceFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::string target = folder + "/" + name;
    std::random_device random;
    std::string temporary;
    int file = -1;
    // A fresh name, created here and nowhere else: nothing planted under it is opened.
    for (int attempt = 0; attempt < 16 && file < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(random()));
        temporary = target + suffix;
        // Its owner's alone: the file may hold a secret, and other users share the machine.
        file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0 && errno != EEXIST)
            return failure("cannot create", temporary);
    }
    if (file < 0)
        return "cannot create a temporary file beside " + target;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(file, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            const std::string error = failure("cannot write", temporary);
            ::close(file);
            ::unlink(temporary.c_str());
            return error;
        }
        written += std::size_t(step);
    }
    if (::fsync(file) != 0 || ::close(file) != 0) {
        const std::string error = failure("cannot write", temporary);
        ::unlink(temporary.c_str());
        return error;
    }
    // Replaces the name itself: a link there is swapped out, its target untouched.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string error = failure("cannot replace", target);
        ::unlink(temporary.c_str());
        return error;
    }
    return {};
}

}  // namespace kestrova::platform
