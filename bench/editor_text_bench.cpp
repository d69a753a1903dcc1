// The text pages in the main window: one keystroke in the upper ring editor
// holding 10 rings of 40 characters, through the editor's change handler (the
// text stored in the seal state, the redraw armed); and changel, showing a
// ring's record in the controls of the page "Параметры строк".
#include "editor/main_window.h"
#include "editor/rich_text_editor.h"
#include "editor/ring_params_page.h"
#include "editor/ring_texts_page.h"
#include "support/recording_dialogs.h"

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>

using namespace morvi;

namespace {

struct Editor {
    testing_support::RecordingDialogs dialogs;
    RandomGenerator random{1};
    SealState state;
    MainWindow window{state, dialogs, random};
};

void press(QWidget* widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

void BM_RingEditorKeystroke(benchmark::State& state) {
    morvi::bench::ensureApplication();
    Editor e;
    RichTextEditor& editor = e.window.ringTextsPage().upperEditor();
    RichText text;
    const QString line = QStringLiteral("ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ");
    for (int ring = 0; ring < 10; ++ring) {
        RichParagraph p;
        for (QChar ch : line.left(40)) p.chars.push_back({ch.unicode(), CharFormat{}});
        text.paragraphs.push_back(p);
    }
    editor.setRichText(text);
    QTextCursor middle = editor.textCursor();
    middle.setPosition(5 * 41 + 20); // the middle of ring 6
    editor.setTextCursor(middle);
    for (auto _ : state) {
        // A character typed and taken back, so every round starts from the same text.
        press(&editor, Qt::Key_unknown, QStringLiteral("Ж"));
        press(&editor, Qt::Key_Backspace, QString());
    }
    state.SetItemsProcessed(state.iterations() * 2);
    if (e.state.controls.upperText.paragraphs.size() != 10) state.SkipWithError("text changed");
}
BENCHMARK(BM_RingEditorKeystroke)->Unit(benchmark::kMicrosecond);

void BM_Changel(benchmark::State& state) {
    morvi::bench::ensureApplication();
    Editor e;
    e.state.textRings[7].marginTop = 1.5;
    e.state.textRings[7].underlineFromPictures = true;
    e.state.textRings[7].starKind = 9;
    RingParamsPage& page = e.window.ringParamsPage();
    int round = 0;
    for (auto _ : state) {
        // Alternate between two different rings, so every control changes.
        e.state.selectedRing = (round++ % 2) ? 7 : 1;
        page.changel();
    }
}
BENCHMARK(BM_Changel)->Unit(benchmark::kMicrosecond);

} // namespace
