// The host's Win32 duties, run under wine: argument conversion, registry, title-bar theme rule, the
// code-signature check, the program's resources, programs started with an argument list and the
// game's integration file put in place without following a link. A plain
// program: prints each failure and exits non-zero.
#include "platform/arguments.h"
#include "platform/child_process.h"
#include "platform/code_signature.h"
#include "platform/file_replace.h"
#include "platform/instance_channel.h"
#include "platform/process_host.h"
#include "platform/registry.h"
#include "platform/url_scheme.h"
#include "platform/wide_text_win.h"
#include "platform/window_theme.h"

#include <windows.h>

#include <sddl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kestrova::platform;

namespace {

// Counts failed checks across every test function. wmain turns a nonzero count into exit code 1
// after printing the total.
int failures = 0;

// Each check prints one PASS or FAIL line and never stops the run, so later tests still execute
// after a failure.
void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
    if (!ok)
        ++failures;
}

// Writes each byte as two lowercase hex digits, high nibble first, so byte 0xc3 becomes "c3" and
// "a" becomes "61". An empty input gives "-", so an empty argument still leaves a visible,
// distinct line.
std::string hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// The child half: writes the arguments it was given, hex-encoded, one a line.
int runChild() {
    // The expected text in argumentsCrossTheProcessBoundary shows the list begins with "--child"
    // rather than the program path, so index 1 is the output file's path. at throws if it is
    // absent.
    const std::vector<std::string> arguments = commandLineArguments(0, nullptr);
    std::ofstream out(arguments.at(1), std::ios::binary);
    for (const std::string& argument : arguments)
        out << hex(argument) << "\n";
    return 0;
}

// Set to a file path, the program records the arguments it was given there instead of testing:
// it stands in for a system tool.
const wchar_t kRecordTo[] = L"KESTROVA_RECORD_ARGUMENTS";

// Makes the same record as runChild, but to the file named by the environment variable. As the
// expected lists show, the record starts with the first argument after the program.
int recordArguments(const std::wstring& path) {
    const std::vector<std::string> arguments = commandLineArguments(0, nullptr);
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    for (const std::string& argument : arguments)
        out << hex(argument) << "\n";
    return 0;
}

void argumentsCrossTheProcessBoundary() {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t tempDir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tempDir);
    const std::wstring outPath = std::wstring(tempDir) + L"kestrova_args.txt";
    // An unpaired high surrogate in the third argument; the ones after it must keep their places.
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --child \"" + outPath + L"\" a b";
    // The high surrogate sits between "b" and "c", so all three form one argument. The expected
    // text holds "-" in that place, meaning that argument arrives empty.
    commandLine += wchar_t(0xD800);
    commandLine += L"c \"d e\" \x00e7\x00e3o";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command-line buffer, which is why the mutable data() of a
    // local string is passed.
    const BOOL started =
        ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    check(started, "child process starts");
    if (!started)
        return;
    ::WaitForSingleObject(process.hProcess, 30000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    std::ifstream in(std::filesystem::path(outPath), std::ios::binary);
    std::stringstream lines;
    lines << in.rdbuf();
    // The expected order is "--child", the output path, "a", the emptied argument as "-", "d e"
    // with its space kept by the quotes, and then the last argument in UTF-8.
    const std::string expected = hex("--child") + "\n" + hex(std::string(outPath.begin(), outPath.end())) + "\n" +
                                 hex("a") + "\n" + "-\n" + hex("d e") + "\n" + hex("\xc3\xa7\xc3\xa3o") + "\n";
    check(lines.str() == expected, "an invalid argument arrives as \"\" and the later ones keep their places");
    ::DeleteFileW(outPath.c_str());
}

void utf16Conversion() {
    check(utf16ToUtf8(u"kestrova://dashboard/store") == std::optional<std::string>("kestrova://dashboard/store"),
          "plain text converts");
    // A character beyond the basic plane, stored as a surrogate pair, must come out as its
    // four-byte UTF-8 form.
    check(utf16ToUtf8(u"a\U0001F600") == std::optional<std::string>("a\xF0\x9F\x98\x80"), "surrogate pair converts");
    // The trailing 0 ends the string. The low surrogate has no high one before it, so the
    // conversion gives no value.
    const char16_t lone[] = {u'x', char16_t(0xDC01), 0};
    check(!utf16ToUtf8(lone).has_value(), "lone low surrogate is rejected");
}

