#pragma once
// The batch verification report in a plain window: the summary grid above the detail grid and
// the report's six status texts, drawn by the window kit. A header press sorts the rows.
#include <QWidget>
#include <memory>

#include "prediction/batch/batch_window.h"

class QLabel;
class QVBoxLayout;

namespace tw {

class GridView;

class ReportWindow : public QWidget {
 public:
  explicit ReportWindow(QWidget* parent = nullptr);
  ~ReportWindow() override;

  // Shows a copy of the batch window's report (the batch keeps its own until the next run).
  void ShowReport(const BatchWindow& window);

  GridView* Summary() const { return summaryView_; }
  GridView* Detail() const { return detailView_; }

 private:
  BatchReport report_;
  GridView* summaryView_ = nullptr;
  GridView* detailView_ = nullptr;
  std::vector<QLabel*> status_;
  QVBoxLayout* layout_ = nullptr;
};

}  // namespace tw
