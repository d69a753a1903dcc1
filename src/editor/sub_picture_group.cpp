#include "editor/sub_picture_group.h"

#include "editor/editor_context.h"
#include "editor/image_view.h"
#include "editor/numeric_field.h"
#include "editor/up_down.h"
#include "platform/picture_loader.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace morvi {

namespace {

const QString kPictureFilter = QStringLiteral("Bitmaps not packed (*.bmp)|*.bmp");

QSlider* makeBar(const char* name, QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(1, 200);
    bar->setValue(100);
    return bar;
}

} // namespace

SubPictureGroup::SubPictureGroup(EditorContext& context, QWidget* parent)
    : QGroupBox(QStringLiteral("Подрисунок"), parent), context_(context) {
    setObjectName(QStringLiteral("GroupBox7"));
    SealState& s = context_.state;
    use_ = new QCheckBox(QStringLiteral("Использовать подрисунок"), this);
    use_->setObjectName(QStringLiteral("CheckBox18"));
    auto* open = new QPushButton(QStringLiteral("Открыть"), this);
    open->setObjectName(QStringLiteral("Button1"));
    picture_ = new ImageView(QStringLiteral("Image6"), QSize(97, 97), true, this);
    width_ = makeBar("TrackBar5", this);
    height_ = makeBar("TrackBar6", this);
    offsetX_ = new QLineEdit(QStringLiteral("0"), this);
    offsetX_->setObjectName(QStringLiteral("Edit19"));
    offsetY_ = new QLineEdit(QStringLiteral("0"), this);
    offsetY_->setObjectName(QStringLiteral("Edit20"));
    auto* offsetXStepper = new UpDown(QStringLiteral("UpDown42"), this);
    auto* offsetYStepper = new UpDown(QStringLiteral("UpDown43"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(use_, 0, 0, 1, 4);
    grid->addWidget(picture_, 1, 0, 4, 1);
    grid->addWidget(open, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Размер:"), this), 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("X:"), this), 2, 1);
    grid->addWidget(width_, 2, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y:"), this), 3, 1);
    grid->addWidget(height_, 3, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Смещение:"), this), 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("По X:"), this), 5, 1);
    grid->addWidget(offsetX_, 5, 2);
    grid->addWidget(offsetXStepper, 5, 3);
    grid->addWidget(new QLabel(QStringLiteral("По Y:"), this), 6, 1);
    grid->addWidget(offsetY_, 6, 2);
    grid->addWidget(offsetYStepper, 6, 3);

    connect(use_, &QCheckBox::toggled, this, [this](bool on) {
        context_.state.controls.useSubPicture = on;
        context_.showr();
    });
    connect(width_, &QSlider::valueChanged, this, [this](int value) {
        context_.state.controls.subPictureWidthPct = value;
        context_.showr();
    });
    connect(height_, &QSlider::valueChanged, this, [this](int value) {
        context_.state.controls.subPictureHeightPct = value;
        context_.showr();
    });
    connect(open, &QPushButton::clicked, this, &SubPictureGroup::openPicture);
    const FieldRule signedReal{NumberKind::Real, Correction::None, false, false};
    const auto showr = [this] { context_.showr(); };
    bindNumericField(
        *offsetX_, signedReal, context_.dialogs, [&s](double v) { s.subPictureOffsetX = v; },
        [&s] { return s.subPictureOffsetX; }, showr);
    bindNumericField(
        *offsetY_, signedReal, context_.dialogs, [&s](double v) { s.subPictureOffsetY = v; },
        [&s] { return s.subPictureOffsetY; }, showr);
    bindStepper(*offsetXStepper, *offsetX_, Stepper::Signed, s, context_.dialogs);
    bindStepper(*offsetYStepper, *offsetY_, Stepper::Signed, s, context_.dialogs);
}

void SubPictureGroup::openPicture() {
    const auto chosen = context_.dialogs.openFile(kPictureFilter);
    if (!chosen) return;
    QString error;
    // Any format the loader reads becomes a bitmap; a file it cannot read is
    // refused with its message and the picture stays.
    const QImage picture = loadPicture(chosen->path, &error);
    if (picture.isNull()) {
        context_.dialogs.error(error);
        return;
    }
    context_.state.controls.subPicture = picture;
    picture_->setImage(picture);
    context_.showr();
}

} // namespace morvi
