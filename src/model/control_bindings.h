#pragma once
// The named controls of the editor window that show a value of the seal design,
// one row each: what the control is called (its objectName), which value of the
// seal state it shows, the range it keeps and the text it shows, and how its
// change handler treats a typed value. The parameter file's bridge, the window's
// field bindings and the tests all walk this one table, so the mapping from a
// control to its value is written once.
//
// A field's change handler follows one pattern unless its row says otherwise:
// parse the text as the row's value type (a text that is not a number gives the
// conversion error and changes nothing), store the number, correct the stored
// value (`correction`), rewrite the text in canonical form when `rewritesText`,
// then do `after` (usually arm the redraw). The window's bindings carry out
// what a row declares; a control with rules of its own says so (`handler`).
#include "model/seal_state.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace morvi {

enum class ControlId : uint8_t {
    // Frame.
    FrameLine1Edit,          // Edit1
    FrameLine1Stepper,       // UpDown1
    FrameLine2Edit,          // Edit2
    FrameLine2Stepper,       // UpDown2
    FrameGapEdit,            // Edit3
    FrameGapStepper,         // UpDown3
    FrameThicknessEdit,      // Edit4
    FrameThicknessStepper,   // UpDown4
    FramePictureCountEdit,   // Edit5
    FramePictureCountUpDown, // UpDown5
    PictureFrameCheckBox,    // CheckBox1
    FrameEvenCheckBox,       // CheckBox2
    FramePerSideCheckBox,    // CheckBox7
    FrameColourPanel,        // Panel3

    // Outline.
    SealSizeSpinEdit,        // SpinEdit1
    CornerCountSpinEdit,     // spinedit2 (the polyline's side number)
    RadiusEdit,              // Edit6: radius, X semi-axis or X1 of the side
    RadiusStepper,           // UpDown6
    RadiusYEdit,             // Edit7: radius, Y semi-axis or Y1 of the side
    RadiusYStepper,          // UpDown7
    SideX2Edit,              // Edit8
    SideX2Stepper,           // UpDown8
    SideY2Edit,              // Edit9
    SideY2Stepper,           // UpDown9
    OutlineThicknessEdit,    // LabeledEdit13
    OutlineThicknessStepper, // UpDown29

    // Text rings: the shown ring's settings.
    RingMarginTopEdit,                 // LabeledEdit1
    RingMarginTopStepper,              // UpDown11
    RingMarginBottomEdit,              // LabeledEdit2
    RingMarginBottomStepper,           // UpDown12
    RingOffsetEdit,                    // LabeledEdit3
    RingOffsetUpDown,                  // UpDown13
    RingCharWidthEdit,                 // LabeledEdit4
    RingCharWidthUpDown,               // UpDown18
    RingUnderlineThicknessEdit,        // LabeledEdit5
    RingUnderlineThicknessStepper,     // UpDown15
    RingCharHeightEdit,                // LabeledEdit6
    RingCharHeightUpDown,              // UpDown19
    RingUnderlinePictureCountEdit,     // LabeledEdit7
    RingUnderlinePictureCountUpDown,   // UpDown17
    RingStarEdit,                      // LabeledEdit8 (shows the star glyph)
    RingStarUpDown,                    // UpDown20
    RingSelectorUpDown,                // UpDown21
    RingPlacementComboBox,             // ComboBox1
    RingInverseCheckBox,               // CheckBox5
    RingUnderlineFromPicturesCheckBox, // CheckBox6
    RingUnderlinePerSideCheckBox,      // CheckBox8
    RingUnderlineEvenCheckBox,         // CheckBox9
    RingUnderlineColourPanel,          // Panel4
    // Text rings: settings for all rings.
    MinimalMarginCheckBox,    // CheckBox3
    AutoDistributeCheckBox,   // CheckBox4
    RingLetterSpacingEdit,    // Edit10
    RingLetterSpacingStepper, // UpDown10
    SplitBySidesCheckBox,     // CheckBox10
    CornerStarsCheckBox,      // CheckBox11
    AngleQuotesCheckBox,      // CheckBox14

    // Fonts of the ring texts (the active ring editor) and of the centre text.
    RingFontNameBox,         // FontName
    RingFontSizeBox,         // FontSize
    RingFontSizeUpDown,      // UpDown14
    RingBoldButton,          // BoldButton
    RingItalicButton,        // ItalicButton
    RingMmPerPointEdit,      // Edit11
    RingMmPerPointStepper,   // UpDown16
    RingSizeMmEdit,          // Edit12 (size display)
    CentreFontNameBox,       // fontnamec
    CentreFontSizeBox,       // Fontsizec
    CentreFontSizeUpDown,    // UpDown23
    CentreBoldButton,        // SpeedButton11
    CentreItalicButton,      // SpeedButton12
    CentreMmPerPointEdit,    // Edit15
    CentreMmPerPointStepper, // UpDown24
    CentreSizeMmEdit,        // Edit16 (size display)