void registryRoundTrip() {
    // All values go under one test key in HKEY_CURRENT_USER, which is removed as a whole tree at
    // the end so a rerun starts without leftovers.
    const std::string key = "Software\\KestrovaTest";
    check(writeUserString(key, "name", "valor \xc3\xa7"), "write text");
    check(readUserString(key, "name") == std::optional<std::string>("valor \xc3\xa7"), "read text back");
    // An empty value name addresses the key's default value. The nested subkeys under the test key
    // come into being with this write, as the read-back shows.
    check(writeUserString(key + "\\shell\\open\\command", "", "\"C:\\k.exe\" \"%1\""), "write default value");
    check(readUserString(key + "\\shell\\open\\command", "") == std::optional<std::string>("\"C:\\k.exe\" \"%1\""),
          "read default value back");
    check(writeUserDword(key, "n", 7) && readUserDword(key, "n") == std::optional<uint32_t>(7), "dword round trip");
    // Reads are typed, so the string stored under "name" must not come back as a DWORD.
    check(!readUserDword(key, "name").has_value(), "a text is not read as a dword");
    check(deleteUserValue(key, "n") && !readUserDword(key, "n").has_value(), "delete value");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KestrovaTest");
}

void titleBarFollowsTheSystemTheme() {
    check(!darkTitleBarFor(std::nullopt).has_value() && darkTitleBarFor(0u) == std::optional<bool>(true) &&
              darkTitleBarFor(1u) == std::optional<bool>(false) && darkTitleBarFor(2u) == std::optional<bool>(false),
          "theme rule: 0 is dark, any other value light, none leaves it");

    const std::string personalize = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    // The user's setting is saved before the test overwrites it and restored at the end. When
    // there was none, the delete below already leaves it absent.
    const std::optional<uint32_t> original = readUserDword(personalize, "AppsUseLightTheme");
    HWND window = ::CreateWindowW(L"STATIC", L"kestrova", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, HWND_MESSAGE, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    // A message-only window needs no display, which wine would otherwise ask for.
    check(window != nullptr, "a real window");
    // applySystemTheme reads the value afresh on each call, as the two writes with opposite
    // results show.
    writeUserDword(personalize, "AppsUseLightTheme", 0);
    check(applySystemTheme(window) == std::optional<bool>(true), "value 0 sets the dark title bar");
    writeUserDword(personalize, "AppsUseLightTheme", 1);
    check(applySystemTheme(window) == std::optional<bool>(false), "value 1 sets the light title bar");
    deleteUserValue(personalize, "AppsUseLightTheme");
    check(!applySystemTheme(window).has_value(), "no value: no call");
    if (original)
        writeUserDword(personalize, "AppsUseLightTheme", *original);
    ::DestroyWindow(window);

    MSG message{};
    message.message = WM_DWMCOLORIZATIONCOLORCHANGED;
    // Only the message id is set, so isSystemColoursChange must decide from that alone.
    check(isSystemColoursChange(&message), "colour change message re-applies the theme");
    message.message = WM_PAINT;
    check(!isSystemColoursChange(&message), "other messages do not");
}

void urlSchemeForTheUser() {
    const std::string program = "C:\\Program Files\\Kestrova App\\kestrova_app.exe";
    const std::string command = "\"C:\\Program Files\\Kestrova App\\kestrova_app.exe\" \"%1\"";
    // The program path and the "%1" placeholder are each wrapped in quotes and joined by a space,
    // so a path with spaces stays one token.
    check(urlSchemeOpenCommand(program) == command, "the open command quotes the program path and the link");
    bool refused = false;
    try {
        // A quote inside the path cannot sit inside the quoted command, so urlSchemeOpenCommand
        // throws UrlSchemeError instead of returning.
        urlSchemeOpenCommand("C:\\a\"b.exe");
    } catch (const UrlSchemeError&) {
        refused = true;
    }
    check(refused, "a path with a quote is refused");

    try {
        // A throw here is recorded as a failure carrying the error's message, and the registry
        // checks below still run.
        registerUrlScheme(program);
    } catch (const UrlSchemeError& error) {
        check(false, error.what());
    }
    check(readUserString("Software\\Classes\\kestrova", "URL Protocol") == std::optional<std::string>(""),
          "HKCU\\Software\\Classes\\kestrova has \"URL Protocol\" empty");
    check(
        readUserString("Software\\Classes\\kestrova\\shell\\open\\command", "") == std::optional<std::string>(command),
        "shell\\open\\command runs \"<path>\" \"%1\"");
    // Registering again (the program moved) replaces the command.
    try {
        registerUrlScheme("C:\\k\\kestrova_app.exe");
    } catch (const UrlSchemeError& error) {
        check(false, error.what());
    }
    check(readUserString("Software\\Classes\\kestrova\\shell\\open\\command", "") ==
              std::optional<std::string>("\"C:\\k\\kestrova_app.exe\" \"%1\""),
          "a second registration replaces the command");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\kestrova");
}

// With a null module handle the lookup searches this program's own image. A missing resource gives
// an empty string, which fails the checks that use it.
std::string resourceText(const wchar_t* name, const wchar_t* type) {
    HRSRC resource = ::FindResourceW(nullptr, name, type);
    if (resource == nullptr)
        return {};
    HGLOBAL loaded = ::LoadResource(nullptr, resource);
    const auto* data = static_cast<const char*>(::LockResource(loaded));
    // The resource data is not null-terminated, so its length comes from SizeofResource.
    return std::string(data, ::SizeofResource(nullptr, resource));
}

void programResources() {
    const std::string key = resourceText(L"DSAPUB", L"DSAPEM");
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // the PEM public key header.
    check(key.rfind("-----BEGIN PUBLIC KEY-----", 0) == 0, "update key resource DSAPEM/DSAPUB");
    check(::FindResourceW(nullptr, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */) != nullptr,
          "icon group 101");
    const std::string manifest = resourceText(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    check(manifest.find("PerMonitorV2") != std::string::npos && manifest.find("asInvoker") != std::string::npos,
          "manifest: PerMonitorV2 and asInvoker");

    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    DWORD handle = 0;
    // A size of 0 means there is no version block. The strings then stay empty and both checks
    // below fail.
    const DWORD size = ::GetFileVersionInfoSizeW(self, &handle);
    std::vector<char> block(size);
    std::wstring product;
    std::wstring name;
    if (size > 0 && ::GetFileVersionInfoW(self, 0, size, block.data())) {
        wchar_t* value = nullptr;
        UINT length = 0;
        if (::VerQueryValueW(block.data(), L"\\StringFileInfo\\040904e4\\ProductVersion",
                             reinterpret_cast<void**>(&value), &length))
            product = value;
        if (::VerQueryValueW(block.data(), L"\\StringFileInfo\\040904e4\\ProductName", reinterpret_cast<void**>(&value),
                             &length))
            name = value;
    }
    check(product == L"2.12.20+82", "version block ProductVersion 2.12.20+82");
    check(name == L"kestrova_app", "version block ProductName kestrova_app");
}

void unsignedFilesAreNotVerified() {
    wchar_t tempDir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tempDir);
    const std::wstring installer = std::wstring(tempDir) + L"kestrova-unsigned-\x00e7.exe";
    {
        std::ofstream out(std::filesystem::path(installer), std::ios::binary);
        // "MZ" followed by 4096 zero bytes makes a file that starts like an executable but carries
        // no signature.
        out << "MZ" << std::string(4096, '\0');
    }
    const CodeSignatureCheck unsignedFile = checkCodeSignature(fromWide(installer), "Kestrova");
    check(!unsignedFile.verified && !unsignedFile.reason.empty(), "an unsigned file is not verified");
    check(unsignedFile.failure != CodeSignatureCheck::Failure::none, "and its failure has a kind");
    // An empty publisher does not widen the match, so the same unsigned file still fails.
    check(!checkCodeSignature(fromWide(installer), "").verified, "nor without a publisher to match");
    ::DeleteFileW(installer.c_str());
    // The file was just deleted, so this is the missing-file case on the very same path.
    check(!checkCodeSignature(fromWide(installer), "Kestrova").verified, "a missing file is not verified");

    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    check(!checkCodeSignature(fromWide(self), "Kestrova").verified, "this unsigned program is not verified");
    check(!checkCodeSignature("", "Kestrova").verified, "an empty path is not verified");
}

// The user's SID found from the user's name, a way apart from the process token.
std::string currentUserSid() {
    // Returns an empty string if any step fails, which the caller's !sid.empty() check turns into
    // a failure.
    wchar_t user[256];
    DWORD userLength = 256;
    if (!::GetUserNameW(user, &userLength))
        return {};
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof(sid);
    wchar_t domain[256];
    DWORD domainLength = 256;
    SID_NAME_USE use;
    if (!::LookupAccountNameW(nullptr, user, sid, &sidSize, domain, &domainLength, &use))
        return {};
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text))
        return {};
    // ConvertSidToStringSidW allocates the text, so it is copied into result before LocalFree
    // releases it.
    const std::string result = fromWide(text);
    ::LocalFree(text);
    return result;
}

