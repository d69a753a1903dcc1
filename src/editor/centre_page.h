#pragma once
// The page "Центр" of the main window: the centre text with its font controls and settings, the
// outline line thickness and the five centre-picture slots.
#include <QWidget>

namespace morvi {

struct EditorContext;

class CentrePage : public QWidget {
    Q_OBJECT
  public:
    explicit CentrePage(EditorContext& context, QWidget* parent = nullptr);

    // Writes the page's start-up texts into its controls, whose handlers store
    // them; the main window's start-up calls it before the new-seal file is written.
    void startUp();

  private:
    EditorContext& context_;
};

} // namespace morvi
