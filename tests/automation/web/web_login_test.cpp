// The iPAT and A-PAT logins on a make-believe site: the fake browser plays the pages, the fake
// clock the waiting, the fake dialogs record what the user is told.
#include "automation/web/web_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "automation/gate/automation_gate.h"
#include "platform/fake/fake_browser.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_progress.h"

namespace tw {
namespace {

// These are the account values World puts into Settings. AnySecretIn looks for each of them as a
// substring of a message or of a typed event.
constexpr const char* kInetId = "inet01";
constexpr const char* kPatNum = "12345678";
constexpr const char* kPin = "4321";
constexpr const char* kPArs = "5678";
constexpr const char* kAPat = "9999";

// The site: which page it shows, what makes it move on.
struct Site {
  bool closed = false;                               // the top page says the service is not accepting
  bool notice = false;                               // a notice page comes before the main menu
  int arrivalPolls = 1;                              // title reads before a navigated page arrives (0: never)
  std::string loginUrl = "https://ipat.test/";       // where the top page ends up
  std::string inquiryUrl = "https://ipat.test/inq";  // where the inquiry login is shown
  // These are the elements the login page offers. If a test clears this set, InetID never appears,
  // even though the page itself arrives.
  std::set<std::string> loginElements{"InetID"};
  int form3MissingTries = 0;       // focus tries on the inquiry menu before "Form3" is there
  bool closeOnLoginEnter = false;  // the user closes the window as the login is sent

  std::string page;     // the page shown
  std::string pending;  // the page that is loading
  // This counts the title reads left before pending is shown. Load sets it from arrivalPolls, and
  // each title read in OnEvent counts it down.
  int pendingReads = 0;
  int tabs = 0;         // Tab keys since the last focus
  int pickedItem = -1;  // the inquiry menu item chosen

  // Show sets page and the browser's title, address and present elements for a named page.
  // Elements are cleared first, so a page offers only what its own line adds. The inquiry menu
  // gets Form3 only when form3MissingTries is already zero. An unknown name leaves the old title
  // and address in place.
  void Show(FakeBrowserState& b, const std::string& name) {
    page = name;
    b.elements.clear();
    if (name == "closed") b.title = "JRA IPAT", b.url = loginUrl;
    if (name == "login") b.title = "IPAT投票ログイン", b.url = loginUrl, b.elements = loginElements;
    if (name == "notice") b.title = "IPATお知らせ", b.url = "https://ipat.test/notice", b.elements = {"Form1"};
    if (name == "menu") b.title = "IPAT投票メインメニュー", b.url = "https://ipat.test/menu", b.elements = {"Form1"};
    if (name == "inquiryLogin") b.title = "IPAT照会ログイン", b.url = inquiryUrl, b.elements = {"i"};
    if (name == "inquiryMenu") {
      b.title = "IPAT照会メニュー", b.url = "https://ipat.test/inqmenu";
      if (form3MissingTries == 0) b.elements = {"Form3"};
    }
    if (name == "item") b.title = "照会結果", b.url = "https://ipat.test/item";
    if (name == "info") b.title = "IPAT情報", b.url = "https://info.test/login.html", b.elements = {"za"};
    if (name == "infoMenu") b.title = "IPAT情報メニュー", b.url = "https://info.test/menu";
    if (name == "apat") b.title = "ログイン", b.url = "https://apat.test/member/Login.jsp", b.elements = {"KnyNo"};
    if (name == "apatMenu") b.title = "A-PAT", b.url = "https://apat.test/member/Menu.jsp";
  }

  // Load starts a navigation. Until pending is shown, the title reads empty and no element is
  // present, so a wait sees the old page go before the new one comes.
  void Load(FakeBrowserState& b, const std::string& name) {
    pending = name;
    pendingReads = arrivalPolls;
    b.title = "";
    b.elements.clear();
  }

