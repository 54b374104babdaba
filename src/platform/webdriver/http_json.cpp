#include "platform/webdriver/http_json.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <string>

#include "platform/clock.h"

namespace tw {
namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// How long one look at the socket may keep the window's thread: about one frame.
constexpr int kSliceMilliseconds = 15;

// libcurl, loaded when the first request is made rather than when the program starts: with its
// TLS, Kerberos, LDAP and SSH libraries it is about 35 of the shared libraries a start would
// otherwise map and relocate, and only the web driver needs it. Loaded by its stable soname.
struct CurlApi {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  std::string error;  // why it could not be loaded; empty when it was
};

template <typename F>
void Resolve(void* library, const char* name, F& function, std::string& error) {
  function = reinterpret_cast<F>(::dlsym(library, name));
  if (!function && error.empty()) error = std::string("libcurl.so.4 lacks ") + name;
}

// The loaded library, initialised once; error set when it could not be loaded.
const CurlApi& Curl() {
  static const CurlApi api = [] {
    CurlApi a;
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = ::dlerror();
      a.error = std::string("cannot load libcurl.so.4: ") + (why ? why : "unknown error");
      return a;
    }
    Resolve(library, "curl_global_init", a.global_init, a.error);
    Resolve(library, "curl_easy_init", a.easy_init, a.error);
    Resolve(library, "curl_easy_setopt", a.easy_setopt, a.error);
    Resolve(library, "curl_easy_getinfo", a.easy_getinfo, a.error);
    Resolve(library, "curl_easy_strerror", a.easy_strerror, a.error);
    Resolve(library, "curl_easy_cleanup", a.easy_cleanup, a.error);
    Resolve(library, "curl_slist_append", a.slist_append, a.error);
    Resolve(library, "curl_slist_free_all", a.slist_free_all, a.error);
    Resolve(library, "curl_multi_init", a.multi_init, a.error);
    Resolve(library, "curl_multi_add_handle", a.multi_add_handle, a.error);
    Resolve(library, "curl_multi_perform", a.multi_perform, a.error);
    Resolve(library, "curl_multi_info_read", a.multi_info_read, a.error);
    Resolve(library, "curl_multi_poll", a.multi_poll, a.error);
    Resolve(library, "curl_multi_remove_handle", a.multi_remove_handle, a.error);
    Resolve(library, "curl_multi_cleanup", a.multi_cleanup, a.error);
    // The library stays loaded for the rest of the run.
    if (a.error.empty()) a.global_init(CURL_GLOBAL_DEFAULT);
    return a;
  }();
  return api;
}

}  // namespace

HttpReply HttpJson(const std::string& method, const std::string& url, const nlohmann::json& body,
                   std::chrono::milliseconds timeout, Clock& clock) {
  HttpReply reply;
  const CurlApi& api = Curl();
  if (!api.error.empty()) {
    reply.transportError = api.error;
    return reply;
  }
  CURL* curl = api.easy_init();
  if (curl == nullptr) {
    reply.transportError = "curl_easy_init";
    return reply;
  }
  std::string received;
  const std::string payload = method == "POST" ? body.dump() : std::string();
  curl_slist* headers = api.slist_append(nullptr, "Content-Type: application/json; charset=utf-8");
  api.easy_setopt(curl, CURLOPT_URL, url.c_str());
  api.easy_setopt(curl, CURLOPT_NOPROXY, "*");
  api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 2000L);
  api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  api.easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  if (method == "POST") {
    api.easy_setopt(curl, CURLOPT_POST, 1L);
    api.easy_setopt(curl, CURLOPT_POSTFIELDS, payload.c_str());
    api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
  } else if (method != "GET") {
    api.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  // The transfer runs in curl's multi interface, which returns between the socket's events; the
  // easy handle's timeouts apply as they would to a blocking call.
  CURLcode code = CURLE_FAILED_INIT;
  if (CURLM* multi = api.multi_init()) {
    if (api.multi_add_handle(multi, curl) == CURLM_OK) {
      for (;;) {
        int running = 0;
        if (api.multi_perform(multi, &running) != CURLM_OK) break;
        bool done = false;
        int left = 0;
        while (CURLMsg* message = api.multi_info_read(multi, &left)) {
          if (message->msg != CURLMSG_DONE) continue;
          code = message->data.result;
          done = true;
        }
        if (done || running == 0) break;
        api.multi_poll(multi, nullptr, 0, kSliceMilliseconds, nullptr);
        clock.ProcessEvents();
      }
      api.multi_remove_handle(multi, curl);
    }
    api.multi_cleanup(multi);
  }
  if (code == CURLE_OK) {
    reply.delivered = true;
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = nlohmann::json::parse(received, nullptr, false);
    if (reply.body.is_discarded()) reply.body = nullptr;
  } else {
    reply.transportError = api.easy_strerror(code);
    reply.timedOut = code == CURLE_OPERATION_TIMEDOUT;
  }
  api.slist_free_all(headers);
  api.easy_cleanup(curl);
  return reply;
}

}  // namespace tw
