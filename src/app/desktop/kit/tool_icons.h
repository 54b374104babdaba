#pragma once
// The tool-bar pictures, drawn by the program itself so that they look the same on every
// desktop: a coloured tile with one character that names the command.
#include <QIcon>
#include <QString>
#include <string>

class QStyle;

namespace tw {

// The picture for a tool-bar button's icon name ("document-save", "pat-start", ...); an unknown
// name gives the desktop style's file icon.
QIcon ToolIcon(const std::string& name, QStyle* style);
// What a picture stands for ("成績" for "results"), the spoken name of a button that has no tool
// tip; empty for an unknown picture.
QString ToolIconMeaning(const std::string& name);

}  // namespace tw