  // Every browser event comes through here. A title read while a page is pending counts
  // pendingReads down, and the read that brings it to zero shows the page. With arrivalPolls 1,
  // the first title read after a Load shows the page. With 0 the condition never holds, so a
  // navigated page never arrives and the command's waits run to their limits.
  void OnEvent(FakeBrowserState& b, const std::string& e) {
    if (e == "title" && !pending.empty() && arrivalPolls > 0 && --pendingReads <= 0) {
      const std::string name = pending;
      pending.clear();
      Show(b, name);
    }
    // Only these three addresses start a page. Any other navigation leaves the state as it was. A
    // closed site sends the top page to "closed" instead of the login page.
    if (e == "navigate https://ipat.test/") Load(b, closed ? "closed" : "login");
    if (e == "navigate https://info.test/login.html") Load(b, "info");
    if (e == "navigate https://apat.test/member/Login.jsp") Load(b, "apat");
    // A focus event starts the Tab count again, so tabs counts only the Tabs typed after the
    // latest focus. When Form3 is absent, the focus is recorded as "focus Form3 (none)". The last
    // of the missing tries inserts Form3, so the next focus finds it.
    if (e.rfind("focus ", 0) == 0) {
      tabs = 0;
      if (e == "focus Form3 (none)" && form3MissingTries > 0 && --form3MissingTries == 0) b.elements.insert("Form3");
    }
    if (e.rfind("keys ", 0) == 0) {
      const std::string keys = e.substr(5);
      // Every "{Tab}" inside one keys event is counted, so "keys {Tab}{Tab}" adds two.
      for (std::size_t at = keys.find("{Tab}"); at != std::string::npos; at = keys.find("{Tab}", at + 1)) ++tabs;
      // Only a keys event that holds {Return} moves the site on. The next page depends on the
      // current one. On the main menu, the inquiry login comes only after exactly three Tabs since
      // the last focus; any other count leaves the menu where it is.
      if (keys.find("{Return}") == std::string::npos) return;
      if (page == "login") {
        // The window is marked gone by the same Return that sends the login. The command then
        // meets a closed browser while it waits for the menu.
        if (closeOnLoginEnter) b.gone = true;
        Load(b, notice ? "notice" : "menu");
      } else if (page == "notice") {
        Load(b, "menu");
      } else if (page == "menu" && tabs == 3) {
        Load(b, "inquiryLogin");
      } else if (page == "inquiryLogin") {
        Load(b, "inquiryMenu");
      } else if (page == "inquiryMenu") {
        // The item is the Tab count less two. Six Tabs after the focus on Form3 give item 4, which
        // is the balance.
        pickedItem = tabs - 2;
        Load(b, "item");
      } else if (page == "info") {
        Load(b, "infoMenu");
      } else if (page == "apat") {
        Load(b, "apatMenu");
      }
    }
  }
};

// World wires up one run. Settings get the five account values and the three hosts, and every
// browser the launcher opens passes its events to the same Site. WebLogins receives the launcher,
// the clock, the dialogs, a callback that counts activations, and the gate with its progress
// window.
struct World {
  World() {
    settings.InetId() = kInetId;
    settings.PatNum() = kPatNum;
    settings.PassWord() = kPin;
    settings.PArs() = kPArs;
    settings.APat() = kAPat;
    settings.SiteHosts = {"ipat.test", "info.test", "apat.test"};
    // setUp runs for each browser the launcher opens. A test that replaces it cuts the link to
    // site, unless its own onEvent calls site.OnEvent, as the unreadable-title test does.
    launcher.setUp = [this](FakeBrowserState& b) {
      b.onEvent = [this](FakeBrowserState& state, const std::string& e) { site.OnEvent(state, e); };
    };
  }

  void Run(WebCommand command) { logins.Run(command); }

  // This is the latest browser the launcher opened. Tests that may have opened none check
  // launcher.opened before they call it.
  FakeBrowserState& Browser() { return launcher.Last(); }
  // The events that carry something into the page: values set and keys typed.
  std::vector<std::string> Typed() {
    // Only "value " and "keys " events are kept, in the order the browser recorded them.
    std::vector<std::string> typed;
    for (const std::string& e : Browser().events)
      if (e.rfind("value ", 0) == 0 || e.rfind("keys ", 0) == 0) typed.push_back(e);
    return typed;
  }
  // This is true when any account value appears anywhere in text as a substring.
  bool AnySecretIn(const std::string& text) const {
    for (const char* secret : {kPatNum, kPin, kPArs, kAPat, kInetId})
      if (text.find(secret) != std::string::npos) return true;
    return false;
  }
  void ExpectNoSecretShown() {
    for (const std::string& m : dialogs.MessageTexts()) EXPECT_FALSE(AnySecretIn(m)) << m;
  }

