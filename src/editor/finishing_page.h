#pragma once
// The page "Создание и редактирование" of the main window: the final seal bitmap with its viewer,
// undo and the imprint effects, the ink colour, and the sheet placement with printing and the
// word-processor export.
#include <QWidget>

namespace morvi {

struct EditorContext;

class FinishingPage : public QWidget {
    Q_OBJECT
  public:
    explicit FinishingPage(EditorContext& context, QWidget* parent = nullptr);

    // Writes the page's start-up texts into its controls, whose handlers store
    // them; the main window's start-up calls it before the new-seal file is written.
    void startUp();

    // How many undo snapshots the page keeps in the temporary folder; closing
    // the main window erases them.
    int undoCount() const;

  private:
    EditorContext& context_;
};

} // namespace morvi
