#include "editor/shape_group.h"

#include "editor/editor_context.h"
#include "editor/layout_helpers.h"
#include "editor/numeric_field.h"
#include "editor/outline_editor.h"
#include "editor/spin_edit.h"
#include "editor/up_down.h"
#include "model/outline_shapes.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvi {

namespace {

constexpr int kCentre = OutlineEditor::kCentre;

// SpinEdit1: the field sizes, mm.
const ControlBinding& fieldSizes() {
    return binding(ControlId::SealSizeSpinEdit);
}
// spinedit2 while it counts a regular polygon's corners.
const ControlBinding& cornerCounts() {
    return binding(ControlId::CornerCountSpinEdit);
}

// The small pictures of the tool buttons.
QIcon toolIcon(int kind) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    switch (kind) {
    case kShapePolyline:
        p.drawPolyline(QPolygonF({{2, 17}, {7, 4}, {12, 14}, {18, 3}}));
        break;
    case kShapeRegularPolygon: {
        QPolygonF hexagon;
        for (int k = 0; k < 6; ++k) {
            const double a = k * std::numbers::pi / 3 - std::numbers::pi / 2;
            hexagon << QPointF(10 + 8 * std::cos(a), 10 + 8 * std::sin(a));
        }
        p.drawPolygon(hexagon);
        break;
    }
    case kShapeEllipse:
        p.drawEllipse(QRectF(2, 5, 16, 10));
        break;
    case kShapeCircle:
        p.drawEllipse(QRectF(2, 2, 16, 16));
        break;
    case kShapeRectangle:
        p.drawRect(QRectF(2, 5, 16, 10));
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

} // namespace

ShapeGroup::ShapeGroup(EditorContext& context, QWidget* parent)
    : QGroupBox(QStringLiteral("Макет формы"), parent), context_(context) {
    setObjectName(QStringLiteral("ShapeGroup"));
    SealState& s = context_.state;
    editor_ = new OutlineEditor(s, context_.editor, this);

    tools_ = new QButtonGroup(this);
    tools_->setExclusive(true);
    auto* toolRow = new QHBoxLayout;
    toolRow->setSpacing(1);
    const struct {
        const char* name;
        const char* hint;
        int kind;
    } tools[] = {
        {"SpeedButton4", "Ломанная линия(для истинных извращенцев)", kShapePolyline},
        {"SpeedButton5", "Правильный многоугольник", kShapeRegularPolygon},
        {"SpeedButton6", "Эллипс", kShapeEllipse},
        {"SpeedButton7", "Окружность", kShapeCircle},
        {"SpeedButton8", "Прямоугольник", kShapeRectangle},
    };
    for (const auto& tool : tools) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(tool.name));
        button->setToolTip(QString::fromUtf8(tool.hint));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(toolIcon(tool.kind));
        button->setFixedSize(25, 25);
        tools_->addButton(button, tool.kind);
        toolRow->addWidget(button);
    }
    toolRow->addStretch(1);
    connect(tools_, &QButtonGroup::idClicked, this, &ShapeGroup::chooseTool);

    fieldSizeLabel_ = makeLabel("Label2", QStringLiteral("Размер формы в мм"), this);
    fieldSize_ = new SpinEdit(this);
    fieldSize_->setObjectName(QLatin1String(fieldSizes().objectName));
    fieldSize_->setRange(fieldSizes().low, fieldSizes().high);
    fieldSize_->setValue(s.sealSizeMm);
    sideNumberLabel_ = makeLabel("label3", QStringLiteral("Кол-во углов"), this);
    sideNumber_ = new QSpinBox(this);
    sideNumber_->setObjectName(QLatin1String(cornerCounts().objectName));
    sideNumber_->setRange(cornerCounts().low, cornerCounts().high);
    sideNumber_->setValue(s.cornerCount);
    startXLabel_ = makeLabel("Label10", QStringLiteral("Радиус"), this);
    startYLabel_ = makeLabel("Label11", QStringLiteral("Радиус Y"), this);
    endXLabel_ = makeLabel("Label12", QStringLiteral("X2"), this);
    endYLabel_ = makeLabel("Label13", QStringLiteral("Y2"), this);
    startX_ = makeField(ControlId::RadiusEdit, this);
    startY_ = makeField(ControlId::RadiusYEdit, this);
    endX_ = makeField(ControlId::SideX2Edit, this);
    endY_ = makeField(ControlId::SideY2Edit, this);
    startXStepper_ = makeUpDown(ControlId::RadiusStepper, *startX_, context_, this);
    startYStepper_ = makeUpDown(ControlId::RadiusYStepper, *startY_, context_, this);
    endXStepper_ = makeUpDown(ControlId::SideX2Stepper, *endX_, context_, this);
    endYStepper_ = makeUpDown(ControlId::SideY2Stepper, *endY_, context_, this);

    auto* fields = new QGridLayout;
    fields->addWidget(fieldSizeLabel_, 0, 0, 1, 2);
    fields->addWidget(fieldSize_, 1, 0);
    fields->addWidget(sideNumberLabel_, 2, 0, 1, 2);
    fields->addWidget(sideNumber_, 3, 0);
    const struct {
        QLabel* label;
        QLineEdit* field;
        UpDown* stepper;
    } rows[] = {{startXLabel_, startX_, startXStepper_},
                {startYLabel_, startY_, startYStepper_},
                {endXLabel_, endX_, endXStepper_},
                {endYLabel_, endY_, endYStepper_}};
    int row = 4;
    for (const auto& r : rows) {
        fields->addWidget(r.label, row++, 0, 1, 2);
        fields->addWidget(r.field, row, 0);
        fields->addWidget(r.stepper, row++, 1);
    }
    fields->setRowStretch(row, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(toolRow);
    left->addWidget(editor_);
    left->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(fields);

    // The design state: only the field size and the radius are shown. The
    // fields that the outline kind shows and hides keep their places meanwhile.
    const QList<QWidget*> shownByKind{sideNumberLabel_, sideNumber_, startYLabel_, startY_,
                                      startYStepper_,   endXLabel_,  endX_,        endXStepper_,
                                      endYLabel_,       endY_,       endYStepper_};
    keepPlaceWhenHidden(shownByKind);
    for (QWidget* w : shownByKind) w->hide();

    connect(editor_, &OutlineEditor::mouseMoved, this, &ShapeGroup::mouseMoved);
    connect(editor_, &OutlineEditor::mouseReleased, this, &ShapeGroup::mouseReleased);
    connect(fieldSize_, &QSpinBox::valueChanged, this, &ShapeGroup::fieldSizeChanged);
    connect(sideNumber_, &QSpinBox::valueChanged, this, &ShapeGroup::sideNumberChanged);
    connect(startX_, &QLineEdit::textChanged, this, [this] { startFieldChanged(false); });
    connect(startY_, &QLineEdit::textChanged, this, [this] { startFieldChanged(true); });
    connect(endX_, &QLineEdit::textChanged, this, [this] { endFieldChanged(false); });
    connect(endY_, &QLineEdit::textChanged, this, [this] { endFieldChanged(true); });
}

