// The numeric fields' handler pattern (parse kind, correction, canonical
// rewrite, empty text, follow-up), the four 0.1 steppers and the up-downs, on
// standalone fields and on the main window's own fields.
#include "editor/numeric_field.h"
#include "editor/up_down.h"
#include "model/control_bindings.h"
#include "model/stored_editor_values.h"
#include "platform/number_text.h"
#include "support/editor_fixture.h"
#include "support/qstring_printer.h"
#include "support/recording_dialogs.h"
#include "support/typing.h"
#include "support/widget_app.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <tuple>

namespace morvi {
namespace {

using testing_support::EditorFixture;
using WindowFieldTestBase = EditorFixture;
using testing_support::RecordingDialogs;

// The examples of the design use a comma as the decimal separator.
class CommaLocale {
  public:
    CommaLocale() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    ~CommaLocale() { QLocale::setDefault(QLocale::c()); }
};

// The binding on rows of the table of control bindings, on standalone fields
// named after their rows and bound to the window's design.
struct FieldCase {
    const char* what;
    ControlId id;
    const char* typed;
    double stored;     // NaN: the value stays as it was
    const char* shown; // the field's text afterwards
    const char* error; // the message, or "" for none
    int followUps;     // how often the follow-up ran
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.what;
}

// Follow-ups that count their runs, whatever kind a row declares.
FollowUps counting(int& runs) {
    FollowUps followUps;
    for (size_t kind = 0; kind < kAfterChangeKinds; ++kind)
        followUps.define(static_cast<AfterChange>(kind), [&runs] { ++runs; });
    return followUps;
}

class FieldRowTest : public EditorFixture, public ::testing::WithParamInterface<FieldCase> {
  protected:
    CommaLocale comma;
};

TEST_P(FieldRowTest, TypingStoresCorrectsRewritesAndFollowsUp) {
    const FieldCase& c = GetParam();
    const ControlBinding& row = binding(c.id);
    const auto value = [&] {
        return row.type == ValueType::Whole ? static_cast<double>(wholeValue(row, *state).value())
                                            : realValue(row, *state).value();
    };
    const double before = value();
    QLineEdit field(QStringLiteral("9")); // a text before binding, so "" is a change
    int followUps = 0;
    bindField(field, c.id, window->context(), counting(followUps));
    field.setText(QString::fromUtf8(c.typed));
    const double after = value();
    if (std::isnan(c.stored))
        EXPECT_EQ(after, before);
    else
        EXPECT_DOUBLE_EQ(after, c.stored);
    EXPECT_EQ(field.text(), QString::fromUtf8(c.shown));
    if (*c.error == '\0')
        EXPECT_TRUE(dialogs.errors.isEmpty());
    else
        EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf8(c.error)});
    EXPECT_EQ(followUps, c.followUps);
}

constexpr double kKept = std::numeric_limits<double>::quiet_NaN();
using enum ControlId;

INSTANTIATE_TEST_SUITE_P(
    Rows, FieldRowTest,
    ::testing::Values(
        // Edit19: a signed real without correction.
        FieldCase{"real with comma", SubPictureOffsetXEdit, "-3,5", -3.5, "-3,5", "", 1},
        FieldCase{"real with exponent and blanks", SubPictureOffsetXEdit, " 2,5e1 ", 25, " 2,5e1 ",
                  "", 1},
        FieldCase{"real with a point is not a number here", SubPictureOffsetXEdit, "0.4", kKept,
                  "0.4", "'0.4' is not a valid floating point value", 0},
        FieldCase{"letters", SubPictureOffsetXEdit, "abc", kKept, "abc",
                  "'abc' is not a valid floating point value", 0},
        FieldCase{"empty real", SubPictureOffsetXEdit, "", kKept, "",
                  "'' is not a valid floating point value", 0},
        // LabeledEdit3: a signed whole number of the shown ring.
        FieldCase{"whole", RingOffsetEdit, "-17", -17, "-17", "", 1},
        FieldCase{"digit grouping", RingOffsetEdit, "1 000", kKept, "1 000",
                  "'1 000' is not a valid integer value", 0},
        FieldCase{"whole given a fraction", RingOffsetEdit, "1,5", kKept, "1,5",
                  "'1,5' is not a valid integer value", 0},
        FieldCase{"whole beyond int32", RingOffsetEdit, "2147483648", kKept, "2147483648",
                  "'2147483648' is not a valid integer value", 0},
        // Edit1: below 0 becomes 0, the text stays.
        FieldCase{"negative becomes 0, text kept", FrameLine1Edit, "-2", 0, "-2", "", 1},
        // LabeledEdit17: below 0 becomes 0, the text is rewritten.
        FieldCase{"negative becomes 0, text rewritten", CentreLineSpacingEdit, "-2", 0, "0", "", 2},
        FieldCase{"rewrite drops trailing zeros", CentreLineSpacingEdit, "1,50", 1.5, "1,5", "", 2},
        // Edit5: a whole number, below 1 becomes 1, no upper limit.
        FieldCase{"below 1 becomes 1", FramePictureCountEdit, "0", 1, "0", "", 1},
        FieldCase{"no upper limit", FramePictureCountEdit, "5000", 5000, "5000", "", 1},
        // Edit11: at or below 0 becomes 0,1, rewritten; the empty text is skipped.
        FieldCase{"at or below 0 becomes 0,1", RingMmPerPointEdit, "0", 0.1, "0,1", "", 2},
        FieldCase{"empty text ignored", RingMmPerPointEdit, "", kKept, "", "", 0}));