void instanceChannelOfThisUserAndSession() {
    const std::string channel = userSessionChannelName("Kestrova");
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    const std::string sid = currentUserSid();
    // The name is the given name, a hyphen, the SID text, a hyphen and the session number. Two
    // calls with the same name must agree exactly.
    check(!sid.empty() && channel == "Kestrova-" + sid + "-" + std::to_string(session),
          "the channel is the name, the user's SID and the session id");
    check(userSessionChannelName("Kestrova") == channel, "the same name every time");
    check(userSessionChannelName("kestrova-test") != channel, "another name, another channel");

    // A pipe of that name served by this process is ours; what is not a pipe is nobody's.
    const std::wstring path = L"\\\\.\\pipe\\" + toWide(channel);
    // FILE_FLAG_FIRST_PIPE_INSTANCE makes creation fail if a pipe of that name already exists, so
    // success means this process serves it. One instance is enough for the single client.
    HANDLE server = ::CreateNamedPipeW(path.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                       PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    check(server != INVALID_HANDLE_VALUE, "the channel's pipe can be created");
    HANDLE client = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    check(client != INVALID_HANDLE_VALUE, "and reached");
    // The client end is what pipeServerIsThisUser examines, and it takes handles as std::intptr_t,
    // hence the casts.
    check(pipeServerIsThisUser(reinterpret_cast<std::intptr_t>(client)), "its server runs as this user");
    ::CloseHandle(client);
    ::CloseHandle(server);

    wchar_t tempDir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tempDir);
    const std::wstring filePath = std::wstring(tempDir) + L"kestrova-not-a-pipe.txt";
    // FILE_FLAG_DELETE_ON_CLOSE removes the file once its handle is closed, so nothing is left
    // behind.
    HANDLE file =
        ::CreateFileW(filePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    check(file != INVALID_HANDLE_VALUE && !pipeServerIsThisUser(reinterpret_cast<std::intptr_t>(file)),
          "a file is no channel of ours");
    ::CloseHandle(file);
    check(!pipeServerIsThisUser(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)), "nor an invalid handle");
}

