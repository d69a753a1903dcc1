// A whole design through the window's controls: every named control shows
// after opening what it showed when the design was saved and the final seal is
// the same bitmap; a file written by the codec alone shows its stored control
// rows where they win over the model; the angle quotes follow the check box as
// the file's order of reading decides; each editor's caret after reading; every
// sample design opened keeps its model and its preview.
#include "editor/colour_swatch.h"
#include "editor/finishing_page.h"
#include "editor/image_view.h"
#include "editor/main_window.h"
#include "editor/preview_window.h"
#include "editor/rich_text_editor.h"
#include "editor/up_down.h"
#include "model/param_bridge.h"
#include "model/param_codec.h"
#include "model/param_file_io.h"
#include "output/finishing_commands.h"
#include "platform/number_text.h"
#include "render/renderer.h"
#include "support/editor_fixture.h"
#include "support/rich_texts.h"
#include "support/sample_designs.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

namespace morvi {
namespace {

using testing_support::addParagraph;
using testing_support::arialFormat;
using testing_support::courierItalicFormat;
using testing_support::EditorFixture;
using testing_support::focusAsClicked;
using testing_support::richText;
using testing_support::timesBoldFormat;

class DesignControlsTest : public EditorFixture {
  protected:
    // The mouse moved to (x, y) in the outline editor and released there.
    void releaseInOutlineEditor(int x, int y) {
        QWidget* editor = control("sform");
        sendMouse(editor, QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
        sendMouse(editor, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    }

    // Enters an editor and types `text` at its end, as pasted rich text.
    void typeInto(const char* name, const RichText& text) {
        auto* editor = control<RichTextEditor>(name);
        focusAsClicked(editor);
        editor->moveCursor(QTextCursor::End);
        QTextCursor cursor = editor->textCursor();
        insertRichText(cursor, text);
        editor->setTextCursor(cursor);
    }

    // Three rings with mixed faces, two centre lines; the upper editor entered last.
    void typeTexts() {
        const std::vector<CharFormat> mixed{arialFormat(), timesBoldFormat(),
                                            courierItalicFormat()};
        RichText lower;
        addParagraph(lower, QStringLiteral("ОГРН 1027700132195"), {courierItalicFormat()});
        addParagraph(lower, QStringLiteral("* г. Москва *"), mixed, 4);
        addParagraph(lower, QStringLiteral("ДЛЯ СПРАВОК"), {arialFormat(), timesBoldFormat()}, 3);
        typeInto("Editor2", lower);
        RichText upper;
        addParagraph(upper, QStringLiteral("ОБЩЕСТВО С ОГРАНИЧЕННОЙ"), {arialFormat()});
        addParagraph(upper, QStringLiteral("* ТОРГОВАЯ КОМПАНИЯ *"), mixed, 5);
        addParagraph(upper, QStringLiteral("ОТДЕЛ КАДРОВ"), {timesBoldFormat()});
        typeInto("Editor1", upper);
        RichText centre;
        addParagraph(centre, QStringLiteral("ДЛЯ"), {arialFormat()});
        addParagraph(centre, QStringLiteral("ДОКУМЕНТОВ"), {timesBoldFormat()});
        typeInto("editorc", centre);
    }

    // Every stored value of the design, as the file would hold its model rows.
    QByteArray designBytes() {
        EditorContext& c = window->context();
        return writeParameterFile(recordFromState(c.state, c.renderValues, c.editor));
    }

    // "Создать": the final seal bitmap.
    QImage createdSeal() {
        click("SpeedButton3");
        const FinishingCommands& commands = window->finishingPage().commands();
        EXPECT_TRUE(commands.sealCreated());
        return commands.bitmap().copy();
    }

    // What every named control of the window shows, by objectName.
    QMap<QString, QString> shownControls() const {
        QMap<QString, QString> shown;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || shown.contains(name))
                continue;
            QString value;
            if (auto* editor = qobject_cast<RichTextEditor*>(w)) {
                const QTextCursor caret = editor->textCursor();
                value = editor->toHtml() + QStringLiteral(" caret ") +
                        QString::number(caret.position()) + QStringLiteral(" selected ") +
                        QString::number(caret.hasSelection());
            } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
                value = field->text();
            } else if (auto* box = qobject_cast<QComboBox*>(w)) {
                value = box->currentText() + u'#' + QString::number(box->currentIndex());
            } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
                value = QString::number(spin->value());
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                if (!button->isCheckable()) continue;
                value = QString::number(button->isChecked());
            } else if (auto* bar = qobject_cast<QSlider*>(w)) {
                value = QString::number(bar->value());
            } else if (auto* upDown = qobject_cast<UpDown*>(w)) {
                value = QString::number(upDown->position());
            } else if (auto* swatch = qobject_cast<ColourSwatch*>(w)) {
                value = QString::number(swatch->colour());
            } else if (auto* view = qobject_cast<ImageView*>(w)) {
                // The pixels shown, whatever format the picture is kept in.
                const QImage image = view->image().convertToFormat(QImage::Format_ARGB32);
                value = QString::number(
                    qHashBits(image.constBits(), static_cast<size_t>(image.sizeInBytes())));
            } else {
                continue;
            }
            shown.insert(name, value);
        }
        return shown;
    }
};