void ShapeGroup::startUpFields() {
    SealState& s = context_.state;
    s.sealSizeMm = fieldSize_->value();
    // Not ready yet, so the coordinate fields' handlers do not arm the redraw.
    s.shapeReady = false;
    setFieldText(startX_, s.radius);
    setFieldText(startY_, s.radius);
}

void ShapeGroup::finishStartUp() {
    SealState& s = context_.state;
    s.shapeReady = true;
    s.cornerCount = sideNumber_->value();
    s.editorRadiusPx = s.mmtop(OutlineEditor::kSize, s.radius);
    redrawEditor();
    context_.showr();
    editor_->setCursor(Qt::ArrowCursor);
}

void ShapeGroup::setFieldText(QLineEdit* field, double value) {
    field->setText(canonicalNumberText(value));
}

void ShapeGroup::redrawEditor() {
    editor_->clearform();
    editor_->showform();
}

void ShapeGroup::setSideNumberRange(int minimum, int maximum) {
    // A value outside the new range is brought into it, which runs the
    // handler like any other change of the value.
    sideNumber_->setRange(minimum, std::max(minimum, maximum));
}

void ShapeGroup::checkinst() {
    SealState& s = context_.state;
    s.polyDrawing = false;
    const bool sides = s.shapeKind != kShapeEllipse && s.shapeKind != kShapeCircle;
    emit sideOptionsShown(sides);

    startXLabel_->setText(QStringLiteral("Радиус X"));
    startYLabel_->setText(QStringLiteral("Радиус Y"));
    startYLabel_->show();
    for (QWidget* w : {static_cast<QWidget*>(endXLabel_), static_cast<QWidget*>(endYLabel_),
                       static_cast<QWidget*>(sideNumberLabel_), static_cast<QWidget*>(sideNumber_)})
        w->hide();
    startY_->show();
    startYStepper_->show();
    enableRadiusFields(false);
    for (QWidget* w : {static_cast<QWidget*>(endX_), static_cast<QWidget*>(endY_),
                       static_cast<QWidget*>(endXStepper_), static_cast<QWidget*>(endYStepper_)})
        w->hide();

    switch (s.shapeKind) {
    case kShapePolyline:
        endXLabel_->show();
        endYLabel_->show();
        sideNumberLabel_->show();
        sideNumber_->show();
        sideNumberLabel_->setText(QStringLiteral("Номер линии"));
        if (!context_.editor.loadingParameters) {
            for (QLineEdit* f : {startX_, startY_, endX_, endY_}) f->setText(QStringLiteral("0"));
            setSideNumberRange(0, sideNumber_->maximum());
            sideNumber_->setValue(0);
        }
        setSideNumberRange(0, sideNumber_->maximum());
        startXLabel_->setText(QStringLiteral("X1"));
        startYLabel_->setText(QStringLiteral("Y1"));
        enableRadiusFields(true);
        for (QWidget* w :
             {static_cast<QWidget*>(endX_), static_cast<QWidget*>(endY_),
              static_cast<QWidget*>(endXStepper_), static_cast<QWidget*>(endYStepper_)})
            w->show();
        break;
    case kShapeRegularPolygon:
        startXLabel_->setText(QStringLiteral("Радиус"));
        startYLabel_->hide();
        startY_->hide();
        startYStepper_->hide();
        sideNumberLabel_->setText(QStringLiteral("Кол-во углов"));
        sideNumberLabel_->show();
        sideNumber_->show();
        // A read design's corner count stays; the range is the corner counts'.
        setSideNumberRange(cornerCounts().low, cornerCounts().high);
        if (!context_.editor.loadingParameters) sideNumber_->setValue(cornerCounts().low);
        break;
    case kShapeCircle:
        startXLabel_->setText(QStringLiteral("Радиус"));
        startYLabel_->hide();
        startY_->hide();
        startYStepper_->hide();
        break;
    default:
        break;
    }
}

