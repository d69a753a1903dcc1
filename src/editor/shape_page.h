#pragma once
// The page "Форма" of the main window: the outline editor group "Макет формы"
// and the frame group "Параметры рамки", which holds the sub-picture group
// "Подрисунок".
#include <QWidget>

namespace morvi {

struct EditorContext;

class ShapePage : public QWidget {
    Q_OBJECT
  public:
    explicit ShapePage(EditorContext& context, QWidget* parent = nullptr);

    // Writes the page's start-up texts into its controls, whose handlers store
    // them, and draws the start-up outline; the main window's start-up calls it
    // before the new-seal file is written.
    void startUp();

  private:
    EditorContext& context_;
};

} // namespace morvi
