/*
 * Builds the panel that works on the bitmap held by the finishing commands. The buttons for
 * turning, negative, mirror and correction each run a command and hand its result to afterCommand,
 * which announces a changed bitmap only if the command reports one. The ink sliders, the
 * correction mode and the click action run no command: they write to the shared state, and the
 * sliders and the click list also emit a signal. showState goes the other way and fills the
 * controls from the state, taking care that the sliders do not write back meanwhile.
 */
#include "editor/imprint_group.h"

#include "editor/bound_controls.h"
#include "editor/editor_context.h"
#include "editor/numeric_field.h"
#include "editor/up_down.h"
#include "output/finishing_commands.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvi {

namespace {

// Shape3: a small rounded square filled with the ink colour.
class ColourSample : public QWidget {
  public:
    explicit ColourSample(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Shape3"));
        setFixedSize(17, 17);
    }
    void setColour(TColor colour) {
        colour_ = colour;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        painter.setBrush(QColor(toQRgb(colour_)));
        // The outline is one pixel wide and centred on the rectangle's edge. Starting at 0.5 and
        // ending at 16.5, it covers 0 to 17, which is the whole widget with nothing cut off.
        painter.drawRoundedRect(QRectF(0.5, 0.5, 16, 16), 4, 4);
    }

  private:
    TColor colour_ = 0;
};

QLabel* label(const QString& text, QWidget* parent, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    return l;
}

QToolButton* button(const char* name, const QString& caption, QWidget* parent, QRect geometry) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setGeometry(geometry);
    return b;
}

// A field and its up-down made from their rows, the up-down beside the field;
// the field writes its row's value (and redraws nothing: its row says so).
QLineEdit* boundField(ControlId fieldId, ControlId upDownId, EditorContext& context,
                      QWidget* parent, QRect geometry, UpDown** upDown) {
    QLineEdit* field = makeField(fieldId, parent);
    // These fields hold a few digits: the given width is enough, and the
    // up-down beside it stays clear of the field.
    field->setMinimumWidth(geometry.width());
    // The up-down is placed from the field's geometry, so the field is placed first.
    // QRect::right() is the last column inside: a field at 172 that is 52 wide ends at 223, and
    // its up-down starts at 224.
    field->setGeometry(geometry);
    *upDown = makeUpDown(upDownId, *field, context, parent);
    (*upDown)->setGeometry(field->geometry().right() + 1, field->y(), 16, field->height());
    bindField(*field, fieldId, context);
    return field;
}

// One of the ink colour's sliders, named and ranged after its row.
QSlider* colourSlider(ControlId id, QWidget* parent, int x) {
    const ControlBinding& row = binding(id);
    auto* slider = new QSlider(Qt::Vertical, parent);
    slider->setObjectName(QLatin1String(row.objectName));
    slider->setRange(row.low, row.high);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setTickInterval(1);
    slider->setInvertedAppearance(true); // 0 at the top
    // Makes the wheel and the page keys agree with the reversed scale: page up lowers the value
    // and so moves the handle up.
    slider->setInvertedControls(true);
    slider->setGeometry(x, 36, 24, 120);
    return slider;
}

} // namespace

ImprintGroup::ImprintGroup(EditorContext& context, FinishingCommands& commands, QWidget* parent)
    : QWidget(parent), context_(context), commands_(commands) {
    setObjectName(QStringLiteral("ImprintGroup"));
    box_ = new QGroupBox(QStringLiteral("Редактирование печати"), this);
    box_->setObjectName(QStringLiteral("GroupBox9"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_);
    // The controls in the box are placed by coordinates, with no layout to make room for them, so
    // the size is fixed. The click list reaches furthest right, to 496 + 96 = 592, and the mirror
    // button furthest down, to 142 + 25 = 167; a control added beyond 600 by 172 would be cut off.
    box_->setFixedSize(600, 172);

    buildColour();
    buildRotation();
    buildCorrection();
    buildDirections();
}

void ImprintGroup::buildColour() {
    QGroupBox* box = box_;
    const struct {
        const char* letter;
        const char* colour;
        int x;
    } channels[] = {{"R:", "red", 8}, {"G:", "green", 36}, {"B:", "blue", 64}};
    for (const auto& c : channels) {
        QLabel* l = label(QLatin1String(c.letter), box, c.x + 4, 18);
        l->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(c.colour)));
    }
    red_ = colourSlider(ControlId::InkRedTrackBar, box, 8);
    green_ = colourSlider(ControlId::InkGreenTrackBar, box, 36);
    blue_ = colourSlider(ControlId::InkBlueTrackBar, box, 64);
    // Connected only when all three sliders exist and have their ranges, because sliderChanged
    // reads all of them and setRange may itself change a value.
    for (QSlider* s : {red_, green_, blue_})
        connect(s, &QSlider::valueChanged, this, &ImprintGroup::sliderChanged);

    sample_ = new ColourSample(box);
    sample_->move(100, 40);
    label(QStringLiteral("Цвет"), box, 96, 64);
    QToolButton* choose = button("SpeedButton33", QStringLiteral("Выбрать"), box, {96, 82, 64, 25});
    connect(choose, &QToolButton::clicked, this, &ImprintGroup::chooseColour);
}

