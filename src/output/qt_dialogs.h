#pragma once
// The program's dialogs: Qt's message boxes and standard dialogs.
#include "output/dialogs.h"

class QWidget;

namespace morvi {

class QtDialogs : public Dialogs {
  public:
    // parent: the window the dialogs are modal to (may be null).
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    void message(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<ChosenFile> openFile(const QString& filter) override;
    std::optional<ChosenFile> saveFile(const QString& filter) override;
    std::optional<TColor> chooseColour(TColor initial) override;
    std::optional<CharFormat> chooseFont(const CharFormat& initial) override;
    bool choosePrinter(QPrinter& printer) override;

  private:
    QWidget* parent_;
};

} // namespace morvi
