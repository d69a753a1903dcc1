#include "editor/ring_texts_page.h"

#include "editor/editor_context.h"
#include "editor/editor_popup_menu.h"
#include "editor/font_controls.h"
#include "editor/rich_text_editor.h"

#include <QGridLayout>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvi {

namespace {

RichTextEditor* makeEditor(const char* name, EditorPopupMenu* menu, QWidget* parent) {
    auto* editor = new RichTextEditor(parent);
    editor->setObjectName(QLatin1String(name));
    editor->setPopupMenu(menu);
    return editor;
}

QToolButton* makeClearButton(const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("Очистить"));
    return button;
}

} // namespace

RingTextsPage::RingTextsPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("RingTextsPage"));
    menu_ = new EditorPopupMenu(this);
    upper_ = makeEditor("Editor1", menu_, this);
    lower_ = makeEditor("Editor2", menu_, this);
    fontControls_ = new FontControls(kRingFontControlNames, context_, this);
    clearUpper_ = makeClearButton("SpeedButton9", this);
    clearLower_ = makeClearButton("SpeedButton10", this);

    auto* texts = new QGridLayout;
    texts->addWidget(new QLabel(QStringLiteral("Верхние строки"), this), 0, 0);
    texts->addWidget(clearUpper_, 0, 1, Qt::AlignRight);
    texts->addWidget(upper_, 1, 0, 1, 2);
    texts->addWidget(new QLabel(QStringLiteral("Нижние строки"), this), 2, 0);
    texts->addWidget(clearLower_, 2, 1, Qt::AlignRight);
    texts->addWidget(lower_, 3, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fontControls_);
    layout->addLayout(texts, 1);

    followActiveEditor();
    connect(upper_, &RichTextEditor::edited, this, &RingTextsPage::upperChanged);
    connect(lower_, &RichTextEditor::edited, this, &RingTextsPage::lowerChanged);
    connect(upper_, &RichTextEditor::entered, this, [this] { entered(1); });
    connect(lower_, &RichTextEditor::entered, this, [this] { entered(2); });
    // Editor1SelectionChange serves both editors and shows the active one.
    for (RichTextEditor* editor : {upper_, lower_}) {
        connect(editor, &QTextEdit::cursorPositionChanged, fontControls_,
                &FontControls::showSelection);
        connect(editor, &QTextEdit::selectionChanged, fontControls_, &FontControls::showSelection);
    }
    connect(fontControls_, &FontControls::mmPerPointChanged, this, [this] { context_.showr(); });
    connect(clearUpper_, &QToolButton::clicked, this, [this] { clear(*upper_); });
    connect(clearLower_, &QToolButton::clicked, this, [this] { clear(*lower_); });
}

void RingTextsPage::startUp() {
    fontControls_->startUp();
    for (const uint8_t n : {uint8_t{2}, uint8_t{1}}) {
        entered(n);
        (n == 1 ? *upper_ : *lower_).applyStartUpFont();
        fontControls_->showSelection();
    }
}

void RingTextsPage::takeTextsFromEditors() {
    SealState& s = context_.state;
    s.controls.upperText = upper_->richText();
    s.controls.lowerText = lower_->richText();
}

void RingTextsPage::showDesign() {
    followActiveEditor();
    fontControls_->showSizeInMm();
}

void RingTextsPage::followActiveEditor() {
    fontControls_->setEditor(context_.state.activeRingEditor == 2 ? lower_ : upper_);
}

void RingTextsPage::upperChanged() {
    SealState& s = context_.state;
    if (s.controls.angleQuotes) upper_->convertAngleQuotes();
    s.controls.upperText = upper_->richText();
    context_.showr();
}

void RingTextsPage::lowerChanged() {
    SealState& s = context_.state;
    if (s.controls.angleQuotes) lower_->convertAngleQuotes();
    s.controls.lowerText = lower_->richText();
    context_.showr();
}

void RingTextsPage::entered(uint8_t editor) {
    context_.state.activeRingEditor = editor;
    fontControls_->setEditor(editor == 1 ? upper_ : lower_);
}

void RingTextsPage::clear(RichTextEditor& editor) {
    // As the user deleting everything: the change handler stores the empty text.
    QTextCursor cursor(editor.document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    context_.showr(); // also when it was empty already
}

} // namespace morvi