void ShapeGroup::enableRadiusFields(bool enabled) {
    for (QWidget* w :
         {static_cast<QWidget*>(startX_), static_cast<QWidget*>(startY_),
          static_cast<QWidget*>(startXStepper_), static_cast<QWidget*>(startYStepper_)})
        w->setEnabled(enabled);
}

void ShapeGroup::showDesign() {
    // In this order: drawing an outline that was saved while being drawn ends
    // its last side at the stored mouse point, and only then does checkinst
    // stop the drawing; checkinst disables the radius fields that the last
    // step enables.
    redrawEditor();
    checkinst();
    if (context_.state.shapeKind != kShapePolyline) enableRadiusFields(true);
}

void ShapeGroup::openSideNumberRange() {
    // Wide enough for any polyline side number or corner count a file holds;
    // checkinst sets the outline kind's own range afterwards.
    setSideNumberRange(0, std::max(sideNumber_->maximum(), kMaxSides));
}

void ShapeGroup::chooseTool(int kind) {
    SealState& s = context_.state;
    s.shapeKind = static_cast<uint8_t>(kind);
    if (kind == kShapeRegularPolygon) setSideNumberRange(cornerCounts().low, cornerCounts().high);
    checkinst();
    if (kind == kShapePolyline) {
        s.sideCount = 0;
        s.polyOpenSide = false;
        s.polyDrawing = false;
    }
    if (kind == kShapeRegularPolygon) sideNumber_->setValue(cornerCounts().low);
    s.shapeReady = false;
    // The editor shows the empty field until the mouse moves over it; the
    // preview keeps its last picture.
    editor_->clearform();
}

