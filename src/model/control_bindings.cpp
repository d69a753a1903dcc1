/*
 * Ties each control to a value in SealState through one table of rows, and reads, writes and
 * formats values by following those rows. A row holds an accessor rather than a fixed address, so
 * the same control follows the selected ring, picture slot or outline kind at the moment of the
 * call. The table is built on first use, sorted by id and checked, after which an id is its own
 * index. Readers give an empty result and setters return false when the row has no value of the
 * asked type. Setters store what they are given; the corrections are separate functions that
 * change no state.
 */
#include "model/control_bindings.h"

#include "platform/cp1251.h"
#include "platform/number_text.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace morvi {
namespace {

using enum ControlId;

// Ring numbers start at 1, and a selection outside the range is pulled to the nearest ring, so 0
// gives ring 1. The reference is to the live design: after selectedRing changes, call this again
// rather than keep the old reference.
TTextRing& shownRing(SealState& s) {
    return s.textRings[static_cast<size_t>(std::clamp<int>(s.selectedRing, 1, kRingCount))];
}
// Slot numbers also start at 1. Clamping here keeps the centre picture accessors inside their
// arrays even when selectedPicture holds a number out of range, and all of them must index through
// this function to agree on the slot.
size_t shownSlot(const SealState& s) {
    return static_cast<size_t>(std::clamp(s.selectedPicture, 1, kCentrePicCount));
}
// Only the value 1 picks the upper editor; every other value of activeRingEditor falls to the
// lower one. The font controls of the rings therefore change their target as soon as
// activeRingEditor changes.
CharFormat& ringFormat(SealState& s) {
    return (s.activeRingEditor == 1 ? s.controls.upperText : s.controls.lowerText).typingFormat;
}
CharFormat& centreFormat(SealState& s) {
    return s.controls.centreText.typingFormat;
}

// Edit6..Edit9 follow the outline kind: the radius (both fields) for a circle
// or regular polygon, the semi-axes for an ellipse or rectangle, and for a
// polyline the coordinates of the side whose number cornerCount holds.
ValueRef outlineField(SealState& s, int field) {
    // For a circle or regular polygon fields 0 and 1 refer to the same radius, so a write through
    // Edit6 also changes what Edit7 shows. Fields without a meaning for the current shape get an
    // empty reference, which makes their text blank and their setters return false.
    switch (s.shapeKind) {
    case kShapeCircle:
    case kShapeRegularPolygon:
        return field < 2 ? ValueRef(&s.radius) : ValueRef();
    case kShapeEllipse:
    case kShapeRectangle:
        return field == 0 ? ValueRef(&s.radiusX) : field == 1 ? ValueRef(&s.radiusY) : ValueRef();
    case kShapePolyline: {
        // Here cornerCount is an index, not a count, so it is checked before use. Both 0 and
        // kMaxSides are accepted, which means outlineSides must have at least kMaxSides + 1
        // elements.
        if (s.cornerCount < 0 || s.cornerCount > kMaxSides) return {};
        TSide& side = s.outlineSides[static_cast<size_t>(s.cornerCount)];
        // The order has to match the field numbers the table passes for Edit6 to Edit9: 0 is x1, 1
        // is y1, 2 is x2 and 3 is y2. The number itself is not checked, so a caller must stay
        // within 0 to 3.
        double* const coordinates[] = {&side.x1, &side.y1, &side.x2, &side.y2};
        return coordinates[field];
    }
    default:
        return {};
    }
}

// Makes an accessor from an expression on `s`. The expression is evaluated anew at each call,
// which is what lets shownRing(s) follow the selection. Its type decides which pointer the
// ValueRef holds, and so which reader and setter work on the row: a double answers to realValue,
// not to wholeValue. The plus sign turns the lambda into a plain function pointer, so it cannot
// capture anything.
#define MORVI_REF(expr) +[](SealState& s) -> ValueRef { return &(expr); }

// Row builders; the table below reads one control per line or two.
ControlBinding realField(ControlId id, const char* name, Scope scope, ValueRef (*value)(SealState&),
                         Correction correction, bool rewrites = false,
                         AfterChange after = AfterChange::Redraw) {
    // The usual real field shows canonical number text, uses the common handler and redraws after
    // a change. Rows whose change leads to something else, such as the frame sample or the sheet
    // size, pass their own `after`.
    ControlBinding b{id, name, ControlKind::TextField, ValueType::Real, scope, value};
    b.text = TextForm::Canonical;
    b.handler = Handler::Pattern;
    b.correction = correction;
    b.rewritesText = rewrites;
    b.after = after;
    return b;
}
// Has no parameter for what follows a change: a row that must not redraw is wrapped in followedBy
// or own instead.
ControlBinding wholeField(ControlId id, const char* name, Scope scope,
                          ValueRef (*value)(SealState&), Correction correction) {
    ControlBinding b{id, name, ControlKind::TextField, ValueType::Whole, scope, value};
    b.text = TextForm::Whole;
    b.handler = Handler::Pattern;
    b.correction = correction;
    b.after = AfterChange::Redraw;
    return b;
}
// A stepper has no accessor, only the field it belongs to. controlPosition therefore reports
// startPosition for it whatever the design holds, and setFromPosition stores nothing and returns
// false. The wide range around the start leaves room to step both ways; the number itself lives in
// the field's row.
ControlBinding stepper(ControlId id, const char* name, ControlId field, Stepper kind,
                       int32_t startPosition = 0, AfterChange after = AfterChange::Nothing) {
    ControlBinding b{id, name, ControlKind::UpDown};
    b.low = -30000;
    b.high = 30000;
    b.buddy = field;
    b.stepper = kind;
    b.startPosition = startPosition;
    b.after = after;
    return b;
}
// An up-down that shows a whole value as its position: associated with a field
// (it writes its position there) or on its own (a selector).
ControlBinding upDown(ControlId id, const char* name, ControlId field, Scope scope,
                      ValueRef (*value)(SealState&), int32_t low, int32_t high) {
    // ControlId::Count as `field` stands for no associated field, as the selectors pass it. It has
    // no row in the table, so check for it before looking up a buddy with binding().
    ControlBinding b{id, name, ControlKind::UpDown, ValueType::Whole, scope, value};
    b.low = low;
    b.high = high;
    b.buddy = field;
    return b;
}
// Sets no handler and nothing to follow. checkBox adds the common handler on top, while toggle
// leaves the row as it is, and the table wraps each toggle in own().
ControlBinding flagControl(ControlId id, const char* name, ControlKind kind, Scope scope,
                           ValueRef (*value)(SealState&)) {
    return ControlBinding{id, name, kind, ValueType::Flag, scope, value};
}
// A check box, track bar or colour panel stores its value and arms the redraw.
ControlBinding commonHandler(ControlBinding b) {
    b.handler = Handler::Pattern;
    b.after = AfterChange::Redraw;
    return b;
}
ControlBinding checkBox(ControlId id, const char* name, Scope scope,
                        ValueRef (*value)(SealState&)) {
    return commonHandler(flagControl(id, name, ControlKind::CheckBox, scope, value));
}
ControlBinding toggle(ControlId id, const char* name, Scope scope, ValueRef (*value)(SealState&)) {
    return flagControl(id, name, ControlKind::ToggleButton, scope, value);
}
// The colour is held as a whole number, so it is read by wholeValue and written by setWhole.
ControlBinding colourPanel(ControlId id, const char* name, Scope scope,
                           ValueRef (*value)(SealState&)) {
    return commonHandler(
        ControlBinding{id, name, ControlKind::ColourPanel, ValueType::Whole, scope, value});
}
ControlBinding trackBar(ControlId id, const char* name, ValueRef (*value)(SealState&), int32_t low,
                        int32_t high) {
    ControlBinding b{id, name, ControlKind::TrackBar, ValueType::Whole, Scope::Design, value};
    b.low = low;
    b.high = high;
    return commonHandler(b);
}
// The row gets a function that computes its number and no accessor, so it can be shown but not
// stored: realValue answers, while setReal returns false and leaves the design alone.
ControlBinding sizeDisplay(ControlId id, const char* name, Scope scope,
                           double (*display)(const SealState&)) {
    ControlBinding b{id, name, ControlKind::TextField, ValueType::Real, scope};
    b.display = display;
    b.text = TextForm::Canonical;
    return b;
}

// Modifiers for the rows that differ from their builder's usual.
ControlBinding restored(ControlBinding b) {
    b.restoredFromControl = true;
    return b;
}
// A control whose page writes its handler: what follows is that handler's.
ControlBinding own(ControlBinding b) {
    // Must be applied outside the builder, because the builders and commonHandler set these two
    // members themselves and the last one to run wins. The rest of the row survives:
    // own(realField(...)) for Edit6 keeps its Absolute correction and canonical text.
    b.handler = Handler::Own;
    b.after = AfterChange::Nothing;
    return b;
}
// A common handler followed by something other than the redraw.
ControlBinding followedBy(ControlBinding b, AfterChange after) {
    // Goes outermost for the same reason: commonHandler sets Redraw, and only a later assignment
    // can replace it.
    b.after = after;
    return b;
}
// Mirrors the position within its range, so that a greater position means a smaller number. In a
// range of 1 to 5, value 2 sits at position 4, and moving up to 5 selects value 1. controlPosition
// and setFromPosition both apply the mirror, so the stored value is never the mirrored one.
ControlBinding counted(ControlBinding b) {
    b.reversed = true;
    return b;
}
ControlBinding textForm(ControlBinding b, TextForm form) {
    b.text = form;
    return b;
}
// Used for the star field, whose text is a character made from starKind and could not be read back
// as a number. The value is changed through its up-down instead.
ControlBinding noHandler(ControlBinding b) {
    b.handler = Handler::None;
    b.after = AfterChange::Nothing;
    return b;
}
ControlBinding ignoringEmpty(ControlBinding b) {
    b.ignoresEmptyText = true;
    return b;
}
// Lets two buttons share one flag with opposite senses: with correctionBlur true SpeedButton28 is
// down and SpeedButton29 up. flagValue and setFlag both take the inversion into account, so
// callers deal only with whether the button is down.
ControlBinding inverted(ControlBinding b) {
    b.inverted = true;
    return b;
}
// The range is recorded for the control, but neither controlPosition nor setFromPosition clamps a
// spin edit to it.
ControlBinding spinEdit(ControlId id, const char* name, ValueRef (*value)(SealState&), int32_t low,
                        int32_t high) {
    ControlBinding b{id, name, ControlKind::SpinEdit, ValueType::Whole, Scope::Design, value};
    b.low = low;
    b.high = high;
    b.handler = Handler::Own;
    return b;
}

using S = Scope;
using C = Correction;
using A = AfterChange;

// Rows are grouped by subject, and their order does not matter because table() sorts them by id. A
// new ControlId needs exactly one row here, or the program stops the first time the table is used.
// Where a field and its up-down show the same value, both rows must name the same expression,
// since nothing else joins them.
std::vector<ControlBinding> buildTable() {
    std::vector<ControlBinding> t = {
        // Frame.
        realField(FrameLine1Edit, "Edit1", S::Design, MORVI_REF(s.frameLine1), C::NegativeToZero,
                  false, A::FrameSample),
        stepper(FrameLine1Stepper, "UpDown1", FrameLine1Edit, Stepper::Incr2),
        realField(FrameLine2Edit, "Edit2", S::Design, MORVI_REF(s.frameLine2), C::NegativeToZero,
                  false, A::FrameSample),
        stepper(FrameLine2Stepper, "UpDown2", FrameLine2Edit, Stepper::Incr2),
        realField(FrameGapEdit, "Edit3", S::Design, MORVI_REF(s.frameGap), C::NegativeToZero, false,
                  A::FrameSample),
        stepper(FrameGapStepper, "UpDown3", FrameGapEdit, Stepper::Incr2),
        realField(FrameThicknessEdit, "Edit4", S::Design, MORVI_REF(s.frameStyle.thickness),
                  C::NegativeToZero),
        stepper(FrameThicknessStepper, "UpDown4", FrameThicknessEdit, Stepper::Incr2),
        wholeField(FramePictureCountEdit, "Edit5", S::Design, MORVI_REF(s.frameStyle.pictureCount),
                   C::BelowOneToOne),
        upDown(FramePictureCountUpDown, "UpDown5", FramePictureCountEdit, S::Design,
               MORVI_REF(s.frameStyle.pictureCount), 1, 1000),
        // CheckBox1Click switches the frame's panels.
        restored(own(checkBox(PictureFrameCheckBox, "CheckBox1", S::Design,
                              MORVI_REF(s.controls.pictureFrame)))),
        checkBox(FrameEvenCheckBox, "CheckBox2", S::Design, MORVI_REF(s.frameStyle.even)),
        checkBox(FramePerSideCheckBox, "CheckBox7", S::Design, MORVI_REF(s.frameStyle.perSide)),
        colourPanel(FrameColourPanel, "Panel3", S::Design, MORVI_REF(s.frameColour)),

        // Outline.
        spinEdit(SealSizeSpinEdit, "SpinEdit1", MORVI_REF(s.sealSizeMm), 1, 200),
        spinEdit(CornerCountSpinEdit, "spinedit2", MORVI_REF(s.cornerCount), 3, 100),
        own(realField(
            RadiusEdit, "Edit6", S::Design, [](SealState& s) { return outlineField(s, 0); },
            C::Absolute)),
        stepper(RadiusStepper, "UpDown6", RadiusEdit, Stepper::Incr),
        own(realField(
            RadiusYEdit, "Edit7", S::Design, [](SealState& s) { return outlineField(s, 1); },
            C::Absolute)),
        stepper(RadiusYStepper, "UpDown7", RadiusYEdit, Stepper::Incr),
        own(realField(
            SideX2Edit, "Edit8", S::Design, [](SealState& s) { return outlineField(s, 2); },
            C::None)),
        stepper(SideX2Stepper, "UpDown8", SideX2Edit, Stepper::Incr),
        own(realField(
            SideY2Edit, "Edit9", S::Design, [](SealState& s) { return outlineField(s, 3); },
            C::None)),
        stepper(SideY2Stepper, "UpDown9", SideY2Edit, Stepper::Incr),
        realField(OutlineThicknessEdit, "LabeledEdit13", S::Design, MORVI_REF(s.outlineThickness),
                  C::NegativeToZero, true),
        stepper(OutlineThicknessStepper, "UpDown29", OutlineThicknessEdit, Stepper::Incr3),

        // Text rings: the shown ring.
        realField(RingMarginTopEdit, "LabeledEdit1", S::ShownRing,
                  MORVI_REF(shownRing(s).marginTop), C::None),
        stepper(RingMarginTopStepper, "UpDown11", RingMarginTopEdit, Stepper::Incr3),
        realField(RingMarginBottomEdit, "LabeledEdit2", S::ShownRing,
                  MORVI_REF(shownRing(s).marginBottom), C::None),
        stepper(RingMarginBottomStepper, "UpDown12", RingMarginBottomEdit, Stepper::Incr3),
        wholeField(RingOffsetEdit, "LabeledEdit3", S::ShownRing, MORVI_REF(shownRing(s).offsetPct),
                   C::None),
        upDown(RingOffsetUpDown, "UpDown13", RingOffsetEdit, S::ShownRing,
               MORVI_REF(shownRing(s).offsetPct), -100, 100),
        wholeField(RingCharWidthEdit, "LabeledEdit4", S::ShownRing,
                   MORVI_REF(shownRing(s).charWidthPct), C::BelowOneToOne),
        upDown(RingCharWidthUpDown, "UpDown18", RingCharWidthEdit, S::ShownRing,
               MORVI_REF(shownRing(s).charWidthPct), 1, 999),
        realField(RingUnderlineThicknessEdit, "LabeledEdit5", S::ShownRing,
                  MORVI_REF(shownRing(s).underline.thickness), C::NegativeToZero),
        stepper(RingUnderlineThicknessStepper, "UpDown15", RingUnderlineThicknessEdit,
                Stepper::Incr3),
        wholeField(RingCharHeightEdit, "LabeledEdit6", S::ShownRing,
                   MORVI_REF(shownRing(s).charHeightPct), C::BelowOneToOne),
        upDown(RingCharHeightUpDown, "UpDown19", RingCharHeightEdit, S::ShownRing,
               MORVI_REF(shownRing(s).charHeightPct), 1, 999),
        wholeField(RingUnderlinePictureCountEdit, "LabeledEdit7", S::ShownRing,
                   MORVI_REF(shownRing(s).underline.pictureCount), C::BelowOneToOne),
        upDown(RingUnderlinePictureCountUpDown, "UpDown17", RingUnderlinePictureCountEdit,
               S::ShownRing, MORVI_REF(shownRing(s).underline.pictureCount), 1, 999),
        noHandler(textForm(wholeField(RingStarEdit, "LabeledEdit8", S::ShownRing,
                                      MORVI_REF(shownRing(s).starKind), C::None),
                           TextForm::Star)),
        own(upDown(RingStarUpDown, "UpDown20", ControlId::Count, S::ShownRing,
                   MORVI_REF(shownRing(s).starKind), 1, kStarCount)),
        own(counted(upDown(RingSelectorUpDown, "UpDown21", ControlId::Count, S::Design,
                           MORVI_REF(s.selectedRing), 1, kRingCount))),
        own(textForm(ControlBinding{RingPlacementComboBox, "ComboBox1", ControlKind::ComboBox,
                                    ValueType::Whole, S::ShownRing,
                                    MORVI_REF(shownRing(s).placement)},
                     TextForm::Placement)),
        checkBox(RingInverseCheckBox, "CheckBox5", S::ShownRing, MORVI_REF(shownRing(s).inverse)),
        // CheckBox6Click shows the picture underline's controls.
        own(checkBox(RingUnderlineFromPicturesCheckBox, "CheckBox6", S::ShownRing,
                     MORVI_REF(shownRing(s).underlineFromPictures))),
        checkBox(RingUnderlinePerSideCheckBox, "CheckBox8", S::ShownRing,
                 MORVI_REF(shownRing(s).underline.perSide)),
        checkBox(RingUnderlineEvenCheckBox, "CheckBox9", S::ShownRing,
                 MORVI_REF(shownRing(s).underline.even)),
        colourPanel(RingUnderlineColourPanel, "Panel4", S::ShownRing,
                    MORVI_REF(shownRing(s).underlineColour)),
        // Text rings: all rings. The ring layout takes "Минимальный отступ" from
        // its check box, so the box decides when a file is read.
        restored(
            checkBox(MinimalMarginCheckBox, "CheckBox3", S::Design, MORVI_REF(s.minimalMargin))),
        // CheckBox4Click shows or hides the letter spacing.
        own(checkBox(AutoDistributeCheckBox, "CheckBox4", S::Design, MORVI_REF(s.autoDistribute))),
        realField(RingLetterSpacingEdit, "Edit10", S::Design, MORVI_REF(s.ringLetterSpacing),
                  C::NegativeToZero),
        stepper(RingLetterSpacingStepper, "UpDown10", RingLetterSpacingEdit, Stepper::Incr2),
        checkBox(SplitBySidesCheckBox, "CheckBox10", S::Design, MORVI_REF(s.splitBySides)),
        // Hidden; its tick only travels with the design.
        restored(followedBy(checkBox(CornerStarsCheckBox, "CheckBox11", S::Design,
                                     MORVI_REF(s.controls.cornerStars)),
                            A::Nothing)),
        // CheckBox14Click runs the three editors' change handlers.
        restored(own(checkBox(AngleQuotesCheckBox, "CheckBox14", S::Design,
                              MORVI_REF(s.controls.angleQuotes)))),

        // Fonts.
        own(textForm(ControlBinding{RingFontNameBox, "FontName", ControlKind::TextField,
                                    ValueType::Text, S::RingTextFormat,
                                    MORVI_REF(ringFormat(s).faceName)},
                     TextForm::Plain)),
        own(wholeField(RingFontSizeBox, "FontSize", S::RingTextFormat,
                       MORVI_REF(ringFormat(s).sizePt), C::None)),
        upDown(RingFontSizeUpDown, "UpDown14", RingFontSizeBox, S::RingTextFormat,
               MORVI_REF(ringFormat(s).sizePt), 1, 300),
        own(toggle(RingBoldButton, "BoldButton", S::RingTextFormat, MORVI_REF(ringFormat(s).bold))),
        own(toggle(RingItalicButton, "ItalicButton", S::RingTextFormat,
                   MORVI_REF(ringFormat(s).italic))),
        ignoringEmpty(realField(RingMmPerPointEdit, "Edit11", S::Design,
                                MORVI_REF(s.ringMmPerPoint), C::NotPositiveToTenth, true,
                                A::SizeDisplay)),
        stepper(RingMmPerPointStepper, "UpDown16", RingMmPerPointEdit, Stepper::Incr2, 0,
                A::SizeDisplayOnly),
        sizeDisplay(RingSizeMmEdit, "Edit12", S::RingTextFormat,
                    [](const SealState& s) {
                        // ringFormat takes a changeable state, but here it only locates the format
                        // being read, so the cast modifies nothing. With size 12 and 0.35 mm per
                        // point the field shows 4.2.
                        return ringFormat(const_cast<SealState&>(s)).sizePt * s.ringMmPerPoint;
                    }),
        own(textForm(ControlBinding{CentreFontNameBox, "fontnamec", ControlKind::TextField,
                                    ValueType::Text, S::CentreTextFormat,
                                    MORVI_REF(centreFormat(s).faceName)},
                     TextForm::Plain)),
        own(wholeField(CentreFontSizeBox, "Fontsizec", S::CentreTextFormat,
                       MORVI_REF(centreFormat(s).sizePt), C::None)),
        upDown(CentreFontSizeUpDown, "UpDown23", CentreFontSizeBox, S::CentreTextFormat,
               MORVI_REF(centreFormat(s).sizePt), 1, 300),
        own(toggle(CentreBoldButton, "SpeedButton11", S::CentreTextFormat,
                   MORVI_REF(centreFormat(s).bold))),
        own(toggle(CentreItalicButton, "SpeedButton12", S::CentreTextFormat,
                   MORVI_REF(centreFormat(s).italic))),
        realField(CentreMmPerPointEdit, "Edit15", S::Design, MORVI_REF(s.centreMmPerPoint),
                  C::NotPositiveToTenth, true, A::SizeDisplay),
        stepper(CentreMmPerPointStepper, "UpDown24", CentreMmPerPointEdit, Stepper::Incr2, 0,
                A::SizeDisplayOnly),
        sizeDisplay(CentreSizeMmEdit, "Edit16", S::CentreTextFormat,
                    [](const SealState& s) {
                        // Reads the format centreFormat would return, but directly, so no cast is
                        // needed. With size 20 and 0.5 mm per point the result is 10.
                        return s.controls.centreText.typingFormat.sizePt * s.centreMmPerPoint;
                    }),

        // Centre text.
        wholeField(CentreCharWidthEdit, "LabeledEdit9", S::Design, MORVI_REF(s.centreCharWidthPct),
                   C::BelowOneToOne),
        upDown(CentreCharWidthUpDown, "UpDown25", CentreCharWidthEdit, S::Design,
               MORVI_REF(s.centreCharWidthPct), 1, 999),
        wholeField(CentreCharHeightEdit, "LabeledEdit10", S::Design,
                   MORVI_REF(s.centreCharHeightPct), C::BelowOneToOne),
        upDown(CentreCharHeightUpDown, "UpDown26", CentreCharHeightEdit, S::Design,
               MORVI_REF(s.centreCharHeightPct), 1, 999),
        realField(CentreLetterSpacingEdit, "LabeledEdit16", S::Design,
                  MORVI_REF(s.centreLetterSpacing), C::NegativeToZero, true),
        stepper(CentreLetterSpacingStepper, "UpDown33", CentreLetterSpacingEdit, Stepper::Incr3),
        realField(CentreLineSpacingEdit, "LabeledEdit17", S::Design, MORVI_REF(s.centreLineSpacing),
                  C::NegativeToZero, true),
        stepper(CentreLineSpacingStepper, "UpDown34", CentreLineSpacingEdit, Stepper::Incr3),

        // Centre pictures: the shown slot.
        own(counted(upDown(PictureSelectorUpDown, "UpDown32", ControlId::Count, S::Design,
                           MORVI_REF(s.selectedPicture), 1, kCentrePicCount))),
        // CheckBox12Click shows or hides the slot's controls.
        own(checkBox(PictureShownCheckBox, "CheckBox12", S::ShownPicture,
                     MORVI_REF(s.centrePicShown[shownSlot(s)]))),
        checkBox(PictureAutoSizeCheckBox, "CheckBox13", S::ShownPicture,
                 MORVI_REF(s.centrePicAutoSize[shownSlot(s)])),
        colourPanel(PictureColourPanel, "Panel5", S::ShownPicture,
                    MORVI_REF(s.centrePicColour[shownSlot(s)])),
        wholeField(PictureWidthEdit, "LabeledEdit11", S::ShownPicture,
                   MORVI_REF(s.centrePicWidthPct[shownSlot(s)]), C::None),
        upDown(PictureWidthUpDown, "UpDown27", PictureWidthEdit, S::ShownPicture,
               MORVI_REF(s.centrePicWidthPct[shownSlot(s)]), 1, 999),
        wholeField(PictureHeightEdit, "LabeledEdit12", S::ShownPicture,
                   MORVI_REF(s.centrePicHeightPct[shownSlot(s)]), C::None),
        upDown(PictureHeightUpDown, "UpDown28", PictureHeightEdit, S::ShownPicture,
               MORVI_REF(s.centrePicHeightPct[shownSlot(s)]), 1, 999),
        realField(PictureOffsetXEdit, "LabeledEdit15", S::ShownPicture,
                  MORVI_REF(s.centrePicOffsetX[shownSlot(s)]), C::None),
        stepper(PictureOffsetXStepper, "UpDown31", PictureOffsetXEdit, Stepper::Incr4),
        realField(PictureOffsetYEdit, "LabeledEdit14", S::ShownPicture,
                  MORVI_REF(s.centrePicOffsetY[shownSlot(s)]), C::None),
        stepper(PictureOffsetYStepper, "UpDown30", PictureOffsetYEdit, Stepper::Incr4),

        // Sub-picture (not stored in the parameter file).
        checkBox(UseSubPictureCheckBox, "CheckBox18", S::Design,
                 MORVI_REF(s.controls.useSubPicture)),
        trackBar(SubPictureWidthTrackBar, "TrackBar5", MORVI_REF(s.controls.subPictureWidthPct), 1,
                 200),
        trackBar(SubPictureHeightTrackBar, "TrackBar6", MORVI_REF(s.controls.subPictureHeightPct),
                 1, 200),
        realField(SubPictureOffsetXEdit, "Edit19", S::Design, MORVI_REF(s.subPictureOffsetX),
                  C::None),
        stepper(SubPictureOffsetXStepper, "UpDown42", SubPictureOffsetXEdit, Stepper::Incr),
        realField(SubPictureOffsetYEdit, "Edit20", S::Design, MORVI_REF(s.subPictureOffsetY),
                  C::None),
        stepper(SubPictureOffsetYStepper, "UpDown43", SubPictureOffsetYEdit, Stepper::Incr),

        // Sheet placement.
        realField(SheetWidthEdit, "LabeledEdit18", S::Design, MORVI_REF(s.sheetWidthCm),
                  C::BelowOneToOne, true, A::SheetSize),
        stepper(SheetWidthStepper, "UpDown35", SheetWidthEdit, Stepper::Incr3, 1000),
        realField(SheetHeightEdit, "LabeledEdit19", S::Design, MORVI_REF(s.sheetHeightCm),
                  C::BelowOneToOne, true, A::SheetSize),
        stepper(SheetHeightStepper, "UpDown36", SheetHeightEdit, Stepper::Incr3, 1000),
        realField(SealPosXEdit, "LabeledEdit20", S::Design, MORVI_REF(s.sealPosXCm),
                  C::NegativeToZero, true, A::SealPlace),
        stepper(SealPosXStepper, "UpDown37", SealPosXEdit, Stepper::Incr3, 1000),
        realField(SealPosYEdit, "LabeledEdit21", S::Design, MORVI_REF(s.sealPosYCm),
                  C::NegativeToZero, true, A::SealPlace),
        stepper(SealPosYStepper, "UpDown38", SealPosYEdit, Stepper::Incr3, 1000),

        // Final bitmap, viewer and effects.
        // Edit13Change and UpDown22Click: the resolution of the final seal, which
        // only "Создать" reads.
        own(wholeField(ResolutionEdit, "Edit13", S::Design, MORVI_REF(s.controls.resolutionPx),
                       C::None)),
        restored(own(upDown(ResolutionUpDown, "UpDown22", ControlId::Count, S::Design,
                            MORVI_REF(s.controls.resolutionPx), kMinFinalSide, kMaxFinalSide))),
        restored(own(toggle(ViewerOneToOneButton, "SpeedButton17", S::Design,
                            MORVI_REF(s.controls.viewerOneToOne)))),
        restored(own(toggle(PreviewButton, "SpeedButton35", S::Design,
                            MORVI_REF(s.controls.previewButtonDown)))),
        // Made and handled by their pages: the brightness only stores its position (the
        // pictures loaded next use it), the ink sliders mix the ink colour.
        restored(own(
            trackBar(BrightnessTrackBar, "TrackBar1", MORVI_REF(s.controls.brightness), 0, 254))),
        restored(own(trackBar(InkRedTrackBar, "TrackBar2", MORVI_REF(s.controls.inkRed), 0, 255))),
        restored(
            own(trackBar(InkGreenTrackBar, "TrackBar3", MORVI_REF(s.controls.inkGreen), 0, 255))),
        restored(
            own(trackBar(InkBlueTrackBar, "TrackBar4", MORVI_REF(s.controls.inkBlue), 0, 255))),
        // The effects' settings change nothing of the seal until their command runs.
        followedBy(wholeField(RotationEdit, "Edit14", S::Design, MORVI_REF(s.controls.rotationDeg),
                              C::None),
                   A::Nothing),
        restored(upDown(RotationUpDown, "UpDown39", RotationEdit, S::Design,
                        MORVI_REF(s.controls.rotationDeg), -360, 360)),
        followedBy(checkBox(RotationSmearCheckBox, "CheckBox17", S::Design,
                            MORVI_REF(s.controls.rotationSmear)),
                   A::Nothing),
        followedBy(wholeField(CorrectionLinesEdit, "Edit17", S::Design,
                              MORVI_REF(s.controls.correctionLines), C::None),
                   A::Nothing),
        restored(upDown(CorrectionLinesUpDown, "UpDown40", CorrectionLinesEdit, S::Design,
                        MORVI_REF(s.controls.correctionLines), 1, 10000)),
        followedBy(wholeField(SmearToleranceEdit, "Edit18", S::Design,
                              MORVI_REF(s.controls.smearTolerance), C::None),
                   A::Nothing),
        restored(upDown(SmearToleranceUpDown, "UpDown41", SmearToleranceEdit, S::Design,
                        MORVI_REF(s.controls.smearTolerance), 1, 20)),
        // SpeedButton28Click, SpeedButton29Click: the correction mode.
        own(toggle(CorrectionBlurButton, "SpeedButton28", S::Design, MORVI_REF(s.correctionBlur))),
        own(inverted(toggle(CorrectionInaccuracyButton, "SpeedButton29", S::Design,
                            MORVI_REF(s.correctionBlur)))),
        own(ControlBinding{ClickActionComboBox, "ComboBox2", ControlKind::ComboBox,
                           ValueType::Whole, S::Design, MORVI_REF(s.controls.clickAction)}),
        // Only chooses the printing path.
        followedBy(
            checkBox(ExPrintingCheckBox, "CheckBox16", S::Design, MORVI_REF(s.controls.exPrinting)),
            A::Nothing),
        // Hidden and made by no page, not stored: the program's demonstration
        // reads its tick when the window is first shown.
        followedBy(checkBox(DemoCheckBox, "CheckBox15", S::Design, MORVI_REF(s.controls.demo)),
                   A::Nothing),
    };
    return t;
}

#undef MORVI_REF

// The table, checked once: every id has exactly its own row.
const std::vector<ControlBinding>& table() {
    // A local static is initialised once, even if several threads arrive together. The vector is
    // not changed afterwards, which is why the span, references and pointers handed out below stay
    // valid until the program exits.
    static const std::vector<ControlBinding> rows = [] {
        std::vector<ControlBinding> t = buildTable();
        // Puts the row of id i at index i, which the direct indexing in binding() depends on.
        std::sort(t.begin(), t.end(),
                  [](const ControlBinding& a, const ControlBinding& b) { return a.id < b.id; });
        // After sorting, a gap or a duplicate shows as a row whose id differs from its index: ids
        // 0, 1, 1, 3 fail at row 2, and so do ids 0, 1, 3. qFatal ends the program, so a faulty
        // table never reaches the callers.
        for (size_t i = 0; i < t.size(); ++i)
            if (static_cast<size_t>(t[i].id) != i) qFatal("control binding table: row %zu", i);
        // Catches what the loop cannot see. If the last ids have no row, the remaining ones still
        // match their indexes; with five ids and rows 0 to 3 the loop passes and only the size is
        // wrong.
        if (t.size() != static_cast<size_t>(ControlId::Count))
            qFatal("control binding table: %zu rows", t.size());
        return t;
    }();
    return rows;
}

// Used by the readers, which have a constant state. Steppers and size displays have no accessor
// and yield an empty reference, so the readers need no null check of their own. The setters call
// the accessor directly because their state may be changed.
ValueRef refOf(const ControlBinding& b, const SealState& s) {
    // The accessors only locate a value; reading through them changes nothing.
    return b.value ? b.value(const_cast<SealState&>(s)) : ValueRef();
}

} // namespace