TEST_F(WindowFieldTestBase, AssigningTheSameTextRunsNothing) {
    QLineEdit field;
    int followUps = 0;
    bindField(field, SubPictureOffsetXEdit, window->context(), counting(followUps));
    field.setText(QStringLiteral("1"));
    field.setText(QStringLiteral("1"));
    EXPECT_EQ(followUps, 1);
}

// The binding looks up the follow-up that the row declares and runs the page's
// action for it: the frame lines redraw the frame sample, the frame thickness
// arms the redraw, the effects' settings do nothing.
TEST_F(WindowFieldTestBase, TheBindingRunsThePagesActionForTheRowsFollowUp) {
    waitUntilDelayIdle();
    int samples = 0;
    FollowUps page;
    page.define(AfterChange::FrameSample, [&] { ++samples; });
    QLineEdit line, thickness, rotation;
    bindField(line, FrameLine1Edit, window->context(), page);
    bindField(thickness, FrameThicknessEdit, window->context(), page);
    bindField(rotation, RotationEdit, window->context(), page);

    line.setText(QStringLiteral("3"));
    EXPECT_EQ(samples, 1);
    EXPECT_FALSE(window->redrawDelay().firstStageRunning());
    rotation.setText(QStringLiteral("45"));
    EXPECT_EQ(state->controls.rotationDeg, 45);
    EXPECT_FALSE(window->redrawDelay().firstStageRunning());
    thickness.setText(QStringLiteral("2"));
    EXPECT_EQ(samples, 1);
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
}

// A stepper runs its own follow-up after its field's, also when the step
// wrote nothing.
TEST_F(WindowFieldTestBase, AStepperRunsItsFollowUpAfterItsFieldsHandler) {
    CommaLocale comma;
    std::vector<std::string> runs;
    FollowUps page;
    page.define(AfterChange::SizeDisplay, [&] { runs.push_back("field"); });
    page.define(AfterChange::SizeDisplayOnly, [&] { runs.push_back("stepper"); });
    QWidget parent;
    QLineEdit field(QStringLiteral("0,2"), &parent);
    bindField(field, RingMmPerPointEdit, window->context(), page);
    UpDown* stepper = makeUpDown(RingMmPerPointStepper, field, window->context(), &parent, page);
    QTest::mouseClick(stepper->upArrow(), Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("0,3"));
    EXPECT_EQ(runs, (std::vector<std::string>{"field", "stepper"}));

    runs.clear();
    field.setText(QStringLiteral("abc")); // the message; nothing stored
    QTest::mouseClick(stepper->upArrow(), Qt::LeftButton);
    EXPECT_EQ(runs, std::vector<std::string>{"stepper"});
    EXPECT_EQ(dialogs.errors.size(), 2);
}

// A row whose follow-up the page does not carry out is a fault of the program,
// found when the window is made rather than when the user types.
TEST_F(WindowFieldTestBase, AFollowUpThePageDoesNotDefineStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QLineEdit field;
    EXPECT_DEATH(bindField(field, SealPosXEdit, window->context()), "LabeledEdit20");
}

