#include "editor/stored_controls_read.h"

#include "editor/colour_swatch.h"
#include "editor/named_controls.h"
#include "editor/up_down.h"
#include "model/control_bindings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

namespace morvi {

namespace {

void readValue(const NamedControls& controls, const char* name, int32_t& value) {
    const QLatin1StringView full(name);
    const bool caption = full.endsWith(QLatin1StringView(".caption"));
    if (caption) {
        if (auto* swatch = controls.find<ColourSwatch>(full.chopped(8)))
            value = swatch->captionColour();
    } else if (auto* spin = controls.find<QSpinBox>(full)) {
        value = spin->value();
    } else if (auto* swatch = controls.find<ColourSwatch>(full)) {
        value = swatch->colour();
    } else if (auto* bar = controls.find<QSlider>(full)) {
        value = bar->value();
    } else if (auto* upDown = controls.find<UpDown>(full)) {
        value = upDown->position();
    }
}

} // namespace

void readStoredControls(const QWidget& window, ParameterRecord& record) {
    const NamedControls controls(window);
    forEachControlText(record.texts, [&](const char* name, QString& text) {
        const ControlBinding* row = bindingByName(QString::fromLatin1(name));
        if (row != nullptr && row->text == TextForm::Star) {
            // The star field shows a stand-in for the character of a symbol face,
            // which code page 1251 may lack; the file keeps the star table's
            // character of the shown ring.
            const size_t ring =
                static_cast<size_t>(std::clamp<int>(record.selectedRing, 1, kRingCount));
            text = starText(record.textRings[ring].starKind);
        } else if (row != nullptr && row->rewritesText) {
            // The canonical text the record holds, which the field shows once
            // editing ends: it may hold a text still being typed ("25,").
        } else if (auto* field = controls.find<QLineEdit>(name)) {
            text = field->text();
        } else if (auto* box = controls.find<QComboBox>(name)) {
            text = box->currentText();
        }
    });
    forEachCheckBox(record, [&](const char* name, bool& ticked) {
        if (auto* box = controls.find<QCheckBox>(name)) ticked = box->isChecked();
    });
    forEachSpeedButton(record, [&](const char* name, bool& down) {
        // Command buttons are never down.
        if (auto* button = controls.find<QAbstractButton>(name))
            down = button->isCheckable() && button->isChecked();
    });
    forEachControlValue(record.values, [&](const char* name, int32_t& value, ValueKind) {
        readValue(controls, name, value);
    });
}

} // namespace morvi