// The rows come in ControlId order, not in the order in which buildTable lists them.
std::span<const ControlBinding> controlBindings() {
    return table();
}

// The lookup is checked: ControlId::Count, or another value past the last row, throws
// std::out_of_range instead of reading beyond the table.
const ControlBinding& binding(ControlId id) {
    return table().at(static_cast<size_t>(id));
}

// Finds a row by the control's object name, or gives null when no row has it. The match is
// case-sensitive, so "spinedit2" and "Fontsizec" must be spelled as in the table. Names are not
// covered by the table's check: if two rows shared one, insert would keep the row with the greater
// id.
const ControlBinding* bindingByName(QStringView objectName) {
    static const QHash<QString, const ControlBinding*> byName = [] {
        QHash<QString, const ControlBinding*> h;
        for (const ControlBinding& b : table()) h.insert(QString::fromLatin1(b.objectName), &b);
        return h;
    }();
    return byName.value(objectName.toString(), nullptr);
}

std::optional<double> realValue(const ControlBinding& b, const SealState& s) {
    // The computed value goes first, since a size display has no accessor to fall back on.
    if (b.display) return b.display(s);
    const ValueRef ref = refOf(b, s);
    // No conversion takes place: a row bound to a whole number gives no real value, just as
    // wholeValue gives none for a double.
    if (const auto* p = std::get_if<double*>(&ref)) return **p;
    return std::nullopt;
}

