#pragma once
// The page "Параметры строк" of the main window: the settings of the selected text ring and the
// options for all rings.
#include <QWidget>

namespace morvi {

struct EditorContext;

class RingParamsPage : public QWidget {
    Q_OBJECT
  public:
    explicit RingParamsPage(EditorContext& context, QWidget* parent = nullptr);

    // Writes the page's start-up texts into its controls, whose handlers store
    // them; the main window's start-up calls it before the new-seal file is written.
    void startUp();

  private:
    EditorContext& context_;
};

} // namespace morvi
