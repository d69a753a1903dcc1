#pragma once
// The page "Создание и редактирование" of the main window: "Создать" with the
// resolution of the final seal bitmap, the viewer, "Undo", the group
// "Редактирование печати" (ImprintGroup), and the place of the group
// "Распечатка" with picture export and the word-processor export, which its
// own class fills (setDeliveryGroup).
#include "output/finishing_commands.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QToolButton;

namespace morvi {

struct EditorContext;
class ImprintGroup;
class SealViewer;

class FinishingPage : public QWidget {
    Q_OBJECT
  public:
    explicit FinishingPage(EditorContext& context, QWidget* parent = nullptr);
    ~FinishingPage() override;

    // Writes the page's start-up values into the seal state as its controls
    // show them; the main window's start-up calls it before the new-seal file
    // is written.
    void startUp();

    // Before a read design's controls are shown: the viewer's zoom toggle is
    // released without its handler; the stored button state brings it back.
    void releaseZoom();

    // How many undo snapshots the page keeps in the temporary folder; closing
    // the main window erases them.
    int undoCount() const;

    // The final seal bitmap with its guard and undo stack, for the outputs
    // (picture export, printing, the word-processor export).
    FinishingCommands& commands() { return *commands_; }
    SealViewer& viewer() { return *viewer_; }
    ImprintGroup& imprintGroup() { return *imprint_; }

    // Puts the group of the outputs (sheet placement, printing, export) in the
    // place kept for it; the page owns it from then on.
    void setDeliveryGroup(QWidget* group);

  private:
    void createClicked(); // SpeedButton3Click
    void undoClicked();   // SpeedButton32Click
    void bitmapChanged();
    void fillAt(QPoint pixel);
    void correctAlong(const std::vector<QPoint>& path);

    EditorContext& context_;
    std::unique_ptr<FinishingCommands> commands_;
    QLineEdit* resolutionField_ = nullptr; // Edit13, beside UpDown22
    SealViewer* viewer_ = nullptr;
    QToolButton* undoButton_ = nullptr;
    ImprintGroup* imprint_ = nullptr;
};

} // namespace morvi