std::optional<int32_t> wholeValue(const ControlBinding& b, const SealState& s) {
    const ValueRef ref = refOf(b, s);
    if (const auto* p = std::get_if<int32_t*>(&ref)) return **p;
    // Values stored as a byte are widened to 0 to 255, so callers need not know which width a row
    // uses.
    if (const auto* p = std::get_if<uint8_t*>(&ref)) return **p;
    return std::nullopt;
}

std::optional<bool> flagValue(const ControlBinding& b, const SealState& s) {
    const ValueRef ref = refOf(b, s);
    // Comparing with `inverted` flips the flag only for an inverted row: a stored true reads as
    // true when inverted is false, and as false when it is true.
    if (const auto* p = std::get_if<bool*>(&ref)) return **p != b.inverted;
    return std::nullopt;
}

// The row's text form picks the reader, so form and value type have to agree in the table; a Whole
// form on a double would show an empty text. A field with no value at the moment, such as Edit8
// while the outline is a circle, is empty too.
QString controlText(const ControlBinding& b, const SealState& s) {
    switch (b.text) {
    case TextForm::Canonical:
        if (const auto v = realValue(b, s)) return canonicalNumberText(*v);
        return QString();
    case TextForm::Whole:
        if (const auto v = wholeValue(b, s)) return QString::number(*v);
        return QString();
    case TextForm::Star:
        if (const auto v = wholeValue(b, s)) return starText(*v);
        return QString();
    case TextForm::Placement:
        if (const auto v = wholeValue(b, s)) return placementText(*v);
        return QString();
    case TextForm::Plain: {
        const ValueRef ref = refOf(b, s);
        if (const auto* p = std::get_if<QString*>(&ref)) return **p;
        return QString();
    }
    case TextForm::None:
        break;
    }
    return QString();
}

