#pragma once
// The program's dialogs: Qt's message boxes and standard dialogs.
#include "output/dialogs.h"

#include <memory>

class QColorDialog;
class QFileDialog;
class QWidget;

namespace morvi {

// The dialogs as QtDialogs shows them, made and read apart from showing them,
// so that tests drive the real dialogs without a modal loop. The file dialogs
// are Qt's own (not the desktop's), the same on every desktop.
enum class OpenedName { ExistingFile, AsTyped };
std::unique_ptr<QFileDialog> makeOpenDialog(const QString& filter, OpenedName name,
                                            QWidget* parent);
// The file a finished dialog chose; nothing when it was cancelled.
std::optional<ChosenFile> chosenFile(const QFileDialog& dialog);
std::unique_ptr<QColorDialog> makeColourDialog(TColor initial, QWidget* parent);
// The colour a finished dialog chose; nothing when it was cancelled.
std::optional<TColor> chosenColour(const QColorDialog& dialog);

class QtDialogs : public Dialogs {
  public:
    // parent: the window the dialogs are modal to (may be null).
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    void message(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<ChosenFile> openFile(const QString& filter) override;
    std::optional<ChosenFile> openFileAsTyped(const QString& filter) override;
    std::optional<ChosenFile> saveFile(const QString& filter) override;
    std::optional<TColor> chooseColour() override;
    std::optional<CharFormat> chooseFont(const CharFormat& initial) override;
    bool choosePrinter(QPrinter& printer) override;

  private:
    QWidget* parent_;
    TColor lastColour_ = 0; // the colour the shared colour dialog opens on
};

} // namespace morvi
