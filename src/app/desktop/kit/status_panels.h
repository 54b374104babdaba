#pragma once
// A status bar's panels from a window model's panel list: one framed label per panel, left to
// right, with the panel's width (twips; wider where its text needs it), alignment and bevel.
#include <vector>

#include "program/status_bar.h"

class QLabel;
class QStatusBar;

namespace tw {

// Adds the panels to the bar; returns their labels, in panel order, for later texts.
std::vector<QLabel*> AddStatusPanels(QStatusBar* bar, const std::vector<StatusPanel>& panels);
// Shows new panel texts (and alignments) in labels made by AddStatusPanels, and widens the window
// where a text needs more room than it has (and the screen has it); extra entries on either side
// are left alone.
void ShowStatusPanelTexts(const std::vector<QLabel*>& labels, const std::vector<StatusPanel>& panels);

}  // namespace tw
