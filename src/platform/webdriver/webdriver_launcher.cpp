#include "platform/webdriver/webdriver_launcher.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/webdriver/driver_process.h"
#include "platform/webdriver/http_json.h"
#include "platform/webdriver/profile_sweep.h"
#include "platform/webdriver/webdriver_browser.h"

namespace tw {
namespace {

// The folder the profiles go into, as an absolute path (the browser is given the profile's).
std::filesystem::path ProfileRoot(const std::filesystem::path& configured) {
  std::error_code error;
  std::filesystem::path root = configured;
  if (root.empty()) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0' && std::filesystem::is_directory(runtime, error))
      root = runtime;
    else
      root = std::filesystem::temp_directory_path(error);
  }
  const std::filesystem::path absolute = std::filesystem::absolute(root, error);
  return error ? root : absolute.lexically_normal();
}

// The first line of a driver's error, kept short.
std::string Short(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  return line.size() > 200 ? line.substr(0, 200) + "…" : line;
}

nlohmann::json Capabilities(const std::string& browserPath, const std::filesystem::path& profile, bool headless) {
  // Incognito: nothing of what the pages get or send is written into the profile.
  nlohmann::json args = nlohmann::json::array({"--user-data-dir=" + profile.string(), "--incognito", "--no-first-run",
                                               "--no-default-browser-check", "--disable-crash-reporter",
                                               "--disable-breakpad", "--password-store=basic", "--disable-sync"});
  // Chromium's sandbox does not run as root.
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  if (headless) args.push_back("--headless=new");
  const nlohmann::json prefs = {
      {"credentials_enable_service", false},
      {"profile", {{"password_manager_enabled", false}}},
      {"autofill", {{"profile_enabled", false}, {"credit_card_enabled", false}}},
  };
  return {
      {"capabilities",
       {{"alwaysMatch",
         {{"browserName", "chrome"},
          {"pageLoadStrategy", "none"},
          {"goog:chromeOptions", {{"binary", browserPath}, {"detach", true}, {"args", args}, {"prefs", prefs}}}}}}}};
}

}  // namespace

WebDriverLauncher::WebDriverLauncher(WebDriverOptions options, Clock& clock)
    : options_(std::move(options)), clock_(clock), root_(ProfileRoot(options_.profileRoot)) {
  Sweep();
}

// Browsers left to the user keep running, and their profiles with them.
WebDriverLauncher::~WebDriverLauncher() { Sweep(); }

void WebDriverLauncher::Sweep() {
  SweepProfiles(root_, started_);
  std::erase_if(started_, [](const std::filesystem::path& profile) {
    std::error_code error;
    return !std::filesystem::exists(std::filesystem::symlink_status(profile, error));
  });
}

BrowserOpen WebDriverLauncher::Open() {
  Sweep();
  const std::string driverPath = FindExecutable({options_.driverPath.empty() ? "chromedriver" : options_.driverPath,
                                                 options_.driverPath.empty() ? "/usr/lib/chromium/chromedriver" : ""});
  if (driverPath.empty())
    return {nullptr, "ChromeDriver が見つかりません" +
                         (options_.driverPath.empty() ? std::string() : "（" + options_.driverPath + "）") +
                         "。パッケージ chromium-driver を入れてください。"};
  const std::string browserPath = options_.browserPath.empty()
                                      ? FindExecutable({"/usr/lib/chromium/chromium", "chromium", "chromium-browser"})
                                      : FindExecutable({options_.browserPath});
  if (browserPath.empty())
    return {nullptr, "Chromium が見つかりません" +
                         (options_.browserPath.empty() ? std::string() : "（" + options_.browserPath + "）") +
                         "。パッケージ chromium を入れてください。"};
  if (!options_.headless && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    return {nullptr, "ブラウザを表示する画面がありません（DISPLAY が設定されていません）。"};

  auto driver = std::make_unique<DriverProcess>(clock_);
  std::string error;
  if (!driver->Start(driverPath, std::chrono::milliseconds(10000), error)) return {nullptr, error + "。"};

  const std::filesystem::path profile = MakeProfileFolder(root_);
  if (profile.empty()) return {nullptr, "ブラウザのプロファイル用の一時フォルダを作れませんでした。"};
  const HttpReply reply =
      HttpJson("POST", driver->BaseUrl() + "/session", Capabilities(browserPath, profile, options_.headless),
               options_.startTimeout, clock_);
  const nlohmann::json value =
      reply.body.is_object() && reply.body.contains("value") ? reply.body["value"] : nlohmann::json();
  if (!reply.delivered || reply.status != 200 || !value.is_object() || !value.contains("sessionId")) {
    driver->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    const std::string why = !reply.delivered    ? reply.transportError
                            : value.is_object() ? value.value("message", "")
                                                : std::string();
    return {nullptr, "Chromium を起動できませんでした（" + browserPath + "）: " + Short(why)};
  }
  OpenedBrowser opened;
  opened.profile = profile;
  if (value.contains("capabilities") && value["capabilities"].is_object())
    opened.pid = value["capabilities"].value("goog:processID", 0);
  started_.push_back(profile);
  auto browser = std::make_unique<WebDriverBrowser>(std::move(driver), value["sessionId"].get<std::string>(), opened,
                                                    options_.commandTimeout, options_.pollTimeout, clock_);
  browser->Start();
  return {std::move(browser), {}};
}

}  // namespace tw
