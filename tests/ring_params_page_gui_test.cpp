// The page "Параметры строк": the selected ring's record shown by changel and
// written by each control, the corrections of the fields, the star, the
// underline colour and pattern, and the options for all rings.
#include "editor/colour_swatch.h"
#include "editor/image_view.h"
#include "editor/main_window.h"
#include "editor/ring_params_page.h"
#include "editor/up_down.h"
#include "platform/cp1251.h"
#include "platform/glyph_painter.h"
#include "support/editor_fixture.h"
#include "support/qstring_printer.h"
#include "support/widget_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace morvi {
namespace {

using testing_support::EditorFixture;

// Drives the page through its real controls and compares the outcome with the state behind it, so
// a test covers both directions: a record put into the state must appear in the fields, and a
// typed text or click must arrive in the record. Two steps stay with the caller. A record changed
// directly in the state appears after a switch of rings or a call of changel, and an answer for a
// dialog must be queued before the click that opens it.
class RingParamsPageTest : public EditorFixture {
  protected:
    // The C locale comes first, so that the window is set up under it and numbers use a point, as
    // in "0.2", whatever the machine's settings. The page can be fetched only after the base
    // SetUp, because it belongs to the window.
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        EditorFixture::SetUp();
        page = &window->ringParamsPage();
    }

    // Numbers rings from 1, as the page does, and uses n directly as the index without a check.
    // The reference leads into the live state, so a write through it bypasses the page.
    TTextRing& ring(int n) { return state->textRings[static_cast<size_t>(n)]; }
    // Clicks the arrow once per step, so each intermediate ring is selected and shown on the way.
    // Steps past either end are harmless clicks that leave the selection where it is.
    void switchRings(int steps) { // positive: inwards (the lower arrow)
        for (int i = 0; i < std::abs(steps); ++i)
            (steps > 0 ? upDown("UpDown21")->downArrow() : upDown("UpDown21")->upArrow())->click();
    }
    // Whether w would be shown while its page is shown.
    bool shown(const char* name) { return control<QWidget>(name)->isVisibleTo(page); }

