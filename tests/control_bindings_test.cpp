/*
 * Checks the table of control rows against the design state it describes. The rows themselves are
 * looked up by id and by name, and their ranges, buddies, handlers and follow-ups are compared
 * with literal tables. Most other tests make a default SealState, set fields in it or write
 * through a row, then read back through controlText, controlPosition or the typed getters.
 * Selection fields such as selectedRing, selectedPicture and activeRingEditor decide which part of
 * the state a row reaches, so they must be set before the row is used. No test depends on another,
 * since each one that needs a state makes its own.
 */
#include "model/control_bindings.h"
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <QSet>
#include <memory>
#include <vector>

using namespace morvi;

namespace {

// Two calls give two equal, separate start-up designs, so a test can change one and keep the other
// as its baseline.
std::unique_ptr<SealState> freshState() {
    return std::make_unique<SealState>();
}

// A distinctive value written through a row, for the rows that hold one.
bool writeDistinctive(const ControlBinding& b, SealState& s) {
    // Reals and whole numbers get a fixed value, which works as long as the start-up value differs
    // from it. A flag has just two values, so a fixed one could match the start-up state and look
    // like no write at all; it is flipped instead. A row of some other type returns false, and the
    // caller's assertion then fails.
    switch (b.type) {
    case ValueType::Real:
        return setReal(b, s, 7.25);
    case ValueType::Whole:
        return setWhole(b, s, 7);
    case ValueType::Flag:
        // A flag with no readable value counts as false here, so the write tries true.
        return setFlag(b, s, !flagValue(b, s).value_or(false));
    default:
        return false;
    }
}

// The up-downs that write or step `field`.
std::vector<const ControlBinding*> upDownsOf(ControlId field) {
    // The result points into the table itself, so callers can compare rows by address. Asking for
    // ControlId::Count would return the up-downs without a field, because their buddy holds that
    // value.
    std::vector<const ControlBinding*> found;
    for (const ControlBinding& b : controlBindings())
        if (b.kind == ControlKind::UpDown && b.buddy == field) found.push_back(&b);
    return found;
}

} // namespace

TEST(ControlBindings, EveryIdHasOneRowFoundByIdAndByName) {
    QSet<QString> names;
    for (const ControlBinding& b : controlBindings()) {
        SCOPED_TRACE(b.objectName);
        // Addresses are compared, not contents: the lookup has to return this very row. Two rows
        // with the same id would fail here, since one id can lead to only one of them.
        EXPECT_EQ(&binding(b.id), &b);
        EXPECT_EQ(bindingByName(QString::fromLatin1(b.objectName)), &b);
        // This must come before the insert below, otherwise each name would find itself in the
        // set.
        EXPECT_FALSE(names.contains(QString::fromLatin1(b.objectName)));
        names.insert(QString::fromLatin1(b.objectName));
    }
    // The ids are already known to be distinct, so having as many rows as Count means that no id
    // is left without a row, given enumerators that run up from 0 without gaps.
    EXPECT_EQ(controlBindings().size(), static_cast<size_t>(ControlId::Count));
    EXPECT_EQ(bindingByName(u"UpDown27"), &binding(ControlId::PictureWidthUpDown));
    EXPECT_EQ(bindingByName(u"updown27"), nullptr);          // names are matched exactly
    EXPECT_EQ(bindingByName(u"Panel1"), nullptr);            // a container shows no value
    EXPECT_TRUE(upDownsOf(ControlId::RingStarEdit).empty()); // UpDown20 is a selector of its own
}