void steamPathFromTheRegistry() {
    const std::string steam = "Software\\Valve\\Steam";
    check(writeUserString(steam, "SteamPath", "c:/program files (x86)/steam"), "write SteamPath");
    const RegistryText plain = readUserText(steam, "SteamPath");
    check(plain.text == std::optional<std::string>("c:/program files (x86)/steam") && plain.error.empty(),
          "SteamPath read as stored");

    // REG_EXPAND_SZ needs RegSetKeyValueW directly. The byte size counts the terminating null, so
    // these 22 characters take (22 + 1) * 2 = 46 bytes.
    const std::wstring expandable = L"%ProgramFiles%\\Steam \x00e7";
    ::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"Expandable", REG_EXPAND_SZ, expandable.c_str(),
                      static_cast<DWORD>((expandable.size() + 1) * sizeof(wchar_t)));
    // The environment reference stays unexpanded, because readUserText returns an expandable
    // string as stored.
    check(readUserText(steam, "Expandable").text == std::optional<std::string>("%ProgramFiles%\\Steam \xc3\xa7"),
          "an expandable text is read as stored");

    writeUserDword(steam, "Number", 7);
    const RegistryText number = readUserText(steam, "Number");
    // A DWORD under the name gives no text and an empty error, which keeps the wrong-kind case
    // apart from the missing case.
    check(!number.text && number.error.empty(), "a value of another kind is no text, and no error");
    const RegistryText missingValue = readUserText(steam, "Nothing");
    check(!missingValue.text && !missingValue.error.empty(), "a missing value gives an error");
    const RegistryText missingKey = readUserText("Software\\KestrovaNoSuchKey", "SteamPath");
    // The error text carries the system code in parentheses. Code 2 is the not-found code Windows
    // returns for an absent key.
    check(!missingKey.text && missingKey.error.find("(2)") != std::string::npos,
          "a missing key gives the system's error with its code");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Valve");
}