TEST_F(WindowFieldTestBase, ARedrawRowArmsTheDelayByItself) {
    waitUntilDelayIdle(); // the start-up's delay has expired
    QLineEdit field;
    bindField(field, SubPictureOffsetXEdit, window->context());
    field.setText(QStringLiteral("2"));
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
}

struct StepCase {
    const char* what;
    Stepper stepper;
    const char* before;
    int step;
    const char* after;
    double result; // stepperResult
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.what;
}

class StepperTest : public ::testing::TestWithParam<StepCase> {
  protected:
    CommaLocale comma;
};

TEST_P(StepperTest, WritesTheSteppedTextAndKeepsTheResult) {
    const StepCase& c = GetParam();
    QLineEdit field(QString::fromUtf8(c.before));
    RecordingDialogs dialogs;
    StoredEditorValues editor;
    stepField(field, c.stepper, c.step, editor, dialogs);
    EXPECT_EQ(field.text(), QString::fromUtf8(c.after));
    EXPECT_NEAR(editor.stepperResult, c.result, 1e-12);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    DesignExamples, StepperTest,
    ::testing::Values(
        StepCase{"incr 0,1 down gives 0", Stepper::Incr, "0,1", -1, "0", 0},
        StepCase{"incr 0,05 down", Stepper::Incr, "0,05", -1, "-0,05", -0.05},
        StepCase{"incr near zero written 0", Stepper::Incr, "0,100001", -1, "0", 0.000001},
        StepCase{"incr4 near zero in exponent form", Stepper::Incr4, "0,100001", -1, "1E-6",
                 0.000001},
        StepCase{"incr2 stops at 0", Stepper::Incr2, "0,05", -1, "0", 0},
        StepCase{"incr2 from 0 down", Stepper::Incr2, "0", -1, "0", 0},
        StepCase{"incr2 starts from the absolute value", Stepper::Incr2, "-0,3", 1, "0,4", 0.4},
        StepCase{"incr3 from a negative down", Stepper::Incr3, "-0,3", -1, "0,2", 0.2},
        StepCase{"incr up", Stepper::Incr, "19", 1, "19,1", 19.1}));

TEST(StepperTest, TenStepsUpFromZeroGiveExactlyOne) {
    CommaLocale comma;
    QLineEdit field(QStringLiteral("0"));
    RecordingDialogs dialogs;
    StoredEditorValues editor;
    for (int i = 0; i < 10; ++i) stepField(field, Stepper::Incr3, 1, editor, dialogs);
    EXPECT_EQ(field.text(), QStringLiteral("1"));
    EXPECT_EQ(editor.stepperResult, 1.0);
}

TEST(StepperTest, LettersGiveTheRealErrorAndChangeNothing) {
    CommaLocale comma;
    QLineEdit field(QStringLiteral("abc"));
    RecordingDialogs dialogs;
    StoredEditorValues editor;
    editor.stepperResult = 7;
    stepField(field, Stepper::Incr, 1, editor, dialogs);
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
    EXPECT_EQ(editor.stepperResult, 7);
    EXPECT_EQ(dialogs.errors,
              QStringList{QStringLiteral("'abc' is not a valid floating point value")});
}

TEST(UpDownTest, StepperEmitsOnlyWhileThePositionMoves) {
    UpDown upDown(QStringLiteral("UpDown1"));
    QList<int> steps;
    QObject::connect(&upDown, &UpDown::stepped, [&](int step) { steps << step; });
    upDown.setPosition(29999);
    QTest::mouseClick(upDown.upArrow(), Qt::LeftButton); // to 30000
    QTest::mouseClick(upDown.upArrow(), Qt::LeftButton); // at the end: nothing
    QTest::mouseClick(upDown.downArrow(), Qt::LeftButton);
    EXPECT_EQ(steps, (QList<int>{1, -1}));
    EXPECT_EQ(upDown.position(), 29999);
}