// The up-downs of the window: which field each one writes or steps, and how.
TEST(ControlBindings, UpDownsStepOrWriteTheirFields) {
    // One expected up-down. Steppers list the wide range -30000 to 30000, since their position is
    // not the field's value; an up-down with Stepper::None lists the real limits of its value.
    struct Row {
        const char* upDown;
        const char* field; // nullptr: a selector of its own
        Stepper stepper;
        int32_t low, high;
    };
    const Row rows[] = {
        {"UpDown1", "Edit1", Stepper::Incr2, -30000, 30000},
        {"UpDown2", "Edit2", Stepper::Incr2, -30000, 30000},
        {"UpDown3", "Edit3", Stepper::Incr2, -30000, 30000},
        {"UpDown4", "Edit4", Stepper::Incr2, -30000, 30000},
        {"UpDown5", "Edit5", Stepper::None, 1, 1000},
        {"UpDown6", "Edit6", Stepper::Incr, -30000, 30000},
        {"UpDown7", "Edit7", Stepper::Incr, -30000, 30000},
        {"UpDown8", "Edit8", Stepper::Incr, -30000, 30000},
        {"UpDown9", "Edit9", Stepper::Incr, -30000, 30000},
        {"UpDown10", "Edit10", Stepper::Incr2, -30000, 30000},
        {"UpDown11", "LabeledEdit1", Stepper::Incr3, -30000, 30000},
        {"UpDown12", "LabeledEdit2", Stepper::Incr3, -30000, 30000},
        {"UpDown13", "LabeledEdit3", Stepper::None, -100, 100},
        {"UpDown14", "FontSize", Stepper::None, 1, 300},
        {"UpDown15", "LabeledEdit5", Stepper::Incr3, -30000, 30000},
        {"UpDown16", "Edit11", Stepper::Incr2, -30000, 30000},
        {"UpDown17", "LabeledEdit7", Stepper::None, 1, 999},
        {"UpDown18", "LabeledEdit4", Stepper::None, 1, 999},
        {"UpDown19", "LabeledEdit6", Stepper::None, 1, 999},
        {"UpDown20", nullptr, Stepper::None, 1, 17},
        {"UpDown21", nullptr, Stepper::None, 1, 50},
        {"UpDown22", nullptr, Stepper::None, 250, 2800},
        {"UpDown23", "Fontsizec", Stepper::None, 1, 300},
        {"UpDown24", "Edit15", Stepper::Incr2, -30000, 30000},
        {"UpDown25", "LabeledEdit9", Stepper::None, 1, 999},
        {"UpDown26", "LabeledEdit10", Stepper::None, 1, 999},
        {"UpDown27", "LabeledEdit11", Stepper::None, 1, 999},
        {"UpDown28", "LabeledEdit12", Stepper::None, 1, 999},
        {"UpDown29", "LabeledEdit13", Stepper::Incr3, -30000, 30000},
        {"UpDown30", "LabeledEdit14", Stepper::Incr4, -30000, 30000},
        {"UpDown31", "LabeledEdit15", Stepper::Incr4, -30000, 30000},
        {"UpDown32", nullptr, Stepper::None, 1, 5},
        {"UpDown33", "LabeledEdit16", Stepper::Incr3, -30000, 30000},
        {"UpDown34", "LabeledEdit17", Stepper::Incr3, -30000, 30000},
        {"UpDown35", "LabeledEdit18", Stepper::Incr3, -30000, 30000},
        {"UpDown36", "LabeledEdit19", Stepper::Incr3, -30000, 30000},
        {"UpDown37", "LabeledEdit20", Stepper::Incr3, -30000, 30000},
        {"UpDown38", "LabeledEdit21", Stepper::Incr3, -30000, 30000},
        {"UpDown39", "Edit14", Stepper::None, -360, 360},
        {"UpDown40", "Edit17", Stepper::None, 1, 10000},
        {"UpDown41", "Edit18", Stepper::None, 1, 20},
        {"UpDown42", "Edit19", Stepper::Incr, -30000, 30000},
        {"UpDown43", "Edit20", Stepper::Incr, -30000, 30000},
    };
    // The loop further down visits just the listed rows, so this count is what catches an up-down
    // that was added to the control table and not listed here.
    int upDowns = 0;
    for (const ControlBinding& b : controlBindings())
        if (b.kind == ControlKind::UpDown) ++upDowns;
    EXPECT_EQ(upDowns, static_cast<int>(std::size(rows)));

    const auto s = freshState();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.upDown);
        const ControlBinding* b = bindingByName(QString::fromLatin1(row.upDown));
        // An assertion is needed because the pointer is used on the next line. It ends the whole
        // test, so the rows after a missing one are not reported.
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->kind, ControlKind::UpDown);
        EXPECT_EQ(b->stepper, row.stepper);
        EXPECT_EQ(b->low, row.low);
        EXPECT_EQ(b->high, row.high);
        if (!row.field) {
            // Count stands for "no buddy". It is one past the last row, which is why the branch
            // must leave before binding() is asked for it.
            EXPECT_EQ(b->buddy, ControlId::Count);
            continue;
        }
        ASSERT_NE(b->buddy, ControlId::Count);
        const ControlBinding& field = binding(b->buddy);
        EXPECT_STREQ(field.objectName, row.field);
        // Compares a one-element vector of addresses, so a second up-down attached to the same
        // field fails as well as a wrong one.
        EXPECT_EQ(upDownsOf(field.id), std::vector{b}); // the field's only up-down
        EXPECT_EQ(field.kind, ControlKind::TextField);
        if (row.stepper == Stepper::None) {
            // An associated up-down shows the value of its field.
            EXPECT_EQ(b->scope, field.scope);
            // The position is the field's value brought into the up-down's range. With UpDown5,
            // which runs from 1 to 1000, a field holding 1500 would give position 1000. The field
            // has to hold a whole value here, as the result is dereferenced without a check.
            EXPECT_EQ(controlPosition(*b, *s), std::clamp(*wholeValue(field, *s), b->low, b->high));
        } else {
            EXPECT_EQ(field.type, ValueType::Real);
            // This tests for the absence of a value; a row that held 0 would still fail.
            EXPECT_FALSE(wholeValue(*b, *s)); // a stepper holds no value
        }
    }
}