    // Centre text.
    CentreCharWidthEdit,        // LabeledEdit9
    CentreCharWidthUpDown,      // UpDown25
    CentreCharHeightEdit,       // LabeledEdit10
    CentreCharHeightUpDown,     // UpDown26
    CentreLetterSpacingEdit,    // LabeledEdit16
    CentreLetterSpacingStepper, // UpDown33
    CentreLineSpacingEdit,      // LabeledEdit17
    CentreLineSpacingStepper,   // UpDown34

    // Centre pictures: the shown slot's settings.
    PictureSelectorUpDown,   // UpDown32
    PictureShownCheckBox,    // CheckBox12
    PictureAutoSizeCheckBox, // CheckBox13
    PictureColourPanel,      // Panel5
    PictureWidthEdit,        // LabeledEdit11
    PictureWidthUpDown,      // UpDown27
    PictureHeightEdit,       // LabeledEdit12
    PictureHeightUpDown,     // UpDown28
    PictureOffsetXEdit,      // LabeledEdit15
    PictureOffsetXStepper,   // UpDown31
    PictureOffsetYEdit,      // LabeledEdit14
    PictureOffsetYStepper,   // UpDown30

    // Sub-picture.
    UseSubPictureCheckBox,    // CheckBox18
    SubPictureWidthTrackBar,  // TrackBar5
    SubPictureHeightTrackBar, // TrackBar6
    SubPictureOffsetXEdit,    // Edit19
    SubPictureOffsetXStepper, // UpDown42
    SubPictureOffsetYEdit,    // Edit20
    SubPictureOffsetYStepper, // UpDown43

    // Sheet placement.
    SheetWidthEdit,     // LabeledEdit18
    SheetWidthStepper,  // UpDown35
    SheetHeightEdit,    // LabeledEdit19
    SheetHeightStepper, // UpDown36
    SealPosXEdit,       // LabeledEdit20
    SealPosXStepper,    // UpDown37
    SealPosYEdit,       // LabeledEdit21
    SealPosYStepper,    // UpDown38

    // Final bitmap, viewer and effects.
    ResolutionEdit,             // Edit13
    ResolutionUpDown,           // UpDown22
    ViewerOneToOneButton,       // SpeedButton17
    PreviewButton,              // SpeedButton35
    BrightnessTrackBar,         // TrackBar1
    InkRedTrackBar,             // TrackBar2
    InkGreenTrackBar,           // TrackBar3
    InkBlueTrackBar,            // TrackBar4
    RotationEdit,               // Edit14
    RotationUpDown,             // UpDown39
    RotationSmearCheckBox,      // CheckBox17
    CorrectionLinesEdit,        // Edit17
    CorrectionLinesUpDown,      // UpDown40
    SmearToleranceEdit,         // Edit18
    SmearToleranceUpDown,       // UpDown41
    CorrectionBlurButton,       // SpeedButton28 "Размытие"
    CorrectionInaccuracyButton, // SpeedButton29 "Неточность"
    ClickActionComboBox,        // ComboBox2
    ExPrintingCheckBox,         // CheckBox16
    DemoCheckBox,               // CheckBox15

    Count
};

// The kind of widget, as far as the binding cares.
enum class ControlKind : uint8_t {
    TextField, // an edit, a labelled edit or the edit part of a font box
    SpinEdit,
    UpDown,
    CheckBox,
    ToggleButton, // a speed button with a pressed state
    ComboBox,     // shows the index of the chosen item
    ColourPanel,  // shows a colour, its caption the complement
    TrackBar,
};

// What a control's value is, and how a field parses its text.
enum class ValueType : uint8_t { None, Real, Whole, Flag, Text };

// Where the value shown lives.
enum class Scope : uint8_t {
    Design,          // one value of the design
    ShownRing,       // the ring selectedRing
    ShownPicture,    // the picture slot selectedPicture
    RingTextFormat,  // the typing format of the active ring editor
    CentreTextFormat // the typing format of the centre-text editor
};

// How the text of a field shows its value.
enum class TextForm : uint8_t {
    None,      // the control shows no text of the value
    Canonical, // the canonical text of a real
    Whole,     // decimal digits, no grouping
    Star,      // the star glyph itself
    Placement, // the placement's item text
    Plain      // the text itself (a face name)
};

// The correction a field's handler makes to the stored value.
enum class Correction : uint8_t {
    None,
    NegativeToZero,     // a value below 0 becomes 0
    BelowOneToOne,      // a value below 1 becomes 1
    NotPositiveToTenth, // a value at or below 0 becomes 0.1
    Absolute            // the absolute value is stored (the radii)
};

