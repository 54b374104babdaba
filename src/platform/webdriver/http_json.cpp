#include "platform/webdriver/http_json.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/clock.h"

namespace tw {
namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// How long one look at the socket may keep the window's thread: about one frame.
constexpr int kSliceMilliseconds = 15;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpReply HttpJson(const std::string& method, const std::string& url, const nlohmann::json& body,
                   std::chrono::milliseconds timeout, Clock& clock) {
  GlobalInit();
  HttpReply reply;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    reply.transportError = "curl_easy_init";
    return reply;
  }
  std::string received;
  const std::string payload = method == "POST" ? body.dump() : std::string();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json; charset=utf-8");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 2000L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  if (method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, payload.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
  } else if (method != "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  // The transfer runs in curl's multi interface, which returns between the socket's events; the
  // easy handle's timeouts apply as they would to a blocking call.
  CURLcode code = CURLE_FAILED_INIT;
  if (CURLM* multi = curl_multi_init()) {
    if (curl_multi_add_handle(multi, curl) == CURLM_OK) {
      for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        bool done = false;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
          if (message->msg != CURLMSG_DONE) continue;
          code = message->data.result;
          done = true;
        }
        if (done || running == 0) break;
        curl_multi_poll(multi, nullptr, 0, kSliceMilliseconds, nullptr);
        clock.ProcessEvents();
      }
      curl_multi_remove_handle(multi, curl);
    }
    curl_multi_cleanup(multi);
  }
  if (code == CURLE_OK) {
    reply.delivered = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = nlohmann::json::parse(received, nullptr, false);
    if (reply.body.is_discarded()) reply.body = nullptr;
  } else {
    reply.transportError = curl_easy_strerror(code);
    reply.timedOut = code == CURLE_OPERATION_TIMEDOUT;
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

}  // namespace tw