  Settings settings;
  Site site;
  FakeClock clock;
  FakeDialogs dialogs;
  FakeBrowserLauncher launcher;
  FakeProgress progress;
  // Members are built in declaration order. The gate takes the clock and progress declared above
  // it, and logins is declared after everything it takes a reference to.
  AutomationGate automations{clock, &progress};
  int activations = 0;
  // The callback only counts. The tests expect one call after a closed service or a failed wait,
  // and none after a login that succeeds.
  WebLogins logins{settings, {launcher, clock, dialogs, [this] { ++activations; }, &automations}};
};

// The INET-ID is set as a value and sent with Tab and Return. On the main menu, Form1 is focused
// and one Tab follows. The browser is handed over as released, not quit.
TEST(WebLogin, IpatLoginFillsTheInetIdAndLeavesTheBrowserOnTheMainMenu) {
  World w;
  w.Run(WebCommand::IpatLogin);
  EXPECT_TRUE(w.dialogs.messages.empty()) << w.dialogs.MessageTexts().front();
  EXPECT_TRUE(w.logins.Ipat().IpatLoggedIn());
  EXPECT_EQ(w.site.page, "menu");
  EXPECT_EQ(w.Typed(), (std::vector<std::string>{"value InetID=inet01", "keys {Tab}", "keys {Return}", "keys {Tab}"}));
  EXPECT_TRUE(w.Browser().released);
  EXPECT_FALSE(w.Browser().quit);
  EXPECT_EQ(w.Browser().EventsStartingWith("navigate "), std::vector<std::string>{"navigate https://ipat.test/"});
  EXPECT_EQ(w.Browser().focused, "Form1");
  // 100 ms before the browser, 2000 after it, 1000 after the navigation, then the polls.
  ASSERT_GE(w.clock.pauses.size(), 4u);
  // Only the first four pauses are fixed here. Title polls follow them.
  EXPECT_EQ(std::vector<int>(w.clock.pauses.begin(), w.clock.pauses.begin() + 4),
            (std::vector<int>{100, 2000, 1000, 1000}));
  EXPECT_EQ(w.activations, 0);
}

TEST(WebLogin, TheBrowserWindowIsSizedForTheScreen) {
  // The cases bracket the thresholds. 1024×768 and larger get 840×620. A screen one pixel smaller
  // on both sides already gets 800×572, down to 800×600. Anything smaller gets 640×400.
  const std::pair<ScreenSize, std::string> cases[] = {
      {{1920, 1080}, "rect 0,0,840,620"}, {{1024, 768}, "rect 0,0,840,620"}, {{1023, 767}, "rect 0,0,800,572"},
      {{800, 600}, "rect 0,0,800,572"},   {{799, 599}, "rect 0,0,640,400"},
  };
  for (const auto& [screen, rect] : cases) {
    World w;
    // This setUp only sets the screen, so the site never answers. With arrivalPolls 0 and WaitIE
    // 0, the login fails after the short wait limit, and only the window rectangle is checked.
    w.launcher.setUp = [screen = screen](FakeBrowserState& b) { b.screen = screen; };
    w.site.arrivalPolls = 0;
    w.settings.WaitIE() = 0;
    w.Run(WebCommand::IpatLogin);
    EXPECT_EQ(w.Browser().EventsStartingWith("rect "), std::vector<std::string>{rect});
  }
}

TEST(WebLogin, ANoticePageIsConfirmedWithEnterBeforeTheMainMenu) {
  World w;
  w.site.notice = true;
  w.Run(WebCommand::IpatLogin);
  EXPECT_TRUE(w.dialogs.messages.empty());
  EXPECT_TRUE(w.logins.Ipat().IpatLoggedIn());
  EXPECT_EQ(w.site.page, "menu");
  EXPECT_EQ(w.Typed(), (std::vector<std::string>{"value InetID=inet01", "keys {Tab}", "keys {Return}", "keys {Tab}",
                                                 "keys {Return}", "keys {Tab}"}));
  // Form1 is focused twice: once on the notice page and once on the main menu.
  EXPECT_EQ(w.Browser().Count("focus Form1"), 2);
  EXPECT_TRUE(w.Browser().released);
}

// For each IPAT command, a closed service gives the one message and brings the main window forward
// once. Nothing is set or typed, and the user is not logged in.
TEST(WebLogin, AClosedServiceEndsEveryIpatCommandAndBringsTheMainWindowForward) {
  for (WebCommand id :
       {WebCommand::IpatLogin, WebCommand::IpatInfo, WebCommand::IpatInquiryMenu, WebCommand::IpatBalance}) {
    SCOPED_TRACE(static_cast<int>(id));
    World w;
    w.site.closed = true;
    w.Run(id);
    EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{"受付ていません"});
    EXPECT_EQ(w.activations, 1);
    EXPECT_FALSE(w.logins.Ipat().IpatLoggedIn());
    EXPECT_TRUE(w.Typed().empty());
    // Left held: neither released nor closed until the next command.
    EXPECT_FALSE(w.Browser().released);
    EXPECT_FALSE(w.Browser().quit);
  }
}

// The browser held by the failed login is quit by the next command before that command opens its
// own. The A-PAT browser, once released, stays open through a third command.
TEST(WebLogin, AHeldBrowserIsClosedByTheNextCommand) {
  World w;
  w.site.closed = true;
  w.Run(WebCommand::IpatLogin);
  w.site.closed = false;
  w.Run(WebCommand::APatClub);
  ASSERT_EQ(w.launcher.opened.size(), 2u);
  EXPECT_TRUE(w.launcher.opened[0]->quit);
  EXPECT_TRUE(w.launcher.opened[1]->released);
  // A released browser is never closed by a later command.
  w.Run(WebCommand::IpatLogin);
  ASSERT_EQ(w.launcher.opened.size(), 3u);
  EXPECT_FALSE(w.launcher.opened[1]->quit);
}

// polls is the number of title reads before the command gives up, and BrowserWaitLimit is one
// less. WaitIE 5 gives 51 reads and 18 gives 181, which is ten reads a unit plus one. 1 gives 11,
// and 0, 19 and -1 give the same 11.
TEST(WebLogin, APageThatNeverArrivesIsGivenUpAfterTheWaitLimit) {
  struct Case {
    int waitIE;
    int polls;
  };
  for (const Case c : {Case{0, 11}, Case{1, 11}, Case{5, 51}, Case{18, 181}, Case{19, 11}, Case{-1, 11}}) {
    SCOPED_TRACE(c.waitIE);
    World w;
    w.settings.WaitIE() = static_cast<std::int16_t>(c.waitIE);
    w.site.arrivalPolls = 0;
    w.Run(WebCommand::IpatLogin);
    EXPECT_EQ(w.logins.Control().BrowserWaitLimit(), c.polls - 1);
    EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{"ログインの接続に失敗しました"});
    EXPECT_EQ(w.Browser().Count("title"), c.polls);
    // Two seconds a poll, less the pause after the last one.
    EXPECT_EQ(w.clock.TotalPausedMilliseconds(), 100 + 2000 + 1000 + (2 * c.polls - 1) * 1000);
    EXPECT_FALSE(w.logins.Ipat().IpatLoggedIn());
    EXPECT_EQ(w.activations, 1);
    EXPECT_TRUE(w.Typed().empty());
  }
}