// How a control's change is handled.
enum class Handler : uint8_t {
    None,    // no handler: a display, an up-down (its field's handler runs)
    Pattern, // the common one of its kind, run by its binding: a field's pattern
             // described above, a check box, track bar or colour panel storing its
             // value; then `after`
    Own      // rules of its own, written by its page (the outline fields, the font
             // size boxes, Edit13, the check boxes that show or hide controls, ...)
};

// What a control's common handler, or a stepper after its field's handler,
// does after storing the value; the page carries it out. Rows with no common
// handler declare Nothing: what they do is their own handler's.
enum class AfterChange : uint8_t {
    Redraw,          // arm the delayed redraw
    FrameSample,     // redraw the frame sample, which arms the redraw
    SizeDisplay,     // show the size in millimetres, then arm the redraw
    SizeDisplayOnly, // show the size in millimetres (a stepper, after its field's)
    SheetSize,       // fit the sheet thumbnail to the sheet; no redraw
    SealPlace,       // move the crosshair to the seal's place on the sheet; no redraw
    Nothing          // the last kind
};
constexpr size_t kAfterChangeKinds = static_cast<size_t>(AfterChange::Nothing) + 1;

// The 0.1 stepper that an up-down without a field of its own runs on its field.
enum class Stepper : uint8_t {
    None,
    Incr,  // signed, "0" within 0.00001 of zero
    Incr2, // on the absolute value, never below 0 (plain edits)
    Incr3, // on the absolute value, never below 0 (labelled edits)
    Incr4  // signed
};

// Where a value lives: a reference into the seal state, or nothing when the
// control shows no value at the moment (Edit8 for a circle).
using ValueRef = std::variant<std::monostate, double*, int32_t*, uint8_t*, bool*, QString*>;

struct ControlBinding {
    ControlId id;
    const char* objectName; // the control's name in the window
    ControlKind kind;
    ValueType type = ValueType::None;
    Scope scope = Scope::Design;
    // The value; null for a control that shows none (a stepper). A read-only
    // display has `display` instead.
    ValueRef (*value)(SealState&) = nullptr;
    double (*display)(const SealState&) = nullptr;
    TextForm text = TextForm::None;

    // Range of an up-down, spin edit or track bar: the positions it can take.
    // A field's typed value is not limited by it.
    int32_t low = 0;
    int32_t high = 0;
    // Up-downs: the field it writes (associated) or steps (stepper), the
    // stepper, the position at start-up, and whether the position counts down
    // (a selector whose upper arrow goes to the item before: position = low +
    // high - value).
    ControlId buddy = ControlId::Count;
    Stepper stepper = Stepper::None;
    int32_t startPosition = 0;
    bool reversed = false;
    // A toggle button that shows the negation of its flag.
    bool inverted = false;

    // How a change is handled; the correction, rewrite and empty text are a
    // field's.
    Handler handler = Handler::None;
    Correction correction = Correction::None;
    bool rewritesText = false;
    bool ignoresEmptyText = false;
    AfterChange after = AfterChange::Nothing;

    // The value lives only in the control (ControlSettings) or the control
    // decides it (minimalMargin follows CheckBox3): reading a parameter file
    // restores it from the control's stored state, within the control's range.
    bool restoredFromControl = false;
};

// Every row, in ControlId order.
std::span<const ControlBinding> controlBindings();
const ControlBinding& binding(ControlId id);
// The row of a control by its objectName, or null.
const ControlBinding* bindingByName(QStringView objectName);

// The value a control shows for `s`. Whole values include one-byte ones;
// nothing when the control shows no value of that type now.
std::optional<double> realValue(const ControlBinding& b, const SealState& s);
std::optional<int32_t> wholeValue(const ControlBinding& b, const SealState& s);
std::optional<bool> flagValue(const ControlBinding& b, const SealState& s);
// The text a text field or combo box shows for `s` (empty when it shows no value).
QString controlText(const ControlBinding& b, const SealState& s);
// The position an up-down shows for `s`: the value brought into the range
// (counted down when reversed), or the start position of a stepper. A spin edit
// or track bar gives its value as it is (the state keeps it in range).
int32_t controlPosition(const ControlBinding& b, const SealState& s);

// Writes a value into the state; false when the control shows no value of that
// type now. setFromPosition undoes controlPosition: brings the position into the
// range (a spin edit's excepted) and counts it back when reversed.
bool setReal(const ControlBinding& b, SealState& s, double v);
bool setWhole(const ControlBinding& b, SealState& s, int32_t v);
bool setFlag(const ControlBinding& b, SealState& s, bool v);
bool setFromPosition(const ControlBinding& b, SealState& s, int32_t position);

// The corrected value a field's handler stores for a typed value.
double correctedReal(const ControlBinding& b, double v);
int32_t correctedWhole(const ControlBinding& b, int32_t v);

// The text of a placement item ("Снизу", "Сверху", "Посередине"; empty for none)
// and of a star kind (the glyph's character; empty outside 1..17).
QString placementText(int32_t placement);
QString starText(int32_t kind);

} // namespace morvi
