#include "model/param_bridge.h"

#include "model/control_bindings.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace morvi {
namespace {

// Colours of the panels that only contain other controls: references to the
// window system's button-face and window-text colours (a TColor whose high byte
// is 0x80 names a system colour by its index).
constexpr TColor kSystemButtonFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor kSystemWindowText = static_cast<TColor>(0x80000008u);

// ---------------------------------------------------------------------------
// The controls' rows, walked in file order and matched to the binding table by
// name. A control without a row keeps its start-up value.

const ControlBinding* rowOf(const char* name) {
    return bindingByName(QString::fromLatin1(name));
}

void writeControlRows(const SealState& s, ParameterRecord& rec) {
    forEachControlText(rec.texts, [&](const char* name, QString& text) {
        if (const ControlBinding* b = rowOf(name)) text = controlText(*b, s);
    });
    forEachCheckBox(rec, [&](const char* name, bool& ticked) {
        if (const ControlBinding* b = rowOf(name)) ticked = flagValue(*b, s).value_or(false);
    });
    forEachSpeedButton(rec, [&](const char* name, bool& down) {
        if (const ControlBinding* b = rowOf(name)) down = flagValue(*b, s).value_or(false);
    });
    forEachControlValue(rec.values, [&](const char* name, int32_t& value, ValueKind) {
        const QByteArray full(name);
        const bool caption = full.endsWith(".caption");
        const ControlBinding* b = rowOf(caption ? full.chopped(8).constData() : name);
        if (full.startsWith("Panel")) {
            // Panels that only contain other controls show the window system's
            // colours; a colour swatch shows its colour under the complement.
            const std::optional<int32_t> colour = b ? wholeValue(*b, s) : std::nullopt;
            if (!colour)
                value = caption ? kSystemWindowText : kSystemButtonFace;
            else
                value = caption ? complementColour(*colour) : *colour;
        } else if (b) {
            // Steppers count clicks, which nothing keeps: their start positions.
            value = controlPosition(*b, s);
        }
    });
}

// The number stored as the text of the field an up-down writes, as its
// handler stores it, when the up-down's position `position` is that number
// brought into its range; nothing otherwise.
std::optional<int32_t> typedBeside(const ParameterRecord& rec, const ControlBinding& upDown,
                                   int32_t position) {
    if (upDown.kind != ControlKind::UpDown || upDown.buddy == ControlId::Count) return std::nullopt;
    const ControlBinding& field = binding(upDown.buddy);
    std::optional<int32_t> typed;
    forEachControlText(rec.texts, [&](const char* name, const QString& text) {
        if (qstrcmp(name, field.objectName) == 0) typed = parseWhole(text);
    });
    const auto inRange = [&](int32_t v) { return std::clamp(v, upDown.low, upDown.high); };
    if (!typed || inRange(*typed) != inRange(position)) return std::nullopt;
    return correctedWhole(field, *typed);
}

void restoreControlRows(const ParameterRecord& rec, SealState& s) {
    forEachCheckBox(rec, [&](const char* name, bool ticked) {
        const ControlBinding* b = rowOf(name);
        if (b && b->restoredFromControl) setFlag(*b, s, ticked);
    });
    forEachSpeedButton(rec, [&](const char* name, bool down) {
        const ControlBinding* b = rowOf(name);
        if (b && b->restoredFromControl) setFlag(*b, s, down);
    });
    // Each control keeps a value within its range; a number typed beyond the
    // range of an up-down into its field is the value, the up-down showing the
    // end of its range, as it was when the design was saved.
    forEachControlValue(rec.values, [&](const char* name, int32_t value, ValueKind) {
        const ControlBinding* b = rowOf(name);
        if (!b || !b->restoredFromControl) return;
        if (const std::optional<int32_t> typed = typedBeside(rec, *b, value))
            setWhole(*b, s, *typed);
        else
            setFromPosition(*b, s, value);
    });
}

} // namespace

ParameterRecord recordFromState(const SealState& s, const StoredRenderValues& render,
                                const StoredEditorValues& editor) {
    ParameterRecord rec;
    static_cast<StoredModelValues&>(rec) = s;
    static_cast<StoredRenderValues&>(rec) = render;
    static_cast<StoredEditorValues&>(rec) = editor;
    // A path grown beyond the double range would make the file unreadable; the
    // value has no effect when read.
    if (!std::isfinite(rec.pathLength)) rec.pathLength = 0.0;

    // The editor never holds more sides than the table stores.
    rec.sideCount = std::clamp(s.sideCount, 0, kMaxStoredSides);
    rec.outlineSides.assign(s.outlineSides.begin(),
                            s.outlineSides.begin() + rec.sideCount + kExtraStoredSides);

    rec.upperText = s.controls.upperText;
    rec.lowerText = s.controls.lowerText;
    rec.centreText = s.controls.centreText;
    writeControlRows(s, rec);
    return rec;
}

void applyRecordToState(const ParameterRecord& rec, SealState& s, StoredRenderValues& render,
                        StoredEditorValues& editor) {
    applyRecordToState(rec, s, render);
    editor = rec;
}

void applyRecordToState(const ParameterRecord& rec, SealState& s, StoredRenderValues& render) {
    static_cast<StoredModelValues&>(s) = rec;
    render = rec;
    const size_t sides = std::min(rec.outlineSides.size(), s.outlineSides.size());
    std::copy_n(rec.outlineSides.begin(), sides, s.outlineSides.begin());

    s.controls.upperText = rec.upperText;
    s.controls.lowerText = rec.lowerText;
    s.controls.centreText = rec.centreText;
    // Last, the settings that the controls decide.
    restoreControlRows(rec, s);
}

} // namespace morvi
