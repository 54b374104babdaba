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
};

// Colours by kind: bet file blue, PAT software green/red, saved odds brown, information grey-blue.
constexpr Picture kPictures[] = {
    {"bet-file", "券", 0x5B7DB1},
    {"document-save", "保", 0x2F6DB5},
    {"document-new", "新", 0x2F6DB5},
    {"pat-start", "起", 0x2E8B3A},
    {"pat-close", "終", 0xC0392B},
    {"support-program", "支", 0x7A5BA8},
    {"archive-open", "開", 0x9A6B2F},
    {"archive-save", "蔵", 0x9A6B2F},
    {"view-refresh", "更", 0x1E8C8C},
    {"voting-report", "要", 0x56708A},
    {"help-contents", "？", 0x56708A},
    {"window-close", "閉", 0x7F7F7F},
    // The race card: race steps teal, odds windows by bet type, popularity orange, results and
    // predictions purple, adding bets red.
    {"race-previous", "前", 0x1E8C8C},
    {"race-next", "次", 0x1E8C8C},
    {"odds-bracket", "枠", 0x3A6FB0},
    {"odds-quinella", "連", 0x3A6FB0},
    {"odds-wide", "ワ", 0x3A6FB0},
    {"odds-exacta", "単", 0x3A6FB0},
    {"odds-trio", "３", 0x3A6FB0},
    {"axis-view", "軸", 0xC8701E},
    {"box-view", "箱", 0xC8701E},
    {"popularity-view", "人", 0xC8701E},
    {"trio-popularity", "三", 0xC8701E},
    {"results", "成", 0x7A5BA8},
    {"predict-main", "本", 0x7A5BA8},
    {"predict-longshot", "穴", 0x7A5BA8},
    {"bet-add", "買", 0xC0392B},
    // The popularity windows: the horse steps teal like the race steps, clearing the checks grey.
    {"horse-first", "先", 0x1E8C8C},
    {"horse-previous", "前", 0x1E8C8C},
    {"horse-next", "次", 0x1E8C8C},
    {"horse-last", "後", 0x1E8C8C},
    {"check-clear", "解", 0x7F7F7F},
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

}  // namespace tw