TEST_F(DesignControlsTest, EveryControlAndTheFinalSealSurviveSaveNewSealAndOpen) {
    typeTexts();

    // A regular hexagon drawn with the mouse, its rings split by sides.
    click("SpeedButton5");
    control<QSpinBox>("spinedit2")->setValue(6);
    releaseInOutlineEditor(130, 75);
    tick("CheckBox10");
    ASSERT_EQ(state->shapeKind, kShapeRegularPolygon);
    ASSERT_EQ(state->sideCount, 6);

    // Ring 2 inverse, ring 3 underlined from pictures, shifted, another star.
    step("UpDown21", false);
    ASSERT_EQ(state->selectedRing, 2);
    tick("CheckBox5");
    step("UpDown21", false);
    tick("CheckBox6");
    field("LabeledEdit5")->setText(QStringLiteral("1"));
    step("UpDown13", true);
    step("UpDown20", true);
    step("UpDown20", true);
    ASSERT_TRUE(state->textRings[2].inverse);
    ASSERT_TRUE(state->textRings[3].underlineFromPictures);
    ASSERT_EQ(state->textRings[3].offsetPct, 1);
    ASSERT_EQ(state->textRings[3].starKind, 3);

    // A second centre picture beside the coat of arms of slot 1.
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 4; y < 20; ++y)
        for (int x = 6; x < 18; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
    const QString picturePath = pathIn(QStringLiteral("square.bmp"));
    ASSERT_TRUE(picture.save(picturePath, "BMP"));
    step("UpDown32", false);
    ASSERT_EQ(state->selectedPicture, 2);
    answerFile(picturePath);
    click("SpeedButton16");
    tick("CheckBox12");
    field("LabeledEdit11")->setText(QStringLiteral("70"));
    ASSERT_TRUE(state->centrePicShown[1]);
    ASSERT_TRUE(state->centrePicShown[2]);
    step("UpDown29", true); // the outline line 0.1 thicker

    // A picture frame, an ink colour, the inaccuracy mode, italic centre typing.
    tick("CheckBox1");
    field("Edit4")->setText(QStringLiteral("2"));
    field("Edit5")->setText(QStringLiteral("30"));
    control<QSlider>("TrackBar2")->setValue(200);
    control<QSlider>("TrackBar3")->setValue(20);
    control<QSlider>("TrackBar4")->setValue(60);
    click("SpeedButton29");
    click("SpeedButton12");
    field("Edit13")->setText(QStringLiteral("300"));
    field("FontSize")->setText(QStringLiteral("13")); // the size typed next, Edit12 follows
    ASSERT_EQ(state->inkColour, 60 * 65536 + 20 * 256 + 200);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();

    const QImage sealBefore = createdSeal();
    const QMap<QString, QString> shownBefore = shownControls();
    const QByteArray designedBytes = designBytes();

    answerFile(pathIn(QStringLiteral("design")));
    click("SpeedButton36");
    click("SpeedButton41"); // "Создать новую печать"
    EXPECT_EQ(state->shapeKind, kShapeCircle);
    EXPECT_NE(shownControls(), shownBefore);
    answerFile(pathIn(QStringLiteral("design")));
    click("SpeedButton39");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();

    EXPECT_EQ(state->shapeKind, kShapeRegularPolygon);
    EXPECT_EQ(state->sideCount, 6);
    EXPECT_EQ(state->cornerCount, 6);
    EXPECT_EQ(designBytes(), designedBytes);
    const QImage sealAfter = createdSeal();
    const QMap<QString, QString> shownAfter = shownControls();
    for (auto it = shownBefore.begin(); it != shownBefore.end(); ++it)
        EXPECT_EQ(shownAfter.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(shownAfter.keys(), shownBefore.keys());
    ASSERT_EQ(sealAfter.size(), sealBefore.size());
    EXPECT_TRUE(sealAfter == sealBefore);
    waitUntilDelayIdle();
}

// A file that the codec alone wrote, whose control rows are not what the
// window would derive from its model rows: the controls show the stored rows
// (a font box, pressed buttons, up-down positions, a track bar, check boxes the
// design follows), the ring size box applies its size to the text typed next,
// and saving it again keeps them.
TEST_F(DesignControlsTest, StoredControlRowsOfACodecFileAreShown) {
    // The window holds a polyline, whose side numbers run only to 3.
    click("SpeedButton4");
    for (const QPoint p : {QPoint(40, 40), QPoint(110, 40), QPoint(110, 110), QPoint(40, 110)})
        releaseInOutlineEditor(p.x(), p.y());
    ASSERT_EQ(state->shapeKind, kShapePolyline);
    ASSERT_LT(control<QSpinBox>("spinedit2")->maximum(), 6);

    const SealState design = testing_support::textRingsSeal(true); // a hexagon
    ParameterRecord record = recordFromState(design, StoredRenderValues{});
    ASSERT_NE(record.texts.fontnamec, QStringLiteral("Courier New"));
    ASSERT_FALSE(record.boldButton);
    ASSERT_FALSE(design.minimalMargin);
    record.texts.fontnamec = QStringLiteral("Courier New");
    record.texts.fontSize = QStringLiteral("22");
    record.values.upDown[14] = 22; // FontSize's up-down, which writes the size again
    record.boldButton = true;
    record.speedButton[6] = true;  // the ellipse tool, on a hexagon
    record.speedButton[17] = true; // the viewer at 1:1
    record.speedButton[35] = true; // the preview toggle
    record.texts.edit[13] = QStringLiteral("777");
    record.values.upDown[22] = 777;
    record.values.upDown[29] = 12; // a stepper's count of clicks
    record.values.trackBar[1] = 100;
    record.checkBox[3] = true; // "Минимальный отступ": the ring layout follows the box
    record.checkBox[11] = true;
    record.syncingControls = true; // as the font controls were filling when it was saved
    const QString path = pathIn(QStringLiteral("codec.m80"));
    QString error;
    ASSERT_TRUE(saveParameterFile(path, record, &error)) << error.toStdString();

    answerFile(path);
    click("SpeedButton39");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();

    // The model rows.
    EXPECT_EQ(state->shapeKind, kShapeRegularPolygon);
    EXPECT_EQ(state->sideCount, 6);
    EXPECT_EQ(state->outlineSides, design.outlineSides);
    EXPECT_EQ(state->textRings, design.textRings);
    EXPECT_TRUE(control<QCheckBox>("CheckBox10")->isChecked());
    // The hexagon's corner count is shown whatever the polyline left.
    EXPECT_EQ(control<QSpinBox>("spinedit2")->value(), 6);
    EXPECT_EQ(control<QLabel>("label3")->text(), QStringLiteral("Кол-во углов"));
    EXPECT_EQ(state->cornerCount, 6);

    // The stored control rows.
    EXPECT_EQ(control<QComboBox>("fontnamec")->currentText(), QStringLiteral("Courier New"));
    EXPECT_EQ(field("FontSize")->text(), QStringLiteral("22"));
    EXPECT_EQ(state->controls.upperText.typingFormat.sizePt, 22); // the size typed next
    EXPECT_EQ(field("Edit12")->text(), canonicalNumberText(22 * design.ringMmPerPoint));
    EXPECT_TRUE(control<QAbstractButton>("BoldButton")->isChecked());
    for (const char* tool : {"SpeedButton4", "SpeedButton5", "SpeedButton7", "SpeedButton8"})
        EXPECT_FALSE(control<QAbstractButton>(tool)->isChecked()) << tool;
    EXPECT_TRUE(control<QAbstractButton>("SpeedButton6")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>("SpeedButton17")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>("SpeedButton35")->isChecked());
    EXPECT_FALSE(window->previewWindow().isVisible());
    EXPECT_FALSE(window->editorState().autoPreview);
    EXPECT_EQ(field("Edit13")->text(), QStringLiteral("777"));
    EXPECT_EQ(control<UpDown>("UpDown22")->position(), 777);
    EXPECT_EQ(state->controls.resolutionPx, 777);
    EXPECT_EQ(control<UpDown>("UpDown29")->position(), 12);
    EXPECT_EQ(control<QSlider>("TrackBar1")->value(), 100);
    EXPECT_EQ(state->controls.brightness, 100);
    EXPECT_TRUE(control<QCheckBox>("CheckBox3")->isChecked());
    EXPECT_TRUE(state->minimalMargin);
    EXPECT_TRUE(control<QCheckBox>("CheckBox11")->isChecked());
    EXPECT_FALSE(window->editorState().loadingParameters);
    EXPECT_FALSE(window->editorState().syncingControls); // the font controls act again

    // Saved again, the file keeps the rows the controls show.
    const QString again = pathIn(QStringLiteral("again.m80"));
    answerFile(again);
    click("SpeedButton36");
    const std::optional<ParameterRecord> saved = loadParameterFile(again, &error);
    ASSERT_TRUE(saved) << error.toStdString();
    EXPECT_EQ(saved->texts.fontnamec, record.texts.fontnamec);
    EXPECT_EQ(saved->texts.fontSize, record.texts.fontSize);
    EXPECT_EQ(saved->texts.edit[13], record.texts.edit[13]);
    EXPECT_EQ(saved->boldButton, record.boldButton);
    EXPECT_EQ(saved->speedButton, record.speedButton);
    EXPECT_EQ(saved->checkBox, record.checkBox);
    EXPECT_EQ(saved->values.upDown[22], 777);
    EXPECT_EQ(saved->values.upDown[29], 12);
    EXPECT_EQ(saved->values.trackBar, record.values.trackBar);
    EXPECT_EQ(saved->outlineSides, record.outlineSides);
}

// Straight double quotes become angle quotes as the file is read: a text loaded
// while "Угловые кавычки" is ticked is converted by its change handler, and the
// file's own tick converts all three texts when it ticks the box.
TEST_F(DesignControlsTest, AngleQuotesFollowTheBoxAsTheFileIsRead) {
    const struct {
        const char* name;
        bool tickedBefore; // in the window
        bool tickedInFile;
        bool converted;
    } cases[] = {
        {"ticked by the file", false, true, true},
        {"ticked in the window", true, false, true},
        {"ticked in both", true, true, true},
        {"ticked in neither", false, false, false},
    };
    const QString upper = QStringLiteral("ООО \"Ромашка\"");
    const QString lower = QStringLiteral("\"Лютик\"");
    const QString centre = QStringLiteral("\"А\" и \"Б\"");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWindow();
        tick("CheckBox14", c.tickedBefore);
        SealState design;
        design.controls.upperText = richText(upper, arialFormat());
        design.controls.lowerText = richText(lower, arialFormat());
        design.controls.centreText = richText(centre, arialFormat());
        ParameterRecord record = recordFromState(design, StoredRenderValues{});
        record.checkBox[14] = c.tickedInFile;
        const QString path = pathIn(QStringLiteral("quotes.m80"));
        QString error;
        ASSERT_TRUE(saveParameterFile(path, record, &error)) << error.toStdString();

        answerFile(path);
        click("SpeedButton39");
        const auto angled = [&c](QString text) {
            if (!c.converted) return text;
            bool open = false;
            for (QChar& ch : text)
                if (ch == u'"') {
                    ch = open ? u'»' : u'«';
                    open = !open;
                }
            return text;
        };
        EXPECT_EQ(control<RichTextEditor>("Editor1")->toPlainText(), angled(upper));
        EXPECT_EQ(control<RichTextEditor>("Editor2")->toPlainText(), angled(lower));
        EXPECT_EQ(control<RichTextEditor>("editorc")->toPlainText(), angled(centre));
        EXPECT_EQ(state->controls.upperText.paragraphs[0].text(), angled(upper));
        EXPECT_EQ(state->controls.lowerText.paragraphs[0].text(), angled(lower));
        EXPECT_EQ(state->controls.centreText.paragraphs[0].text(), angled(centre));
        EXPECT_EQ(control<QCheckBox>("CheckBox14")->isChecked(), c.tickedInFile);
        EXPECT_EQ(state->controls.angleQuotes, c.tickedInFile);
    }
}

