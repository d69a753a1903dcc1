#pragma once
// The page "Параметры строк" of the main window: the settings of one text ring
// at a time, the ring selectedRing, and four options for all rings. The
// per-ring controls are views onto that ring's record: switching rings shows the
// record (changel), and each control's handler writes one field back into the
// record of the shown ring and arms the redraw.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morvi {

struct EditorContext;
class ColourSwatch;
class ImageView;
class UpDown;

class RingParamsPage : public QWidget {
    Q_OBJECT
  public:
    explicit RingParamsPage(EditorContext& context, QWidget* parent = nullptr);

    // Start-up: shows ring 1 and writes the options for all rings into their
    // controls; their handlers store them.
    void startUp();

    // changel: shows the record of ring selectedRing in the controls. Values
    // outside an up-down's range are shown, and so stored back, as they are.
    void changel();

    // The outline is made of sides or not (checkinst): the per-side options of
    // the underline are shown only for sides, and only for a picture underline.
    void showSideOptions(bool sides);

  signals:
    // "Угловые кавычки" was ticked or unticked: the three editors' change
    // handlers are to run (ticking converts the texts already typed).
    void angleQuotesClicked();

  private:
    void ringSwitched();            // UpDown21Click
    void starChosen();              // UpDown20Click
    void showStar();                // the star field, as changel shows it
    void pictureUnderlineClicked(); // CheckBox6Click
    void showPictureControls();     // the pattern controls follow CheckBox6
    void autoDistributeClicked();   // CheckBox4Click
    void openUnderlinePattern();    // SpeedButton14Click
    void placementChanged();        // ComboBox1Change

    EditorContext& context_;
    bool sidesOutline_ = false; // the outline kind has sides (checkinst)

    QGroupBox* ringGroup_;          // GroupBox3 "Строка n"
    QLineEdit* marginTop_;          // LabeledEdit1
    QLineEdit* marginBottom_;       // LabeledEdit2
    QLineEdit* offset_;             // LabeledEdit3
    QCheckBox* inverse_;            // CheckBox5
    QComboBox* placement_;          // ComboBox1
    QLineEdit* charWidth_;          // LabeledEdit4
    QLineEdit* charHeight_;         // LabeledEdit6
    QLineEdit* star_;               // LabeledEdit8
    UpDown* starUpDown_;            // UpDown20
    QLineEdit* thickness_;          // LabeledEdit5
    QCheckBox* fromPictures_;       // CheckBox6
    QLabel* pictureCountLabel_;     // LabeledEdit7's label
    QLineEdit* pictureCount_;       // LabeledEdit7
    UpDown* pictureCountUpDown_;    // UpDown17
    ColourSwatch* underlineColour_; // Panel4
    QLabel* patternLabel_;          // Label19
    ImageView* pattern_;            // Image1
    QPushButton* openPattern_;      // SpeedButton14
    QCheckBox* perSide_;            // CheckBox8
    QCheckBox* even_;               // CheckBox9
    UpDown* ringUpDown_;            // UpDown21
    QCheckBox* minimalMargin_;      // CheckBox3
    QCheckBox* autoDistribute_;     // CheckBox4
    QLabel* spacingLabel_;          // Label15
    QLineEdit* spacing_;            // Edit10
    UpDown* spacingStepper_;        // UpDown10
    QCheckBox* splitBySides_;       // CheckBox10
    QCheckBox* angleQuotes_;        // CheckBox14
    QCheckBox* cornerStars_;        // CheckBox11, hidden
};

} // namespace morvi
