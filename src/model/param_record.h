#pragma once
// Everything a parameter file (.m80) holds, field by field, in memory: the seal
// design's stored model values under their model names and the stored states of
// the editor window's named controls under the controls' names.
//
// The forEach... functions below list each group of fixed-size fields once, in
// file order, with the field's name; the codec and the JSON dump both walk them,
// so the order and the names exist in one place only.
#include "model/seal_state.h"
#include "model/stored_editor_values.h"
#include "model/stored_render_values.h"
#include "platform/rich_text.h"

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace morvi {

constexpr int kMaxStoredSides = 996;    // sides 1..996 keep elements 0..1000 in the table
constexpr int kExtraStoredSides = 5;    // elements stored beyond sideCount: 0..sideCount+4
constexpr int kControlTextCount = 44;   // texts of the named controls
constexpr int kStoredCheckBoxes = 14;   // CheckBox1..CheckBox14
constexpr int kStoredSpeedButtons = 35; // SpeedButton1..SpeedButton35
constexpr int kStoredPanels = 7;        // Panel1..Panel7
constexpr int kStoredTrackBars = 4;     // TrackBar1..TrackBar4
constexpr int kUpDownCount = 43;        // UpDown1..UpDown43, of which 2..41 are stored

// Texts shown by the named controls: an edit field's text, a combo box's edit
// text. Arrays are indexed by the control's number (element 0 unused).
struct ControlTexts {
    QString comboBox1; // placement of the selected ring: "Снизу", "Сверху", "Посередине"
    QString fontnamec;                   // centre-text face
    QString fontName;                    // ring-text face
    QString fontsizec;                   // centre-text size, pt
    QString fontSize;                    // ring-text size, pt
    std::array<QString, 22> labeledEdit; // LabeledEdit1..LabeledEdit21
    std::array<QString, 19> edit;        // Edit1..Edit18
    bool operator==(const ControlTexts&) const = default;
};

// Positions and colours held by the named controls (int32 each in the file).
// Up-down positions are 16-bit values; UpDown1, UpDown42 and UpDown43 are not
// stored, and UpDown9 is stored twice (the second value wins on reading).
struct ControlValues {
    int32_t spinEdit1 = 40; // "Размер формы в мм"
    int32_t spinedit2 = 3;  // "Кол-во углов" or the polyline's "Номер линии"
    std::array<TColor, kStoredPanels + 1> panelColour{};        // Panel1..Panel7
    std::array<TColor, kStoredPanels + 1> panelCaptionColour{}; // Panel1..Panel7
    std::array<int32_t, kStoredTrackBars + 1> trackBar{};       // TrackBar1..TrackBar4
    std::array<int32_t, kUpDownCount + 1> upDown{};             // UpDown1..UpDown43
    bool operator==(const ControlValues&) const = default;
};

// The model rows share their fields and start-up values with the seal state;
// the renderer's and the editor window's stored values come with them. A
// complete record comes from recordFromState or readParameterFile.
struct ParameterRecord : StoredModelValues, StoredRenderValues, StoredEditorValues {
    // Outline: the elements 0..sideCount+4 of outlineSides.
    std::vector<TSide> outlineSides = std::vector<TSide>(kExtraStoredSides);

    // The three rich texts: Editor1, Editor2, editorc.
    RichText upperText;
    RichText lowerText;
    RichText centreText;

    // The controls.
    ControlTexts texts;
    std::array<bool, kStoredCheckBoxes + 1> checkBox{}; // CheckBox1..CheckBox14
    bool boldButton = false;
    bool italicButton = false;
    std::array<bool, kStoredSpeedButtons + 1> speedButton{}; // SpeedButton1..SpeedButton35
    ControlValues values;
};

// The 44 control texts in file order: f(controlName, QString&).
template <class Texts, class F> void forEachControlText(Texts& t, F&& f) {
    f("ComboBox1", t.comboBox1);
    f("fontnamec", t.fontnamec);
    f("FontName", t.fontName);
    f("Fontsizec", t.fontsizec);
    f("FontSize", t.fontSize);
    static const char* const labeled[] = {
        nullptr,         "LabeledEdit1",  "LabeledEdit2",  "LabeledEdit3",  "LabeledEdit4",
        "LabeledEdit5",  "LabeledEdit6",  "LabeledEdit7",  "LabeledEdit8",  "LabeledEdit9",
        "LabeledEdit10", "LabeledEdit11", "LabeledEdit12", "LabeledEdit13", "LabeledEdit14",
        "LabeledEdit15", "LabeledEdit16", "LabeledEdit17", "LabeledEdit18", "LabeledEdit19",
        "LabeledEdit20", "LabeledEdit21"};
    for (int i = 1; i <= 21; ++i) f(labeled[i], t.labeledEdit[i]);
    static const char* const edits[] = {nullptr,  "Edit1",  "Edit2",  "Edit3",  "Edit4",
                                        "Edit5",  "Edit6",  "Edit7",  "Edit8",  "Edit9",
                                        "Edit10", "Edit11", "Edit12", "Edit13", "Edit14",
                                        "Edit15", "Edit16", "Edit17", "Edit18"};
    for (int i = 1; i <= 18; ++i) f(edits[i], t.edit[i]);
}

// How a stored control value is read back.
enum class ValueKind {
    Int32,      // the whole value
    UpDownPos16 // an up-down position: the low 16 bits, sign-extended
};

// The 61 control values in file order: f(name, int32_t&, ValueKind).
template <class Values, class F> void forEachControlValue(Values& v, F&& f) {
    f("SpinEdit1", v.spinEdit1, ValueKind::Int32);
    f("spinedit2", v.spinedit2, ValueKind::Int32);
    static const char* const panels[] = {nullptr,  "Panel1", "Panel2", "Panel3",
                                         "Panel4", "Panel5", "Panel6", "Panel7"};
    static const char* const captions[] = {nullptr,          "Panel1.caption", "Panel2.caption",
                                           "Panel3.caption", "Panel4.caption", "Panel5.caption",
                                           "Panel6.caption", "Panel7.caption"};
    for (int i = 1; i <= kStoredPanels; ++i) {
        f(panels[i], v.panelColour[i], ValueKind::Int32);
        f(captions[i], v.panelCaptionColour[i], ValueKind::Int32);
    }
    static const char* const bars[] = {nullptr, "TrackBar1", "TrackBar2", "TrackBar3", "TrackBar4"};
    for (int i = 1; i <= kStoredTrackBars; ++i) f(bars[i], v.trackBar[i], ValueKind::Int32);
    static const char* const upDowns[] = {
        nullptr,    "UpDown1",  "UpDown2",  "UpDown3",  "UpDown4",  "UpDown5",  "UpDown6",
        "UpDown7",  "UpDown8",  "UpDown9",  "UpDown10", "UpDown11", "UpDown12", "UpDown13",
        "UpDown14", "UpDown15", "UpDown16", "UpDown17", "UpDown18", "UpDown19", "UpDown20",
        "UpDown21", "UpDown22", "UpDown23", "UpDown24", "UpDown25", "UpDown26", "UpDown27",
        "UpDown28", "UpDown29", "UpDown30", "UpDown31", "UpDown32", "UpDown33", "UpDown34",
        "UpDown35", "UpDown36", "UpDown37", "UpDown38", "UpDown39", "UpDown40", "UpDown41"};
    for (int i = 2; i <= 9; ++i) f(upDowns[i], v.upDown[i], ValueKind::UpDownPos16);
    f(upDowns[9], v.upDown[9], ValueKind::UpDownPos16); // stored twice
    for (int i = 10; i <= 41; ++i) f(upDowns[i], v.upDown[i], ValueKind::UpDownPos16);
}

// The 14 check boxes in file order: f(name, bool&).
template <class Rec, class F> void forEachCheckBox(Rec& r, F&& f) {
    static const char* const names[] = {nullptr,      "CheckBox1",  "CheckBox2",  "CheckBox3",
                                        "CheckBox4",  "CheckBox5",  "CheckBox6",  "CheckBox7",
                                        "CheckBox8",  "CheckBox9",  "CheckBox10", "CheckBox11",
                                        "CheckBox12", "CheckBox13", "CheckBox14"};
    for (int i = 1; i <= kStoredCheckBoxes; ++i) f(names[i], r.checkBox[i]);
}

// The 37 pressed states in file order: f(name, bool&).
template <class Rec, class F> void forEachSpeedButton(Rec& r, F&& f) {
    f("BoldButton", r.boldButton);
    f("ItalicButton", r.italicButton);
    for (int i = 1; i <= kStoredSpeedButtons; ++i) {
        const QByteArray name = "SpeedButton" + QByteArray::number(i);
        f(name.constData(), r.speedButton[i]);
    }
}

// The 18 int32 model values in file order: f(name, uint8_t& or int32_t&). The
// first four are one-byte variables, stored in the low byte of their int32.
template <class Rec, class F> void forEachModelInt(Rec& r, F&& f) {
    f("layoutRing", r.layoutRing);
    f("selectedRing", r.selectedRing);
    f("shapeKind", r.shapeKind);
    f("activeRingEditor", r.activeRingEditor);
    f("inkColour", r.inkColour);
    f("centreCharHeightPct", r.centreCharHeightPct);
    f("centreCharWidthPct", r.centreCharWidthPct);
    f("reservedInt", r.reservedInt);
    f("defaultFrameCount", r.defaultFrameCount);
    f("frameColour", r.frameColour);
    f("cornerCount", r.cornerCount);
    f("editorRadiusXPx", r.editorRadiusXPx);
    f("editorRadiusYPx", r.editorRadiusYPx);
    f("editorRadiusPx", r.editorRadiusPx);
    f("sealSizeMm", r.sealSizeMm);
    f("selectedPicture", r.selectedPicture);
    f("editorMouseX", r.editorMouseX);
    f("editorMouseY", r.editorMouseY);
}

// The 11 model flags in file order: f(name, bool&).
template <class Rec, class F> void forEachModelFlag(Rec& r, F&& f) {
    f("finalRender", r.finalRender);
    f("syncingControls", r.syncingControls);
    f("autoDistribute", r.autoDistribute);
    f("minimalMargin", r.minimalMargin);
    f("lowerTextPass", r.lowerTextPass);
    f("reservedFlag", r.reservedFlag);
    f("polyOpenSide", r.polyOpenSide);
    f("polyDrawing", r.polyDrawing);
    f("shapeReady", r.shapeReady);
    f("splitBySides", r.splitBySides);
    f("correctionBlur", r.correctionBlur);
}

// The 20 double model values in file order: f(name, double&).
template <class Rec, class F> void forEachModelDouble(Rec& r, F&& f) {
    f("sealPosXCm", r.sealPosXCm);
    f("sealPosYCm", r.sealPosYCm);
    f("sheetWidthCm", r.sheetWidthCm);
    f("sheetHeightCm", r.sheetHeightCm);
    f("centreLetterSpacing", r.centreLetterSpacing);
    f("centreLineSpacing", r.centreLineSpacing);
    f("outlineThickness", r.outlineThickness);
    f("inscribedRadius", r.inscribedRadius);
    f("centreMmPerPoint", r.centreMmPerPoint);
    f("ringMmPerPoint", r.ringMmPerPoint);
    f("pathLength", r.pathLength);
    f("ringLetterSpacing", r.ringLetterSpacing);
    f("defaultFrameThickness", r.defaultFrameThickness);
    f("stepperResult", r.stepperResult);
    f("frameLine1", r.frameLine1);
    f("frameLine2", r.frameLine2);
    f("frameGap", r.frameGap);
    f("radius", r.radius);
    f("radiusX", r.radiusX);
    f("radiusY", r.radiusY);
}

// The eight rows of the centre-picture slots in file order, each holding slots
// 1..5: f(name, what (for messages), std::array<T, 6>&) with T double, TColor or bool.
template <class Rec, class F> void forEachCentrePicRow(Rec& r, F&& f) {
    f("centrePicOffsetX", u"смещения рисунков по X", r.centrePicOffsetX);
    f("centrePicOffsetY", u"смещения рисунков по Y", r.centrePicOffsetY);
    f("centrePicColour", u"цвета рисунков", r.centrePicColour);
    f("centrePicColourAtLoad", u"цвета рисунков при загрузке", r.centrePicColourAtLoad);
    f("centrePicWidthPct", u"ширина рисунков", r.centrePicWidthPct);
    f("centrePicHeightPct", u"высота рисунков", r.centrePicHeightPct);
    f("centrePicShown", u"показ рисунков", r.centrePicShown);
    f("centrePicAutoSize", u"авторазмер рисунков", r.centrePicAutoSize);
}

} // namespace morvi