void ShapeGroup::mouseMoved(int x, int y) {
    SealState& s = context_.state;
    const auto millimetres = [&](int px) {
        return canonicalNumberText(roundHalfEven(s.ptomm(px - kCentre) * 10) / 10.0);
    };
    QString text = QStringLiteral("Координаты  X = ") + millimetres(x) + QStringLiteral(" мм, ");
    if (text.size() < 26) text += QString(26 - text.size(), QLatin1Char(' '));
    text += QStringLiteral("Y = ") + millimetres(y) + QStringLiteral(" mm");
    context_.showStatus(text);

    s.editorRadiusXPx = std::abs(x - kCentre);
    s.editorRadiusYPx = std::abs(y - kCentre);
    context_.editor.editorMouseX = std::max(x, 1);
    context_.editor.editorMouseY = std::max(y, 1);
    const double distance = std::sqrt(static_cast<double>(s.editorRadiusXPx) * s.editorRadiusXPx +
                                      static_cast<double>(s.editorRadiusYPx) * s.editorRadiusYPx);
    s.editorRadiusPx = std::max(std::min(roundHalfEvenClamped(distance), 75), 2);
    if (!s.shapeReady) redrawEditor();
}

void ShapeGroup::mouseReleased(Qt::MouseButton button, int x, int y) {
    SealState& s = context_.state;
    if (s.shapeReady) return;
    if (s.shapeKind == kShapePolyline) {
        polylineClicked(button, x, y);
    } else {
        enableRadiusFields(true);
        switch (s.shapeKind) {
        case kShapeRegularPolygon: {
            s.radius = s.ptomm(s.editorRadiusPx);
            s.sideCount = s.cornerCount;
            setFieldText(startX_, s.radius);
            setFieldText(startY_, s.radius);
            // Side 1 starts n div 2 vertices before the top one.
            placeRegularPolygon(s.outlineSides, s.radius, s.cornerCount, -idiv(s.cornerCount, 2));
            break;
        }
        case kShapeEllipse:
        case kShapeRectangle:
            s.radiusX = s.ptomm(s.editorRadiusXPx);
            s.radiusY = s.ptomm(s.editorRadiusYPx);
            setFieldText(startX_, s.radiusX);
            setFieldText(startY_, s.radiusY);
            if (s.shapeKind == kShapeRectangle) {
                s.sideCount = 4;
                placeRectangle(s.outlineSides, s.ptomm(s.editorRadiusXPx),
                               s.ptomm(s.editorRadiusYPx));
            }
            break;
        case kShapeCircle:
            s.radius = s.ptomm(s.editorRadiusPx);
            setFieldText(startX_, s.radius);
            setFieldText(startY_, s.radius);
            break;
        default:
            break;
        }
        s.shapeReady = true;
    }
    if (s.shapeReady) editor_->setCursor(Qt::ArrowCursor);
    redrawEditor();
    context_.showr();
}

void ShapeGroup::polylineClicked(Qt::MouseButton button, int x, int y) {
    SealState& s = context_.state;
    if (button == Qt::RightButton) {
        if (s.sideCount > 0 && s.polyDrawing) {
            --s.sideCount; // the side that follows the mouse is dropped
            s.polyOpenSide = false;
        }
        s.polyDrawing = !s.polyDrawing;
    } else if (s.sideCount >= kMaxPolylineSides) {
        // The table is full: the click fixes the side that follows the mouse
        // and ends the drawing instead of starting one more side.
        s.polyDrawing = false;
        s.polyOpenSide = false;
    } else {
        s.polyDrawing = true;
        const bool lastIsPoint = s.sideCount > 0 &&
                                 s.outlineSides[s.sideCount].x1 == s.outlineSides[s.sideCount].x2 &&
                                 s.outlineSides[s.sideCount].y1 == s.outlineSides[s.sideCount].y2;
        if (!lastIsPoint) s.polyOpenSide = true;
        ++s.sideCount;
        s.outlineSides[s.sideCount].x1 = s.ptomm(x - kCentre);
        s.outlineSides[s.sideCount].y1 = s.ptomm(y - kCentre);
    }
    int k = (!s.polyDrawing && s.sideCount > 1) ? s.sideCount : s.sideCount - 1;
    if (s.sideCount == 0) k = 0;
    sideNumber_->setValue(k);
    if (k > 0) {
        const TSide side = s.outlineSides[k];
        setFieldText(startX_, side.x1);
        setFieldText(startY_, side.y1);
        setFieldText(endX_, side.x2);
        setFieldText(endY_, side.y2);
    }
    setSideNumberRange(s.sideCount > 0 ? 1 : 0, s.sideCount);
}

