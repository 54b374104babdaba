#include "platform/webdriver/webdriver_launcher.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/webdriver/driver_process.h"
#include "platform/webdriver/http_json.h"
#include "platform/webdriver/webdriver_browser.h"

namespace tw {
namespace {

std::filesystem::path ProfileRoot(const std::filesystem::path& configured) {
  if (!configured.empty()) return configured;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    std::error_code error;
    if (std::filesystem::is_directory(runtime, error)) return runtime;
  }
  return std::filesystem::temp_directory_path();
}

// A new private folder for one browser's profile; empty on failure.
std::filesystem::path MakeProfile(const std::filesystem::path& root) {
  std::string pattern = (root / "tarnwick-browser-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// The first line of a driver's error, kept short.
std::string Short(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  return line.size() > 200 ? line.substr(0, 200) + "…" : line;
}

nlohmann::json Capabilities(const std::string& browserPath, const std::filesystem::path& profile, bool headless) {
  nlohmann::json args = nlohmann::json::array({"--user-data-dir=" + profile.string(), "--no-first-run",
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
  return {{"capabilities",
           {{"alwaysMatch",
             {{"browserName", "chrome"},
              {"pageLoadStrategy", "none"},
              {"goog:chromeOptions", {{"binary", browserPath}, {"detach", true}, {"args", args}, {"prefs", prefs}}}}}}}};
}

}  // namespace

WebDriverLauncher::WebDriverLauncher(WebDriverOptions options) : options_(std::move(options)) {}

WebDriverLauncher::~WebDriverLauncher() = default;

BrowserOpen WebDriverLauncher::Open() {
  const std::string driverPath =
      FindExecutable({options_.driverPath.empty() ? "chromedriver" : options_.driverPath,
                      options_.driverPath.empty() ? "/usr/lib/chromium/chromedriver" : ""});
  if (driverPath.empty())
    return {nullptr, "ChromeDriver が見つかりません" +
                         (options_.driverPath.empty() ? std::string() : "（" + options_.driverPath + "）") +
                         "。パッケージ chromium-driver を入れてください。"};
  const std::string browserPath =
      options_.browserPath.empty()
          ? FindExecutable({"/usr/lib/chromium/chromium", "chromium", "chromium-browser"})
          : FindExecutable({options_.browserPath});
  if (browserPath.empty())
    return {nullptr, "Chromium が見つかりません" +
                         (options_.browserPath.empty() ? std::string() : "（" + options_.browserPath + "）") +
                         "。パッケージ chromium を入れてください。"};
  if (!options_.headless && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    return {nullptr, "ブラウザを表示する画面がありません（DISPLAY が設定されていません）。"};

  auto driver = std::make_unique<DriverProcess>();
  std::string error;
  if (!driver->Start(driverPath, std::chrono::milliseconds(10000), error)) return {nullptr, error + "。"};

  const std::filesystem::path profile = MakeProfile(ProfileRoot(options_.profileRoot));
  if (profile.empty()) return {nullptr, "ブラウザのプロファイル用の一時フォルダを作れませんでした。"};
  const HttpReply reply = HttpJson("POST", driver->BaseUrl() + "/session",
                                   Capabilities(browserPath, profile, options_.headless), options_.startTimeout);
  const nlohmann::json value =
      reply.body.is_object() && reply.body.contains("value") ? reply.body["value"] : nlohmann::json();
  if (!reply.delivered || reply.status != 200 || !value.is_object() || !value.contains("sessionId")) {
    driver->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    const std::string why = !reply.delivered ? reply.transportError
                            : value.is_object() ? value.value("message", "") : std::string();
    return {nullptr, "Chromium を起動できませんでした（" + browserPath + "）: " + Short(why)};
  }
  auto opened = std::make_shared<OpenedBrowser>();
  opened->profile = profile;
  if (value.contains("capabilities") && value["capabilities"].is_object())
    opened->pid = value["capabilities"].value("goog:processID", 0);
  opened_.push_back(opened);
  auto browser = std::make_unique<WebDriverBrowser>(std::move(driver), value["sessionId"].get<std::string>(), opened,
                                                    options_.commandTimeout, options_.pollTimeout);
  browser->Start();
  return {std::move(browser), {}};
}

void WebDriverLauncher::CloseAll() {
  for (const auto& opened : opened_) {
    if (opened->closed) continue;
    opened->closed = true;
    // The browser leads a process group of its own; its helpers end with it.
    EndProcessGroup(opened->pid);
    std::error_code ignored;
    std::filesystem::remove_all(opened->profile, ignored);
  }
}

}  // namespace tw