void ImprintGroup::buildRotation() {
    QGroupBox* box = box_;
    label(QStringLiteral("Угол поворота"), box, 172, 18);
    angleField_ = boundField(ControlId::RotationEdit, ControlId::RotationUpDown, context_, box,
                             {172, 36, 52, 21}, &angleUpDown_);
    smear_ = makeCheckBox(ControlId::RotationSmearCheckBox, QStringLiteral("С размытием"), context_,
                          box);
    smear_->move(172, 62);

    connect(button("SpeedButton30", QStringLiteral("Повернуть"), box, {172, 86, 96, 25}),
            &QToolButton::clicked, this, &ImprintGroup::rotateClicked);
    connect(button("SpeedButton34", QStringLiteral("Негатив"), box, {172, 114, 96, 25}),
            &QToolButton::clicked, this, [this] { afterCommand(commands_.negative()); });
    connect(button("SpeedButton40", QStringLiteral("Зеркало"), box, {172, 142, 96, 25}),
            &QToolButton::clicked, this, [this] { afterCommand(commands_.mirror()); });
}

void ImprintGroup::buildCorrection() {
    QGroupBox* box = box_;
    SealState& s = context_.state;
    blurButton_ = button("SpeedButton28", QStringLiteral("Размытие"), box, {284, 18, 96, 25});
    inaccuracyButton_ =
        button("SpeedButton29", QStringLiteral("Неточность"), box, {284, 46, 96, 25});
    // The exclusive group keeps one button down once one has been checked, and a click on that
    // button leaves it down. At first neither is; showState checks the one that matches the stored
    // mode.
    auto* modes = new QButtonGroup(this);
    modes->setExclusive(true);
    for (QToolButton* b : {blurButton_, inaccuracyButton_}) {
        b->setCheckable(true);
        modes->addButton(b);
    }
    // The handlers hang on clicked, which setChecked does not emit, so showState can set the
    // buttons without writing to the state.
    connect(blurButton_, &QToolButton::clicked, this, [&s] { s.correctionBlur = true; });
    connect(inaccuracyButton_, &QToolButton::clicked, this, [&s] { s.correctionBlur = false; });

    label(QStringLiteral("Кол-во линий"), box, 284, 76);
    linesField_ = boundField(ControlId::CorrectionLinesEdit, ControlId::CorrectionLinesUpDown,
                             context_, box, {284, 94, 64, 21}, &linesUpDown_);
    label(QStringLiteral("Допуск"), box, 284, 122);
    toleranceField_ = boundField(ControlId::SmearToleranceEdit, ControlId::SmearToleranceUpDown,
                                 context_, box, {284, 140, 40, 21}, &toleranceUpDown_);

    label(QStringLiteral("На клик"), box, 496, 122);
    clickMode_ = new QComboBox(box);
    clickMode_->setObjectName(QStringLiteral("ComboBox2"));
    clickMode_->addItems(
        {QStringLiteral("Нет"), QStringLiteral("Заливка"), QStringLiteral("Коррекция")});
    clickMode_->setGeometry(496, 140, 96, 22);
    // Connected after the items are added, since adding the first one makes it current and would
    // otherwise overwrite the stored click action. An index of -1, meaning no current item, is
    // stored as 0.
    connect(clickMode_, &QComboBox::currentIndexChanged, this, [this, &s](int index) {
        s.controls.clickAction = index < 0 ? 0 : index;
        emit clickModeChanged(clickMode());
    });
}

