// The outline editor on the page "Форма", driven with the mouse as a user
// does: each of the five tools, the values that land in the design and in the
// fields, the coordinates in the status bar, and typing into the fields.
#include "editor/design_file_commands.h"
#include "editor/outline_editor.h"
#include "model/param_file.h"
#include "support/editor_fixture.h"
#include "support/sample_designs.h"
#include "support/watchdog.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace morvi {
namespace {

using testing_support::EditorFixture;

constexpr TColor kBlackPixel = 0;
constexpr TColor kWhitePixel = 0xFFFFFF;
constexpr TColor kRedPixel = 255;

class OutlineEditorTest : public EditorFixture {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        EditorFixture::SetUp();
        window->show();
        window->notebook().setCurrentIndex(3); // "Форма"
        editor = control<OutlineEditor>("sform");
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Mouse events go straight to the editor.
    void send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
        sendMouse(editor, type, x, y, button, held);
    }
    void move(int x, int y) { send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton); }
    // Moves to the point, then presses and releases a button there.
    void click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        move(x, y);
        send(QEvent::MouseButtonPress, x, y, button, button);
        send(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }
    TColor pixel(int x, int y) const {
        return static_cast<TColor>(editor->image().pixel(x, y) & 0xFFFFFF) == 0xFF0000
                   ? kRedPixel
                   : fromQRgb(editor->image().pixel(x, y));
    }
    QString text(const char* name) { return field(name)->text(); }
    double mm(int px) const { return state->ptomm(px); }
    bool previewRefused() {
        const auto before = dialogs.messages.size();
        QTest::mouseClick(control<QToolButton>("SpeedButton35"), Qt::LeftButton);
        const bool refused = dialogs.messages.size() > before;
        if (!refused) QTest::mouseClick(control<QToolButton>("SpeedButton35"), Qt::LeftButton);
        return refused;
    }

    static QChar symbol(TColor c) {
        return c == kBlackPixel ? u'#' : (c == kRedPixel ? u'r' : u'.');
    }
    QString column(int x) const;
    QString row(int y) const;
    // No black pixel: the outline lies wholly outside the editor.
    bool onlyTheCross() const;
    // Opens the design as a file the window reads.
    void openDesign(const SealState& design, const StoredEditorValues& editorValues);

    OutlineEditor* editor = nullptr;
};

TEST_F(OutlineEditorTest, StartUpShowsTheFixedCircleInTheBoxFrom4To146) {
    EXPECT_EQ(state->shapeKind, kShapeCircle);
    EXPECT_TRUE(state->shapeReady);
    EXPECT_EQ(state->editorRadiusPx, 71);
    EXPECT_EQ(pixel(4, 75), kBlackPixel);
    EXPECT_EQ(pixel(145, 75), kBlackPixel);
    EXPECT_EQ(pixel(75, 4), kBlackPixel);
    EXPECT_EQ(pixel(75, 145), kBlackPixel);
    EXPECT_EQ(pixel(3, 75), kWhitePixel);
    EXPECT_EQ(pixel(146, 75), kWhitePixel);
    EXPECT_EQ(pixel(30, 75), kWhitePixel); // filled white inside
    // The red centre cross covers pixels 72..78 of column and row 75.
    EXPECT_EQ(pixel(75, 72), kRedPixel);
    EXPECT_EQ(pixel(78, 75), kRedPixel);
    EXPECT_EQ(pixel(75, 79), kWhitePixel);
    EXPECT_EQ(editor->cursor().shape(), Qt::ArrowCursor);
    for (const char* name :
         {"SpeedButton4", "SpeedButton5", "SpeedButton6", "SpeedButton7", "SpeedButton8"})
        EXPECT_FALSE(control<QToolButton>(name)->isChecked()) << name;
    EXPECT_EQ(control<QLabel>("Label10")->text(), QStringLiteral("Радиус"));
    EXPECT_EQ(text("Edit6"), QStringLiteral("19"));
    EXPECT_EQ(text("Edit7"), QStringLiteral("19"));
    EXPECT_FALSE(control("Edit7")->isVisibleTo(window.get()));
    EXPECT_EQ(control<QSpinBox>("SpinEdit1")->value(), 40);
    EXPECT_DOUBLE_EQ(state->radiusX, 19);
    EXPECT_DOUBLE_EQ(state->radiusY, 19);
}

