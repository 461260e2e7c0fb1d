#pragma once

// A one-connection HTTP server on 127.0.0.1 for WebRequest tests. It listens on an ephemeral port
// and serves one canned response from its own thread; every wait is bounded so a broken client
// cannot hang the test run.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace engine::test {

class LocalHttpServer {
 public:
  enum class Mode {
    Answer,  // Reads the request, writes the canned response, closes.
    Silent,  // Reads the request and never answers: the client has to give up by itself.
  };

  explicit LocalHttpServer(std::string response, Mode mode = Mode::Answer)
      : m_response(std::move(response)), m_mode(mode) {
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0 || pipe(m_wakeFds) != 0) {
      throw std::runtime_error("LocalHttpServer: socket or pipe failed");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listenFd, 1) != 0 ||
        getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("LocalHttpServer: bind or listen on 127.0.0.1 failed");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }

  ~LocalHttpServer() {
    const char wake = 'x';
    [[maybe_unused]] ssize_t ignored = write(m_wakeFds[1], &wake, 1);
    m_thread.join();
    close(m_listenFd);
    close(m_wakeFds[0]);
    close(m_wakeFds[1]);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return m_port; }
  std::string Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
  }
  // The request head the client sent (empty until it arrived).
  std::string Request() const {
    std::lock_guard lock(m_mutex);
    return m_request;
  }

 private:
  static constexpr int kWaitMs = 10000;

  // Waits for fd to be readable, or for the destructor's wake-up; false on timeout or wake-up.
  bool WaitReadable(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
    int ready = 0;
    do {
      ready = poll(fds, 2, kWaitMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !(fds[1].revents & POLLIN);
  }

  void Serve() {
    if (!WaitReadable(m_listenFd)) {
      return;
    }
    const int client = accept(m_listenFd, nullptr, nullptr);
    if (client < 0) {
      return;
    }
    std::string head = ReadHead(client);
    {
      std::lock_guard lock(m_mutex);
      m_request = head;
    }
    if (m_mode == Mode::Answer) {
      WriteAll(client, m_response);
      shutdown(client, SHUT_WR);
    }
    // Wait for the client to hang up, so it never sees a reset instead of the response.
    char buffer[512];
    while (WaitReadable(client) && read(client, buffer, sizeof(buffer)) > 0) {
    }
    close(client);
  }

  std::string ReadHead(int client) const {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && WaitReadable(client)) {
      const ssize_t got = read(client, buffer, sizeof(buffer));
      if (got <= 0) {
        break;
      }
      head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
  }

  static void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) {
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
  }

  std::string m_response;
  Mode m_mode;
  int m_listenFd = -1;
  int m_wakeFds[2] = {-1, -1};
  int m_port = 0;
  mutable std::mutex m_mutex;
  std::string m_request;
  std::thread m_thread;
};

}  // namespace engine::test