TEST(WebLogin, AnAPatPageWaitPollsOnceASecond) {
  // A-PAT pauses one second per read and has no 1000 ms pause after the navigation. For 11 reads
  // this gives 100 + 2000 + 11000 = 13100 ms.
  for (const auto& [waitIE, polls] : {std::pair{0, 11}, std::pair{18, 181}}) {
    World w;
    w.settings.WaitIE() = static_cast<std::int16_t>(waitIE);
    w.site.arrivalPolls = 0;
    w.Run(WebCommand::APatClub);
    EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{"A-PAT Club の接続に失敗しました"});
    EXPECT_EQ(w.Browser().Count("title"), polls);
    EXPECT_EQ(w.clock.TotalPausedMilliseconds(), 100 + 2000 + polls * 1000);
    EXPECT_FALSE(w.Browser().released);
  }
}

TEST(WebLogin, AnElementThatNeverArrivesEndsTheLogin) {
  World w;
  w.site.loginElements.clear();
  w.Run(WebCommand::IpatLogin);
  EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{"ログインの接続に失敗しました"});
  // The page arrives, but the InetID field is looked for 11 times, and each focus finds it absent
  // before the login fails.
  EXPECT_EQ(w.Browser().Count("focus InetID (none)"), 11);
  EXPECT_FALSE(w.logins.Ipat().IpatLoggedIn());
  EXPECT_TRUE(w.Typed().empty());
  EXPECT_FALSE(w.Browser().released);
}

