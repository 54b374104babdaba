#pragma once
// JSON over loopback HTTP for the WebDriver protocol (libcurl). Every call is bounded by its
// timeout; no proxy is ever used. While an answer is awaited the program's windows go on
// processing their events: the socket is watched in slices of about one frame, with the clock's
// ProcessEvents between them.
#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

namespace tw {

class Clock;

struct HttpReply {
  bool delivered = false;  // an HTTP answer came back (false: refused, timed out, unreadable)
  long status = 0;
  nlohmann::json body;    // the parsed answer (null when it was not JSON)
  bool timedOut = false;  // no answer within the timeout
  std::string transportError;
};

// method "GET", "POST" or "DELETE"; body is sent for POST only.
HttpReply HttpJson(const std::string& method, const std::string& url, const nlohmann::json& body,
                   std::chrono::milliseconds timeout, Clock& clock);

}  // namespace tw