// Waits for a started program's end, up to the backstop.
std::optional<int> exitOf(const ChildProcess& child) {
    // Polls every 20 ms for up to 30000 ms, or 1500 polls. A program still running then gives no
    // value, which fails the comparisons that expect a code.
    for (int waited = 0; waited < 30000; waited += 20) {
        if (const std::optional<int> code = child.exitCode())
            return code;
        ::Sleep(20);
    }
    return std::nullopt;
}

std::string recorded(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::stringstream lines;
    lines << in.rdbuf();
    return lines.str();
}

void programsGetTheirArgumentListWhole() {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t tempDir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tempDir);
    const std::wstring outPath = std::wstring(tempDir) + L"kestrova_netsh.txt";
    ::SetEnvironmentVariableW(kRecordTo, outPath.c_str());

    // This program in place of netsh: it is given the reservation's arguments, one by one.
    const std::vector<std::string> reservation = portExclusionArguments(30123);
    {
        // The child is this program itself. With the environment variable set, its wmain records
        // the arguments instead of testing.
        const ChildProcess netsh(fromWide(self), reservation);
        check(netsh.started() && netsh.error().empty(), "the stand-in for netsh starts");
        check(exitOf(netsh) == std::optional<int>(0), "and its exit code is read");
    }
    std::string expected;
    // For port 30123 the list ends with "startport=30123" and "numberofports=1". Each line is hex,
    // so any change in splitting, quoting or bytes fails the comparison.
    for (const char* argument :
         {"int", "ipv4", "add", "excludedportrange", "protocol=tcp", "startport=30123", "numberofports=1"})
        expected += hex(argument) + "\n";
    check(recorded(outPath) == expected,
          "netsh's arguments: int ipv4 add excludedportrange protocol=tcp "
          "startport=<port> numberofports=1");

    // Nothing in an argument splits it, joins it to the next or reaches a shell.
    const std::vector<std::string> awkward = {
        "",      "two words", "quote\"inside",     "ends\\",    "back\\\"quote",
        "a&b|c", "%PATH%",    "\xc3\xa7\xc3\xa3o", "tab\there", "\\\\server\\x\\"};
    {
        // The list covers an empty argument, spaces and a tab, an embedded quote, a trailing
        // backslash, a backslash before a quote, shell operators, an environment reference,
        // non-ASCII bytes and a leading double backslash.
        const ChildProcess child(fromWide(self), awkward);
        check(exitOf(child) == std::optional<int>(0), "the stand-in ends");
    }
    expected.clear();
    for (const std::string& argument : awkward)
        expected += hex(argument) + "\n";
    check(recorded(outPath) == expected, "awkward arguments arrive whole and unchanged");
    ::SetEnvironmentVariableW(kRecordTo, nullptr);
    ::DeleteFileW(outPath.c_str());

    // A missing program must report that it did not start, give an error text and have no exit
    // code.
    const ChildProcess missing("C:\\kestrova\\no-such-program.exe", {});
    check(!missing.started() && !missing.error().empty() && !missing.exitCode(), "a missing program does not start");
    const ChildProcess quoted("C:\\a\"b.exe", {});
    check(!quoted.started() && !quoted.error().empty(), "a program path with a quote is refused");
    // A bare name is the system folder's program.
    const ChildProcess system("cmd", {"/c", "exit", "3"});
    // "cmd /c exit 3" must end with code 3, so both the system-folder lookup and the exit code are
    // shown to work.
    check(system.started() && exitOf(system) == std::optional<int>(3), "a bare name runs the system folder's program");
    const ChildProcess netsh(kPortExclusionProgram, portExclusionArguments(30123));
    // Only that the real netsh starts and ends is checked, not its exit code.
    check(netsh.started() && exitOf(netsh).has_value(), "the system's netsh starts and ends");
}