int32_t controlPosition(const ControlBinding& b, const SealState& s) {
    const std::optional<int32_t> v = wholeValue(b, s);
    // Reached by every stepper, since it holds no value: the sheet steppers start at 1000, the
    // others at 0.
    if (!v) return b.startPosition;
    // Track bars, spin edits and combo boxes get the stored number unchanged, even when it lies
    // outside the row's range.
    if (b.kind != ControlKind::UpDown) return *v;
    // Only the position is limited, not the design: a font size of 400 puts its up-down at 300
    // while the state still holds 400 and the field's text says so.
    const int32_t inRange = std::clamp(*v, b.low, b.high);
    return b.reversed ? b.low + b.high - inRange : inRange;
}

// Stores the number as given, so a caller that wants the row's correction applies correctedReal
// first. False means that nothing was written, for instance for Edit8 while the outline is a
// circle.
bool setReal(const ControlBinding& b, SealState& s, double v) {
    const ValueRef ref = b.value ? b.value(s) : ValueRef();
    if (const auto* p = std::get_if<double*>(&ref)) {
        **p = v;
        return true;
    }
    return false;
}

bool setWhole(const ControlBinding& b, SealState& s, int32_t v) {
    const ValueRef ref = b.value ? b.value(s) : ValueRef();
    if (const auto* p = std::get_if<int32_t*>(&ref)) {
        **p = v;
        return true;
    }
    // A byte keeps only the low eight bits, so 256 would be stored as 0. The caller has to keep
    // the number in range; correctedWhole sets no upper limit.
    if (const auto* p = std::get_if<uint8_t*>(&ref)) {
        **p = static_cast<uint8_t>(v);
        return true;
    }
    return false;
}