TEST(UpDownTest, AssociatedUpDownWritesPlainDigitsAndFollowsItsField) {
    CommaLocale comma; // groups thousands with a blank
    QLineEdit field(QStringLiteral("999"));
    UpDown upDown(QStringLiteral("UpDown5"));
    upDown.setRange(1, 1000);
    upDown.associate(&field);
    EXPECT_EQ(upDown.position(), 999);
    QTest::mouseClick(upDown.upArrow(), Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("1000"));
    QTest::mouseClick(upDown.upArrow(), Qt::LeftButton); // the end of the range
    EXPECT_EQ(field.text(), QStringLiteral("1000"));
    field.setText(QStringLiteral("5"));
    QTest::mouseClick(upDown.downArrow(), Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("4"));
    field.setText(QStringLiteral("0"));
    EXPECT_EQ(upDown.position(), 1); // taken into the range
}

// The same pattern on the main window's fields.
class WindowFieldTest : public EditorFixture {
  protected:
    CommaLocale comma;
};

TEST_F(WindowFieldTest, NegativeFrameLineIsStoredAsZeroAndTheTextStays) {
    field("Edit1")->setText(QStringLiteral("-1"));
    EXPECT_EQ(state->frameLine1, 0);
    EXPECT_EQ(field("Edit1")->text(), QStringLiteral("-1"));
}

TEST_F(WindowFieldTest, PictureCountBelowOneBecomesOneWithoutUpperLimit) {
    field("Edit5")->setText(QStringLiteral("0"));
    EXPECT_EQ(state->frameStyle.pictureCount, 1);
    EXPECT_EQ(field("Edit5")->text(), QStringLiteral("0"));
    field("Edit5")->setText(QStringLiteral("5000"));
    EXPECT_EQ(state->frameStyle.pictureCount, 5000);
}

