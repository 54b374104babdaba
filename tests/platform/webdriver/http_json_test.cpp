// A request to the driver lets the program's windows run while its answer is awaited: a server of
// the test's own on 127.0.0.1 answers late, and the clock's ProcessEvents is called all along.
#include "platform/webdriver/http_json.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "sleeping_clock.h"

namespace tw {
namespace {

// Answers one request with a JSON body after `delay`.
class LateServer {
 public:
  explicit LateServer(std::chrono::milliseconds delay) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, delay] {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      (void)::recv(client, buffer, sizeof buffer, 0);
      std::this_thread::sleep_for(delay);
      const std::string body = R"({"value":{"ready":true}})";
      const std::string reply =
          "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
          "\r\nConnection: close\r\n\r\n" + body;
      (void)::send(client, reply.data(), reply.size(), 0);
      ::close(client);
    });
  }
  ~LateServer() {
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/status"; }
  int port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(HttpJson, TheWindowsRunWhileAnAnswerIsAwaited) {
  LateServer server(std::chrono::milliseconds(400));
  ASSERT_NE(server.port(), 0);
  testing::SleepingClock clock;
  const HttpReply reply = HttpJson("GET", server.Url(), nullptr, std::chrono::milliseconds(5000), clock);
  ASSERT_TRUE(reply.delivered) << reply.transportError;
  EXPECT_EQ(reply.status, 200);
  EXPECT_TRUE(reply.body["value"]["ready"].get<bool>());
  // Looks at the socket of about one frame each, the windows' events between them.
  EXPECT_GE(clock.eventTurns, 10);
}

TEST(HttpJson, AnAnswerThatNeverComesEndsAtTheTimeout) {
  LateServer server(std::chrono::milliseconds(800));
  ASSERT_NE(server.port(), 0);
  testing::SleepingClock clock;
  const HttpReply reply = HttpJson("GET", server.Url(), nullptr, std::chrono::milliseconds(300), clock);
  EXPECT_FALSE(reply.delivered);
  EXPECT_TRUE(reply.timedOut);
  EXPECT_GE(clock.eventTurns, 5);
}

}  // namespace
}  // namespace tw
