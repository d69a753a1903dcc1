#pragma once
// Dialogs for tests: records every message and answers each dialog with the
// next queued choice; an empty queue answers as a cancelled dialog (or "no").
#include "output/dialogs.h"

#include <QPrinter>
#include <QStringList>
#include <deque>
#include <vector>

namespace morvi::testing_support {

class RecordingDialogs : public Dialogs {
  public:
    QStringList messages; // message() texts, in order
    QStringList errors;   // error() texts, in order
    QStringList questions;
    QStringList filters;        // the filter of each file dialog shown
    QStringList asTypedFilters; // the filter of each open dialog that takes a name as typed

    std::deque<bool> confirmAnswers;
    std::deque<std::optional<ChosenFile>> fileAnswers;
    std::deque<std::optional<TColor>> colourAnswers;
    std::deque<std::optional<CharFormat>> fontAnswers;
    std::vector<CharFormat> fontInitials; // the format each font dialog started from
    // The colour each colour dialog opened on: as the program's shared dialog
    // does, the colour last chosen in it (black before the first choice).
    std::vector<TColor> colourInitials;
    std::deque<bool> printerAnswers;
    // When set, an accepted print dialog sends the job to this PDF file.
    QString printToFile;

    void message(const QString& text) override { messages << text; }
    void error(const QString& text) override { errors << text; }
    bool confirm(const QString& text) override {
        questions << text;
        return take(confirmAnswers, false);
    }
    std::optional<ChosenFile> openFile(const QString& filter) override {
        filters << filter;
        return take(fileAnswers, std::optional<ChosenFile>{});
    }
    std::optional<ChosenFile> openFileAsTyped(const QString& filter) override {
        asTypedFilters << filter;
        return openFile(filter);
    }
    std::optional<ChosenFile> saveFile(const QString& filter) override {
        filters << filter;
        return take(fileAnswers, std::optional<ChosenFile>{});
    }
    std::optional<TColor> chooseColour() override {
        colourInitials.push_back(lastColour_);
        const std::optional<TColor> chosen = take(colourAnswers, std::optional<TColor>{});
        if (chosen) lastColour_ = *chosen;
        return chosen;
    }
    std::optional<CharFormat> chooseFont(const CharFormat& initial) override {
        fontInitials.push_back(initial);
        return take(fontAnswers, std::optional<CharFormat>{});
    }
    bool choosePrinter(QPrinter& printer) override {
        const bool accepted = take(printerAnswers, false);
        if (accepted && !printToFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printToFile);
        }
        return accepted;
    }

  private:
    TColor lastColour_ = 0;

    template <typename T> static T take(std::deque<T>& queue, T fallback) {
        if (!queue.empty()) {
            fallback = std::move(queue.front());
            queue.pop_front();
        }
        return fallback;
    }
};

} // namespace morvi::testing_support