// After the inquiry login, an item is reached with item + 2 Tabs and a Return. The inquiry menu
// command stops on the menu itself. A pending "item" means the item page was asked for but no
// title read has shown it yet.
TEST(WebLogin, InquiryItemsAreReachedWithTheirTabCounts) {
  struct Case {
    WebCommand id;
    int item;  // -1: the inquiry menu itself
  };
  const Case cases[] = {
      {WebCommand::IpatInquiryMenu, -1},       {WebCommand::IpatLatestVotes, 1}, {WebCommand::IpatVoteByReceipt, 2},
      {WebCommand::IpatReceiptInquiry, 3},     {WebCommand::IpatBalance, 4},     {WebCommand::IpatPreviousDayVotes, 5},
      {WebCommand::IpatPreviousDayReceipts, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    World w;
    w.Run(c.id);
    EXPECT_TRUE(w.dialogs.messages.empty());
    // The first six events are the login, then "{Tab}" and "{Tab}{Tab}" on the main menu, which
    // makes the three Tabs the site needs for the inquiry login.
    std::vector<std::string> expected{
        "value InetID=inet01", "keys {Tab}", "keys {Return}", "keys {Tab}", "keys {Tab}{Tab}", "keys {Return}",
        // the inquiry login: subscriber number, PIN, P-ARS
        "keys 12345678", "keys {Tab}", "keys 4321", "keys {Tab}", "keys 5678", "keys {Tab}", "keys {Return}"};
    if (c.item > 0) {
      std::string tabs;
      for (int i = 0; i < c.item + 2; ++i) tabs += "{Tab}";
      expected.push_back("keys " + tabs);
      expected.push_back("keys {Return}");
    }
    EXPECT_EQ(w.Typed(), expected);
    EXPECT_EQ(w.site.pickedItem, c.item);
    EXPECT_EQ(w.site.page, "inquiryMenu");
    EXPECT_EQ(w.site.pending, c.item > 0 ? "item" : "");
    EXPECT_TRUE(w.Browser().released);
  }
  // 残高確認 tabs six times, 最新投票内容 three times.
  World balance;
  balance.Run(WebCommand::IpatBalance);
  // Index 13 is the first event after the thirteen of the login and the inquiry login.
  EXPECT_EQ(balance.Typed().at(13), "keys {Tab}{Tab}{Tab}{Tab}{Tab}{Tab}");
}

// Form3 is absent at the first focus. The command pauses 3000 ms and focuses again, finds Form3
// and picks item 1 with three Tabs.
TEST(WebLogin, AnInquiryItemIsPickedOnceMoreAfterThreeSeconds) {
  World w;
  w.site.form3MissingTries = 1;
  w.Run(WebCommand::IpatLatestVotes);
  EXPECT_EQ(w.Browser().Count("focus Form3 (none)"), 1);
  EXPECT_EQ(w.Browser().Count("focus Form3"), 1);
  EXPECT_EQ(w.site.pickedItem, 1);
  EXPECT_NE(std::find(w.clock.pauses.begin(), w.clock.pauses.end(), 3000), w.clock.pauses.end());
}

// The information command first logs in to IPAT, then navigates to the information host and sets
// the INET-ID into its field za.
TEST(WebLogin, TheInformationSiteGetsTheInetIdOnItsOwnHost) {
  World w;
  w.Run(WebCommand::IpatInfo);
  EXPECT_TRUE(w.dialogs.messages.empty());
  EXPECT_EQ(w.Browser().EventsStartingWith("navigate "),
            (std::vector<std::string>{"navigate https://ipat.test/", "navigate https://info.test/login.html"}));
  const auto typed = w.Typed();
  // Seven events: the four of the IPAT login and the three on the information page.
  ASSERT_EQ(typed.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(typed.begin() + 4, typed.end()),
            (std::vector<std::string>{"value za=inet01", "keys {Tab}", "keys {Return}"}));
  EXPECT_EQ(w.site.pending, "infoMenu");
  EXPECT_TRUE(w.Browser().released);
}

TEST(WebLogin, APatClubFillsBothNumbers) {
  World w;
  w.Run(WebCommand::APatClub);
  EXPECT_TRUE(w.dialogs.messages.empty());
  EXPECT_EQ(w.Browser().EventsStartingWith("navigate "),
            std::vector<std::string>{"navigate https://apat.test/member/Login.jsp"});
  EXPECT_EQ(w.Typed(),
            (std::vector<std::string>{"value KnyNo=12345678", "keys {Tab}", "keys 9999", "keys {Tab}{Return}"}));
  EXPECT_EQ(w.site.pending, "apatMenu");
  EXPECT_TRUE(w.Browser().released);
}

TEST(WebLogin, APatNeedsBothNumbersButOnlyTheirPresence) {
  // Only emptiness is checked. "1" and "2" open a browser, while an empty value is refused with
  // the message before any browser opens.
  const std::tuple<std::string, std::string, bool> cases[] = {
      {"", kAPat, false}, {kPatNum, "", false}, {"", "", false}, {"1", "2", true}};
  for (const auto& [patNum, apat, opens] : cases) {
    World w;
    w.settings.PatNum() = patNum;
    w.settings.APat() = apat;
    w.Run(WebCommand::APatClub);
    EXPECT_EQ(w.launcher.opened.size(), opens ? 1u : 0u);
    if (!opens) EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{"A-PAT の番号が不正です"});
  }
}