// The controls of the shown ring and picture slot write that ring or slot only.
TEST(ControlBindings, ShownRingAndSlotRowsWriteOnlyTheShownOne) {
    for (const ControlBinding& b : controlBindings()) {
        if (b.scope != Scope::ShownRing && b.scope != Scope::ShownPicture) continue;
        SCOPED_TRACE(b.objectName);
        auto s = freshState();
        // A fresh state shows ring 1 and picture 1. Selecting 7 and 3 instead exposes a row that
        // ignores the selection and writes the first entry.
        s->selectedRing = 7;
        s->selectedPicture = 3;
        // The baseline keeps its own default selection, which does no harm because only the
        // contents of rings and slots are compared.
        const auto before = freshState();
        ASSERT_TRUE(writeDistinctive(b, *s));
        if (b.scope == Scope::ShownRing) {
            EXPECT_NE(s->textRings[7], before->textRings[7]);
            // Rings are numbered from 1, so the loop starts there and includes kRingCount.
            for (int n = 1; n <= kRingCount; ++n) {
                if (n == 7) continue;
                EXPECT_EQ(s->textRings[n], before->textRings[n]) << n;
            }
        } else {
            // Each row writes a member of its own, and the test does not know which, so a
            // difference in one of these is enough.
            const bool changed = s->centrePicShown[3] != before->centrePicShown[3] ||
                                 s->centrePicAutoSize[3] != before->centrePicAutoSize[3] ||
                                 s->centrePicColour[3] != before->centrePicColour[3] ||
                                 s->centrePicWidthPct[3] != before->centrePicWidthPct[3] ||
                                 s->centrePicHeightPct[3] != before->centrePicHeightPct[3] ||
                                 s->centrePicOffsetX[3] != before->centrePicOffsetX[3] ||
                                 s->centrePicOffsetY[3] != before->centrePicOffsetY[3];
            EXPECT_TRUE(changed);
            for (int p : {1, 2, 4, 5}) {
                EXPECT_EQ(s->centrePicShown[p], before->centrePicShown[p]) << p;
                EXPECT_EQ(s->centrePicWidthPct[p], before->centrePicWidthPct[p]) << p;
                EXPECT_EQ(s->centrePicOffsetX[p], before->centrePicOffsetX[p]) << p;
            }
        }
    }
}

