// The game's side of the game-state posts, in a process of its own as the game is: one kept
// connection, each post sent once the reply to the one before has come, at the game's pace or flat
// out. The document is made the player's own (the player is the observer the capture names, or the
// Steam id given) and carries the installation's token; its kills rise by one with every post (1 to 900, then again), so that every post changes
// the score.
// Usage: gsi_poster <port> <token> <document.json> <posts per second, 0: flat out> <seconds> [first kill]
//                   [the player's Steam id]
// Prints "result <posts> <seconds> <p50 ms> <p99 ms> <max ms>" (POST written to reply read whole),
// and at the game's pace first "replies <ms> <ms> ...", each post's.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& why) {
    std::printf("failed %s\n", why.c_str());
    std::fflush(stdout);
    std::exit(1);
}

int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        fail("cannot connect to port " + std::to_string(port));
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Writes the request and reads the reply whole; false when the server had closed the connection.
bool exchange(int fd, const std::string& request, bool& keep) {
    for (size_t sent = 0; sent < request.size();) {
        const ssize_t put = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        sent += size_t(put);
    }
    std::string reply;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    size_t length = 0;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        reply.append(buffer, size_t(got));
        if (headEnd == std::string::npos && (headEnd = reply.find("\r\n\r\n")) != std::string::npos) {
            const size_t at = reply.find("Content-Length:");
            length = at != std::string::npos && at < headEnd ? std::strtoul(reply.c_str() + at + 15, nullptr, 10) : 0;
        }
        if (headEnd != std::string::npos && reply.size() >= headEnd + 4 + length)
            break;
    }
    if (reply.rfind("HTTP/1.1 200", 0) != 0)
        fail("the server answered " + reply.substr(0, reply.find('\r')));
    keep = reply.find("Connection: close") > headEnd;
    return true;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s <port> <token> <document.json> <posts per second, 0: flat out> <seconds> "
                             "[first kill] [the player's Steam id]\n", argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const double perSecond = std::atof(argv[4]);
    const double seconds = std::atof(argv[5]);
    long kill = argc > 6 ? std::atol(argv[6]) : 1;

    std::ifstream file(argv[3], std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (!document.is_object() || !document.contains("provider"))
        fail(std::string(argv[3]) + " is not a game document");
    if (argc > 7)
        document["provider"]["steamid"] = argv[7];
    document["player"]["steamid"] = document["provider"]["steamid"];
    document["auth"] = {{"token", argv[2]}};
    // The kills are written into the text once per post.
    const std::string marker = "987654321";
    document["player"]["match_stats"]["kills"] = std::stol(marker);
    const std::string body = document.dump();
    const size_t at = body.find(marker);

    int fd = connectTo(port);
    std::vector<double> replies;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (long index = 0;; ++index) {
        if (perSecond > 0) {
            const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(double(index) / perSecond));
            if (due >= end)
                break;
            std::this_thread::sleep_until(due);
        } else if (Clock::now() >= end) {
            break;
        }
        std::string post = body;
        // Within what a match can count: the server reads no more than that.
        post.replace(at, marker.size(), std::to_string(1 + (kill++ - 1) % 900));
        const std::string request = "POST /gsi HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                    "\r\nContent-Type: application/json\r\nContent-Length: " +
                                    std::to_string(post.size()) + "\r\n\r\n" + post;
        bool keep = true;
        auto sent = Clock::now();
        if (!exchange(fd, request, keep)) {
            // The server had closed an idle connection: the game opens another.
            close(fd);
            fd = connectTo(port);
            sent = Clock::now();
            if (!exchange(fd, request, keep))
                fail("port " + std::to_string(port) + " closed the connection without a reply");
        }
        replies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (!keep) {
            close(fd);
            fd = connectTo(port);
        }
    }
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    if (perSecond > 0) {
        std::printf("replies");
        for (const double ms : replies)
            std::printf(" %.3f", ms);
        std::printf("\n");
    }
    std::printf("result %zu %.3f %.3f %.3f %.3f\n", replies.size(), spent, percentile(replies, 0.5),
                percentile(replies, 0.99), percentile(replies, 1.0));
    std::fflush(stdout);
    close(fd);
    return 0;
}
