#pragma once
// The page "Центр" of the main window: the centre text ("Строки в центре
// печати", one paragraph a line of the centre block) with its font controls, the
// centre block's character size and spacings, the thickness of the outline line
// and the five centre-picture slots. The slot controls are views onto the slot
// selectedPicture: switching slots shows its values, and each slot control's
// handler writes one value back into the slot shown.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace morvi {

struct EditorContext;
class ColourSwatch;
class EditorPopupMenu;
class FontControls;
class ImageView;
class RichTextEditor;
class UpDown;

class CentrePage : public QWidget {
    Q_OBJECT
  public:
    explicit CentrePage(EditorContext& context, QWidget* parent = nullptr);

    // Writes the page's start-up texts into its controls, whose handlers store
    // them, shows the design's picture slot and gives the centre editor the
    // start-up character format; the main window's start-up calls it after the
    // coat of arms is loaded and before the new-seal file is written.
    void startUp();

    // The slot controls show slot selectedPicture (UpDown32Click after the index
    // is set; also after a parameter file was read).
    void showSlot();

    // Writes the design: the centre text becomes the one the editor holds
    // (converted to angle quotes, sized by the size box), in place of the row
    // of a read design, which the editor has loaded.
    void takeTextFromEditor();

    // editorcChange: angle quotes when they are on, then the text is stored and
    // the redraw armed.
    void centreTextChanged();

    // The pop-up menu the centre editor shares with the ring editors.
    void setEditorMenu(EditorPopupMenu* menu);

    RichTextEditor& editor() { return *editor_; }

  private:
    void slotSwitched(); // UpDown32Click
    void shownClicked(); // CheckBox12Click
    void openPicture();  // SpeedButton16Click

    EditorContext& context_;
    RichTextEditor* editor_;       // editorc
    FontControls* fontControls_;   // fontnamec, Fontsizec, ... Edit16
    QLineEdit* charWidth_;         // LabeledEdit9
    QLineEdit* charHeight_;        // LabeledEdit10
    QLineEdit* outline_;           // LabeledEdit13
    QLineEdit* letterSpacing_;     // LabeledEdit16
    QLineEdit* lineSpacing_;       // LabeledEdit17
    QCheckBox* shown_;             // CheckBox12
    ImageView* picture_;           // Image4
    QPushButton* open_;            // SpeedButton16
    ColourSwatch* colour_;         // Panel5
    QSlider* brightness_;          // TrackBar1
    QCheckBox* autoSize_;          // CheckBox13
    QLineEdit* width_;             // LabeledEdit11
    QLineEdit* height_;            // LabeledEdit12
    QLineEdit* offsetX_;           // LabeledEdit15
    QLineEdit* offsetY_;           // LabeledEdit14
    UpDown* slotUpDown_;           // UpDown32
    QList<QWidget*> slotControls_; // shown exactly while the slot is shown
};

} // namespace morvi