TEST_F(OutlineEditorTest, StatusBarShowsTheMouseInMillimetres) {
    move(76, 75);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Координаты  X = 0,3 мм,   Y = 0 mm"));
    move(0, 0);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Координаты  X = -20 мм,   Y = -20 mm"));
    EXPECT_EQ(window->editorState().editorMouseX, 1);
    EXPECT_EQ(window->editorState().editorMouseY, 1);
    EXPECT_EQ(state->editorRadiusPx, 75); // 106 limited
    // A fixed outline is not redrawn by the mouse.
    EXPECT_EQ(pixel(4, 75), kBlackPixel);
    move(-140, 75); // a longer X text needs no blanks
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Координаты  X = -57,3 мм, Y = 0 mm"));
}

TEST_F(OutlineEditorTest, CircleFollowsTheMouseAndIsFixedByTheRelease) {
    clickTool("SpeedButton7");
    EXPECT_FALSE(state->shapeReady);
    EXPECT_EQ(editor->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(field("Edit6")->isEnabled());
    EXPECT_EQ(pixel(4, 75), kWhitePixel); // the empty field until the mouse moves
    EXPECT_TRUE(previewRefused());
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("Установите форму!"));

    move(125, 75); // rubber band of 50 pixels
    EXPECT_EQ(pixel(25, 75), kBlackPixel);
    EXPECT_EQ(pixel(4, 75), kWhitePixel);
    click(0, 0); // 106 pixels away: 75 at most, 20 mm
    EXPECT_TRUE(state->shapeReady);
    EXPECT_DOUBLE_EQ(state->radius, 20);
    EXPECT_EQ(text("Edit6"), QStringLiteral("20"));
    EXPECT_TRUE(field("Edit6")->isEnabled());
    EXPECT_EQ(editor->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(pixel(0, 75), kBlackPixel);
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
    EXPECT_FALSE(previewRefused());
}

TEST_F(OutlineEditorTest, CircleReleasedOnTheCentreGetsTwoPixels) {
    clickTool("SpeedButton7");
    click(75, 75);
    // The field's handler stores the value of its 15-digit text.
    EXPECT_NEAR(state->radius, mm(2), 1e-14);
    EXPECT_EQ(text("Edit6"), QStringLiteral("0,533333333333333"));
}

TEST_F(OutlineEditorTest, EllipseTakesBothHalfAxes) {
    clickTool("SpeedButton6");
    EXPECT_EQ(control<QLabel>("Label10")->text(), QStringLiteral("Радиус X"));
    EXPECT_TRUE(control("Edit7")->isVisibleTo(window.get()));
    EXPECT_FALSE(control("CheckBox2")->isVisibleTo(window.get()));
    click(100, 60);
    EXPECT_DOUBLE_EQ(state->radiusX, mm(25));
    EXPECT_DOUBLE_EQ(state->radiusY, 4);
    EXPECT_EQ(text("Edit6"), QStringLiteral("6,66666666666667"));
    EXPECT_EQ(text("Edit7"), QStringLiteral("4"));
    EXPECT_EQ(state->shapeKind, kShapeEllipse);
    EXPECT_EQ(pixel(50, 75), kBlackPixel); // left end of the X half axis
    EXPECT_EQ(pixel(75, 60), kBlackPixel); // top of the Y half axis
}

TEST_F(OutlineEditorTest, EllipseReleasedOnTheCentreColumnIsAccepted) {
    clickTool("SpeedButton6");
    click(75, 40);
    EXPECT_TRUE(state->shapeReady);
    EXPECT_EQ(state->radiusX, 0);
}

TEST_F(OutlineEditorTest, RectangleSidesRunClockwiseFromTheTopLeft) {
    clickTool("SpeedButton8");
    click(105, 90); // 30 and 15 pixels: 8 and 4 mm
    EXPECT_EQ(state->sideCount, 4);
    EXPECT_EQ(state->outlineSides[1], (TSide{-8, -4, 8, -4}));
    EXPECT_EQ(state->outlineSides[2], (TSide{8, -4, 8, 4}));
    EXPECT_EQ(state->outlineSides[3], (TSide{8, 4, -8, 4}));
    EXPECT_EQ(state->outlineSides[4], (TSide{-8, 4, -8, -4}));
    EXPECT_EQ(text("Edit6"), QStringLiteral("8"));
    EXPECT_EQ(text("Edit7"), QStringLiteral("4"));
    EXPECT_TRUE(control("CheckBox2")->isVisibleTo(window.get()));
    EXPECT_TRUE(control("CheckBox7")->isVisibleTo(window.get()));
    EXPECT_EQ(pixel(70, 60), kBlackPixel); // top edge, row 75 - 15
    // Typing a new half width moves the sides.
    field("Edit6")->setText(QStringLiteral("10"));
    EXPECT_EQ(state->outlineSides[2], (TSide{10, -4, 10, 4}));
    EXPECT_EQ(state->sideCount, 4);
}

TEST_F(OutlineEditorTest, TriangleFromTheMouseIsRenumberedByTheRadiusField) {
    clickTool("SpeedButton5");
    auto* corners = control<QSpinBox>("spinedit2");
    EXPECT_TRUE(corners->isVisibleTo(window.get()));
    EXPECT_EQ(corners->value(), 3);
    EXPECT_EQ(control<QLabel>("label3")->text(), QStringLiteral("Кол-во углов"));
    EXPECT_FALSE(field("Edit6")->isEnabled());
    EXPECT_TRUE(previewRefused());
    click(75, 5); // 70 pixels
    const double r = mm(70);
    ASSERT_EQ(state->sideCount, 3);
    EXPECT_NEAR(state->radius, r, 1e-13);
    const double h = r * std::sqrt(3.0) / 2;
    // Side 1 from the lower left vertex to the top one, then clockwise.
    EXPECT_NEAR(state->outlineSides[1].x1, -h, 1e-9);
    EXPECT_NEAR(state->outlineSides[1].y1, r / 2, 1e-9);
    EXPECT_NEAR(state->outlineSides[1].x2, 0, 1e-9);
    EXPECT_NEAR(state->outlineSides[1].y2, -r, 1e-9);
    EXPECT_NEAR(state->outlineSides[2].x2, h, 1e-9);
    EXPECT_NEAR(state->outlineSides[3].x2, -h, 1e-9);
    // After a change of the radius field the sides start at the top vertex.
    field("Edit6")->setText(QStringLiteral("10"));
    EXPECT_NEAR(state->outlineSides[1].x1, 0, 1e-9);
    EXPECT_NEAR(state->outlineSides[1].y1, -10, 1e-9);
    EXPECT_NEAR(state->outlineSides[1].x2, 10 * std::sqrt(3.0) / 2, 1e-9);
    EXPECT_NEAR(state->outlineSides[2].y1, 5, 1e-9);
    EXPECT_NEAR(state->outlineSides[2].y2, 5, 1e-9);
}

TEST_F(OutlineEditorTest, SquareFromTheMouseStandsOnACorner) {
    clickTool("SpeedButton5");
    control<QSpinBox>("spinedit2")->setValue(4);
    EXPECT_EQ(state->cornerCount, 4);
    click(75, 15); // 60 pixels: 16 mm
    ASSERT_EQ(state->sideCount, 4);
    // Side 1 from the bottom vertex to the left one.
    EXPECT_NEAR(state->outlineSides[1].x1, 0, 1e-9);
    EXPECT_NEAR(state->outlineSides[1].y1, 16, 1e-9);
    EXPECT_NEAR(state->outlineSides[1].x2, -16, 1e-9);
    EXPECT_NEAR(state->outlineSides[1].y2, 0, 1e-9);
}

TEST_F(OutlineEditorTest, CornerCountTakesEffectAtTheNextRadiusChange) {
    clickTool("SpeedButton5");
    click(75, 15);
    control<QSpinBox>("spinedit2")->setValue(6);
    EXPECT_EQ(state->sideCount, 3);
    field("Edit6")->setText(QStringLiteral("12"));
    EXPECT_EQ(state->sideCount, 6);
}

TEST_F(OutlineEditorTest, PolylineIsClickedSideBySideAndEndedWithARightClick) {
    clickTool("SpeedButton4");
    EXPECT_EQ(control<QLabel>("Label10")->text(), QStringLiteral("X1"));
    EXPECT_EQ(control<QLabel>("label3")->text(), QStringLiteral("Номер линии"));
    for (const char* name : {"Edit6", "Edit7", "Edit8", "Edit9"}) {
        EXPECT_EQ(text(name), QStringLiteral("0")) << name;
        EXPECT_TRUE(field(name)->isVisibleTo(window.get())) << name;
        EXPECT_TRUE(field(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(previewRefused()); // no side yet

    click(85, 75);
    EXPECT_EQ(state->sideCount, 1);
    EXPECT_TRUE(state->polyDrawing);
    EXPECT_TRUE(state->polyOpenSide);
    EXPECT_TRUE(previewRefused()); // only the open side
    move(95, 80);                  // the open side follows the mouse
    EXPECT_DOUBLE_EQ(state->outlineSides[1].x2, mm(20));
    EXPECT_DOUBLE_EQ(state->outlineSides[1].y2, mm(5));

    click(95, 75);
    EXPECT_EQ(state->sideCount, 2);
    EXPECT_EQ(control<QSpinBox>("spinedit2")->value(), 1);
    EXPECT_EQ(text("Edit6"), QStringLiteral("2,66666666666667"));
    EXPECT_EQ(text("Edit8"), QStringLiteral("5,33333333333333"));
    EXPECT_FALSE(previewRefused()); // side 1 is complete

    click(95, 95);
    click(60, 60, Qt::RightButton);
    EXPECT_EQ(state->sideCount, 2);
    EXPECT_FALSE(state->polyOpenSide);
    EXPECT_FALSE(state->polyDrawing);
    EXPECT_FALSE(state->shapeReady);
    EXPECT_EQ(control<QSpinBox>("spinedit2")->value(), 2);
    // The fields' handlers store the values of their 15-digit texts.
    EXPECT_NEAR(state->outlineSides[2].x1, mm(20), 1e-13);
    EXPECT_EQ(state->outlineSides[2].y1, 0);
    EXPECT_NEAR(state->outlineSides[2].x2, mm(20), 1e-13);
    EXPECT_NEAR(state->outlineSides[2].y2, mm(20), 1e-13);
    EXPECT_EQ(pixel(95, 85), kBlackPixel); // side 2 drawn
}

TEST_F(OutlineEditorTest, RightClickOnAPolylineWithoutSidesOnlyStartsDrawing) {
    clickTool("SpeedButton4");
    click(80, 80, Qt::RightButton);
    EXPECT_EQ(state->sideCount, 0);
    EXPECT_TRUE(state->polyDrawing);
    click(90, 80);
    EXPECT_EQ(state->sideCount, 1);
}

TEST_F(OutlineEditorTest, JoinedPolylineSidesMoveTogether) {
    clickTool("SpeedButton4");
    click(75, 75);
    click(95, 75);
    click(95, 95);
    click(0, 0, Qt::RightButton); // sides 1 and 2, joined at (20 px, 0)
    auto* number = control<QSpinBox>("spinedit2");
    number->setValue(2);
    field("Edit6")->setText(QStringLiteral("6")); // X1 of side 2
    EXPECT_EQ(state->outlineSides[2].x1, 6);
    EXPECT_EQ(state->outlineSides[1].x2, 6);
    // A side whose start is not where the previous one ends moves alone.
    state->outlineSides[1].x2 = 5.5;
    field("Edit6")->setText(QStringLiteral("7"));
    EXPECT_EQ(state->outlineSides[2].x1, 7);
    EXPECT_EQ(state->outlineSides[1].x2, 5.5);
    // X1 of side 1 never moves the end of the last side.
    number->setValue(1);
    field("Edit6")->setText(QStringLiteral("-3"));
    EXPECT_EQ(state->outlineSides[1].x1, -3);
    EXPECT_NE(state->outlineSides[2].x2, -3);
    EXPECT_EQ(state->radius, 3); // the radius takes the absolute value
    // X2 of side 1 moves the start of side 2 only while they are joined.
    field("Edit8")->setText(QStringLiteral("7"));
    EXPECT_EQ(state->outlineSides[1].x2, 7);
    EXPECT_EQ(state->outlineSides[2].x1, 7);
}

TEST_F(OutlineEditorTest, PolylineStopsAtTheSideLimit) {
    clickTool("SpeedButton4");
    click(80, 80);
    // A polyline that already has the most sides the file holds, the last
    // one following the mouse.
    state->sideCount = 996;
    click(90, 90);
    EXPECT_EQ(state->sideCount, 996);
    EXPECT_FALSE(state->polyDrawing);
    EXPECT_FALSE(state->polyOpenSide);
    click(100, 100); // an ended, full polyline takes no further side
    EXPECT_EQ(state->sideCount, 996);
}

TEST_F(OutlineEditorTest, FieldSizeRescalesTheOutline) {
    control<QSpinBox>("SpinEdit1")->setValue(80);
    EXPECT_EQ(state->sealSizeMm, 80);
    EXPECT_DOUBLE_EQ(state->radius, 19);
    // 35.625 pixels rounded: the circle's box starts at column 75 - 36.
    EXPECT_EQ(pixel(39, 75), kBlackPixel);
    EXPECT_EQ(pixel(38, 75), kWhitePixel);
}

TEST_F(OutlineEditorTest, StepperOnTheRadiusStepsBySignedTenths) {
    QTest::mouseClick(control<QWidget>("UpDown6")->findChild<QToolButton*>("up"), Qt::LeftButton);
    EXPECT_EQ(text("Edit6"), QStringLiteral("19,1"));
    EXPECT_DOUBLE_EQ(state->radius, 19.1);
    EXPECT_EQ(state->editorRadiusPx, state->mmtop(150, 19.1));
}

TEST_F(OutlineEditorTest, NonNumberInARadiusFieldChangesNothing) {
    field("Edit6")->setText(QStringLiteral("x"));
    EXPECT_EQ(dialogs.errors,
              QStringList{QStringLiteral("'x' is not a valid floating point value")});
    EXPECT_DOUBLE_EQ(state->radius, 19);
}

// The editor's pixels of column x (or of row y): '#' black, '.' white, 'r' red.
QString OutlineEditorTest::column(int x) const {
    QString out;
    for (int y = 0; y < OutlineEditor::kSize; ++y) out += symbol(pixel(x, y));
    return out;
}
QString OutlineEditorTest::row(int y) const {
    QString out;
    for (int x = 0; x < OutlineEditor::kSize; ++x) out += symbol(pixel(x, y));
    return out;
}

bool OutlineEditorTest::onlyTheCross() const {
    for (int y = 0; y < OutlineEditor::kSize; ++y)
        for (int x = 0; x < OutlineEditor::kSize; ++x)
            if (pixel(x, y) == kBlackPixel) return false;
    return pixel(75, 75) == kRedPixel;
}

void OutlineEditorTest::openDesign(const SealState& design,
                                   const StoredEditorValues& editorValues) {
    const QString path =
        writeIn(QStringLiteral("extreme.m80"),
                writeParameterFile(recordFromState(design, StoredRenderValues{}, editorValues)));
    testing_support::withinSeconds(20, "opening the design",
                                   [&] { ASSERT_TRUE(window->designFiles().openFrom(path)); });
}

TEST_F(OutlineEditorTest, RadiusTypedFarBeyondThePixelRangeLeavesTheCircleOutside) {
    // mmtop saturates at the int32 limits; the box of the circle reaches past
    // them without wrapping round into the editor.
    for (const char* text : {"1e18", "-1e18", "2147483648", "1e300"}) {
        field("Edit6")->setText(QString::fromLatin1(text));
        EXPECT_EQ(state->editorRadiusPx, INT32_MAX) << text;
        EXPECT_TRUE(onlyTheCross()) << text;
    }
    field("Edit6")->setText(QStringLiteral("19"));
    EXPECT_EQ(pixel(4, 75), kBlackPixel);
}

TEST_F(OutlineEditorTest, PolylineEndTypedFarAwayDrawsTheSideAcross) {
    clickTool("SpeedButton4");
    click(30, 75);
    click(120, 75);
    click(120, 75, Qt::RightButton);
    ASSERT_EQ(state->sideCount, 1);
    // X1 and X2 pushed to the far ends: the side still runs along row 75.
    for (const auto& [x1, x2] : {std::pair{"-1e18", "1e18"}, std::pair{"1e300", "-1e300"}}) {
        field("Edit6")->setText(QString::fromLatin1(x1));
        field("Edit8")->setText(QString::fromLatin1(x2));
        const QString line = row(75);
        EXPECT_EQ(line.count(u'#') + line.count(u'r'), OutlineEditor::kSize) << x1;
    }
}

TEST_F(OutlineEditorTest, ExtremeOutlinesReadFromAFileAreDrawnClipped) {
    const auto opened = [&](const std::function<void(SealState&, StoredEditorValues&)>& set) {
        auto design = std::make_unique<SealState>();
        StoredEditorValues values;
        set(*design, values);
        openDesign(*design, values);
    };
    // A fixed polyline of sides far beyond the field: one along row 75, one
    // along column 75, one wholly outside.
    opened([](SealState& s, StoredEditorValues&) {
        testing_support::setPolyline(
            s, {{-1e300, 0, 1e300, 0}, {0, 1e18, 0, -1e18}, {1e18, 1e18, 2e18, 1e18}});
    });
    EXPECT_EQ(row(74).count(u'#'), 0);
    EXPECT_EQ(row(75).count(u'#') + row(75).count(u'r'), OutlineEditor::kSize);
    EXPECT_EQ(column(75).count(u'#') + column(75).count(u'r'), OutlineEditor::kSize);

    // Fixed ellipses of huge radii: nothing of them inside. A negative radius
    // (no field stores one) gives its box the wrong way round, which fills the
    // editor, as it does for a small one.
    for (const double radius : {1e18, 3e9, -1e18, -5.0}) {
        opened([radius](SealState& s, StoredEditorValues&) {
            s.shapeKind = kShapeEllipse;
            s.radiusX = radius;
            s.radiusY = radius;
        });
        EXPECT_EQ(onlyTheCross(), radius > 0) << radius;
        EXPECT_EQ(pixel(75, 75), kRedPixel) << radius;
    }

    // Outlines still being drawn, from the stored pixel sizes and mouse point.
    for (const uint8_t kind : {kShapeRegularPolygon, kShapeEllipse, kShapeRectangle}) {
        for (const int32_t px : {INT32_MIN, INT32_MAX}) {
            opened([kind, px](SealState& s, StoredEditorValues&) {
                s.shapeKind = kind;
                s.shapeReady = false;
                s.editorRadiusPx = s.editorRadiusXPx = s.editorRadiusYPx = px;
            });
            EXPECT_EQ(pixel(75, 75), kRedPixel) << int(kind) << " " << px;
        }
    }
    opened([](SealState& s, StoredEditorValues& values) {
        testing_support::setPolyline(s, {{0, 0, 0, 0}});
        s.shapeReady = false;
        s.polyDrawing = true;
        values.editorMouseX = INT32_MIN;
        values.editorMouseY = INT32_MAX;
    });
    EXPECT_EQ(pixel(75, 75), kRedPixel);
    EXPECT_EQ(pixel(74, 76), kBlackPixel); // the side runs down to the left
}

// Reading a polyline saved while it was being drawn first draws it, which
// ends its last side at the stored mouse point, and only then stops the
// drawing: stopped first, the side would keep the end the file gives it.
TEST_F(OutlineEditorTest, PolylineReadWhileBeingDrawnEndsItsLastSideAtTheStoredMouse) {
    auto design = std::make_unique<SealState>();
    // Side 2 along row 113 (10 mm down) from column 19 to column 131; the mouse
    // was last at column 50 of that row.
    testing_support::setPolyline(*design, {{-15, -10, -15, 10}, {-15, 10, 15, 10}});
    design->shapeReady = false;
    design->polyDrawing = true;
    design->polyOpenSide = true;
    StoredEditorValues values;
    values.editorMouseX = 50;
    values.editorMouseY = 113;
    openDesign(*design, values);

    EXPECT_FALSE(state->polyDrawing);
    EXPECT_DOUBLE_EQ(state->outlineSides[2].x2, mm(50 - 75));
    EXPECT_DOUBLE_EQ(state->outlineSides[2].y2, mm(113 - 75));
    EXPECT_EQ(pixel(49, 113), kBlackPixel);  // a line ends before its last point
    EXPECT_EQ(pixel(100, 113), kWhitePixel); // not up to the end the file gave
}

TEST_F(OutlineEditorTest, RegularPolygonBeingDrawnWithAHugeCornerCountEndsInTime) {
    // A corner count no spin edit allows, read from a file: the polygon is
    // drawn as one of as many corners as a side table holds.
    auto design = std::make_unique<SealState>();
    design->shapeKind = kShapeRegularPolygon;
    design->shapeReady = false;
    design->cornerCount = 2000000000;
    design->editorRadiusPx = 60;
    openDesign(*design, {});
    EXPECT_EQ(pixel(75, 15), kBlackPixel); // the top of the circle it looks like
    EXPECT_EQ(pixel(15, 75), kBlackPixel);
}

} // namespace
} // namespace morvi
