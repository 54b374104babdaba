#pragma once
// The tool-bar pictures, drawn by the program itself so that they look the same on every
// desktop: a coloured tile with one character that names the command.
#include <QIcon>
#include <string>

class QStyle;

namespace tw {

// The picture for a tool-bar button's icon name ("document-save", "pat-start", ...); an unknown
// name gives the desktop style's file icon.
QIcon ToolIcon(const std::string& name, QStyle* style);

}  // namespace tw