// Takes the state of the button, not of the flag, and undoes what flagValue does: pressing
// SpeedButton29 passes true and stores false in correctionBlur.
bool setFlag(const ControlBinding& b, SealState& s, bool v) {
    const ValueRef ref = b.value ? b.value(s) : ValueRef();
    if (const auto* p = std::get_if<bool*>(&ref)) {
        **p = v != b.inverted;
        return true;
    }
    return false;
}

bool setFromPosition(const ControlBinding& b, SealState& s, int32_t position) {
    // A spin edit's number goes in as it is, without a clamp or a mirror.
    if (b.kind == ControlKind::SpinEdit) return setWhole(b, s, position);
    const int32_t inRange = std::clamp(position, b.low, b.high);
    // The mirror is its own inverse, so this matches controlPosition: in a range of 1 to 5, value
    // 2 is shown at 4, and position 4 stores 2 again. Clamping comes first; otherwise position 7
    // would mirror to -1.
    return setWhole(b, s, b.reversed ? b.low + b.high - inRange : inRange);
}

// Returns the corrected number and leaves storing it to the caller. The limits themselves pass: 0
// stays 0 under NegativeToZero and 1 stays 1 under BelowOneToOne. NotPositiveToTenth replaces only
// zero and below, so 0.05 is kept although it is smaller than 0.1. NaN fails each comparison and
// comes back unchanged.
double correctedReal(const ControlBinding& b, double v) {
    switch (b.correction) {
    case Correction::NegativeToZero:
        return v < 0 ? 0.0 : v;
    case Correction::BelowOneToOne:
        return v < 1 ? 1.0 : v;
    case Correction::NotPositiveToTenth:
        return v <= 0 ? 0.1 : v;
    case Correction::Absolute:
        return std::fabs(v);
    case Correction::None:
        break;
    }
    return v;
}

