#pragma once
// The group "Распечатка" of the page "Создание и редактирование": the sheet's
// width and height and the seal's place on it (four fields with 0.1 steppers
// and the thumbnail with its crosshair), printing ("Распечатать" with the
// "EX-метод" check box) and "Вставить в Word". The fields are views onto the
// seal state; the commands run through DeliveryCommands on the final seal of
// FinishingCommands.
#include "output/delivery_commands.h"
#include "platform/colour.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;

namespace morvi {

struct EditorContext;
class FinishingCommands;
class SheetThumbnail;
class UpDown;

class SheetGroup : public QGroupBox {
    Q_OBJECT
  public:
    // The group is 232 x 220 pixels; the sheet thumbnail is centred across its
    // left 121 pixels.
    static constexpr int kWidth = 232;
    static constexpr int kHeight = 220;

    SheetGroup(EditorContext& context, FinishingCommands& finishing, QWidget* parent = nullptr);

    // Writes the design's place, height and width (the start-up ones) into the
    // fields, in that order; their handlers store them, size the thumbnail and
    // place the crosshair.
    void startUp();
    // Sizes the thumbnail to the design's sheet and places the crosshair at its
    // place, changing neither (after a design was read).
    void showSheet();

    // The crosshair's pen (the ink colour changed).
    void setInkColour(TColor colour);

    // The commands, also reached from the menu and the tool bar.
    void savePicture();        // N2Click
    void print();              // SpeedButton18Click
    void insertIntoDocument(); // SpeedButton42Click

    DeliveryCommands& commands() { return commands_; }

  private:
    // Sizes the thumbnail to the sheet, centred in its area; true when its size
    // in pixels changed.
    bool fitThumbnail();
    // The rest of LabeledEdit18Change, LabeledEdit19Change: the thumbnail
    // follows the sheet's size.
    void sheetSized();
    void thumbnailResized();         // Panel7Resize
    void thumbnailClicked(QPoint p); // Panel7MouseUp
    // showcr: puts the crosshair at the seal's place on the sheet.
    void showcr();
    const QImage* finalSeal() const;

    SealState& state_;
    FinishingCommands& finishing_;
    DeliveryCommands commands_;
    QLineEdit* widthField_ = nullptr;  // LabeledEdit18
    QLineEdit* heightField_ = nullptr; // LabeledEdit19
    QLineEdit* xField_ = nullptr;      // LabeledEdit20
    QLineEdit* yField_ = nullptr;      // LabeledEdit21
    SheetThumbnail* thumbnail_ = nullptr;
    QCheckBox* exMethod_ = nullptr; // CheckBox16
};

} // namespace morvi
