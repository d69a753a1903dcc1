#pragma once
// The page "Строки" of the main window: the upper and lower ring texts with their font controls and
// charset list.
#include <QWidget>

namespace morvi {

struct EditorContext;

class RingTextsPage : public QWidget {
    Q_OBJECT
  public:
    explicit RingTextsPage(EditorContext& context, QWidget* parent = nullptr);

    // Writes the page's start-up texts into its controls, whose handlers store
    // them; the main window's start-up calls it before the new-seal file is written.
    void startUp();

  private:
    EditorContext& context_;
};

} // namespace morvi