    // Saves below the fixture's folder and returns the path even when saving failed; the failed
    // expectation is then recorded, but the test goes on with a path that may not exist.
    QString writePicture(const QImage& image, const char* fileName, const char* format) {
        const QString path = emptyFolder.filePath(QLatin1String(fileName));
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    // Borrowed from the window, not owned; null until SetUp has run.
    RingParamsPage* page = nullptr;
};

TEST_F(RingParamsPageTest, StartUpShowsRingOneWithItsDefaults) {
    EXPECT_EQ(control<QGroupBox>("GroupBox3")->title(), QStringLiteral("Строка 1"));
    EXPECT_EQ(control<QGroupBox>("GroupBox4")->title(), QStringLiteral(" Линия подчёркивания "));
    EXPECT_EQ(field("LabeledEdit1")->text(), QStringLiteral("0.2"));
    EXPECT_EQ(field("LabeledEdit2")->text(), QStringLiteral("0.1"));
    EXPECT_EQ(field("LabeledEdit3")->text(), QStringLiteral("0"));
    EXPECT_EQ(control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Снизу"));
    EXPECT_EQ(field("LabeledEdit4")->text(), QStringLiteral("100"));
    EXPECT_EQ(field("LabeledEdit6")->text(), QStringLiteral("100"));
    EXPECT_EQ(field("LabeledEdit5")->text(), QStringLiteral("0"));
    EXPECT_EQ(field("LabeledEdit7")->text(), QStringLiteral("40"));
    EXPECT_FALSE(box("CheckBox6")->isChecked());
    EXPECT_TRUE(box("CheckBox9")->isChecked());
    EXPECT_FALSE(box("CheckBox8")->isChecked());
    EXPECT_EQ(control<ColourSwatch>("Panel4")->colour(), 0);
    EXPECT_EQ(control<ImageView>("Image1")->image(), state->underlinePictures[1]);
    // Ring 1 goes with position 50, so the up-down's position is not the ring number; the selected
    // ring is read from the state instead.
    EXPECT_EQ(upDown("UpDown21")->position(), 50);
    EXPECT_EQ(field("Edit10")->text(), QStringLiteral("0.2"));
    EXPECT_TRUE(box("CheckBox4")->isChecked());
    // The letter spacing is hidden while CheckBox4 is ticked; OptionsForAllRings unticks it and
    // expects the field to appear.
    EXPECT_FALSE(shown("Edit10"));
    EXPECT_FALSE(shown("CheckBox11"));
    // Start-up changes no record.
    EXPECT_EQ(ring(1), [] {
        // Ring 1 differs from a default record in its top margin alone, which is why later checks
        // over the other rings compare with TTextRing{} and leave ring 1 out.
        TTextRing r;
        r.marginTop = 0.2;
        return r;
    }());
    for (int n = 2; n <= kRingCount; ++n) EXPECT_EQ(ring(n), TTextRing{}) << n;
}

TEST_F(RingParamsPageTest, SwitchingShowsEachRingsRecordAndStopsAtTheEnds) {
    switchRings(-1); // from ring 1 outwards: stays
    EXPECT_EQ(state->selectedRing, 1);
    // Written straight into the state while ring 1 is shown, so the page first meets these values
    // when the switch reaches ring 3.
    ring(3).marginTop = -0.5;
    ring(3).charWidthPct = 1500; // outside the up-down's range
    ring(3).offsetPct = 150;
    ring(3).placement = kPlaceMiddle;
    ring(3).underline.pictureCount = 5000;
    ring(3).underlineFromPictures = true;
    ring(3).inverse = true;
    ring(3).starKind = 17;
    ring(3).underlineColour = makeTColor(255, 0, 0);
    // A copy taken before ring 3 is first shown. Filling the controls fires their change signals,
    // and a value written back from there would make the record differ from this copy.
    const TTextRing third = ring(3);
    switchRings(2);
    EXPECT_EQ(state->selectedRing, 3);
    EXPECT_EQ(control<QGroupBox>("GroupBox3")->title(), QStringLiteral("Строка 3"));
    EXPECT_EQ(field("LabeledEdit1")->text(), QStringLiteral("-0.5"));
    EXPECT_EQ(field("LabeledEdit4")->text(), QStringLiteral("1500"));
    EXPECT_EQ(field("LabeledEdit3")->text(), QStringLiteral("150"));
    EXPECT_EQ(field("LabeledEdit7")->text(), QStringLiteral("5000"));
    EXPECT_EQ(control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Посередине"));
    EXPECT_TRUE(box("CheckBox5")->isChecked());
    EXPECT_TRUE(box("CheckBox6")->isChecked());
    EXPECT_EQ(control<ColourSwatch>("Panel4")->colour(), makeTColor(255, 0, 0));
    // The caption contrasts with the swatch: red (255, 0, 0) gets (0, 255, 255), each channel at
    // the opposite end.
    EXPECT_EQ(control<ColourSwatch>("Panel4")->captionColour(), makeTColor(0, 255, 255));
    // Showing a ring stores nothing new, not even values past an up-down's range.
    EXPECT_EQ(ring(3), third);
    // Leaving ring 3 and coming back must not write its values either; 1500 would be lost here if
    // the up-down's limit were applied.
    switchRings(1);
    switchRings(-1);
    EXPECT_EQ(ring(3), third);
    EXPECT_EQ(field("LabeledEdit4")->text(), QStringLiteral("1500"));
    for (int n = 2; n <= kRingCount; ++n) {
        if (n != 3) {
            EXPECT_EQ(ring(n), TTextRing{}) << n;
        }
    }

    // From ring 3 only 47 steps lead to ring 50; the other 13 clicks must change nothing.
    switchRings(60);
    EXPECT_EQ(state->selectedRing, kRingCount);
    EXPECT_EQ(control<QGroupBox>("GroupBox3")->title(), QStringLiteral("Строка 50"));
}

TEST_F(RingParamsPageTest, EachControlWritesOnlyTheShownRing) {
    // Ring 2 is used so that ring 1, shown at start-up, can prove that no control still writes to
    // the earlier ring.
    switchRings(1); // ring 2
    field("LabeledEdit1")->setText(QStringLiteral("-0.5"));
    field("LabeledEdit2")->setText(QStringLiteral("0.7"));
    field("LabeledEdit3")->setText(QStringLiteral("150"));
    field("LabeledEdit4")->setText(QStringLiteral("80"));
    field("LabeledEdit6")->setText(QStringLiteral("120"));
    field("LabeledEdit5")->setText(QStringLiteral("0.4"));
    field("LabeledEdit7")->setText(QStringLiteral("12"));
    box("CheckBox5")->click();
    box("CheckBox6")->click();
    // CheckBox8 and CheckBox9 are hidden here, as the outline is a circle, but click() needs a
    // button to be enabled, not visible.
    box("CheckBox8")->click();
    box("CheckBox9")->click();
    // The list order is below, top, middle, so index 1 stores kPlaceTop.
    control<QComboBox>("ComboBox1")->setCurrentIndex(1);
    upDown("UpDown20")->upArrow()->click();
    // The queued answer stands for the user's choice; with an empty queue the same click counts as
    // a cancelled dialog.
    dialogs.colourAnswers.push_back(makeTColor(0, 0, 255));
    QTest::mouseClick(control<ColourSwatch>("Panel4"), Qt::LeftButton);

    TTextRing expected;
    expected.marginTop = -0.5;
    expected.marginBottom = 0.7;
    expected.offsetPct = 150;
    expected.charWidthPct = 80;
    expected.charHeightPct = 120;
    // Thickness, picture count, then the two side flags. CheckBox9 starts ticked and CheckBox8
    // unticked, so one click on each turns the pair into false, true.
    expected.underline = {0.4, 12, false, true};
    expected.inverse = true;
    expected.underlineFromPictures = true;
    expected.placement = kPlaceTop;
    expected.starKind = 2;
    expected.underlineColour = makeTColor(0, 0, 255);
    EXPECT_EQ(ring(2), expected);
    // Ring 1 is checked by single fields since it never equals a default record.
    EXPECT_EQ(ring(1).marginTop, 0.2);
    EXPECT_EQ(ring(1).starKind, 1);
    for (int n = 3; n <= kRingCount; ++n) EXPECT_EQ(ring(n), TTextRing{}) << n;
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
}

// One typed text and its outcome. Integer fields are held as double too, so that one table serves
// both kinds, and an empty error means that no message may appear.
struct CorrectionCase {
    const char* field;
    const char* typed;
    double stored; // as read back from the ring
    const char* error;
};

class RingFieldCorrections : public RingParamsPageTest,
                             public ::testing::WithParamInterface<CorrectionCase> {};

// Maps a control's name to the member it writes. Any name not listed falls through to the picture
// count, so a new field in the table needs its own line here or the test compares the wrong
// member.
double ringValue(const TTextRing& r, const char* field) {
    const QLatin1String f(field);
    if (f == QLatin1String("LabeledEdit1")) return r.marginTop;
    if (f == QLatin1String("LabeledEdit2")) return r.marginBottom;
    if (f == QLatin1String("LabeledEdit3")) return r.offsetPct;
    if (f == QLatin1String("LabeledEdit4")) return r.charWidthPct;
    if (f == QLatin1String("LabeledEdit6")) return r.charHeightPct;
    if (f == QLatin1String("LabeledEdit5")) return r.underline.thickness;
    return r.underline.pictureCount;
}

// The correction goes into the record and not back into the field, so typing is not disturbed:
// "-20" stays visible as the width while 1 is stored. The error list is compared as a whole, so a
// message shown twice fails as well.
TEST_P(RingFieldCorrections, StoresTheCorrectedValueAndKeepsTheTypedText) {
    const CorrectionCase& c = GetParam();
    field(c.field)->setText(QString::fromUtf8(c.typed));
    EXPECT_DOUBLE_EQ(ringValue(ring(1), c.field), c.stored);
    EXPECT_EQ(field(c.field)->text(), QString::fromUtf8(c.typed));
    if (*c.error)
        EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf8(c.error)});
    else
        EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Widths, heights and picture counts are raised to at least 1 and the thickness to at least 0,
// while margins may be negative. Text that is no number stores nothing: the expected 0 for "1.5"
// and 0.1 for the empty text are simply the start-up values.
INSTANTIATE_TEST_SUITE_P(
    RingParamsPage, RingFieldCorrections,
    ::testing::Values(
        CorrectionCase{"LabeledEdit4", "0", 1, ""}, CorrectionCase{"LabeledEdit4", "-20", 1, ""},
        CorrectionCase{"LabeledEdit4", "1500", 1500, ""},
        CorrectionCase{"LabeledEdit6", "0", 1, ""}, CorrectionCase{"LabeledEdit7", "0", 1, ""},
        CorrectionCase{"LabeledEdit7", "-3", 1, ""}, CorrectionCase{"LabeledEdit5", "-1", 0, ""},
        CorrectionCase{"LabeledEdit1", "-0.5", -0.5, ""},
        CorrectionCase{"LabeledEdit3", "150", 150, ""},
        CorrectionCase{"LabeledEdit3", "1.5", 0, "'1.5' is not a valid integer value"},
        CorrectionCase{"LabeledEdit2", "", 0.1, "'' is not a valid floating point value"}),
    [](const auto& info) {
        // Test names must be unique and free of signs and points, so "-0.5" for LabeledEdit1
        // becomes "LabeledEdit1__0_5". Two texts for one field that differ only in such characters
        // would clash.
        std::string name = std::string(info.param.field) + "_" + info.param.typed;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A step drops the sign first: from -0.5 the upper arrow gives 0.5 + 0.1 = 0.6 and the lower one
// 0.5 - 0.1 = 0.4. From 0.05 a step down would give -0.05 and is held at 0.
TEST_F(RingParamsPageTest, SteppersWorkOnTheAbsoluteValueAndStopAtZero) {
    field("LabeledEdit1")->setText(QStringLiteral("-0.5"));
    upDown("UpDown11")->upArrow()->click();
    EXPECT_EQ(field("LabeledEdit1")->text(), QStringLiteral("0.6"));
    EXPECT_DOUBLE_EQ(ring(1).marginTop, 0.6);
    field("LabeledEdit1")->setText(QStringLiteral("-0.5"));
    upDown("UpDown11")->downArrow()->click();
    EXPECT_DOUBLE_EQ(ring(1).marginTop, 0.4);
    field("LabeledEdit1")->setText(QStringLiteral("0.05"));
    upDown("UpDown11")->downArrow()->click();
    EXPECT_EQ(field("LabeledEdit1")->text(), QStringLiteral("0"));
    upDown("UpDown15")->upArrow()->click();
    EXPECT_DOUBLE_EQ(ring(1).underline.thickness, 0.1);
    // The associated offset stops at 100.
    field("LabeledEdit3")->setText(QStringLiteral("99"));
    // The first click goes from 99 to 100 and the second has no effect. The limit binds the arrows
    // alone, since 150 can be typed.
    upDown("UpDown13")->upArrow()->click();
    upDown("UpDown13")->upArrow()->click();
    EXPECT_EQ(ring(1).offsetPct, 100);
}

TEST_F(RingParamsPageTest, TypedPlacementThatNamesNoItemStoresBelow) {
    auto* placement = control<QComboBox>("ComboBox1");
    // Moves away from the default first; otherwise the fallback to kPlaceBottom below could not be
    // told from a text that was ignored.
    placement->setCurrentIndex(2);
    EXPECT_EQ(ring(1).placement, kPlaceMiddle);
    placement->setEditText(QStringLiteral("где-то"));
    EXPECT_EQ(ring(1).placement, kPlaceBottom);
    placement->setEditText(QStringLiteral("сверху"));
    EXPECT_EQ(ring(1).placement, kPlaceTop);
}

TEST_F(RingParamsPageTest, StarIsShownAsItsGlyphInTheFaceOfItsFont) {
    auto* star = field("LabeledEdit8");
    EXPECT_TRUE(star->isReadOnly());
    EXPECT_EQ(star->font().pixelSize(), 16);
    const struct {
        int kind;
        // Null means that a substitute glyph must exist, because its family is then read without a
        // check. A kind without a substitute needs its face named here.
        const char* face; // the face asked for, as the renderer asks for it
    } stars[] = {{1, nullptr}, {2, nullptr}, {3, "Arial"}, {5, "Arial"}, {17, nullptr}};
    // The row for 17 has to stay last: the loop leaves ring 1 at that kind, and the up-down's
    // limit is tested from there.
    for (const auto& s : stars) {
        ring(1).starKind = static_cast<uint8_t>(s.kind);
        page->changel();
        const QByteArray face(starFontName[static_cast<size_t>(s.kind)]);
        const uint8_t ch = starChar[static_cast<size_t>(s.kind)];
        // A substitute brings its own text and family; without one, the star's byte is read as a
        // cp1251 character.
        const ResolvedGlyph* substitute = starGlyphSubstitute(face, ch);
        const QString text = substitute ? substitute->text : fromCp1251(QByteArray(1, char(ch)));
        EXPECT_EQ(star->text(), text) << s.kind;
        EXPECT_EQ(star->font().family(), s.face ? QString::fromLatin1(s.face) : substitute->family)
            << s.kind;
    }
    // The up-down stops at 17.
    upDown("UpDown20")->upArrow()->click();
    EXPECT_EQ(ring(1).starKind, 17);
}

// The side boxes need two conditions at once, a picture underline and an outline with sides, and
// the test switches each of them off in turn.
TEST_F(RingParamsPageTest, PictureUnderlineShowsItsControlsAndSideOptionsOnlyForSides) {
    const char* pictureControls[] = {"LabeledEdit7", "LabeledEdit7Label", "UpDown17",
                                     "Label19",      "SpeedButton14",     "Image1"};
    for (const char* name : pictureControls) EXPECT_FALSE(shown(name)) << name;
    box("CheckBox6")->click(); // on a circle
    for (const char* name : pictureControls) EXPECT_TRUE(shown(name)) << name;
    EXPECT_FALSE(shown("CheckBox8"));
    EXPECT_FALSE(shown("CheckBox9"));
    page->showSideOptions(true); // the outline became a polygon
    EXPECT_TRUE(shown("CheckBox8"));
    EXPECT_TRUE(shown("CheckBox9"));
    box("CheckBox6")->click();
    for (const char* name : pictureControls) EXPECT_FALSE(shown(name)) << name;
    EXPECT_FALSE(shown("CheckBox8"));
    EXPECT_FALSE(shown("CheckBox9"));
    // No new call of showSideOptions comes before this click, so the page has to remember the
    // outline's kind while the boxes are hidden.
    box("CheckBox6")->click();
    EXPECT_TRUE(shown("CheckBox8"));
    page->showSideOptions(false);
    EXPECT_FALSE(shown("CheckBox8"));
}

TEST_F(RingParamsPageTest, OptionsForAllRings) {
    box("CheckBox3")->click();
    EXPECT_TRUE(state->minimalMargin);
    box("CheckBox10")->click();
    EXPECT_TRUE(state->splitBySides);
    box("CheckBox4")->click();
    EXPECT_FALSE(state->autoDistribute);
    for (const char* name : {"Label15", "Edit10", "UpDown10"}) EXPECT_TRUE(shown(name)) << name;
    // A negative spacing is stored as 0, unlike the margins of a ring, which keep their sign.
    field("Edit10")->setText(QStringLiteral("-0.3"));
    EXPECT_EQ(state->ringLetterSpacing, 0.0);
    field("Edit10")->setText(QStringLiteral("0.3"));
    upDown("UpDown10")->upArrow()->click();
    EXPECT_DOUBLE_EQ(state->ringLetterSpacing, 0.4);
    box("CheckBox4")->click();
    for (const char* name : {"Label15", "Edit10", "UpDown10"}) EXPECT_FALSE(shown(name)) << name;
    // The options do not follow the shown ring.
    switchRings(4);
    EXPECT_TRUE(box("CheckBox3")->isChecked());
    EXPECT_TRUE(state->minimalMargin);
}

TEST_F(RingParamsPageTest, CancelledColourDialogChangesNothing) {
    // No colour has been queued, so this click acts as a cancelled dialog and the colour stays 0.
    QTest::mouseClick(control<ColourSwatch>("Panel4"), Qt::LeftButton);
    EXPECT_EQ(ring(1).underlineColour, 0);
    dialogs.colourAnswers.push_back(makeTColor(255, 0, 0));
    QTest::mouseClick(control<ColourSwatch>("Panel4"), Qt::LeftButton);
    EXPECT_EQ(control<ColourSwatch>("Panel4")->captionColour(), makeTColor(0, 255, 255));
}

// A picture with a grey of 128 on its left half and 129 on its right half.
QImage greyHalves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(128, 128, 128) : qRgb(129, 129, 129));
    return image;
}

// Both formats must load although the dialog's filter names only *.bmp: the file's content
// decides, not the filter.
TEST_F(RingParamsPageTest, PatternFromBmpOrPngBecomesAMaskOfTheShownRingOnly) {
    switchRings(1); // ring 2
    for (const char* format : {"BMP", "PNG"}) {
        // The QByteArray makes this a comparison of the characters; two plain pointers would be
        // compared by address.
        const QString path = writePicture(greyHalves(10, 4),
                                          format == QByteArray("BMP") ? "p.bmp" : "p.png", format);
        dialogs.fileAnswers.push_back(ChosenFile{path, 0});
        control<QPushButton>("SpeedButton14")->click();
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
        EXPECT_EQ(dialogs.filters.last(), QStringLiteral("Bitmaps not packed (*.bmp)|*.bmp"));
        const QImage& mask = state->underlinePictures[2];
        ASSERT_EQ(mask.size(), QSize(10, 4)) << format;
        // The two greys lie on either side of the threshold: x = 0 is in the left half with 128
        // and turns black, x = 9 in the right half with 129 and turns white.
        EXPECT_EQ(mask.pixelColor(0, 0), QColor(Qt::black)) << format; // 128 is ink
        EXPECT_EQ(mask.pixelColor(9, 3), QColor(Qt::white)) << format; // 129 is not
        EXPECT_EQ(control<ImageView>("Image1")->image(), mask);
    }
    // Rings 1 and 3 still hold equal patterns, so the load reached neither neighbour of ring 2.
    EXPECT_EQ(state->underlinePictures[1], state->underlinePictures[3]); // the built-in pattern
    switchRings(-1);
    EXPECT_EQ(control<ImageView>("Image1")->image(), state->underlinePictures[1]);
}

TEST_F(RingParamsPageTest, BrokenOrEmptyPatternFileIsRefusedAndNothingChanges) {
    const QString broken = emptyFolder.filePath(QStringLiteral("broken.bmp"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts with the two letters of a BMP file but has no valid header, so the loader must fail
    // on the content and not on the name.
    file.write("BM this is no picture");
    file.close();
    const QImage before = state->underlinePictures[1];
    for (const QString& path : {broken, emptyFolder.filePath(QStringLiteral("missing.bmp"))}) {
        // Cleared for each path, so that the count below belongs to this attempt alone.
        dialogs.errors.clear();
        dialogs.fileAnswers.push_back(ChosenFile{path, 0});
        control<QPushButton>("SpeedButton14")->click();
        // Must be an ASSERT, since the next line reads the first error and an empty list would
        // crash the test.
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].contains(QFileInfo(path).fileName()))
            << dialogs.errors[0].toStdString();
        EXPECT_EQ(state->underlinePictures[1], before);
        EXPECT_EQ(control<ImageView>("Image1")->image(), before);
    }
    // Cancel changes nothing and says nothing.
    dialogs.errors.clear();
    // With no file queued the chooser counts as cancelled, which must be told apart from a file
    // that fails to load.
    control<QPushButton>("SpeedButton14")->click();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(state->underlinePictures[1], before);
}

} // namespace
} // namespace morvi