// When a page is on a host, scheme or port other than the configured ones, the command stops
// without typing any number. The message names the configured origin. In the inquiry case, the six
// events of the login and the main menu were already typed on the right host before the inquiry
// login page came from elsewhere.
TEST(WebLogin, NothingIsTypedOnAPageOfAnotherHost) {
  struct Case {
    const char* name;
    WebCommand id;
    std::string loginUrl;
    std::string inquiryUrl;
    std::size_t typedBeforeStop;
  };
  const Case cases[] = {
      {"top page redirected", WebCommand::IpatLogin, "https://elsewhere.test/", "https://ipat.test/inq", 0},
      {"plain http on the same host", WebCommand::IpatLogin, "http://ipat.test/", "https://ipat.test/inq", 0},
      {"another port", WebCommand::IpatLogin, "https://ipat.test:8443/", "https://ipat.test/inq", 0},
      {"inquiry login elsewhere", WebCommand::IpatBalance, "https://ipat.test/", "https://elsewhere.test/inq", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.site.loginUrl = c.loginUrl;
    w.site.inquiryUrl = c.inquiryUrl;
    w.Run(c.id);
    ASSERT_EQ(w.dialogs.messages.size(), 1u);
    EXPECT_NE(w.dialogs.messages[0].text.find("番号を入力せずに中止しました"), std::string::npos);
    EXPECT_NE(w.dialogs.messages[0].text.find("https://ipat.test"), std::string::npos);
    EXPECT_EQ(w.Typed().size(), c.typedBeforeStop);
    for (const std::string& typed : w.Typed())
      EXPECT_FALSE(w.AnySecretIn(typed) && typed != "value InetID=inet01") << typed;
    EXPECT_FALSE(w.Browser().released);
    // The inquiry case stops after a login that succeeded.
    EXPECT_EQ(w.logins.Ipat().IpatLoggedIn(), c.typedBeforeStop > 0);
    w.ExpectNoSecretShown();
  }
}

// Each bad scheme or host is refused before any browser opens. The one message names the setting
// key of the site the command needs.
TEST(WebLogin, BadSiteSettingsOpenNoBrowser) {
  struct Case {
    WebCommand id;
    SiteIndex site;
    std::string scheme;
    std::string host;
    const char* named;
  };
  const Case cases[] = {
      {WebCommand::IpatLogin, kSiteIpat, "https", "", "IpatHost="},
      {WebCommand::IpatLogin, kSiteIpat, "http", "ipat.test", "IpatScheme="},
      {WebCommand::IpatInfo, kSiteIpatInfo, "https", "info.test/x", "IpatInfoHost="},
      {WebCommand::IpatLatestVotes, kSiteIpat, "gopher", "ipat.test", "IpatScheme="},
      {WebCommand::APatClub, kSiteAPat, "http", "apat.test", "APatScheme="},
      {WebCommand::APatClub, kSiteAPat, "https", "a@apat.test", "APatHost="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    World w;
    w.settings.SiteSchemes[c.site] = c.scheme;
    w.settings.SiteHosts[c.site] = c.host;
    w.Run(c.id);
    EXPECT_TRUE(w.launcher.opened.empty());
    ASSERT_EQ(w.dialogs.messages.size(), 1u);
    EXPECT_NE(w.dialogs.messages[0].text.find(c.named), std::string::npos) << w.dialogs.messages[0].text;
  }
  // Plain http is fine for this machine (the stand-in site of the tests).
  World local;
  local.settings.SiteSchemes[kSiteIpat] = "http";
  local.settings.SiteHosts[kSiteIpat] = "127.0.0.1:8080";
  local.site.arrivalPolls = 0;
  local.settings.WaitIE() = 1;
  local.Run(WebCommand::IpatLogin);
  EXPECT_EQ(local.Browser().EventsStartingWith("navigate "),
            std::vector<std::string>{"navigate http://127.0.0.1:8080/"});
}

TEST(WebLogin, ABrowserThatCannotBeOpenedIsReported) {
  World w;
  // The launcher's error text is shown as it is. Each later command tries to open a browser again
  // and reports it again, which gives two messages.
  w.launcher.error = "ChromeDriver が見つかりません。パッケージ chromium-driver を入れてください。";
  w.Run(WebCommand::IpatBalance);
  EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{w.launcher.error});
  EXPECT_FALSE(w.logins.Ipat().IpatLoggedIn());
  w.Run(WebCommand::APatClub);
  EXPECT_EQ(w.dialogs.messages.size(), 2u);
}

// WaitIE 18 would allow 181 reads on the menu wait. The window is gone after the login's Return,
// so the command fails in under ten seconds of pauses. Only the three events of the INET-ID login
// were typed.
TEST(WebLogin, ABrowserClosedHalfWayEndsTheCommandAtOnce) {
  World w;
  w.settings.WaitIE() = 18;
  w.site.closeOnLoginEnter = true;
  w.Run(WebCommand::IpatBalance);
  EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{"投票メニューの接続に失敗しました"});
  // No six minutes of polling a window that is gone.
  EXPECT_LT(w.clock.TotalPausedMilliseconds(), 10000);
  EXPECT_FALSE(w.logins.Ipat().IpatLoggedIn());
  // Nothing after the INET-ID and the keys that sent it.
  EXPECT_EQ(w.Typed().size(), 3u);
}

