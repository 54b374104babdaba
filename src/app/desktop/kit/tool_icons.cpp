#include "app/desktop/kit/tool_icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace tw {
namespace {

struct Picture {
  const char* name;
  const char* glyph;  // one character, UTF-8
  QRgb tile;
  const char* meaning;  // what the picture stands for, for a screen reader
};

// Colours by kind: bet file blue, PAT software green/red, saved odds brown, information grey-blue.
constexpr Picture kPictures[] = {
    {"bet-file", "券", 0x5B7DB1, "買目ファイル"},
    {"document-save", "保", 0x2F6DB5, "保存"},
    {"document-new", "新", 0x2F6DB5, "新規"},
    {"pat-start", "起", 0x2E8B3A, "PAT起動"},
    {"pat-close", "終", 0xC0392B, "PAT閉じる"},
    {"support-program", "支", 0x7A5BA8, "投票支援ソフト"},
    {"archive-open", "開", 0x9A6B2F, "保存オッズ開く"},
    {"archive-save", "蔵", 0x9A6B2F, "PATオッズ保存"},
    {"view-refresh", "更", 0x1E8C8C, "開催情報の更新"},
    {"voting-report", "要", 0x56708A, "投票要項"},
    {"help-contents", "？", 0x56708A, "ヘルプ"},
    {"window-close", "閉", 0x7F7F7F, "閉じる"},
    // The race card: race steps teal, odds windows by bet type, popularity orange, results and
    // predictions purple, adding bets red.
    {"race-previous", "前", 0x1E8C8C, "前のレース"},
    {"race-next", "次", 0x1E8C8C, "次のレース"},
    {"odds-bracket", "枠", 0x3A6FB0, "枠連"},
    {"odds-quinella", "連", 0x3A6FB0, "馬連"},
    {"odds-wide", "ワ", 0x3A6FB0, "ワイド"},
    {"odds-exacta", "単", 0x3A6FB0, "馬単"},
    {"odds-trio", "３", 0x3A6FB0, "３連複"},
    {"axis-view", "軸", 0xC8701E, "軸流し"},
    {"box-view", "箱", 0xC8701E, "ボックス"},
    {"popularity-view", "人", 0xC8701E, "人気順"},
    {"trio-popularity", "三", 0xC8701E, "３連複人気"},
    {"results", "成", 0x7A5BA8, "成績"},
    {"predict-main", "本", 0x7A5BA8, "本紙予想"},
    {"predict-longshot", "穴", 0x7A5BA8, "馬の穴"},
    {"bet-add", "買", 0xC0392B, "買目追加"},
    // The popularity windows: the horse steps teal like the race steps, clearing the checks grey.
    {"horse-first", "先", 0x1E8C8C, "先頭"},
    {"horse-previous", "前", 0x1E8C8C, "前へ"},
    {"horse-next", "次", 0x1E8C8C, "次へ"},
    {"horse-last", "後", 0x1E8C8C, "後頭"},
    {"check-clear", "解", 0x7F7F7F, "チェック解除"},
    // The odds movement window: back to the live odds green, the export grey-blue.
    {"odds-live", "今", 0x2E8B3A, "最新のオッズ"},
    {"export-csv", "出", 0x56708A, "CSVに書き出す"},
    // The 収支 window: its groupings green, the export brown like the archive buttons.
    {"ledger-day", "日", 0x2E8B3A, "日別"},
    {"ledger-month", "月", 0x2E8B3A, "月別"},
    {"ledger-year", "年", 0x2E8B3A, "年別"},
    {"ledger-pool", "式", 0x2E8B3A, "式別"},
    {"ledger-venue", "場", 0x2E8B3A, "場別"},
    {"ledger-csv", "出", 0x9A6B2F, "CSV出力"},
};

QPixmap Tile(const Picture& picture, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(picture.tile));
  painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 5.0, size / 5.0);
  QFont font(QString::fromUtf8("ＭＳ ゴシック"));
  font.setPixelSize(size * 3 / 4);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8(picture.glyph));
  return pixmap;
}

}  // namespace

QIcon ToolIcon(const std::string& name, QStyle* style) {
  for (const Picture& picture : kPictures) {
    if (name != picture.name) continue;
    QIcon icon;
    for (int size : {16, 24, 32}) icon.addPixmap(Tile(picture, size));
    return icon;
  }
  return style != nullptr ? style->standardIcon(QStyle::SP_FileIcon) : QIcon();
}

QString ToolIconMeaning(const std::string& name) {
  for (const Picture& picture : kPictures)
    if (name == picture.name) return QString::fromUtf8(picture.meaning);
  return {};
}

}  // namespace tw
