// Writes a PNG picture of each page of the main window, and of the sample
// seal as the preview renders it, into a folder (docs/screenshots by default);
// then the preview window, and the last page again once the final seal has
// been made and given inaccuracy lines from the top left (the pictures of the
// help page). Runs without a display on the offscreen platform.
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
// centre text stands alone, as on an ordinary company seal.
void fillSampleDesign(morvi::MainWindow& window) {
    window.ringTextsPage().upperEditor().setRichText(
        sampleText({"ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ", "* ДЛЯ ДОКУМЕНТОВ *"},
                   "Liberation Sans", 12, true));
    window.ringTextsPage().lowerEditor().setRichText(
        sampleText({"г. МОСКВА", ""}, "Liberation Serif", 12, false));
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
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "docs/screenshots";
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

    const auto save = [&folder](const QPixmap& picture, const QString& name) {
        const QString file = QDir(folder).filePath(name);
        std::printf("%s\n", qPrintable(file));
        return picture.save(file);
    };

    const char* names[] = {"ring-texts", "ring-params", "centre", "shape", "finishing"};
    bool ok = true;
    for (int page = 0; page < window.notebook().count(); ++page) {
        window.notebook().setCurrentIndex(page);
        QApplication::processEvents();
        const QString file =
            QDir(folder).filePath(QStringLiteral("page-%1-%2.png").arg(page + 1).arg(names[page]));
        ok = window.grab().save(file) && ok;
        std::printf("%s\n", qPrintable(file));
    }

    // The sample seal, rendered as the preview does, at a size that shows it.
    QImage seal(400, 400, QImage::Format_RGB32);
    morvi::raster::fillWhite(seal);
    std::make_unique<morvi::Renderer>(state)->drawSeal(seal, false);
    const QString sealFile = QDir(folder).filePath(QStringLiteral("seal.png"));
    ok = seal.save(sealFile) && ok;
    std::printf("%s\n", qPrintable(sealFile));
    // The preview window, switched on as its tool-bar button does.
    if (auto* previewButton = window.findChild<QAbstractButton*>(QStringLiteral("SpeedButton35")))
        previewButton->click();
    QApplication::processEvents();
    ok = save(window.previewWindow().grab(), QStringLiteral("preview.png")) && ok;
    window.previewWindow().close();

    // "Создать", then "Неточность" from the top-left corner of the grid "Направление".
    window.notebook().setCurrentIndex(window.notebook().count() - 1);
    for (const char* name : {"SpeedButton3", "SpeedButton29", "SpeedButton27"})
        if (auto* button = window.findChild<QAbstractButton*>(QLatin1String(name))) button->click();
    QApplication::processEvents();
    ok = save(window.grab(), QStringLiteral("page-5-finishing-final-seal.png")) && ok;

    window.close();
    return ok ? 0 : 1;
}