TEST(ControlBindings, ValueRowsReadBackWhatTheyWrite) {
    for (const ControlBinding& b : controlBindings()) {
        // Rows without a value entry, such as those whose value is computed, have nothing to read
        // back.
        if (!b.value) continue;
        SCOPED_TRACE(b.objectName);
        auto s = freshState();
        switch (b.type) {
        case ValueType::Real:
            // A real row may refuse the write, and the test then moves on to the next row. Where
            // it is accepted, -3.5 must come back unchanged: setReal stores what it is given, and
            // limits on typed numbers are applied separately by correctedReal.
            if (!setReal(b, *s, -3.5)) continue; // an outline field the shape does not show
            EXPECT_EQ(realValue(b, *s), -3.5);
            break;
        case ValueType::Whole:
            ASSERT_TRUE(setWhole(b, *s, 12));
            EXPECT_EQ(wholeValue(b, *s), 12);
            break;
        case ValueType::Flag:
            // Both states are written, so one of the two writes is a real change whatever the flag
            // starts as.
            ASSERT_TRUE(setFlag(b, *s, true));
            EXPECT_EQ(flagValue(b, *s), true);
            ASSERT_TRUE(setFlag(b, *s, false));
            EXPECT_EQ(flagValue(b, *s), false);
            break;
        default:
            break;
        }
    }
}

TEST(ControlBindings, SelectorsCountDownAndKeepTheirRange) {
    auto s = freshState();
    const ControlBinding& rings = binding(ControlId::RingSelectorUpDown);
    const ControlBinding& pictures = binding(ControlId::PictureSelectorUpDown);
    // The position runs against the number: 51 minus the ring, and 6 minus the picture. Ring 1
    // sits at 50 and position 49 selects ring 2, so pressing the down arrow moves to the next
    // ring.
    EXPECT_EQ(controlPosition(rings, *s), 50); // ring 1 at the top position
    EXPECT_EQ(controlPosition(pictures, *s), 5);
    ASSERT_TRUE(setFromPosition(rings, *s, 49));
    EXPECT_EQ(s->selectedRing, 2);
    // Position 0 lies below the range and is raised to 1 before it is turned round, giving 51 - 1
    // = ring 50. In the same way 99 is lowered to 5 for the pictures, giving 6 - 5 = picture 1.
    ASSERT_TRUE(setFromPosition(rings, *s, 0));
    EXPECT_EQ(s->selectedRing, 50);
    ASSERT_TRUE(setFromPosition(pictures, *s, 99));
    EXPECT_EQ(s->selectedPicture, 1);
    // The resolution is not reversed: 9000 is cut to the upper limit and stored directly.
    ASSERT_TRUE(setFromPosition(binding(ControlId::ResolutionUpDown), *s, 9000));
    EXPECT_EQ(s->controls.resolutionPx, 2800);
    // A stepper's position is its start position; the sheet's start at 1000.
    EXPECT_EQ(controlPosition(binding(ControlId::OutlineThicknessStepper), *s), 0);
    EXPECT_EQ(controlPosition(binding(ControlId::SheetWidthStepper), *s), 1000);
    // A spin edit shows its value as it is.
    s->cornerCount = 1000;
    EXPECT_EQ(controlPosition(binding(ControlId::CornerCountSpinEdit), *s), 1000);
}

TEST(ControlBindings, OutlineFieldsFollowTheOutlineKind) {
    auto s = freshState();
    // The state is captured by reference, so each call shows the design as it stands after the
    // latest change.
    const auto text = [&](ControlId id) { return controlText(binding(id), *s); };
    const QString radius = canonicalNumberText(19.0);
    // The start-up outline has a single radius, which both radius fields show, while the second
    // end of a side has nothing to show.
    EXPECT_EQ(text(ControlId::RadiusEdit), radius);
    EXPECT_EQ(text(ControlId::RadiusYEdit), radius);
    EXPECT_EQ(text(ControlId::SideX2Edit), QString());

    s->shapeKind = kShapeEllipse;
    s->radiusX = 12;
    s->radiusY = 8;
    EXPECT_EQ(text(ControlId::RadiusEdit), canonicalNumberText(12));
    EXPECT_EQ(text(ControlId::RadiusYEdit), canonicalNumberText(8));

    s->shapeKind = kShapePolyline;
    s->cornerCount = 2;
    // For a polyline cornerCount also picks the side on view and is used directly as the index, so
    // with 2 the four fields show outlineSides[2]. The radius fields then hold the first point,
    // 1.5 and -2, and the other two the second point, 3 and 4.25.
    s->outlineSides[2] = {1.5, -2, 3, 4.25};
    EXPECT_EQ(text(ControlId::RadiusEdit), canonicalNumberText(1.5));
    EXPECT_EQ(text(ControlId::RadiusYEdit), canonicalNumberText(-2));
    EXPECT_EQ(text(ControlId::SideX2Edit), canonicalNumberText(3));
    EXPECT_EQ(text(ControlId::SideY2Edit), canonicalNumberText(4.25));
    // Writing follows the same choice of side as reading.
    ASSERT_TRUE(setReal(binding(ControlId::SideY2Edit), *s, 9));
    EXPECT_EQ(s->outlineSides[2].y2, 9);

    s->cornerCount = kMaxSides + 1; // no such side: the fields show nothing
    EXPECT_EQ(text(ControlId::RadiusEdit), QString());
    // A field that shows nothing must also refuse the write, otherwise it would land past the last
    // side.
    EXPECT_FALSE(setReal(binding(ControlId::RadiusEdit), *s, 1));
    s->shapeKind = kShapeNone;
    EXPECT_EQ(text(ControlId::RadiusEdit), QString());
}

