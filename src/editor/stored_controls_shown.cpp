#include "editor/stored_controls_shown.h"

#include "editor/colour_swatch.h"
#include "editor/named_controls.h"
#include "editor/rich_text_editor.h"
#include "editor/up_down.h"
#include "model/control_bindings.h"
#include "platform/number_text.h"
#include "platform/rich_text_document.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>

namespace morvi {

namespace {

void showRichText(RichTextEditor& editor, const RichText& text) {
    editor.setRichText(text);
    const int end = editor.document()->characterCount() - 1;
    QTextCursor caret(editor.document());
    caret.setPosition(std::min(kReadCaretPosition, end));
    // At the end the next character typed takes the text's typing format.
    if (caret.position() == end) caret.setCharFormat(toTextCharFormat(text.typingFormat));
    editor.setTextCursor(caret);
}

// A real field's text as the user's locale writes it: a design saved under a
// locale with the other decimal separator reads without a conversion message
// and its fields step and save as the user's own.
QString shownText(const char* name, const QString& text) {
    const ControlBinding* row = bindingByName(QString::fromLatin1(name));
    const bool real =
        row != nullptr && row->kind == ControlKind::TextField && row->type == ValueType::Real;
    return real ? withLocaleSeparator(text) : text;
}

void showText(const NamedControls& controls, const char* name, const QString& text) {
    if (auto* field = controls.find<QLineEdit>(name)) {
        field->setText(shownText(name, text));
    } else if (auto* box = controls.find<QComboBox>(name)) {
        const QSignalBlocker quiet(box);
        if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
    }
}

// A pressed state runs no handler. Pressing a button of a group releases the
// others, as a click would; releasing the group's pressed one is allowed here.
void showPressed(QAbstractButton& button, bool down) {
    if (!button.isCheckable()) return;
    QButtonGroup* group = button.group();
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive && !down) group->setExclusive(false);
    {
        const QSignalBlocker quiet(button);
        button.setChecked(down);
    }
    if (exclusive && !down) group->setExclusive(true);
}

void showValue(const NamedControls& controls, const char* name, int32_t value) {
    if (auto* spin = controls.find<QSpinBox>(name)) {
        spin->setValue(value);
    } else if (auto* swatch = controls.find<ColourSwatch>(name)) {
        swatch->setColour(static_cast<TColor>(value));
    } else if (auto* bar = controls.find<QSlider>(name)) {
        bar->setValue(value);
    } else if (auto* upDown = controls.find<UpDown>(name)) {
        // A field that already reads as this position keeps its text: "0" or
        // "1500" typed beside an up-down of 1..999 stays as it was saved.
        if (QLineEdit* field = upDown->field()) {
            const std::optional<int32_t> shown = parseWhole(field->text());
            const auto inRange = [upDown](int32_t v) {
                return std::clamp(v, upDown->minimum(), upDown->maximum());
            };
            if (shown && inRange(*shown) == inRange(value)) return;
        }
        upDown->setPosition(value);
    }
}

// The value a field's handler stores for `text` (corrected), or nothing when
// the text is no number of the field's kind.
std::optional<double> storedFor(const ControlBinding& row, const QString& text) {
    if (row.type == ValueType::Whole) {
        const std::optional<int32_t> v = parseWhole(text);
        if (!v) return std::nullopt;
        return correctedWhole(row, *v);
    }
    const std::optional<double> v = parseReal(text);
    if (!v) return std::nullopt;
    return correctedReal(row, *v);
}

std::optional<double> designValue(const ControlBinding& row, const SealState& state) {
    if (row.type == ValueType::Whole) {
        const std::optional<int32_t> v = wholeValue(row, state);
        if (!v) return std::nullopt;
        return *v;
    }
    return realValue(row, state);
}

} // namespace

void showStoredControls(QWidget& window, const ParameterRecord& record) {
    const NamedControls controls(window);
    const std::pair<const char*, const RichText*> texts[] = {{"Editor1", &record.upperText},
                                                             {"Editor2", &record.lowerText},
                                                             {"editorc", &record.centreText}};
    for (const auto& [name, text] : texts)
        if (auto* editor = controls.find<RichTextEditor>(name)) showRichText(*editor, *text);

    forEachControlText(record.texts, [&](const char* name, const QString& text) {
        showText(controls, name, text);
    });
    forEachCheckBox(record, [&](const char* name, bool ticked) {
        if (auto* box = controls.find<QCheckBox>(name)) box->setChecked(ticked);
    });
    forEachSpeedButton(record, [&](const char* name, bool down) {
        if (auto* button = controls.find<QAbstractButton>(name)) showPressed(*button, down);
    });
    forEachControlValue(record.values, [&](const char* name, int32_t value, ValueKind) {
        showValue(controls, name, value);
    });
}

void keepStoredTexts(QWidget& window, const ParameterRecord& record, const SealState& state) {
    const NamedControls controls(window);
    forEachControlText(record.texts, [&](const char* name, const QString& stored) {
        const ControlBinding* row = bindingByName(QString::fromLatin1(name));
        // Fields that rewrite their text show it canonical whatever was stored.
        if (row == nullptr || row->handler != Handler::Pattern || row->rewritesText) return;
        auto* field = controls.find<QLineEdit>(name);
        const QString text = shownText(name, stored);
        if (field == nullptr || field->text() == text) return;
        const std::optional<double> value = designValue(*row, state);
        if (value && storedFor(*row, text) == value) field->setText(text);
    });
}

} // namespace morvi
