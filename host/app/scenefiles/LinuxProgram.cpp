// Wine-specific process start-up: wine_get_unix_file_name for Linux names; a socket pair
// on 127.0.0.1 for the output.
#include "LinuxProgram.h"

#include <winsock2.h>
#include <windows.h>
#include "hostutil/WideText.h"
#include "hostutil/Win32Handles.h"
#include <stdexcept>

namespace scenefiles {
namespace {

struct SocketClose {
    void operator()(SOCKET s) const noexcept { closesocket(s); }
};
// Sockets are handles and never 0, which the holder takes for none.
using Socket = hostutil::UniqueHandle<SOCKET, SocketClose>;

Socket NewStreamSocket() {
    // Blocking, not overlapped: Wine hands the socket's descriptor to the Linux program as it is.
    const SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0);
    return Socket(s == INVALID_SOCKET ? SOCKET() : s);
}

[[noreturn]] void FailStart(const std::string& what) {
    throw std::runtime_error(what + " (error " + std::to_string(WSAGetLastError()) + ")");
}

void StartWinsock() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) throw std::runtime_error("cannot start Windows sockets");
}

bool SameAddress(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// Two connected ends; the peer of ours is checked to be the other one, so no other local
// process can slip in between listen and accept.
void ConnectPair(Socket& ours, Socket& theirs) {
    Socket listener = NewStreamSocket();
    if (!listener) FailStart("cannot create a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener.get(), 1) != 0 || getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length))
        FailStart("cannot listen on the loopback address");
    Socket client = NewStreamSocket();
    if (!client || connect(client.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        FailStart("cannot connect on the loopback address");
    sockaddr_in peer{}, expected{};
    int peerLength = sizeof peer, expectedLength = sizeof expected;
    const SOCKET accepted = accept(listener.get(), reinterpret_cast<sockaddr*>(&peer), &peerLength);
    Socket server(accepted == INVALID_SOCKET ? SOCKET() : accepted);
    if (!server || getsockname(client.get(), reinterpret_cast<sockaddr*>(&expected), &expectedLength) != 0 ||
        !SameAddress(peer, expected))
        FailStart("cannot accept the output connection");
    ours = std::move(server);
    theirs = std::move(client);
}

// One argument as Windows splits command lines: quoted when needed, backslashes before
// quotes doubled.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

void Start(const std::wstring& program, const std::vector<std::string>& arguments, SOCKET output) {
    std::wstring commandLine = Quoted(program);
    for (const std::string& a : arguments) commandLine += L" " + Quoted(hostutil::WidenUtf8(a));
    HANDLE handle = reinterpret_cast<HANDLE>(output);
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = handle;
    startup.hStdError = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION started{};
    // A detached program keeps the standard handles it is given; with a console to attach
    // to, Wine would give it /dev/null instead.
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr,
                        &startup, &started)) {
        const DWORD code = GetLastError();
        throw std::runtime_error("cannot start it (error " + std::to_string(code) + ")");
    }
    if (started.hThread) CloseHandle(started.hThread);
    if (started.hProcess) CloseHandle(started.hProcess);
}

// Wine's kernel32 export that names a path as Linux sees it (the string is the caller's to
// free from the process heap); absent on Windows.
using ToLinuxName = char*(CDECL*)(LPCWSTR);
ToLinuxName WineToLinuxName() {
    static const auto function = reinterpret_cast<ToLinuxName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    return function;
}

// Sets failure to the socket error that ended the reading, 0 when the program closed its end.
ProgramOutput ReadUntilClosed(SOCKET s, size_t maxBytes, int& failure) {
    ProgramOutput out;
    char buffer[1 << 16];
    failure = 0;
    for (;;) {
        const int got = recv(s, buffer, sizeof buffer, 0);
        if (got < 0) failure = WSAGetLastError();
        if (got <= 0) break;
        if (size_t(got) > maxBytes - out.text.size()) {
            out.overflowed = true;
            break;
        }
        out.text.append(buffer, size_t(got));
    }
    return out;
}

}  // namespace

bool RunningUnderWine() { return WineToLinuxName() != nullptr; }

std::optional<std::string> LinuxPathOf(const std::string& hostPath) {
    const ToLinuxName toLinux = WineToLinuxName();
    if (!toLinux || hostPath.empty()) return std::nullopt;
    char* name = toLinux(hostutil::WidenUtf8(hostPath).c_str());
    if (!name) return std::nullopt;
    std::string result = name;
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

ProgramOutput RunLinuxProgram(const std::string& program, const std::vector<std::string>& arguments, size_t maxBytes) {
    StartWinsock();
    // Now and then (one run in a few dozen, timing-dependent) Wine fails the first read of
    // our end with "not a socket" after starting the program. The programs run here only
    // read files, so running one again is harmless; any other failure ends it.
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        Socket ours, theirs;
        ConnectPair(ours, theirs);
        SetHandleInformation(reinterpret_cast<HANDLE>(ours.get()), HANDLE_FLAG_INHERIT, 0);
        Start(hostutil::WidenUtf8(program), arguments, theirs.get());
        // Only the program holds its end now, so its exit ends the reading.
        theirs.reset();
        int failure = 0;
        ProgramOutput out = ReadUntilClosed(ours.get(), maxBytes, failure);
        if (!failure) return out;
        if (failure != WSAENOTSOCK || !out.text.empty() || attempt == kAttempts)
            throw std::runtime_error("cannot read its output (error " + std::to_string(failure) + ")");
    }
}

}  // namespace scenefiles
