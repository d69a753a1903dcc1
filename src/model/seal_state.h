#pragma once
// The seal state: the complete description of the seal being designed. One
// object is owned by the program and lives from start-up to exit; the editor
// writes it one field at a time, the parameter file replaces it as a whole, the
// renderer and the finishing stage read it.
//
// Units: lengths are millimetres from the seal centre, x to the right and y
// downwards; sheet values are centimetres; colours are TColor (red in the low
// byte), 0 meaning the current ink colour. Tables indexed from 1 keep that
// numbering: element 0 of a 1-based array is unused.
#include "platform/colour.h"
#include "platform/rich_text.h"

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace morvi {

// One straight side of an outline, mm.
struct TSide {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TSide&) const = default;
};

// The look of a band drawn from a pattern picture (the frame, ring underlines).
struct TBandStyle {
    double thickness = 0.0;    // mm; a ring underline of thickness 0 is not drawn
    int32_t pictureCount = 40; // repeats of the pattern along the band, at least 1
    bool even = true;     // "Равномерность": second edge offset with mitred corners
    bool perSide = false; // "На каждую сторону": pictureCount repeats on every side
    bool operator==(const TBandStyle&) const = default;
};

// Placement of the glyphs on a ring's path.
enum RingPlacement : int32_t { kPlaceBottom = 0, kPlaceTop = 1, kPlaceMiddle = 2 };

// The settings of one text ring; rings are numbered from the outer edge inwards.
struct TTextRing {
    uint8_t starKind = 1; // 1..17, which star glyph replaces "*"
    TBandStyle underline{0.0, 40, true, false};
    int32_t charWidthPct = 100;  // at least 1
    int32_t charHeightPct = 100; // at least 1
    int32_t placement = kPlaceBottom;
    double marginTop = 0.0;    // mm added to the depth before the ring (ring 1: 0.2)
    double marginBottom = 0.1; // mm added after the ring
    bool underlineFromPictures = false;
    bool inverse = false;  // solid band behind the ring, glyphs in white
    int32_t offsetPct = 0; // shift along the path, per cent of its length
    TColor underlineColour = 0;
    bool operator==(const TTextRing&) const = default;
};

// Outline kinds (shapeKind).
enum ShapeKind : uint8_t {
    kShapeNone = 0, // only while a parameter file is being read
    kShapePolyline = 1,
    kShapeRegularPolygon = 2,
    kShapeEllipse = 3,
    kShapeCircle = 4,
    kShapeRectangle = 5,
};

constexpr int kMaxSides = 1000;    // outlineSides has elements 0..1000
constexpr int kRingCount = 50;     // textRings 1..50
constexpr int kCentrePicCount = 5; // centre-picture slots 1..5
constexpr int kStarCount = 17;     // star glyphs 1..17
constexpr int kCharsetCount = 20;  // charset list entries 0..19

// The side of the final seal bitmap, pixels: its range and the start-up value.
constexpr int32_t kMinFinalSide = 250;
constexpr int32_t kMaxFinalSide = 2800;
constexpr int32_t kDefaultFinalSide = 1000;

// Settings that in the editor window live only in its controls. The renderer
// and the finishing stage read them here; the editor keeps them in step with
// its controls, and the parameter file stores those that it stores (the
// comments name the control each one mirrors).
struct ControlSettings {
    bool pictureFrame = false; // CheckBox1 "Рамка из рисунков"
    QImage framePattern;       // Imageramka, the frame pattern (not stored)
    int32_t brightness = 127;  // TrackBar1 "Яркость", 0..254: mask threshold 255 - position
    int32_t inkRed = 0, inkGreen = 0, inkBlue = 0; // TrackBar2..4
    RichText upperText;                            // Editor1 "Верхние строки"
    RichText lowerText;                            // Editor2 "Нижние строки"
    RichText centreText;                      // editorc "Строки в центре печати"
    bool angleQuotes = false;                 // CheckBox14 "Угловые кавычки"
    int32_t resolutionPx = kDefaultFinalSide; // UpDown22/Edit13 "Разрешение в пикселях"
    bool viewerOneToOne = false;              // SpeedButton17 "+"
    bool previewButtonDown = false; // SpeedButton35 "Предварительный просмотр"
    int32_t rotationDeg = 0;        // UpDown39/Edit14 "Угол поворота", -360..360
    bool rotationSmear = false;     // CheckBox17 "С размытием" (not stored)
    int32_t correctionLines = 1000; // UpDown40/Edit17 "Кол-во линий", 1..10000
    int32_t smearTolerance = 3;     // UpDown41/Edit18 "Допуск", 1..20
    int32_t clickAction =
        0; // ComboBox2 "На клик": 0 "Нет", 1 "Заливка", 2 "Коррекция" (not stored)
    bool exPrinting = false; // CheckBox16 "EX-метод" (not stored)
    bool useSubPicture = false; // CheckBox18 "Использовать подрисунок" (not stored)
    int32_t subPictureWidthPct = 100;  // TrackBar5 "X:", 1..200 (not stored)
    int32_t subPictureHeightPct = 100; // TrackBar6 "Y:", 1..200 (not stored)
    QImage subPicture;                 // Image6 (not stored); a colour picture larger than it can
                                       // be drawn is kept reduced to that size (sub_picture_group)
    bool cornerStars = false;          // CheckBox11, hidden, no effect
    bool demo = false;                 // CheckBox15, hidden (not stored)
};