TEST_F(WindowFieldTest, UpDown5AtOneThousandRaisesNoConversionError) {
    field("Edit5")->setText(QStringLiteral("999"));
    QTest::mouseClick(control<UpDown>("UpDown5")->upArrow(), Qt::LeftButton);
    EXPECT_EQ(field("Edit5")->text(), QStringLiteral("1000"));
    EXPECT_EQ(state->frameStyle.pictureCount, 1000);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(WindowFieldTest, NonNumberShowsTheMessageAndKeepsValueAndText) {
    field("Edit2")->setText(QStringLiteral("0,2x"));
    EXPECT_EQ(dialogs.errors,
              QStringList{QStringLiteral("'0,2x' is not a valid floating point value")});
    EXPECT_DOUBLE_EQ(state->frameLine2, 0.2);
    EXPECT_EQ(field("Edit2")->text(), QStringLiteral("0,2x"));
    // Clearing a field to type anew shows the message once for the empty text.
    field("Edit19")->setText(QString());
    EXPECT_EQ(dialogs.errors.size(), 2);
    EXPECT_EQ(state->subPictureOffsetX, 0);
}

TEST_F(WindowFieldTest, SteppersRunTheFieldsOwnHandler) {
    // incr2 on the frame gap: 0,4 up gives 0,5 and the handler stores it.
    QTest::mouseClick(control<UpDown>("UpDown3")->upArrow(), Qt::LeftButton);
    EXPECT_EQ(field("Edit3")->text(), QStringLiteral("0,5"));
    EXPECT_DOUBLE_EQ(state->frameGap, 0.5);
    EXPECT_DOUBLE_EQ(window->editorState().stepperResult, 0.5);
    // incr on the sub-picture offset: signed, 0,1 down is written "0".
    field("Edit19")->setText(QStringLiteral("0,05"));
    QTest::mouseClick(control<UpDown>("UpDown42")->downArrow(), Qt::LeftButton);
    EXPECT_EQ(field("Edit19")->text(), QStringLiteral("-0,05"));
    EXPECT_DOUBLE_EQ(state->subPictureOffsetX, -0.05);
    field("Edit19")->setText(QStringLiteral("0,1"));
    QTest::mouseClick(control<UpDown>("UpDown42")->downArrow(), Qt::LeftButton);
    EXPECT_EQ(field("Edit19")->text(), QStringLiteral("0"));
    field("Edit20")->setText(QStringLiteral("-3,5"));
    EXPECT_DOUBLE_EQ(state->subPictureOffsetY, -3.5);
    EXPECT_EQ(field("Edit20")->text(), QStringLiteral("-3,5"));
}

TEST_F(WindowFieldTest, FieldChangesArmTheRedrawDelay) {
    waitUntilDelayIdle(); // the start-up's delay has expired
    field("Edit4")->setText(QStringLiteral("2"));
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
    EXPECT_DOUBLE_EQ(state->frameStyle.thickness, 2);
}

// ---- typing key by key into the fields that rewrite their text ----

// The user's locale, as a locale name of the environment. The program reads
// QLocale(): set as the program's default here, or, in a child process that
// RunsInTheProcessLocale starts, left to the process's own locale.
struct TypingLocale {
    const char* name;
    const char* locale;
    QString adapt(const char* commaText) const {
        QString text = QString::fromUtf8(commaText);
        return QLocale(QString::fromLatin1(locale)).decimalPoint() == u','
                   ? text
                   : text.replace(u',', u'.');
    }
};

const TypingLocale kTypingLocales[] = {{"Comma", "ru_RU.UTF-8"}, {"Point", "C"}};

// Set in the child process that runs the table in its own process locale.
const char* const kProcessLocaleVariable = "MORVI_TEST_PROCESS_LOCALE";

// What a field stores and shows once editing ends, by its correction.
struct Outcome {
    double stored;     // NaN: the value stays as it was
    const char* shown; // comma form
};

struct TypedEntry {
    const char* name;
    const char* typed; // comma form, typed one key at a time into the cleared field
    Outcome negativeToZero;
    Outcome belowOneToOne;
    Outcome notPositiveToTenth;
    const Outcome& outcome(Correction c) const {
        return c == Correction::BelowOneToOne        ? belowOneToOne
               : c == Correction::NotPositiveToTenth ? notPositiveToTenth
                                                     : negativeToZero;
    }
};

constexpr double kKeptValue = std::numeric_limits<double>::quiet_NaN();

const TypedEntry kTypedEntries[] = {
    {"Decimal", "25,4", {25.4, "25,4"}, {25.4, "25,4"}, {25.4, "25,4"}},
    {"Place", "7,5", {7.5, "7,5"}, {7.5, "7,5"}, {7.5, "7,5"}},
    {"BelowOne", "0,5", {0.5, "0,5"}, {1, "1"}, {0.5, "0,5"}},
    {"ZeroAfterSeparator", "7,05", {7.05, "7,05"}, {7.05, "7,05"}, {7.05, "7,05"}},
    {"Negative", "-2", {0, "0"}, {1, "1"}, {0.1, "0,1"}},
    {"Exponent", "1E-5", {1e-5, "1E-5"}, {1, "1"}, {1e-5, "1E-5"}},
    {"Empty", "", {kKeptValue, ""}, {kKeptValue, ""}, {kKeptValue, ""}},
};

// Every field whose handler writes its canonical text back.
const ControlId kRewritingFields[] = {
    ControlId::RingMmPerPointEdit,    ControlId::CentreMmPerPointEdit,
    ControlId::OutlineThicknessEdit,  ControlId::CentreLetterSpacingEdit,
    ControlId::CentreLineSpacingEdit, ControlId::SheetWidthEdit,
    ControlId::SheetHeightEdit,       ControlId::SealPosXEdit,
    ControlId::SealPosYEdit,
};

using TypingCase = std::tuple<ControlId, size_t, size_t>; // field, entry, locale

class TypingTest : public EditorFixture, public ::testing::WithParamInterface<TypingCase> {
  protected:
    const ControlBinding& row() const { return binding(std::get<0>(GetParam())); }
    const TypedEntry& entry() const { return kTypedEntries[std::get<1>(GetParam())]; }
    const TypingLocale& locale() const { return kTypingLocales[std::get<2>(GetParam())]; }
    static bool inProcessLocale() { return qEnvironmentVariableIsSet(kProcessLocaleVariable); }

    void SetUp() override {
        if (!inProcessLocale()) QLocale::setDefault(QLocale(QString::fromLatin1(locale().locale)));
        // The window starts in the locale: its texts are written in it.
        EditorFixture::SetUp();
    }
    void TearDown() override {
        if (!inProcessLocale()) QLocale::setDefault(QLocale::c());
    }

    double value() const { return realValue(row(), *state).value(); }
};

TEST_P(TypingTest, KeyByKeyKeepsTheTypedTextUntilEditingEnds) {
    const ControlBinding& r = row();
    const QString typed = locale().adapt(entry().typed);
    QLineEdit* edit = field(r.objectName);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(QLocale().decimalPoint(), locale().adapt(","));

    // Select all and delete, then one key per character. At each key the text is
    // what was typed, and a number is stored corrected; any other text shows its
    // message and leaves the value.
    QStringList expectedErrors;
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    ASSERT_EQ(edit->text(), QString());
    if (!r.ignoresEmptyText) expectedErrors << realConversionError(QString());
    const double before = value();
    double expected = before;
    for (qsizetype i = 1; i <= typed.size(); ++i) {
        const QString prefix = typed.left(i);
        testing_support::typeText(edit, prefix.right(1));
        EXPECT_EQ(edit->text(), prefix);
        if (const auto number = parseReal(prefix))
            expected = correctedReal(r, *number);
        else
            expectedErrors << realConversionError(prefix);
        EXPECT_DOUBLE_EQ(value(), expected) << prefix.toStdString();
    }
    EXPECT_EQ(dialogs.errors, expectedErrors);

    // The focus leaves: the text of a number becomes the canonical text of the
    // value stored; any other text stays.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
    const Outcome& outcome = entry().outcome(r.correction);
    if (std::isnan(outcome.stored))
        EXPECT_DOUBLE_EQ(value(), before);
    else
        EXPECT_DOUBLE_EQ(value(), outcome.stored);
    EXPECT_EQ(edit->text(), locale().adapt(outcome.shown));
    EXPECT_EQ(dialogs.errors, expectedErrors); // nothing more
}

INSTANTIATE_TEST_SUITE_P(RewritingFields, TypingTest,
                         ::testing::Combine(::testing::ValuesIn(kRewritingFields),
                                            ::testing::Range(size_t{0}, std::size(kTypedEntries)),
                                            ::testing::Range(size_t{0}, std::size(kTypingLocales))),
                         [](const ::testing::TestParamInfo<TypingCase>& info) {
                             return std::string(binding(std::get<0>(info.param)).objectName) + '_' +
                                    kTypedEntries[std::get<1>(info.param)].name + '_' +
                                    kTypingLocales[std::get<2>(info.param)].name;
                         });

// The same table in a child process whose own locale is the user's, nothing
// set by the program: LC_ALL, LC_NUMERIC and LANG name the locale.
TEST(TypingTestInTheProcessLocale, RunsTheTableInAChildProcess) {
    if (qEnvironmentVariableIsSet(kProcessLocaleVariable)) GTEST_SKIP() << "the child itself";
    for (const TypingLocale& l : kTypingLocales) {
        SCOPED_TRACE(l.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
            env.insert(QString::fromLatin1(name), QString::fromLatin1(l.locale));
        env.insert(QString::fromLatin1(kProcessLocaleVariable), QString::fromLatin1(l.locale));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RewritingFields/TypingTest.*_") +
                     QString::fromLatin1(l.name)});
        ASSERT_TRUE(child.waitForFinished(300000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(
            output.contains(QStringLiteral("[  PASSED  ] %1 tests.")
                                .arg(std::size(kRewritingFields) * std::size(kTypedEntries))))
            << output.toStdString();
    }
}

// Editing also ends with Enter and with a click on the field's stepper.
TEST_F(WindowFieldTest, EnterAndTheStepperEndTheEditing) {
    QLineEdit* width = field("LabeledEdit18");
    width->selectAll();
    testing_support::typeText(width, QStringLiteral("0,5"));
    EXPECT_EQ(width->text(), QStringLiteral("0,5"));
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(width->text(), QStringLiteral("1"));
    EXPECT_EQ(state->sheetWidthCm, 1);

    QLineEdit* x = field("LabeledEdit20");
    x->selectAll();
    testing_support::typeText(x, QStringLiteral("7,"));
    EXPECT_EQ(x->text(), QStringLiteral("7,"));
    EXPECT_EQ(state->sealPosXCm, 7);
    QTest::mouseClick(control<UpDown>("UpDown37")->upArrow(), Qt::LeftButton);
    EXPECT_EQ(x->text(), QStringLiteral("7,1"));
    EXPECT_DOUBLE_EQ(state->sealPosXCm, 7.1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

} // namespace
} // namespace morvi