TEST(ControlBindings, TextForms) {
    auto s = freshState();
    s->textRings[1].starKind = 1;
    s->textRings[1].placement = kPlaceMiddle;
    s->controls.correctionLines = 10000;
    s->controls.upperText.typingFormat.sizePt = 20;
    s->ringMmPerPoint = 0.3;
    EXPECT_EQ(controlText(binding(ControlId::RingStarEdit), *s), u"*");
    EXPECT_EQ(controlText(binding(ControlId::RingPlacementComboBox), *s), u"Посередине");
    EXPECT_EQ(controlText(binding(ControlId::CorrectionLinesEdit), *s), u"10000"); // no grouping
    // The size display is the typing size times the millimetres per point: 20 × 0.3 = 6. It reads
    // upperText because that is the editor active in a fresh state.
    EXPECT_EQ(controlText(binding(ControlId::RingSizeMmEdit), *s), canonicalNumberText(20 * 0.3));
    EXPECT_EQ(controlText(binding(ControlId::RingFontNameBox), *s), u"Arial");
    s->activeRingEditor = 2; // the ring font controls follow the active editor
    s->controls.lowerText.typingFormat.faceName = QStringLiteral("Courier New");
    EXPECT_EQ(controlText(binding(ControlId::RingFontNameBox), *s), u"Courier New");
    // A placement with no entry in the list gives an empty text rather than a neighbouring entry.
    s->textRings[1].placement = 5;
    EXPECT_EQ(controlText(binding(ControlId::RingPlacementComboBox), *s), QString());
    s->textRings[1].starKind = 0;
    EXPECT_EQ(controlText(binding(ControlId::RingStarEdit), *s), QString());
    // A display is computed, not written.
    EXPECT_FALSE(setReal(binding(ControlId::RingSizeMmEdit), *s, 1));
}

TEST(ControlBindings, InvertedToggleShowsTheOtherStateOfItsFlag) {
    auto s = freshState();
    const ControlBinding& blur = binding(ControlId::CorrectionBlurButton);
    const ControlBinding& inaccuracy = binding(ControlId::CorrectionInaccuracyButton);
    EXPECT_EQ(flagValue(blur, *s), true);
    EXPECT_EQ(flagValue(inaccuracy, *s), false);
    // The two buttons share the one flag correctionBlur, and this one shows its opposite. Storing
    // true through it therefore stores false in the flag, which releases the blur button without a
    // second write, so the two can't disagree.
    setFlag(inaccuracy, *s, true);
    EXPECT_FALSE(s->correctionBlur);
    EXPECT_EQ(flagValue(blur, *s), false);
}

