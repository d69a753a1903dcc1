/*
 * Builds the cut, copy and paste menu and passes each choice to the editor that showFor stored;
 * the choice does nothing once that editor is deleted, because the guarded pointer then reads
 * null.
 */
#include "editor/editor_popup_menu.h"

#include <QAction>

namespace morvi {

EditorPopupMenu::EditorPopupMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("PopupMenu1"));
    cut_ = addAction(QStringLiteral("Вырезать"));
    cut_->setObjectName(QStringLiteral("N4"));
    copy_ = addAction(QStringLiteral("Копировать"));
    copy_->setObjectName(QStringLiteral("N11"));
    paste_ = addAction(QStringLiteral("Вставить"));
    paste_->setObjectName(QStringLiteral("N12"));
    connect(cut_, &QAction::triggered, this, [this] {
        if (target_) target_->cut();
    });
    connect(copy_, &QAction::triggered, this, [this] {
        if (target_) target_->copy();
    });
    connect(paste_, &QAction::triggered, this, [this] {
        if (target_) target_->paste();
    });
}

void EditorPopupMenu::showFor(QTextEdit* editor, const QPoint& globalPos) {
    // Stored before popup, which returns at once; the actions read it later.
    target_ = editor;
    popup(globalPos);
}

} // namespace morvi