// The model values that the parameter file stores, with their start-up
// values. The seal state and the file's record share them, so a value and its
// start-up value are declared once.
struct StoredModelValues {
    StoredModelValues() { textRings[1].marginTop = 0.2; }

    // Outline ("Форма"); the sides themselves are kept by the state and the
    // record each in its own container.
    uint8_t shapeKind = kShapeCircle;
    bool shapeReady = true;
    bool polyDrawing = false;
    bool polyOpenSide = false;
    int32_t sideCount = 0;
    int32_t cornerCount = 3;
    double radius = 19.0;
    double radiusX = 19.0;
    double radiusY = 19.0;
    int32_t sealSizeMm = 40; // the field size F, 1..200
    int32_t editorRadiusPx = 71;
    int32_t editorRadiusXPx = 71;
    int32_t editorRadiusYPx = 71;
    double inscribedRadius = 0.0; // written by every rendering

    // Frame and outline line.
    double frameLine1 = 0.4;
    double frameLine2 = 0.2;
    double frameGap = 0.4;
    TColor frameColour = 0;
    TBandStyle frameStyle{1.5, 40, true, false};
    double defaultFrameThickness = 1.5;
    int32_t defaultFrameCount = 40;
    double outlineThickness = 0.3;

    // Text rings.
    std::array<TTextRing, kRingCount + 1> textRings{};
    std::array<QImage, kRingCount + 1> underlinePictures; // one bit per pixel
    double ringMmPerPoint = 0.2;
    double ringLetterSpacing = 0.2;
    bool autoDistribute = true;
    bool minimalMargin = false;
    bool splitBySides = false;
    uint8_t selectedRing = 1;
    uint8_t activeRingEditor = 1;

    // Centre text.
    double centreMmPerPoint = 0.5;
    int32_t centreCharWidthPct = 100;
    int32_t centreCharHeightPct = 100;
    double centreLetterSpacing = 0.1;
    double centreLineSpacing = 0.1;

    // Centre pictures, slots 1..5.
    int32_t selectedPicture = 1;
    std::array<bool, kCentrePicCount + 1> centrePicShown{false, true, false, false, false, false};
    std::array<bool, kCentrePicCount + 1> centrePicAutoSize{true, true, true, true, true, true};
    std::array<TColor, kCentrePicCount + 1> centrePicColour{};
    std::array<TColor, kCentrePicCount + 1> centrePicColourAtLoad{};
    std::array<int32_t, kCentrePicCount + 1> centrePicWidthPct{90, 90, 90, 90, 90, 90};
    std::array<int32_t, kCentrePicCount + 1> centrePicHeightPct{90, 90, 90, 90, 90, 90};
    std::array<double, kCentrePicCount + 1> centrePicOffsetX{};
    std::array<double, kCentrePicCount + 1> centrePicOffsetY{};
    std::array<QImage, kCentrePicCount + 1> centrePicBitmap; // one-colour masks

    // Ink colour and correction mode.
    TColor inkColour = 0;
    bool correctionBlur = true;

    // Sheet and seal placement, cm: an A4 sheet with the seal's centre at
    // 10.5 cm, 10 cm.
    double sheetWidthCm = 21.0;
    double sheetHeightCm = 29.7;
    double sealPosXCm = 10.5;
    double sealPosYCm = 10.0;

    // Stored, read by nothing.
    int32_t reservedInt = 0;
    bool reservedFlag = false;
};

struct SealState : StoredModelValues {
    // The start-up design, with the built-in pictures.
    SealState();

    std::array<TSide, kMaxSides + 1> outlineSides{};

    // The sub-picture's offset, mm (not stored).
    double subPictureOffsetX = 0.0;
    double subPictureOffsetY = 0.0;

    // Settings held only by the editor's controls.
    ControlSettings controls;

    // Pixels that `mm` millimetres take in a target whose sealSizeMm millimetres
    // span `spanPx` pixels, rounded half to even. A field size of 0 or less (a
    // moment's state while it is being typed) counts as 1.
    int32_t mmtop(int32_t spanPx, double mm) const;
    // Millimetres for `px` pixels of the 150-pixel outline editor, counted from
    // its centre pixel. A field size of 0 or less counts as 1.
    double ptomm(int32_t px) const;

    // The field size used for conversions: sealSizeMm, or 1 while it is not positive.
    int32_t effectiveSealSizeMm() const { return sealSizeMm > 0 ? sealSizeMm : 1; }
};

// Constant tables.
extern const std::array<const char*, kStarCount + 1> starFontName; // 1..17
extern const std::array<uint8_t, kStarCount + 1> starChar;         // 1..17
extern const std::array<const char*, kCharsetCount> charsetName;   // 0..19
extern const std::array<int32_t, kCharsetCount> charsetCode;       // 0..19; -1 "Other"

} // namespace morvi
