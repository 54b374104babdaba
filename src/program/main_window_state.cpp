#include "program/main_window_state.h"

#include "base/text/width.h"

namespace tw {

std::vector<std::string> Combo2Items() {
  std::vector<std::string> items{"発走"};
  for (int race = 1; race <= 12; ++race) {
    std::string text = DigitsToFullWidth(std::to_string(race));
    if (race < 10) text += " ";
    items.push_back(text);
  }
  return items;
}

namespace {

MenuItem Item(std::string id, std::string caption, bool enabled = false) {
  return MenuItem{std::move(id), std::move(caption), enabled, {}, {}};
}
MenuItem Separator() { return MenuItem{"", "-", false, {}, {}}; }
MenuItem Menu(std::string id, std::string caption, std::vector<MenuItem> items, bool enabled = true) {
  return MenuItem{std::move(id), std::move(caption), enabled, std::move(items), {}};
}

std::vector<MenuItem> PredictionItems(const std::string& array) {
  const char* captions[7] = {"馬連", "馬単", "３連複", "-", "検証/馬連", "検証/馬単", "検証/３連複"};
  std::vector<MenuItem> items;
  for (int i = 0; i < 7; ++i)
    items.push_back(std::string(captions[i]) == "-" ? Separator()
                                                    : Item(array + "(" + std::to_string(i) + ")", captions[i]));
  return items;
}

}  // namespace

std::vector<MenuItem> MainMenus() {
  std::vector<MenuItem> ipat;
  const char* ipatCaptions[12] = {"iPATログイン",
                                  "iPAT情報",
                                  "iPAT照会メニュー",
                                  "-",
                                  "最新投票内容",
                                  "受付番号投票",
                                  "受付番号照会",
                                  "-",
                                  "残高確認",
                                  "-",
                                  "前日受付番号投票内容照会",
                                  "前日受付番号照会"};
  for (int i = 0; i < 12; ++i)
    ipat.push_back(std::string(ipatCaptions[i]) == "-" ? Separator()
                                                       : Item("Menu_L1(" + std::to_string(i) + ")", ipatCaptions[i]));
  std::vector<MenuItem> amounts;
  const char* amountCaptions[11] = {"100", "300", "500", "1000", "2000", "-", "行取消", "全取消", "-", "選択", "解除"};
  for (int i = 0; i < 11; ++i)
    amounts.push_back(std::string(amountCaptions[i]) == "-"
                          ? Separator()
                          : Item("Menu_M1(" + std::to_string(i) + ")", amountCaptions[i]));
  return {
      Menu("Menu_F", "ﾌｧｲﾙ(&F)",
           {Item("Menu_F1(0)", "保存"), Item("Menu_F1(1)", "新規作成"), Separator(),
            Item("Menu_F1(3)", "PATオッズ削除")}),
      Menu("Menu_Y", "予想(&Y)",
           {Menu("Menu_Y1(0)", "本紙", PredictionItems("Menu_YH")),
            Menu("Menu_Y1(1)", "馬の穴", PredictionItems("Menu_YA")),
            Menu("Menu_Y1(2)", "VORN形式", {Item("Menu_Y3(0)", "本紙"), Item("Menu_Y3(1)", "馬の穴")}), Separator(),
            Item(kSeasonWindowCommand, "シーズン集計")}),
      Menu("Menu_L", "iPAT(&L)", ipat),
      Menu("Menu_O", "ｵﾌﾟｼｮﾝ(&O)",
           {Item("Menu_O1(0)", "A-PAT CLUB"), Item("Menu_O1(1)", "PAT起動"), Item("Menu_O1(2)", "PAT閉じる"),
            Separator(), Item("Menu_O1(4)", "投票要項取得９：００"), Item("Menu_O1(5)", "投票要項取得７：００"),
            Separator(), Item("Menu_O1(7)", "PAT投票支援ソフト"), Item("Menu_O1(8)", "Quillet")}),
      Menu("Menu_M", "投票額(&M)", amounts),
      Menu("Menu_S", "設定(&S)", {Item("Menu_S1(0)", "初期設定")}),
      Menu("Menu_H", "ﾍﾙﾌﾟ(&H)",
           {Item("Menu_H1(0)", "目次", true), Item("Menu_H1(1)", "ｷｰﾜｰﾄﾞ", true), Separator(),
            Item("Menu_H1(3)", "JRA"), Separator(), Item("Menu_H1(5)", "HomePage"), Item("Menu_H1(6)", "E-Mail"),
            Separator(), Item("Menu_H1(8)", "ﾊﾞｰｼﾞｮﾝ", true)}),
      Item("Menu_C", "閉じる(&C)", true),
  };
}

MenuItem* FindMenuItem(std::vector<MenuItem>& menus, const std::string& id) {
  for (auto& item : menus) {
    if (!item.id.empty() && item.id == id) return &item;
    if (MenuItem* found = FindMenuItem(item.items, id)) return found;
  }
  return nullptr;
}

const MenuItem* FindMenuItem(const std::vector<MenuItem>& menus, const std::string& id) {
  for (const auto& item : menus) {
    if (!item.id.empty() && item.id == id) return &item;
    if (const MenuItem* found = FindMenuItem(item.items, id)) return found;
  }
  return nullptr;
}

int TwipsToPixels(int twips) { return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15); }
int PixelsToTwips(int pixels) { return pixels * 15; }

}  // namespace tw
