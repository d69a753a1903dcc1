/*
 * Implements the program's dialog interface with Qt's dialogs, each call blocking until the user
 * finishes. Open-file and colour dialogs are built by one free function, run here, then read by
 * another, while the save dialog uses Qt's static call. Both file routes end in the same helper,
 * which pairs the path with the position of its filter. The last accepted colour is the only state
 * carried between calls.
 */
#include "editor/qt_dialogs.h"

#include "editor/text_font_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace morvi {

// For example "Bitmaps not packed (*.bmp)|*.bmp" splits into two parts, and only part 0, "Bitmaps
// not packed (*.bmp)", is kept as a Qt filter.
QStringList qtFilters(const QString& filter) {
    // Descriptions stand at the even places; each already names its patterns.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i < parts.size(); i += 2) result << parts[i];
    return result;
}

namespace {

QString applicationTitle() {
    return QApplication::applicationName();
}

// An empty path means nothing was chosen. The index counts filters from 0, and a selected filter
// not found in the list falls back to 0.
std::optional<ChosenFile> chosen(const QString& path, const QStringList& filters,
                                 const QString& selected) {
    if (path.isEmpty()) return std::nullopt;
    const auto index = filters.indexOf(selected);
    return ChosenFile{path, index < 0 ? 0 : static_cast<int>(index)};
}

} // namespace

void QtDialogs::message(const QString& text) {
    QMessageBox::information(parent_, applicationTitle(), text);
}

void QtDialogs::error(const QString& text) {
    QMessageBox::critical(parent_, applicationTitle(), text);
}

bool QtDialogs::confirm(const QString& text) {
    // Any answer other than Yes, including closing the box, counts as a refusal.
    return QMessageBox::question(parent_, applicationTitle(), text) == QMessageBox::Yes;
}

std::unique_ptr<QFileDialog> makeOpenDialog(const QString& filter, OpenedName name,
                                            QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A name typed without its extension is no file yet; the caller adds it.
    dialog->setFileMode(name == OpenedName::AsTyped ? QFileDialog::AnyFile
                                                    : QFileDialog::ExistingFile);
    dialog->setNameFilters(qtFilters(filter));
    return dialog;
}

std::optional<ChosenFile> chosenFile(const QFileDialog& dialog) {
    // Valid only after the dialog has finished: until it is accepted, this returns nothing even if
    // a file is already highlighted.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    // value(0) yields an empty string for an empty selection, which chosen() turns into nothing.
    return chosen(dialog.selectedFiles().value(0), dialog.nameFilters(),
                  dialog.selectedNameFilter());
}

std::unique_ptr<QColorDialog> makeColourDialog(TColor initial, QWidget* parent) {
    auto dialog = std::make_unique<QColorDialog>(parent);
    dialog->setCurrentColor(QColor::fromRgb(toQRgb(initial)));
    return dialog;
}

std::optional<TColor> chosenColour(const QColorDialog& dialog) {
    if (dialog.result() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return fromQRgb(dialog.selectedColor().rgb());
}

std::optional<ChosenFile> QtDialogs::openFile(const QString& filter) {
    const auto dialog = makeOpenDialog(filter, OpenedName::ExistingFile, parent_);
    dialog->exec();
    return chosenFile(*dialog);
}

std::optional<ChosenFile> QtDialogs::openFileAsTyped(const QString& filter) {
    const auto dialog = makeOpenDialog(filter, OpenedName::AsTyped, parent_);
    dialog->exec();
    return chosenFile(*dialog);
}

std::optional<ChosenFile> QtDialogs::saveFile(const QString& filter) {
    // The callers ask before replacing a file themselves, after adding the
    // extension the design requires.
    const QStringList filters = qtFilters(filter);
    // Passed by pointer both ways: it preselects the first filter and comes back holding the one
    // the user left selected, from which chosen() takes the index.
    QString selected = filters.value(0);
    const QString path = QFileDialog::getSaveFileName(parent_, QString(), QString(),
                                                      filters.join(QStringLiteral(";;")), &selected,
                                                      QFileDialog::DontConfirmOverwrite);
    return chosen(path, filters, selected);
}

std::optional<TColor> QtDialogs::chooseColour() {
    // A new dialog each time: a colour only looked at before Cancel is not kept.
    const auto dialog = makeColourDialog(lastColour_, parent_);
    dialog->exec();
    const std::optional<TColor> chosen = chosenColour(*dialog);
    // Updated only on acceptance, so after a cancel the next dialog opens on the previously
    // accepted colour, or on 0 if there was none.
    if (chosen) lastColour_ = *chosen;
    return chosen;
}

std::optional<CharFormat> QtDialogs::chooseFont(const CharFormat& initial) {
    TextFontDialog dialog(initial, parent_);
    dialog.exec();
    return dialog.chosenFormat();
}

bool QtDialogs::choosePrinter(QPrinter& printer) {
    // The dialog works on the caller's printer itself, so accepted settings land there and the
    // result only says whether to go on.
    QPrintDialog dialog(&printer, parent_);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace morvi