TEST(ControlBindings, CorrectionsOfTypedValues) {
    // What is typed into the field and what the row turns it into. No state is passed in, so the
    // result depends on the row and the number alone.
    struct Case {
        ControlId id;
        double typed, stored;
    };
    // The rows follow different rules. Frame lines and seal positions stop at 0 and the sheet
    // width at 1, while margins and offsets keep their sign. A radius loses its sign, so -7
    // becomes 7. For millimetres per point 0.1 is a replacement and not a minimum: 0 and -3 become
    // 0.1, yet 0.05 stays 0.05.
    const Case cases[] = {
        {ControlId::FrameLine1Edit, -2, 0},
        {ControlId::FrameLine1Edit, 0.5, 0.5},
        {ControlId::OutlineThicknessEdit, -0.5, 0},
        {ControlId::RingMarginTopEdit, -1, -1},
        {ControlId::RingMmPerPointEdit, 0, 0.1},
        {ControlId::CentreMmPerPointEdit, -3, 0.1},
        {ControlId::RingMmPerPointEdit, 0.05, 0.05},
        {ControlId::RadiusEdit, -7, 7},
        {ControlId::SideX2Edit, -7, -7},
        {ControlId::SheetWidthEdit, 0.5, 1},
        {ControlId::SealPosXEdit, -1, 0},
        {ControlId::PictureOffsetXEdit, -2.5, -2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(binding(c.id).objectName);
        EXPECT_EQ(correctedReal(binding(c.id), c.typed), c.stored);
    }
    // This count has a lower limit only, as the next line shows with 5000 passing through.
    EXPECT_EQ(correctedWhole(binding(ControlId::FramePictureCountEdit), 0), 1);
    EXPECT_EQ(correctedWhole(binding(ControlId::FramePictureCountEdit), 5000), 5000);
    EXPECT_EQ(correctedWhole(binding(ControlId::PictureWidthEdit), -5), -5); // stays as typed
    EXPECT_EQ(correctedWhole(binding(ControlId::CentreCharWidthEdit), -5), 1);

    // Fields that rewrite their text, and the two with a size display.
    for (ControlId id :
         {ControlId::OutlineThicknessEdit, ControlId::CentreLetterSpacingEdit,
          ControlId::CentreLineSpacingEdit, ControlId::RingMmPerPointEdit,
          ControlId::CentreMmPerPointEdit, ControlId::SheetWidthEdit, ControlId::SealPosYEdit})
        EXPECT_TRUE(binding(id).rewritesText) << binding(id).objectName;
    // Correcting the stored value and rewriting the text are separate choices: -2 typed here is
    // stored as 0, but the row does not ask for the text to be replaced.
    EXPECT_FALSE(binding(ControlId::FrameLine1Edit).rewritesText);
    EXPECT_EQ(binding(ControlId::FrameLine1Edit).after, AfterChange::FrameSample);
    EXPECT_EQ(binding(ControlId::SheetHeightEdit).after, AfterChange::SheetSize);
    // The ring and centre fields share the same correction but differ in how they treat an emptied
    // field, so one row can't simply be copied from the other.
    EXPECT_TRUE(binding(ControlId::RingMmPerPointEdit).ignoresEmptyText);
    EXPECT_FALSE(binding(ControlId::CentreMmPerPointEdit).ignoresEmptyText);
}

// What each control's handler does after storing: the common handler of its
// kind carries out the row's follow-up; a handler of the page's own declares
// none, since what it does is its own.
TEST(ControlBindings, RowsDeclareTheFollowUpTheirBindingCarriesOut) {
    const struct {
        ControlId id;
        Handler handler;
        AfterChange after;
    } cases[] = {
        {ControlId::FrameLine1Edit, Handler::Pattern, AfterChange::FrameSample},
        {ControlId::FrameThicknessEdit, Handler::Pattern, AfterChange::Redraw},
        {ControlId::RingMmPerPointEdit, Handler::Pattern, AfterChange::SizeDisplay},
        {ControlId::RingMmPerPointStepper, Handler::None, AfterChange::SizeDisplayOnly},
        {ControlId::CentreMmPerPointStepper, Handler::None, AfterChange::SizeDisplayOnly},
        {ControlId::FrameLine1Stepper, Handler::None, AfterChange::Nothing},
        {ControlId::SheetWidthEdit, Handler::Pattern, AfterChange::SheetSize},
        {ControlId::SealPosYEdit, Handler::Pattern, AfterChange::SealPlace},
        {ControlId::RotationEdit, Handler::Pattern, AfterChange::Nothing},
        {ControlId::SmearToleranceEdit, Handler::Pattern, AfterChange::Nothing},
        {ControlId::FrameEvenCheckBox, Handler::Pattern, AfterChange::Redraw},
        {ControlId::ExPrintingCheckBox, Handler::Pattern, AfterChange::Nothing},
        {ControlId::RotationSmearCheckBox, Handler::Pattern, AfterChange::Nothing},
        {ControlId::CornerStarsCheckBox, Handler::Pattern, AfterChange::Nothing},
        {ControlId::PictureFrameCheckBox, Handler::Own, AfterChange::Nothing},
        {ControlId::PictureShownCheckBox, Handler::Own, AfterChange::Nothing},
        {ControlId::SubPictureWidthTrackBar, Handler::Pattern, AfterChange::Redraw},
        {ControlId::BrightnessTrackBar, Handler::Own, AfterChange::Nothing},
        {ControlId::FrameColourPanel, Handler::Pattern, AfterChange::Redraw},
        {ControlId::RadiusEdit, Handler::Own, AfterChange::Nothing},
        {ControlId::SealSizeSpinEdit, Handler::Own, AfterChange::Nothing},
        {ControlId::ResolutionEdit, Handler::Own, AfterChange::Nothing},
        {ControlId::ResolutionUpDown, Handler::Own, AfterChange::Nothing},
        {ControlId::FramePictureCountUpDown, Handler::None, AfterChange::Nothing},
        {ControlId::RingSizeMmEdit, Handler::None, AfterChange::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(binding(c.id).objectName);
        EXPECT_EQ(binding(c.id).handler, c.handler);
        EXPECT_EQ(binding(c.id).after, c.after);
    }
    // Covers the rows the table above does not list. Only a Pattern handler or a stepper may
    // declare a follow-up. RingMmPerPointStepper, for example, has Handler::None and still passes
    // with SizeDisplayOnly because it is a stepper.
    for (const ControlBinding& b : controlBindings()) {
        SCOPED_TRACE(b.objectName);
        if (b.handler != Handler::Pattern && b.stepper == Stepper::None) {
            EXPECT_EQ(b.after, AfterChange::Nothing);
        }
    }
    // The final seal's resolution keeps its range once, in the model.
    EXPECT_EQ(binding(ControlId::ResolutionUpDown).low, kMinFinalSide);
    EXPECT_EQ(binding(ControlId::ResolutionUpDown).high, kMaxFinalSide);
    EXPECT_EQ(freshState()->controls.resolutionPx, kDefaultFinalSide);
}

// The window re-reads the texts it shows: a refresh must not change the design.
TEST(ControlBindings, EveryFieldShowsATextThatReadsBackAsItsValue) {
    auto s = freshState();
    const auto check = [&] {
        for (const ControlBinding& b : controlBindings()) {
            // Fields without a handler, such as the computed size in millimetres, are left out
            // because their text is not a source for the design.
            if (b.kind != ControlKind::TextField || b.handler == Handler::None) continue;
            SCOPED_TRACE(b.objectName);
            const QString text = controlText(b, *s);
            // A field that has no value in the current design, such as SideX2Edit at start-up, is
            // skipped; its text is empty and there is nothing to compare.
            if (b.type == ValueType::Real && realValue(b, *s)) {
                // The comparison is exact on purpose. A text rounded even in its last digit would
                // alter the design the next time the window read it.
                EXPECT_EQ(parseReal(text), realValue(b, *s)) << text.toStdString();
            } else if (b.type == ValueType::Whole && wholeValue(b, *s)) {
                EXPECT_EQ(parseWhole(text), wholeValue(b, *s)) << text.toStdString();
            }
        }
    };
    check();                       // the start-up design
    s->outlineThickness = 0.00005; // exponent form
    s->sheetWidthCm = 1e20;
    // Ring 1 and picture 1 are the ones a fresh state shows, so these values reach the fields.
    // Changing entries that are not selected would leave the check with nothing new to test.
    s->textRings[1].marginTop = -0.1;
    s->centrePicOffsetY[1] = -2.675; // a typed value keeps every digit
    // Five digits, so a thousands separator in the text would show up as a value that does not
    // read back.
    s->controls.correctionLines = 10000;
    // The ellipse has to be chosen for radiusX to appear in a field at all.
    s->shapeKind = kShapeEllipse;
    s->radiusX = 123456.789;
    check();
}
