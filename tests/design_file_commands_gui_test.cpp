// Save, open and the new seal through the main window: a design set through
// the controls survives a round trip through a file, the start-up design
// comes back, and a refused file changes nothing.
#include "dump/param_file_dump.h"
#include "editor/design_file_commands.h"
#include "editor/rich_text_editor.h"
#include "editor/up_down.h"
#include "model/design_events.h"
#include "model/design_file_name.h"
#include "model/param_bridge.h"
#include "model/param_codec.h"
#include "model/param_file_io.h"
#include "platform/cp1251.h"
#include "platform/number_text.h"
#include "support/editor_fixture.h"
#include "support/qstring_printer.h"
#include "support/sample_designs.h"
#include "support/special_files.h"
#include "support/typing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace morvi {
namespace {

using testing_support::EditorFixture;
using testing_support::focusAsClicked;

class DesignFileCommandsTest : public EditorFixture {
  protected:
    // An ellipse drawn in the outline editor by a click at (x, y).
    void drawEllipse(int x, int y) {
        clickTool("SpeedButton6");
        QWidget* editor = control("sform");
        sendMouse(editor, QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
        sendMouse(editor, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
        sendMouse(editor, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    }

    // Every stored value of the design, as the file would hold it.
    QByteArray designBytes() {
        EditorContext& c = window->context();
        return writeParameterFile(recordFromState(c.state, c.renderValues, c.editor));
    }

    void typeUpperText(const QString& text) {
        auto* upper = control<RichTextEditor>("Editor1");
        focusAsClicked(upper);
        upper->textCursor().insertText(text);
    }

    QByteArray fileBytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
    // The lines where two files differ, read as records, for the message.
    static std::string difference(const QByteArray& a, const QByteArray& b) {
        QString error;
        const auto ra = readParameterFile(a, QStringLiteral("a"), &error);
        const auto rb = readParameterFile(b, QStringLiteral("b"), &error);
        if (!ra || !rb) return error.toStdString();
        const QList<QByteArray> la = parameterRecordToJson(*ra).split('\n');
        const QList<QByteArray> lb = parameterRecordToJson(*rb).split('\n');
        std::string out;
        for (qsizetype i = 0; i < std::min(la.size(), lb.size()); ++i)
            if (la[i] != lb[i]) out += la[i].toStdString() + " -> " + lb[i].toStdString() + '\n';
        return out;
    }
};

TEST_F(DesignFileCommandsTest, DesignSurvivesSaveNewSealAndOpen) {
    const SealState startUp = *state;
    const QString startUpEdit1 = field("Edit1")->text();
    const QByteArray startUpBytes = designBytes();

    typeUpperText(QStringLiteral("ОАО Морви"));
    field("Edit1")->setText(QStringLiteral("2"));
    field("LabeledEdit11")->setText(QStringLiteral("55"));
    drawEllipse(100, 60);
    ASSERT_EQ(state->shapeKind, kShapeEllipse);
    ASSERT_DOUBLE_EQ(state->frameLine1, 2);
    ASSERT_EQ(state->centrePicWidthPct[1], 55);
    ASSERT_FALSE(state->controls.upperText.paragraphs.empty());
    const SealState designed = *state;
    const QByteArray designedBytes = designBytes();
    const QString edit6 = field("Edit6")->text();
    const QString edit7 = field("Edit7")->text();

    answerFile(pathIn(QStringLiteral("seal")));
    clickTool("SpeedButton36");
    ASSERT_TRUE(QFileInfo::exists(pathIn(QStringLiteral("seal.m80"))));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    EXPECT_EQ(dialogs.filters.last(), QStringLiteral("Параметры Morvi 0.8 (*.m80)|*.m80"));

    clickTool("SpeedButton41"); // "Создать новую печать"
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    EXPECT_EQ(state->shapeKind, startUp.shapeKind);
    EXPECT_DOUBLE_EQ(state->radius, startUp.radius);
    EXPECT_DOUBLE_EQ(state->frameLine1, startUp.frameLine1);
    EXPECT_EQ(state->centrePicWidthPct[1], startUp.centrePicWidthPct[1]);
    EXPECT_EQ(state->controls.upperText.paragraphs, startUp.controls.upperText.paragraphs);
    EXPECT_EQ(field("Edit1")->text(), startUpEdit1);
    EXPECT_EQ(field("LabeledEdit11")->text(), QStringLiteral("90"));
    EXPECT_TRUE(control<RichTextEditor>("Editor1")->toPlainText().isEmpty());
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
    EXPECT_EQ(designBytes(), startUpBytes);

    answerFile(pathIn(QStringLiteral("seal"))); // typed without the extension
    clickTool("SpeedButton39");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    EXPECT_EQ(state->shapeKind, kShapeEllipse);
    EXPECT_DOUBLE_EQ(state->radiusX, designed.radiusX);
    EXPECT_DOUBLE_EQ(state->radiusY, designed.radiusY);
    EXPECT_DOUBLE_EQ(state->frameLine1, 2);
    EXPECT_EQ(state->centrePicWidthPct, designed.centrePicWidthPct);
    EXPECT_EQ(state->controls.upperText.paragraphs, designed.controls.upperText.paragraphs);
    EXPECT_EQ(state->textRings, designed.textRings);
    EXPECT_EQ(field("Edit1")->text(), QStringLiteral("2"));
    EXPECT_EQ(field("LabeledEdit11")->text(), QStringLiteral("55"));
    EXPECT_EQ(field("Edit6")->text(), edit6);
    EXPECT_EQ(field("Edit7")->text(), edit7);
    EXPECT_FALSE(field("Edit7")->isHidden()); // the ellipse's Y half axis
    EXPECT_EQ(control<RichTextEditor>("Editor1")->toPlainText(), QStringLiteral("ОАО Морви"));
    EXPECT_FALSE(window->editorState().loadingParameters);
    EXPECT_EQ(designBytes(), designedBytes);
    waitUntilDelayIdle();
}

TEST_F(DesignFileCommandsTest, NewSealKeepsWhatTheFileDoesNotStore) {
    QImage pattern(8, 4, QImage::Format_RGB32);
    pattern.fill(Qt::red);
    state->controls.framePattern = pattern;
    state->controls.subPicture = pattern;
    state->controls.subPictureWidthPct = 150;
    state->subPictureOffsetX = 3.5;
    field("Edit1")->setText(QStringLiteral("2"));

    clickTool("SpeedButton41");
    EXPECT_DOUBLE_EQ(state->frameLine1, 0.4);
    EXPECT_EQ(state->controls.framePattern, pattern);
    EXPECT_EQ(state->controls.subPicture, pattern);
    EXPECT_EQ(state->controls.subPictureWidthPct, 150);
    EXPECT_DOUBLE_EQ(state->subPictureOffsetX, 3.5);
    EXPECT_TRUE(dialogs.questions.isEmpty()); // no question asked
}

// Reading a design announces it twice: before the stored controls are shown
// (nothing of the file in the design yet, the viewer's zoom released) and once
// the model rows are in place and the pages show them, still while loading.
TEST_F(DesignFileCommandsTest, ReadingAnnouncesTheDesignBeforeAndAfterTheControlsShowIt) {
    const QString path = pathIn(QStringLiteral("three.m80"));
    field("Edit1")->setText(canonicalNumberText(2.5));
    control<QSpinBox>("SpinEdit1")->setValue(33);
    ASSERT_TRUE(window->designFiles().saveTo(path));
    clickTool("SpeedButton41");
    ASSERT_DOUBLE_EQ(state->frameLine1, 0.4);
    auto* zoom = control<QToolButton>("SpeedButton17");
    zoom->setChecked(true);

    std::vector<std::string> seen;
    DesignEvents& events = window->designEvents();
    QObject::connect(&events, &DesignEvents::aboutToBeReplaced, [&] {
        seen.push_back("before");
        EXPECT_TRUE(window->editorState().loadingParameters);
        EXPECT_EQ(state->shapeKind, kShapeNone);
        EXPECT_FALSE(zoom->isChecked());
        EXPECT_EQ(field("Edit1")->text(), canonicalNumberText(0.4)); // not shown yet
    });
    // Connected after the window's own: the pages have refreshed.
    QObject::connect(&events, &DesignEvents::replaced, [&] {
        seen.push_back("after");
        EXPECT_TRUE(window->editorState().loadingParameters);
        EXPECT_EQ(state->shapeKind, kShapeCircle);
        EXPECT_DOUBLE_EQ(state->frameLine1, 2.5);
        EXPECT_EQ(state->sealSizeMm, 33);
        EXPECT_EQ(control<QSpinBox>("SpinEdit1")->value(), 33);
    });
    ASSERT_TRUE(window->designFiles().openFrom(path));
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(window->editorState().loadingParameters);
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
}

// The pages refresh themselves from the design when it announces a
// replacement; whoever replaced it touches no page.
TEST_F(DesignFileCommandsTest, PagesShowTheDesignWhenItIsReplaced) {
    waitUntilDelayIdle();
    state->selectedRing = 3;
    state->textRings[3].marginTop = 1.5;
    state->selectedPicture = 2;
    state->centrePicWidthPct[2] = 44;
    state->shapeKind = kShapeEllipse;
    state->radiusX = 7;
    state->radiusY = 5;
    state->sheetWidthCm = 10;
    const QSize sheetBefore = control("Panel7")->size();
    emit window->designEvents().replaced();
    EXPECT_EQ(field("LabeledEdit1")->text(), canonicalNumberText(1.5));
    EXPECT_EQ(field("LabeledEdit11")->text(), QStringLiteral("44"));
    EXPECT_FALSE(field("Edit7")->isHidden()); // the ellipse's Y half axis
    EXPECT_TRUE(field("Edit7")->isEnabled());
    EXPECT_NE(control("Panel7")->size(), sheetBefore);
    EXPECT_TRUE(window->redrawDelay().firstStageRunning()); // the frame sample arms it
}

TEST_F(DesignFileCommandsTest, RefusedFileGivesOneMessageAndChangesNothing) {
    QFile damaged(pathIn(QStringLiteral("damaged.m80")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a design at all");
    damaged.close();
    field("Edit1")->setText(QStringLiteral("2"));
    const SealState before = *state;

    for (const QString& name : {QStringLiteral("damaged.m80"), QStringLiteral("missing")}) {
        SCOPED_TRACE(name.toStdString());
        dialogs.errors.clear();
        answerFile(pathIn(name));
        clickTool("SpeedButton39");
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].contains(QFileInfo(designFileName(name)).fileName()))
            << dialogs.errors[0].toStdString();
        EXPECT_DOUBLE_EQ(state->frameLine1, before.frameLine1);
        EXPECT_EQ(state->shapeKind, before.shapeKind);
        EXPECT_EQ(state->textRings, before.textRings);
        EXPECT_EQ(field("Edit1")->text(), QStringLiteral("2"));
    }
}

// Only a name that leads nowhere is "not found": a folder, a pipe, a socket or
// a device of that name exists, and the message says what it is instead.
TEST_F(DesignFileCommandsTest, OpeningWhatIsNoDesignFileNamesWhatItIs) {
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("папка.m80")));
    ASSERT_TRUE(testing_support::makeFifo(pathIn(QStringLiteral("канал.m80"))));
    ASSERT_TRUE(testing_support::makeSocketFile(pathIn(QStringLiteral("сокет.m80"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), pathIn(QStringLiteral("устройство.m80"))));
    const struct {
        const char* typed;
        const char* message; // %1: the file's path
    } cases[] = {
        {"нет такого", "Файл «%1» не найден."},
        {"нет папки/печать", "Файл «%1» не найден."},
        {"папка", "Не удалось открыть файл «%1»: это папка, а не файл."},
        {"канал", "Не удалось открыть файл «%1»: это не обычный файл, а именованный канал."},
        {"сокет", "Не удалось открыть файл «%1»: это не обычный файл, а сокет."},
        {"устройство", "Не удалось открыть файл «%1»: это не обычный файл, а устройство."},
    };
    field("Edit1")->setText(QStringLiteral("2"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString path = designFileName(pathIn(QString::fromUtf8(c.typed)));
        testing_support::FifoWatchdog watchdog(path);
        dialogs.errors.clear();
        answerFile(pathIn(QString::fromUtf8(c.typed)));
        clickTool("SpeedButton39");
        EXPECT_FALSE(watchdog.stop()) << "waited on the pipe";
        EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf8(c.message).arg(path)});
        EXPECT_EQ(field("Edit1")->text(), QStringLiteral("2"));
    }
}

TEST_F(DesignFileCommandsTest, SavedNameGetsTheExtensionUnlessItHoldsItAlready) {
    const struct {
        const char* entered;
        const char* written;
    } cases[] = {
        {"seal", "seal.m80"},
        {"kept.m80", "kept.m80"},
        {"upper.M80", "upper.M80.m80"},
        {"a.m80x", "a.m80x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        answerFile(pathIn(QString::fromUtf8(c.entered)));
        clickTool("SpeedButton36");
        EXPECT_TRUE(QFileInfo::exists(pathIn(QString::fromUtf8(c.written))));
    }
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(DesignFileCommandsTest, ReplacingTheFileWithTheAddedExtensionIsAskedFirst) {
    const QString existing = pathIn(QStringLiteral("seal.m80"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();

    answerFile(pathIn(QStringLiteral("seal")));
    dialogs.confirmAnswers.push_back(false);
    clickTool("SpeedButton36");
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("seal.m80")));
    EXPECT_EQ(QFileInfo(existing).size(), 3); // kept

    answerFile(pathIn(QStringLiteral("seal")));
    dialogs.confirmAnswers.push_back(true);
    clickTool("SpeedButton36");
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_GT(QFileInfo(existing).size(), 3); // replaced

    // A cancelled dialog does nothing.
    clickTool("SpeedButton36");
    clickTool("SpeedButton39");
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// ---- a design moved between locales ----

struct LocaleMove {
    const char* name;
    const char* savedUnder;
    const char* openedUnder;
};

void PrintTo(const LocaleMove& m, std::ostream* os) {
    *os << m.name;
}

class LocaleMoveTest : public DesignFileCommandsTest,
                       public ::testing::WithParamInterface<LocaleMove> {
  protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // A new window, as a program started under `locale`.
    void startUnder(const char* locale) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        makeWindow();
        dialogs.errors.clear();
    }
    // The model rows of the design, the control texts in the present locale.
    QByteArray modelBytes() {
        return writeParameterFile(recordFromState(*state, StoredRenderValues{}));
    }
};

// Saved with one decimal separator and opened under the other, a design reads
// without a conversion message and with the same values; its fields show the
// user's separator, so it saves, steps and moves back unchanged.
TEST_P(LocaleMoveTest, OpensWithoutMessagesAndWithTheSameValues) {
    const LocaleMove& m = GetParam();
    startUnder(m.savedUnder);
    // Fractions in more fields than the start-up has.
    field("Edit1")->setText(canonicalNumberText(0.35));
    field("Edit6")->setText(canonicalNumberText(17.5));
    field("LabeledEdit1")->setText(canonicalNumberText(-0.15));
    field("LabeledEdit5")->setText(canonicalNumberText(0.75));
    field("LabeledEdit14")->setText(canonicalNumberText(-2.5));
    field("LabeledEdit18")->setText(canonicalNumberText(25.4));
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    const QString path = pathIn(QStringLiteral("moved.m80"));
    ASSERT_TRUE(window->designFiles().saveTo(path));
    const auto saved = std::make_unique<SealState>(*state);

    startUnder(m.openedUnder);
    ASSERT_TRUE(window->designFiles().openFrom(path));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    const QByteArray opened = modelBytes();
    std::swap(*state, *saved);
    EXPECT_EQ(modelBytes(), opened); // the same design, in the same locale
    std::swap(*state, *saved);
    // The texts that were read show the user's separator.
    const struct {
        const char* name;
        double value;
    } shown[] = {{"Edit1", 0.35},         {"Edit2", 0.2},          {"Edit6", 17.5},
                 {"LabeledEdit1", -0.15}, {"LabeledEdit2", 0.1},   {"LabeledEdit5", 0.75},
                 {"LabeledEdit14", -2.5}, {"LabeledEdit18", 25.4}, {"LabeledEdit19", 29.7},
                 {"Edit11", 0.2},         {"Edit15", 0.5}};
    for (const auto& f : shown) EXPECT_EQ(field(f.name)->text(), canonicalNumberText(f.value));

    // And back: saved here and opened under the first locale, the same again.
    ASSERT_TRUE(window->designFiles().saveTo(path));
    startUnder(m.savedUnder);
    ASSERT_TRUE(window->designFiles().openFrom(path));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    const QByteArray back = modelBytes();
    std::swap(*state, *saved);
    EXPECT_EQ(modelBytes(), back);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleMoveTest,
                         ::testing::Values(LocaleMove{"CommaToPoint", "ru_RU", "C"},
                                           LocaleMove{"PointToComma", "C", "ru_RU"}),
                         [](const ::testing::TestParamInfo<LocaleMove>& info) {
                             return std::string(info.param.name);
                         });

// A text typed with the other separator is still no number.
TEST_F(DesignFileCommandsTest, TypedTextWithTheOtherSeparatorStillGetsTheMessage) {
    QLocale::setDefault(QLocale::c());
    field("Edit1")->setText(QStringLiteral("0,5"));
    EXPECT_EQ(dialogs.errors, QStringList{realConversionError(QStringLiteral("0,5"))});
    EXPECT_DOUBLE_EQ(state->frameLine1, 0.4);
}

// ---- save and open again: the same bytes ----

// A change made to a sample design: to its stored values before the codec alone
// writes it (values the editor's handlers would correct when typed), or typed
// into the window's fields once it is open (the handlers store the corrected
// value; the text stays as typed).
struct Typed {
    const char* field;
    const char* text; // with a comma as the decimal separator
};

struct Mutant {
    const char* name;
    void (*change)(SealState&);
    std::vector<Typed> typed;
};

const Mutant kMutants[] = {
    {"AsIs", [](SealState&) {}, {}},
    {"NegativeUnderlineShownRing",
     [](SealState& s) { s.textRings[1].underline.thickness = -1; },
     {}},
    {"NegativeUnderlineOtherRing",
     [](SealState& s) { s.textRings[2].underline.thickness = -0.5; },
     {}},
    {"NegativeUnderlineSelectedRing",
     [](SealState& s) {
         s.selectedRing = 3;
         s.textRings[3].underline.thickness = -0.25;
     },
     {}},
    {"NegativeFrameLines",
     [](SealState& s) {
         s.frameLine1 = -0.4;
         s.frameLine2 = -1;
         s.frameGap = -0.5;
         s.frameStyle.thickness = -1.5;
     },
     {}},
    {"NegativeOutlineThickness", [](SealState& s) { s.outlineThickness = -0.3; }, {}},
    {"NegativeCentreSpacings",
     [](SealState& s) {
         s.centreLetterSpacing = -1;
         s.centreLineSpacing = -2;
     },
     {}},
    {"NegativeRingLetterSpacing", [](SealState& s) { s.ringLetterSpacing = -0.2; }, {}},
    {"NegativeMargins",
     [](SealState& s) {
         s.textRings[1].marginTop = -0.5;
         s.textRings[1].marginBottom = -1;
     },
     {}},
    {"PercentagesOutOfRange",
     [](SealState& s) {
         s.textRings[1].charWidthPct = 1500;
         s.textRings[1].charHeightPct = 2000;
         s.textRings[1].offsetPct = 150;
         s.textRings[1].underline.pictureCount = 5000;
         s.centreCharWidthPct = 1500;
         s.centreCharHeightPct = 1200;
         s.centrePicWidthPct[1] = 1500;
         s.centrePicHeightPct[1] = -20;
     },
     {}},
    {"OffsetBelowRange", [](SealState& s) { s.textRings[1].offsetPct = -150; }, {}},
    {"FramePicturesOutOfRange", [](SealState& s) { s.frameStyle.pictureCount = 5000; }, {}},
    {"MmPerPointNotPositive",
     [](SealState& s) {
         s.ringMmPerPoint = 0;
         s.centreMmPerPoint = -0.5;
     },
     {}},
    {"SheetBelowLimits",
     [](SealState& s) {
         s.sheetWidthCm = 0.5;
         s.sheetHeightCm = -3;
         s.sealPosXCm = -2;
         s.sealPosYCm = -1;
     },
     {}},
    {"PlaceBeyondTheSheet",
     [](SealState& s) {
         s.sealPosXCm = 50;
         s.sealPosYCm = 40;
     },
     {}},
    {"NegativeRadius", [](SealState& s) { s.radius = -19; }, {}},
    {"SelectedPictureOffsets",
     [](SealState& s) {
         s.selectedPicture = 2;
         s.centrePicOffsetX[2] = -3.25;
         s.centrePicWidthPct[2] = 0;
     },
     {}},
    {"OtherStar", [](SealState& s) { s.textRings[1].starKind = 9; }, {}},
    {"TypedNegativeUnderline", [](SealState&) {}, {{"LabeledEdit5", "-1"}}},
    {"TypedNegativeMargins", [](SealState&) {}, {{"LabeledEdit1", "-0,5"}, {"LabeledEdit2", "-1"}}},
    {"TypedRingPercentagesBelowOne",
     [](SealState&) {},
     {{"LabeledEdit4", "0"}, {"LabeledEdit6", "-3"}, {"LabeledEdit7", "0"}}},
    {"TypedRingValuesBeyondTheUpDowns",
     [](SealState&) {},
     {{"LabeledEdit4", "1500"}, {"LabeledEdit3", "150"}, {"LabeledEdit7", "5000"}}},
    {"TypedWholeNumbersWrittenOtherwise",
     [](SealState&) {},
     {{"LabeledEdit4", "007"}, {"LabeledEdit3", "+5"}, {"LabeledEdit9", "080"}}},
    {"TypedNegativeFrame",
     [](SealState&) {},
     {{"Edit1", "-2"}, {"Edit2", "-1"}, {"Edit3", "-0,5"}, {"Edit4", "-1"}, {"Edit5", "0"}}},
    {"TypedNegativeRingLetterSpacing", [](SealState&) {}, {{"Edit10", "-0,3"}}},
    {"TypedCentreValues",
     [](SealState&) {},
     {{"LabeledEdit9", "0"},
      {"LabeledEdit10", "-5"},
      {"LabeledEdit11", "0"},
      {"LabeledEdit12", "-20"},
      {"LabeledEdit14", "-2,5"}}},
    {"TypedFontSizes", [](SealState&) {}, {{"FontSize", "0"}, {"Fontsizec", "500"}}},
    {"TypedFinishingValues",
     [](SealState&) {},
     {{"Edit14", "400"}, {"Edit17", "0"}, {"Edit18", "50"}}},
};

// A typed text in the user's locale.
QString typedText(const char* commaText) {
    QString text = QString::fromUtf8(commaText);
    return text.replace(u',', QLocale().decimalPoint());
}

using RoundTripCase = std::tuple<size_t, size_t>; // sample design, mutant

class RoundTripTest : public DesignFileCommandsTest,
                      public ::testing::WithParamInterface<RoundTripCase> {};

// A design read and saved gives a file that, read and saved again, gives the
// same bytes, and reads back as the same design.
TEST_P(RoundTripTest, SaveOpenSaveGivesTheSameBytes) {
    const testing_support::SampleDesign& sample =
        testing_support::sampleDesigns()[std::get<0>(GetParam())];
    const Mutant& mutant = kMutants[std::get<1>(GetParam())];
    const auto design = testing_support::makeDesign(sample.build);
    mutant.change(*design);
    const QString written = pathIn(QStringLiteral("written.m80"));
    QString error;
    ASSERT_TRUE(saveParameterFile(written, recordFromState(*design, StoredRenderValues{}), &error))
        << error.toStdString();

    ASSERT_TRUE(window->designFiles().openFrom(written));
    for (const Typed& t : mutant.typed) field(t.field)->setText(typedText(t.text));
    const QByteArray read = designBytes();
    const QString first = pathIn(QStringLiteral("first.m80"));
    ASSERT_TRUE(window->designFiles().saveTo(first));
    ASSERT_TRUE(window->designFiles().openFrom(first));
    // The design read back is the one saved.
    EXPECT_TRUE(designBytes() == read) << difference(read, designBytes());
    const QString second = pathIn(QStringLiteral("second.m80"));
    ASSERT_TRUE(window->designFiles().saveTo(second));
    EXPECT_TRUE(fileBytes(second) == fileBytes(first))
        << difference(fileBytes(first), fileBytes(second));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SampleDesigns, RoundTripTest,
    ::testing::Combine(::testing::Range(size_t{0}, testing_support::sampleDesigns().size()),
                       ::testing::Range(size_t{0}, std::size(kMutants))),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) {
        return std::string(testing_support::sampleDesigns()[std::get<0>(info.param)].name) + '_' +
               kMutants[std::get<1>(info.param)].name;
    });

// Saved while a field that rewrites its text is being typed in: the file keeps
// the canonical text of the value stored, which the field shows once editing
// ends, and reading it back and saving again gives the same file.
TEST_F(DesignFileCommandsTest, SavingWhileTypingKeepsTheCanonicalText) {
    QLineEdit* width = field("LabeledEdit18");
    width->selectAll();
    testing_support::typeText(width, QStringLiteral("25") + QLocale().decimalPoint());
    ASSERT_TRUE(width->isModified());
    const QString first = pathIn(QStringLiteral("first.m80"));
    ASSERT_TRUE(window->designFiles().saveTo(first));
    QString error;
    const std::optional<ParameterRecord> saved = loadParameterFile(first, &error);
    ASSERT_TRUE(saved) << error.toStdString();
    EXPECT_EQ(saved->texts.labeledEdit[18], QStringLiteral("25"));

    ASSERT_TRUE(window->designFiles().openFrom(first));
    EXPECT_EQ(width->text(), QStringLiteral("25"));
    const QString second = pathIn(QStringLiteral("second.m80"));
    ASSERT_TRUE(window->designFiles().saveTo(second));
    EXPECT_TRUE(fileBytes(second) == fileBytes(first))
        << difference(fileBytes(first), fileBytes(second));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

// ---- the star shown ----

// The star field shows a stand-in for a symbol face's character; the file keeps
// the star table's character, and reading it shows the same stand-in again.
TEST_F(DesignFileCommandsTest, TheStarIsStoredAsTheTableCharacter) {
    QLineEdit* star = field("LabeledEdit8");
    UpDown* starUpDown = control<UpDown>("UpDown20");
    const QString path = pathIn(QStringLiteral("star.m80"));
    for (int kind = 1; kind <= kStarCount; ++kind) {
        SCOPED_TRACE(kind);
        if (kind > 1) QTest::mouseClick(starUpDown->upArrow(), Qt::LeftButton);
        ASSERT_EQ(state->textRings[1].starKind, kind);
        const QString shown = star->text();
        const QString face = star->font().family();
        ASSERT_TRUE(window->designFiles().saveTo(path));
        QString error;
        const std::optional<ParameterRecord> saved = loadParameterFile(path, &error);
        ASSERT_TRUE(saved) << error.toStdString();
        EXPECT_EQ(toCp1251(saved->texts.labeledEdit[8]),
                  QByteArray(1, static_cast<char>(starChar[static_cast<size_t>(kind)])));

        clickTool("SpeedButton41"); // another star shown meanwhile, for most kinds
        ASSERT_TRUE(window->designFiles().openFrom(path));
        EXPECT_EQ(star->text(), shown);
        EXPECT_EQ(star->font().family(), face);
        EXPECT_EQ(state->textRings[1].starKind, kind);
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

} // namespace
} // namespace morvi
