// The anchor of the game-state benches: the least a server on this machine can do with the game's
// posts, in C on epoll with one thread. It reads each request whole (head and Content-Length body)
// and answers 200 with nothing; it keeps connections open as the client's server does.
// Usage: c_gsi_server   prints "listening <port>" once it listens on a free loopback port.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <errno.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdio.h>
#include <stdlib.h>

namespace {

struct Connection {
    int fd;
    char* data;
    size_t size;
    size_t capacity;
};

const char kReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";

// Answers every whole request in the buffer; false when the connection must go.
bool serve(Connection* c) {
    for (;;) {
        char* headEnd = static_cast<char*>(memmem(c->data, c->size, "\r\n\r\n", 4));
        if (headEnd == nullptr)
            return true;
        size_t length = 0;
        char* at = static_cast<char*>(memmem(c->data, size_t(headEnd - c->data), "Content-Length:", 15));
        if (at != nullptr)
            length = strtoul(at + 15, nullptr, 10);
        const size_t whole = size_t(headEnd - c->data) + 4 + length;
        if (c->size < whole)
            return true;
        if (write(c->fd, kReply, sizeof kReply - 1) != ssize_t(sizeof kReply - 1))
            return false;
        memmove(c->data, c->data + whole, c->size - whole);
        c->size -= whole;
    }
}

}  // namespace

int main() {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        perror("c_gsi_server");
        return 1;
    }
    const int poller = epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = nullptr;
    epoll_ctl(poller, EPOLL_CTL_ADD, listener, &event);
    printf("listening %d\n", ntohs(address.sin_port));
    fflush(stdout);
    epoll_event ready[32];
    for (;;) {
        const int count = epoll_wait(poller, ready, 32, -1);
        for (int i = 0; i < count; ++i) {
            auto* c = static_cast<Connection*>(ready[i].data.ptr);
            if (c == nullptr) {
                for (int fd; (fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
                    const int on = 1;
                    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    c = static_cast<Connection*>(calloc(1, sizeof(Connection)));
                    c->fd = fd;
                    c->capacity = 65536;
                    c->data = static_cast<char*>(malloc(c->capacity));
                    epoll_event added{};
                    added.events = EPOLLIN;
                    added.data.ptr = c;
                    epoll_ctl(poller, EPOLL_CTL_ADD, fd, &added);
                }
                continue;
            }
            bool keep = true;
            for (;;) {
                if (c->size == c->capacity) {
                    c->capacity *= 2;
                    c->data = static_cast<char*>(realloc(c->data, c->capacity));
                }
                const ssize_t got = read(c->fd, c->data + c->size, c->capacity - c->size);
                if (got > 0) {
                    c->size += size_t(got);
                    continue;
                }
                keep = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
                break;
            }
            if (keep)
                keep = serve(c);
            if (!keep) {
                close(c->fd);
                free(c->data);
                free(c);
            }
        }
    }
}