void ShapeGroup::fieldSizeChanged(int value) {
    SealState& s = context_.state;
    s.sealSizeMm = std::clamp(value, fieldSizes().low, fieldSizes().high);
    redrawEditor();
    context_.showr();
}

void ShapeGroup::sideNumberChanged(int value) {
    SealState& s = context_.state;
    if (s.shapeKind == kShapeNone) return;
    s.cornerCount = s.shapeKind == kShapeRegularPolygon
                        ? std::clamp(value, cornerCounts().low, cornerCounts().high)
                        : value;
    if (s.shapeKind == kShapePolyline && value >= 0 && value <= kMaxSides) {
        const TSide side = s.outlineSides[value];
        setFieldText(startX_, side.x1);
        setFieldText(startY_, side.y1);
        setFieldText(endX_, side.x2);
        setFieldText(endY_, side.y2);
    }
}

void ShapeGroup::startFieldChanged(bool yField) {
    SealState& s = context_.state;
    if (s.shapeKind == kShapeNone) return;
    QLineEdit* field = yField ? startY_ : startX_;
    const auto value = readNumber(*field, ValueType::Real, context_.dialogs);
    if (!value) return;
    const double v = *value;
    s.radius = std::fabs(v);
    (yField ? s.radiusY : s.radiusX) = std::fabs(v);
    s.editorRadiusXPx = s.mmtop(OutlineEditor::kSize, s.radiusX);
    s.editorRadiusYPx = s.mmtop(OutlineEditor::kSize, s.radiusY);
    s.editorRadiusPx = s.mmtop(OutlineEditor::kSize, s.radius);
    switch (s.shapeKind) {
    case kShapeCircle:
    case kShapeRegularPolygon:
        // Both fields, radiusX and radiusY agree.
        (yField ? startX_ : startY_)->setText(field->text());
        break;
    default:
        break;
    }
    if (s.shapeKind == kShapeRectangle) placeRectangle(s.outlineSides, s.radiusX, s.radiusY);
    if (s.shapeKind == kShapeRegularPolygon) {
        // Numbered from the top vertex, unlike the sides the mouse makes.
        placeRegularPolygon(s.outlineSides, s.radius, s.cornerCount, 0);
        s.sideCount = s.cornerCount;
    }
    if (s.shapeKind == kShapePolyline) {
        const int side = sideNumber_->value();
        if (side >= 0 && side <= kMaxSides) {
            if (side >= 1) {
                TSide& before = s.outlineSides[side - 1];
                const TSide& own = s.outlineSides[side];
                // A joined predecessor's end moves along.
                if (std::fabs(own.x1 - before.x2) + std::fabs(own.y1 - before.y2) < 0.00001)
                    (yField ? before.y2 : before.x2) = v;
            }
            TSide& own = s.outlineSides[side];
            (yField ? own.y1 : own.x1) = v;
        }
    }
    redrawEditor();
    if (s.shapeReady) context_.showr();
}

void ShapeGroup::endFieldChanged(bool yField) {
    SealState& s = context_.state;
    if (s.shapeKind == kShapeNone) return;
    QLineEdit* field = yField ? endY_ : endX_;
    const auto value = readNumber(*field, ValueType::Real, context_.dialogs);
    if (!value) return;
    const double v = *value;
    const int side = sideNumber_->value();
    if (side >= 0 && side <= kMaxSides) {
        if (side <= kMaxSides - 1) {
            TSide& after = s.outlineSides[side + 1];
            const TSide& own = s.outlineSides[side];
            // A joined successor's start moves along.
            if (std::fabs(own.x2 - after.x1) + std::fabs(own.y2 - after.y1) < 0.00001)
                (yField ? after.y1 : after.x1) = v;
        }
        TSide& own = s.outlineSides[side];
        (yField ? own.y2 : own.x2) = v;
    }
    redrawEditor();
    if (s.shapeReady) context_.showr();
}

} // namespace morvi
