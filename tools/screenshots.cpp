// Writes the pictures that the README and the help page show, into one folder
// (by default docs/help/documentation_files, beside the help page, which the
// build copies next to the program with its pictures): each page of the main
// window with a sample design typed in, the sample seal as the preview renders
// it, the preview window, and the last page again once the final seal has been
// made and given inaccuracy lines from the top left. Runs without a display on
// the offscreen platform. The pictures in the tree are made in the Russian
// locale (LC_ALL=ru_RU.UTF-8); in another one they come out different.
//
//   screenshots [folder]
#include "editor/centre_page.h"
#include "editor/main_window.h"
#include "editor/preview_window.h"
#include "editor/qt_dialogs.h"
#include "editor/rich_text_editor.h"
#include "editor/ring_texts_page.h"
#include "platform/raster.h"
#include "render/renderer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <cstdio>
#include <memory>

namespace {

// Paragraphs in one format each.
morvi::RichText sampleText(std::initializer_list<const char*> lines, const char* face, int sizePt,
                           bool bold) {
    morvi::RichText text;
    morvi::CharFormat format;
    format.faceName = QString::fromUtf8(face);
    format.charset = 204;
    format.sizePt = sizePt;
    format.bold = bold;
    text.typingFormat = format;
    for (const char* line : lines) {
        morvi::RichParagraph p;
        for (QChar ch : QString::fromUtf8(line)) p.chars.push_back({ch.unicode(), format});
        text.paragraphs.push_back(p);
    }
    return text;
}

// A sample design typed into the start-up one: two rings and two centre lines,
// ring 1 underlined, and the coat of arms of slot 1 switched off so that the
// centre text stands alone, as on an ordinary company seal. "Автораспределение"
// shares ring 1 between its upper and lower text, which would meet end to end;
// blanks around the lower text leave the gap a real seal has between them.
void fillSampleDesign(morvi::MainWindow& window) {
    window.ringTextsPage().upperEditor().setRichText(
        sampleText({"ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ", "* ДЛЯ ДОКУМЕНТОВ *"},
                   "Liberation Sans", 12, true));
    window.ringTextsPage().lowerEditor().setRichText(
        sampleText({"   г. МОСКВА   ", ""}, "Liberation Serif", 12, false));
    window.centrePage().editor().setRichText(
        sampleText({"ООО", "«РОГА И КОПЫТА»"}, "Liberation Sans", 5, true));
    if (auto* thickness = window.findChild<QLineEdit*>(QStringLiteral("LabeledEdit5")))
        thickness->setText(QLocale().toString(0.3)); // typed as the user's locale writes it
    auto* arms = window.findChild<QCheckBox*>(QStringLiteral("CheckBox12"));
    if (arms && arms->isChecked()) arms->click(); // as the user unticks it
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral("docs/help/documentation_files");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "screenshots: cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }

    morvi::SealState state;
    morvi::RandomGenerator random(1);
    morvi::QtDialogs dialogs; // never shown: the tool only looks
    morvi::MainWindow window(state, dialogs, random);
    fillSampleDesign(window);
    window.show();

    bool ok = true;
    const auto save = [&folder, &ok](const QImage& picture, const QString& name) {
        const QString file = QDir(folder).filePath(name);
        std::printf("%s\n", qPrintable(file));
        if (picture.save(file)) return;
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(file));
        ok = false;
    };

    const char* names[] = {"ring-texts", "ring-params", "centre", "shape", "finishing"};
    for (int page = 0; page < window.notebook().count(); ++page) {
        window.notebook().setCurrentIndex(page);
        QApplication::processEvents();
        save(window.grab().toImage(),
             QStringLiteral("page-%1-%2.png").arg(page + 1).arg(names[page]));
    }

    // The sample seal, rendered as the preview does, at a size that shows it.
    QImage seal(400, 400, QImage::Format_RGB32);
    morvi::raster::fillWhite(seal);
    std::make_unique<morvi::Renderer>(state)->drawSeal(seal, false);
    save(seal, QStringLiteral("seal.png"));
    // The preview window, switched on as its tool-bar button does.
    if (auto* previewButton = window.findChild<QAbstractButton*>(QStringLiteral("SpeedButton35")))
        previewButton->click();
    QApplication::processEvents();
    save(window.previewWindow().grab().toImage(), QStringLiteral("preview.png"));
    window.previewWindow().close();

    // "Создать", then "Неточность" from the top-left corner of the grid "Направление".
    window.notebook().setCurrentIndex(window.notebook().count() - 1);
    for (const char* name : {"SpeedButton3", "SpeedButton29", "SpeedButton27"})
        if (auto* button = window.findChild<QAbstractButton*>(QLatin1String(name))) button->click();
    QApplication::processEvents();
    save(window.grab().toImage(), QStringLiteral("page-5-finishing-final-seal.png"));

    window.close();
    return ok ? 0 : 1;
}