int32_t correctedWhole(const ControlBinding& b, int32_t v) {
    switch (b.correction) {
    case Correction::NegativeToZero:
        return v < 0 ? 0 : v;
    case Correction::BelowOneToOne:
        return v < 1 ? 1 : v;
    case Correction::Absolute:
        // The lowest int32_t has no positive counterpart and negating it would overflow, so it
        // becomes the greatest value instead.
        return v == INT32_MIN ? INT32_MAX : (v < 0 ? -v : v);
    // A tenth cannot be held in a whole number, so this correction leaves the value alone and 0
    // stays 0.
    case Correction::NotPositiveToTenth:
    case Correction::None:
        break;
    }
    return v;
}

QString placementText(int32_t placement) {
    switch (placement) {
    case kPlaceBottom:
        return QStringLiteral("Снизу");
    case kPlaceTop:
        return QStringLiteral("Сверху");
    case kPlaceMiddle:
        return QStringLiteral("Посередине");
    default:
        return QString(); // a combo box with no item chosen
    }
}

QString starText(int32_t kind) {
    // Star kinds count from 1, and the check must come before starChar is indexed. A kind outside
    // the range gives an empty text rather than a nearby star.
    if (kind < 1 || kind > kStarCount) return QString();
    // The table holds a Windows-1251 byte, not a Unicode character, so it is passed through the
    // decoder as a one-byte string.
    return fromCp1251(QByteArray(1, static_cast<char>(starChar[static_cast<size_t>(kind)])));
}

} // namespace morvi