// Each editor's caret after reading: at character 30000, or at the end of a
// shorter text, with nothing selected.
TEST_F(DesignControlsTest, EachEditorsCaretIsAt30000OrTheEnd) {
    SealState design;
    // The size boxes show the typing formats' sizes: no size is applied.
    design.controls.upperText = richText(QStringLiteral("ПЕЧАТЬ"), arialFormat());
    design.controls.upperText.typingFormat = arialFormat();
    design.controls.centreText = richText(QString(30010, u'Ж'), arialFormat());
    design.controls.centreText.typingFormat = arialFormat();
    const QString path = pathIn(QStringLiteral("long.m80"));
    QString error;
    ASSERT_TRUE(saveParameterFile(path, recordFromState(design, StoredRenderValues{}), &error))
        << error.toStdString();
    answerFile(path);
    click("SpeedButton39");
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();

    const struct {
        const char* editor;
        int caret;
    } cases[] = {{"Editor1", 6}, {"Editor2", 0}, {"editorc", 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        const QTextCursor caret = control<RichTextEditor>(c.editor)->textCursor();
        EXPECT_EQ(caret.position(), c.caret);
        EXPECT_FALSE(caret.hasSelection());
    }
    EXPECT_EQ(state->controls.centreText, design.controls.centreText);
}

// Every sample design, written by the codec and opened in the window, keeps its
// model rows and draws the same preview as the design itself: nothing the
// controls' handlers store while the file is read survives the model rows.
class SampleDesignOpens : public EditorFixture, public testing::WithParamInterface<size_t> {};

TEST_P(SampleDesignOpens, WithTheSameModelAndPreview) {
    const testing_support::SampleDesign& sample = testing_support::sampleDesigns()[GetParam()];
    SCOPED_TRACE(sample.name);
    const auto design = testing_support::makeDesign(sample.build);
    const QByteArray written = writeParameterFile(recordFromState(*design, StoredRenderValues{}));
    const QString path = pathIn(QStringLiteral("sample.m80"));
    QString error;
    ASSERT_TRUE(saveParameterFile(path, recordFromState(*design, StoredRenderValues{}), &error))
        << error.toStdString();

    // What a design file does not hold (the frame pattern, the sub-picture) the
    // window has already, and reading keeps it.
    state->controls.framePattern = design->controls.framePattern;
    state->controls.useSubPicture = design->controls.useSubPicture;
    state->controls.subPicture = design->controls.subPicture;
    state->controls.subPictureWidthPct = design->controls.subPictureWidthPct;
    state->controls.subPictureHeightPct = design->controls.subPictureHeightPct;
    state->subPictureOffsetX = design->subPictureOffsetX;
    state->subPictureOffsetY = design->subPictureOffsetY;

    answerFile(path);
    QTest::mouseClick(control<QAbstractButton>("SpeedButton39"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();

    EXPECT_EQ(writeParameterFile(recordFromState(*state, StoredRenderValues{})), written);
    QImage expected(140, 140, QImage::Format_RGB32);
    QImage opened(140, 140, QImage::Format_RGB32);
    Renderer(*design).drawSeal(expected, false);
    Renderer(*state).drawSeal(opened, false);
    EXPECT_TRUE(opened == expected);
    waitUntilDelayIdle();
}

INSTANTIATE_TEST_SUITE_P(SampleDesigns, SampleDesignOpens,
                         testing::Range(size_t{0}, testing_support::sampleDesigns().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(testing_support::sampleDesigns()[info.param].name);
                         });

} // namespace
} // namespace morvi