void theIntegrationFileReplacesWhatIsAtItsName() {
    wchar_t tempDir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tempDir);
    const std::wstring folder = std::wstring(tempDir) + L"kestrova_cfg";
    // Starts from an empty folder so the entry count at the end sees only what the test made.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string name = "gamestate_integration_kestrova.cfg";
    const std::wstring path = folder + L"\\" + toWide(name);
    const std::string folderText = fromWide(folder);

    // replaceFile returns an empty string on success and an error text otherwise, and the content
    // is read back after each call.
    check(replaceFile(folderText, name, "first").empty() && recorded(path) == "first", "the file is written");
    check(replaceFile(folderText, name, "second").empty() && recorded(path) == "second", "an earlier file is replaced");

    // A link planted at the name, pointing at another program's file: the link goes, the file stays.
    const std::wstring elsewhere = std::wstring(tempDir) + L"kestrova_elsewhere.txt";
    { std::ofstream(std::filesystem::path(elsewhere), std::ios::binary) << "not ours"; }
    ::DeleteFileW(path.c_str());
    // If neither call can make the link, the link case is skipped and not counted as a failure.
    if (::CreateSymbolicLinkW(path.c_str(), elsewhere.c_str(), 0x2 /* unprivileged */) ||
        ::CreateSymbolicLinkW(path.c_str(), elsewhere.c_str(), 0)) {
        check(replaceFile(folderText, name, "third").empty(), "a link at the name is replaced");
        check(recorded(elsewhere) == "not ours", "the link's target is left as it was");
        // After the replace, the name must not be a reparse point, so it holds a regular file
        // rather than a new link.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        check(attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                  recorded(path) == "third",
              "the name now holds the file itself");
    } else {
        std::printf("SKIP: no symbolic link could be made here (%lu)\n", ::GetLastError());
    }

    // A folder at the name cannot be replaced: a failure, and nothing left behind.
    ::DeleteFileW(path.c_str());
    std::filesystem::create_directories(path);
    const std::string failure = replaceFile(folderText, name, "fourth");
    std::size_t entries = 0;
    // The directory at the name should be the only entry, so a temporary file left by the failed
    // replace would push the count above 1.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++entries;
    }
    check(!failure.empty() && entries == 1, "a folder at the name fails and leaves no temporary file");
    std::filesystem::remove_all(folder);
    ::DeleteFileW(elsewhere.c_str());
}

void comApartment() {
    const ComApartment com;
    // While com exists, a second CoInitializeEx in the same mode returns S_FALSE, and a different
    // mode would give an error. The S_FALSE call still counts, so CoUninitialize balances it.
    check(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_FALSE, "COM is initialised apartment-threaded");
    ::CoUninitialize();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The --child check comes first, so the copy started by argumentsCrossTheProcessBoundary only
    // records its arguments.
    if (argc > 1 && std::wstring(argv[1]) == L"--child")
        return runChild();
    wchar_t recordTo[MAX_PATH];
    // GetEnvironmentVariableW returns 0 when the variable is unset, so only a copy started while
    // it is set records instead of testing.
    if (::GetEnvironmentVariableW(kRecordTo, recordTo, MAX_PATH) > 0)
        return recordArguments(recordTo);
    // The tests run in this fixed order. programsGetTheirArgumentListWhole sets the record
    // variable and clears it again within itself.
    utf16Conversion();
    argumentsCrossTheProcessBoundary();
    registryRoundTrip();
    urlSchemeForTheUser();
    titleBarFollowsTheSystemTheme();
    programResources();
    unsignedFilesAreNotVerified();
    comApartment();
    instanceChannelOfThisUserAndSession();
    steamPathFromTheRegistry();
    programsGetTheirArgumentListWhole();
    theIntegrationFileReplacesWhatIsAtItsName();
    std::printf("%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
