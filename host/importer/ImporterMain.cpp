// sceneimport FILE | sceneimport [--time-limit SECONDS] --hex HEXPATH | sceneimport --extensions
//
// Reads FILE through Assimp without any post-processing and writes the answer document
// (Answer.h) on standard output. scenehost passes the path hex-encoded, so that no quoting
// or code-page conversion on the way through Wine can change it. --extensions lists the
// file extensions Assimp reads, one a line. The exit code is 0 whenever an answer was
// written, error answers included.
#include "Answer.h"
#include "ProcessLimits.h"
#include "SceneOutline.h"
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace sceneimport {
namespace {

// The host's bounds (host/app/scenefiles/Limits.h): four million nodes, names that leave
// room for the suffix that makes them unique.
constexpr size_t kMaxItems = 4000000;
constexpr size_t kMaxNameBytes = 1008;
constexpr unsigned kDefaultTimeLimit = 600;
// Most of Assimp's readers recurse over the file's nesting.
constexpr size_t kImportStackBytes = size_t(1) << 30;

struct Arguments {
    std::string path;
    unsigned timeLimit = kDefaultTimeLimit;
    bool listExtensions = false;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> DecodeHex(const std::string& hex) {
    if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        bytes += char(high << 4 | low);
    }
    return bytes;
}

std::optional<unsigned> ParseSeconds(const std::string& text) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned v = unsigned(std::stoul(text));
    if (v == 0) return std::nullopt;
    return v;
}

std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--extensions") {
            a.listExtensions = true;
        } else if (arg == "--time-limit" && hasValue) {
            const auto seconds = ParseSeconds(argv[++i]);
            if (!seconds) return std::nullopt;
            a.timeLimit = *seconds;
        } else if (arg == "--hex" && hasValue && a.path.empty()) {
            const auto path = DecodeHex(argv[++i]);
            if (!path) return std::nullopt;
            a.path = *path;
        } else if (!arg.empty() && arg[0] != '-' && a.path.empty()) {
            a.path = arg;
        } else {
            return std::nullopt;
        }
    }
    if (a.listExtensions == !a.path.empty()) return std::nullopt;
    return a;
}

std::string ExtensionLines() {
    std::string list;
    Assimp::Importer().GetExtensionList(list);  // "*.3ds;*.ac;..."
    std::string lines;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        if (item.compare(0, 2, "*.") == 0) lines += item.substr(1) + "\n";
        start = end + 1;
    }
    return lines;
}

// Refuses what Assimp would block on or misread: a missing path, a folder, a pipe, a device.
void CheckRegularFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot open the file: " + std::string(strerror(errno)));
    if (!S_ISREG(info.st_mode)) throw std::runtime_error("not a regular file");
}

std::string ImportAnswer(const std::string& path) {
    try {
        CheckRegularFile(path);
        Assimp::Importer importer;
        // The pivot helper nodes are the reader's, not the file's: fold them into their node.
        importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
        // Collada nodes by the names people gave them, not by their ids.
        importer.SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_USE_COLLADA_NAMES, true);
        const aiScene* scene = importer.ReadFile(path, 0);
        if (!scene) {
            const char* reason = importer.GetErrorString();
            return ErrorAnswer(reason && *reason ? reason : "Assimp could not read the file");
        }
        return OutlineAnswer(OutlineOf(*scene, kMaxItems, kMaxNameBytes));
    } catch (const std::bad_alloc&) {
        return ErrorAnswer("not enough memory to import the file");
    } catch (const std::exception& e) {
        return ErrorAnswer(e.what());
    }
}

struct ImportJob {
    std::string path;
    std::string answer;
};

void* RunImportJob(void* job) {
    auto* j = static_cast<ImportJob*>(job);
    j->answer = ImportAnswer(j->path);
    return nullptr;
}

// The import on a thread of its own, for the stack it needs.
std::string ImportOnLargeStack(const std::string& path) {
    ImportJob job{path, ""};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kImportStackBytes);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attr, RunImportJob, &job) == 0;
    pthread_attr_destroy(&attr);
    if (!started) return ImportAnswer(path);
    pthread_join(thread, nullptr);
    return job.answer;
}

// Standard output may be a socket that Wine keeps non-blocking: a full buffer means wait
// until the host has read some, not give up.
bool WriteAll(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            if (poll(&out, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The answer is the only output; whatever a reader prints goes nowhere.
void SilenceStandardError() {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

}  // namespace
}  // namespace sceneimport

int main(int argc, char** argv) {
    using namespace sceneimport;
    const std::optional<Arguments> args = ParseArguments(argc, argv);
    if (!args) {
        std::fputs(
            "usage: sceneimport FILE | sceneimport [--time-limit SECONDS] --hex HEXPATH | "
            "sceneimport --extensions\n",
            stderr);
        return 2;
    }
    if (args->listExtensions) return WriteAll(ExtensionLines()) ? 0 : 1;
    SilenceStandardError();
    StartImportLimits(args->timeLimit,
                      ErrorAnswer("the import took longer than " + std::to_string(args->timeLimit) + " s"));
    const std::string answer = ImportOnLargeStack(args->path);
    EndImportLimits();
    return WriteAll(answer) ? 0 : 1;
}