TEST(WebLogin, AnUnreadableTitleCountsAsTheFirstTitleTested) {
  World w;
  w.launcher.setUp = [&w](FakeBrowserState& b) {
    // Every navigation clears the title, so each read returns no title at all. That gives the
    // closed-service message. With only arrivalPolls 0, the empty title would instead run the wait
    // to its limit and give the login failure.
    b.onEvent = [&w](FakeBrowserState& state, const std::string& e) {
      w.site.OnEvent(state, e);
      if (e.rfind("navigate ", 0) == 0) state.title.reset();
    };
  };
  w.site.arrivalPolls = 0;
  w.Run(WebCommand::IpatLogin);
  EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{"受付ていません"});
}

// The second command is asked for inside the first one's event turn, once its browser is open. It
// is refused with kWebBusyMessage and opens nothing, and the first command still ends released.
TEST(WebLogin, ASecondCommandWhileOneRunsIsRefused) {
  World w;
  bool asked = false;
  w.clock.onProcessEvents = [&] {
    if (!asked && w.launcher.opened.size() == 1) {
      asked = true;
      w.Run(WebCommand::APatClub);
    }
  };
  w.Run(WebCommand::IpatLogin);
  EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{kWebBusyMessage});
  EXPECT_EQ(w.launcher.opened.size(), 1u);
  EXPECT_TRUE(w.Browser().released);
}

