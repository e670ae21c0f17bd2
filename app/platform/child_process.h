#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::platform {

// A program run with a list of arguments, never through a shell: each argument reaches the
// program whole, whatever characters it holds, and none can add a command. Windows only;
// elsewhere it never starts and says so.
class ChildProcess {
public:
    // `program` is a full path, or the bare name of a program in the system folder (never looked
    // for in the current folder or beside this program). It starts without a window.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return _process != 0; }
    // Why it did not start; empty when it did.
    const std::string& error() const { return _error; }
    // The exit code once it has ended; none while it runs, or when it never started.
    std::optional<int> exitCode() const;

private:
    std::intptr_t _process = 0;
    std::string _error;
};

// The system tool that keeps ports out of the dynamic range, and its arguments for one TCP port.
inline constexpr char kPortExclusionProgram[] = "netsh";
inline std::vector<std::string> portExclusionArguments(int port) {
    return {"int",
            "ipv4",
            "add",
            "excludedportrange",
            "protocol=tcp",
            "startport=" + std::to_string(port),
            "numberofports=1"};
}

}  // namespace kestrova::platform