void ImprintGroup::buildDirections() {
    QGroupBox* box = box_;
    const int left = 400;
    label(QStringLiteral("Направление"), box, left + 7, 14);
    // SpeedButton27 top left .. SpeedButton19 bottom right, row by row.
    const QString arrows[3][3] = {{"↖", "↑", "↗"}, {"←", "•", "→"}, {"↙", "↓", "↘"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Numbers fall from left to right and from row to row: row 1, column 2 gives 27 - 5 =
            // 22.
            const int number = 27 - (row * 3 + column);
            const QByteArray name = "SpeedButton" + QByteArray::number(number);
            QToolButton* b = button(name.constData(), arrows[row][column], box,
                                    {left + 7 + 25 * column, 31 + 25 * row, 25, 25});
            // The position is captured by value, because the loop variables are gone by the time
            // of a click.
            connect(b, &QToolButton::clicked, this,
                    [this, column, row] { direction(column, row); });
        }
    QToolButton* automatic =
        button("SpeedButton31", QStringLiteral("Авто. кор."), box, {left + 92, 56, 88, 25});
    connect(automatic, &QToolButton::clicked, this,
            [this] { afterCommand(commands_.autoCorrection()); });
}

// Depends on the order of the items added in buildCorrection: the first item and an empty
// selection both give None. An item inserted there needs its case moved here.
ClickMode ImprintGroup::clickMode() const {
    switch (clickMode_->currentIndex()) {
    case 1:
        return ClickMode::Fill;
    case 2:
        return ClickMode::Correction;
    default:
        return ClickMode::None;
    }
}

// Whichever slider moved, the colour is rebuilt from all three positions, so the separate channels
// and the combined inkColour change together.
void ImprintGroup::sliderChanged() {
    SealState& s = context_.state;
    const int r = red_->value(), g = green_->value(), b = blue_->value();
    s.controls.inkRed = r;
    s.controls.inkGreen = g;
    s.controls.inkBlue = b;
    s.inkColour = makeTColor(r, g, b);
    static_cast<ColourSample*>(sample_)->setColour(s.inkColour);
    // Emitted after the state is written, so a receiver that reads the state finds the new colour.
    emit inkColourChanged(s.inkColour);
    context_.showStatus(QStringLiteral("R: %1, G: %2, B: %3").arg(r).arg(g).arg(b));
    context_.showr();
}

void ImprintGroup::chooseColour() {
    const std::optional<TColor> chosen = context_.dialogs.chooseColour();
    if (!chosen) return;
    // One slider after the other, each running the change handler.
    red_->setValue(tcolorRed(*chosen));
    // A slider emits only when its value changes, so between none and three handler runs follow,
    // with mixed colours on the way: from 0, 0, 0 to 10, 20, 30 the ink is first 10, 0, 0, then
    // 10, 20, 0 and then the chosen colour.
    green_->setValue(tcolorGreen(*chosen));
    blue_->setValue(tcolorBlue(*chosen));
}

void ImprintGroup::rotateClicked() {
    // The angle comes from the up-down and not from the field's text, which may hold something
    // that is not a number.
    const int angle = angleUpDown_->position();
    // Turning by 0 would change nothing, so no command is run.
    if (angle == 0) return;
    // Writes the number back, so that the field shows the angle used.
    angleField_->setText(QString::number(angle));
    afterCommand(commands_.rotate(angle, smear_->isChecked()));
}

// Turns the arrow's place in the grid into a target pixel of the bitmap. At 200 by 100 pixels the
// top right arrow gives 199, 0, the left one 0, 50 and the bottom middle one 100, 99; the edges
// use the size less 1 because pixels count from 0.
void ImprintGroup::direction(int column, int row) {
    // The size is read at each click, so the targets fit the bitmap the commands hold at that
    // moment.
    const QImage& bitmap = commands_.bitmap();
    const int w = bitmap.width(), h = bitmap.height();
    // Left or top edge, middle, right or bottom edge (the last column or row).
    const int tx = column == 0 ? 0 : column == 1 ? w / 2 : w - 1;
    const int ty = row == 0 ? 0 : row == 1 ? (column == 1 ? w / 2 : h / 2) : h - 1;
    afterCommand(commands_.correction(tx, ty, context_.state.correctionBlur));
}

void ImprintGroup::afterCommand(bool changed) {
    if (changed) emit bitmapChanged();
}

void ImprintGroup::showState() {
    const SealState& s = context_.state;
    const ControlSettings& c = s.controls;
    {
        // Without the blockers the first setValue would run sliderChanged, which stores the
        // positions of all three sliders. As c refers to the state itself, the stored green and
        // blue would be replaced by the old positions before they are read here: with 10, 20, 30
        // stored and the sliders at 0, the result would be 10, 0, 0.
        const QSignalBlocker r(red_), g(green_), b(blue_);
        red_->setValue(c.inkRed);
        green_->setValue(c.inkGreen);
        blue_->setValue(c.inkBlue);
    }
    // The blocked sliders do not colour the sample, so it is set here, from the stored ink colour.
    static_cast<ColourSample*>(sample_)->setColour(s.inkColour);
    // The fields show the stored values as typed; their up-downs follow them.
    angleField_->setText(QString::number(c.rotationDeg));
    linesField_->setText(QString::number(c.correctionLines));
    toleranceField_->setText(QString::number(c.smearTolerance));
    (s.correctionBlur ? blurButton_ : inaccuracyButton_)->setChecked(true);
}

} // namespace morvi