// The user stops a command at one of its waits: nothing more is navigated, set or typed (a number
// goes whole or not at all), no failure is reported for the waits it cut short, and the user is
// told once that it stopped. The browser stays held, as after a failure.
TEST(WebLogin, AStopEndsTheCommandBeforeItsNextStep) {
  // Each case names the command, the condition at which the stop is pressed, the set or typed
  // events expected before the stop, and whether a browser had opened by then.
  struct Case {
    const char* name;
    WebCommand id;
    // Asked at every turn of the windows' events (every pause).
    std::function<bool(World&)> when;
    std::vector<std::string> typed;  // what was set or typed before the stop
    bool browser = true;             // a browser was opened
  };
  // This is true when the latest browser's last recorded event is exactly event. It checks opened
  // and events first, so an empty state gives false.
  const auto last = [](World& w, const std::string& event) {
    return !w.launcher.opened.empty() && !w.Browser().events.empty() && w.Browser().events.back() == event;
  };
  const std::vector<Case> cases = {
      {"before the browser opens",
       WebCommand::IpatLogin,
       [](World& w) { return w.launcher.opened.empty(); },
       {},
       false},
      {"while the browser settles", WebCommand::APatClub, [](World& w) { return !w.launcher.opened.empty(); }, {}},
      {"while the login page comes",
       WebCommand::IpatLogin,
       [](World& w) { return !w.launcher.opened.empty() && w.site.pending == "login"; },
       {}},
      {"after the INET-ID was set",
       WebCommand::IpatBalance,
       [&](World& w) { return last(w, "value InetID=inet01"); },
       {"value InetID=inet01"}},
      {"while the inquiry login comes",
       WebCommand::IpatBalance,
       [](World& w) { return !w.launcher.opened.empty() && w.site.pending == "inquiryLogin"; },
       {"value InetID=inet01", "keys {Tab}", "keys {Return}", "keys {Tab}", "keys {Tab}{Tab}", "keys {Return}"}},
      {"between the subscriber number and the PIN",
       WebCommand::IpatBalance,
       [&](World& w) { return last(w, "keys 12345678"); },
       {"value InetID=inet01", "keys {Tab}", "keys {Return}", "keys {Tab}", "keys {Tab}{Tab}", "keys {Return}",
        "keys 12345678"}},
      {"after the A-PAT subscriber number",
       WebCommand::APatClub,
       [&](World& w) { return last(w, "value KnyNo=12345678"); },
       {"value KnyNo=12345678"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    bool pressed = false;
    std::size_t eventsWhenPressed = 0;
    // The stop is pressed once, at the first event turn where the case's condition holds. The
    // browser's event count at that moment is remembered, so later events can be told apart from
    // earlier ones.
    w.clock.onProcessEvents = [&] {
      if (pressed || !c.when(w)) return;
      pressed = true;
      eventsWhenPressed = w.launcher.opened.empty() ? 0 : w.Browser().events.size();
      // Cancel plays the user pressing the progress window's stop, and the press is expected to
      // return true.
      EXPECT_TRUE(w.progress.Cancel());
    };
    w.Run(c.id);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(w.dialogs.MessageTexts(), std::vector<std::string>{kWebStoppedMessage});
    EXPECT_EQ(w.launcher.opened.size(), c.browser ? 1u : 0u);
    // The progress window carried only the run label, and it is closed again by the end.
    EXPECT_EQ(w.progress.labels, std::vector<std::string>{kWebRunLabel});
    EXPECT_FALSE(w.progress.isOpen);
    EXPECT_FALSE(w.automations.Running());
    // The gate is free again, and the stop request does not outlast the command.
    EXPECT_FALSE(w.clock.StopRequested());
    if (!c.browser) continue;
    // Nothing at all went to the browser after the stop, but the reads of the waits it cut short.
    for (std::size_t i = eventsWhenPressed; i < w.Browser().events.size(); ++i) {
      const std::string& e = w.Browser().events[i];
      EXPECT_TRUE(e == "title" || e == "url") << e;
    }
    EXPECT_EQ(w.Typed(), c.typed);
    EXPECT_FALSE(w.Browser().released);
    EXPECT_FALSE(w.Browser().quit);
    // Seconds, not the minutes of the waits' limits.
    EXPECT_LT(w.clock.TotalPausedMilliseconds(), 20000);
  }
}

// A command holds the run's gate while it runs, with its progress window.
TEST(WebLogin, ACommandHoldsTheGateAndShowsItsProgress) {
  World w;
  bool heldMeanwhile = false;
  // This records whether, at any turn during the run, the gate was running while the progress
  // window was open.
  w.clock.onProcessEvents = [&] { heldMeanwhile = heldMeanwhile || (w.automations.Running() && w.progress.isOpen); };
  w.Run(WebCommand::IpatLogin);
  EXPECT_TRUE(heldMeanwhile);
  EXPECT_TRUE(w.dialogs.messages.empty());
  EXPECT_TRUE(w.Browser().released);
  // The progress window is opened, labelled, given maximum 0, offered a stop, and closed, in that
  // order and once each.
  EXPECT_EQ(w.progress.calls, (std::vector<std::string>{"Open", std::string("Label:") + kWebRunLabel, "Maximum:0",
                                                        "OfferCancel", "Close"}));
}

}  // namespace
}  // namespace tw
