// The program's real dialogs, made as QtDialogs makes them and driven here
// without a modal loop: they speak Russian once the program's start-up has
// loaded Qt's translation, the design's open dialog returns a name as typed,
// and the colour dialog opens on the colour it is given.
#include "editor/design_file_commands.h"
#include "editor/main_window.h"
#include "editor/qt_dialogs.h"
#include "editor/qt_translation.h"
#include "model/design_file_name.h"
#include "model/seal_state.h"
#include "support/editor_fixture.h"
#include "support/qstring_printer.h"
#include "support/recording_dialogs.h"
#include "support/widget_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace morvi {
namespace {

// The texts a dialog shows on its labels, buttons, group boxes and check boxes.
QStringList shownTexts(const QWidget& dialog) {
    // The title comes first, then the texts of children at any depth, since findChildren searches
    // recursively.
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) texts << box->title();
    // Labels and buttons that show only an icon have an empty text, which says nothing about the
    // language.
    texts.removeAll(QString());
    return texts;
}

// ---------------------------------------------------------------------------
// Russian standard dialogs.

TEST(QtTranslation, StandardDialogsAndButtonsSpeakRussianAfterStartUp) {
    // This has to come before any dialog is made, because the texts are translated while the
    // widgets are built. The rest of the test is pointless without it, hence ASSERT.
    ASSERT_TRUE(installQtRussianTranslation(*QCoreApplication::instance()));
    EXPECT_TRUE(installQtRussianTranslation(*QCoreApplication::instance())); // once is enough

    QMessageBox box(QMessageBox::Question, QStringLiteral("Morvi 0.84"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));

    const auto open = makeOpenDialog(kDesignFileFilter, OpenedName::AsTyped, nullptr);
    EXPECT_EQ(open->windowTitle(), QStringLiteral("Открыть"));
    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"lookInLabel", "Перейти к:"},
                  {"fileNameLabel", "&Имя файла:"},
                  {"fileTypeLabel", "Типы файлов:"}};
    for (const auto& l : labels) {
        // These are the object names inside Qt's own file dialog, so the lookup also shows that
        // makeOpenDialog gives the widget dialog and not the platform's native one.
        const auto* label = open->findChild<QLabel*>(QLatin1String(l.name));
        ASSERT_NE(label, nullptr) << l.name;
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
    }
    EXPECT_TRUE(shownTexts(*open).contains(QStringLiteral("&Открыть")));
    EXPECT_TRUE(shownTexts(*open).contains(QStringLiteral("Отмена")));

    QFileDialog save;
    // A native dialog would have no Qt child widgets and would take its texts from the system.
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(save.windowTitle(), QStringLiteral("Сохранить как"));

    const auto colour = makeColourDialog(0, nullptr);
    EXPECT_TRUE(shownTexts(*colour).contains(QStringLiteral("&Основные цвета")));

    QFontDialog font;
    font.setOption(QFontDialog::DontUseNativeDialog);
    EXPECT_TRUE(shownTexts(font).contains(QStringLiteral("&Начертание")));

    // No English word of these dialogs is left.
    for (const QWidget* dialog :
         std::initializer_list<const QWidget*>{&box, open.get(), &save, colour.get(), &font}) {
        // The search is for substrings and ignores case, so a short word such as "No" also catches
        // longer English words that hold it, like "Normal".
        for (const QString& text : shownTexts(*dialog))
            for (const char* english : {"Open", "Save", "Look in", "File name", "Files of type",
                                        "Basic colors", "Font style", "Cancel", "Yes", "No"})
                EXPECT_FALSE(text.contains(QLatin1String(english), Qt::CaseInsensitive))
                    << text.toStdString();
    }
}

// ---------------------------------------------------------------------------
// The colour dialog.

TEST(QtColourDialog, OpensOnTheColourItIsGivenAndReturnsTheChoice) {
    // Three different channel values, so that red and blue swapped in the conversion would be
    // noticed.
    const TColor initial = makeTColor(0x12, 0x34, 0x56);
    const auto dialog = makeColourDialog(initial, nullptr);
    EXPECT_EQ(fromQRgb(dialog->currentColor().rgb()), initial);
    // show() returns at once, unlike exec(), so the test can set the colour and accept from the
    // outside.
    dialog->show();
    dialog->setCurrentColor(QColor(255, 0, 0));
    dialog->accept();
    EXPECT_EQ(chosenColour(*dialog), std::optional<TColor>(makeTColor(255, 0, 0)));

    // A cancelled dialog must give no value, although it still has the initial colour as its
    // current one.
    const auto cancelled = makeColourDialog(initial, nullptr);
    cancelled->show();
    cancelled->reject();
    EXPECT_FALSE(chosenColour(*cancelled));
}

// ---------------------------------------------------------------------------
// The design's open dialog takes the name as typed.

// Dialogs whose open dialogs are the program's own: the name is typed into the
// dialog's name field and its "Open" button clicked. A message box the file
// dialog raises itself is closed and its text recorded, as is a name it does
// not take.
class TypedNameDialogs : public testing_support::RecordingDialogs {
  public:
    QString folder;
    QString typed;
    QStringList refusals; // the file dialog's own messages

    // Goes through the existing-file mode and leaves asTypedFilters alone, so a test can tell from
    // that list which of the two ways a command took.
    std::optional<ChosenFile> openFile(const QString& filter) override {
        filters << filter;
        return drive(makeOpenDialog(filter, OpenedName::ExistingFile, nullptr));
    }
    std::optional<ChosenFile> openFileAsTyped(const QString& filter) override {
        filters << filter;
        asTypedFilters << filter;
        return drive(makeOpenDialog(filter, OpenedName::AsTyped, nullptr));
    }

  private:
    // Owns the dialog for one run: type the name, click, note any refusal and read the result
    // before the dialog is destroyed on return.
    std::optional<ChosenFile> drive(std::unique_ptr<QFileDialog> dialog) {
        // A name typed without a path is looked up in this folder.
        dialog->setDirectory(folder);
        dialog->show();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so the null case leaves by
        // hand after the EXPECT.
        if (name == nullptr) return std::nullopt;
        name->setText(typed);
        QTimer closer;
        // A message box raised by the file dialog runs its own event loop inside the click()
        // below, which does not return until the box is closed. The timer fires within that loop
        // and closes it; without it the test would hang.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refusals << box->text();
                box->reject();
            }
        });
        closer.start(20);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        EXPECT_NE(buttons, nullptr);
        // click() runs the dialog's accept handling synchronously, so the outcome is known on the
        // next line.
        if (buttons != nullptr) buttons->button(QDialogButtonBox::Open)->click();
        closer.stop();
        // An accepted dialog hides itself, so one that is still visible did not take the name.
        // This adds an entry of its own, besides that of any message box closed by the timer.
        if (dialog->isVisible()) { // refused: the user gives up
            refusals << QStringLiteral("«%1» not taken").arg(typed);
            dialog->reject();
        }
        return chosenFile(*dialog);
    }
};

// Runs a real main window on a state and dialogs that the tests can look into. The saved designs
// go to a folder of their own, apart from the one handed to the window's options.
class DesignOpenDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<MainWindow>(
            state, dialogs, random, testing_support::testWindowOptions(emptyFolder.path()));
        dialogs.folder = files.path();
    }

    // Typing into this field changes state.frameLine1, and opening a design writes the loaded
    // value back to it, so tests can watch both directions here.
    QLineEdit* frameLine1() { return window->findChild<QLineEdit*>(QStringLiteral("Edit1")); }
    // The whole open command, dialog included, runs inside click(), so its results can be checked
    // as soon as this returns.
    void clickOpen() {
        window->findChild<QAbstractButton*>(QStringLiteral("SpeedButton39"))->click();
    }

    QTemporaryDir emptyFolder;
    QTemporaryDir files;
    SealState state;
    TypedNameDialogs dialogs;
    RandomGenerator random{12345};
    // Declared last, so the window is destroyed before the state, dialogs and generator it was
    // given.
    std::unique_ptr<MainWindow> window;
};

TEST_F(DesignOpenDialogTest, NameTypedWithoutExtensionOpensTheDesignWithIt) {
    frameLine1()->setText(QStringLiteral("1.5"));
    ASSERT_TRUE(window->designFiles().saveTo(QDir(files.path()).filePath("kept.m80")));
    // Moves the state away from the saved 1.5. Otherwise the final check would pass even if
    // nothing had been loaded.
    frameLine1()->setText(QStringLiteral("2"));
    ASSERT_DOUBLE_EQ(state.frameLine1, 2.0);

    dialogs.typed = QStringLiteral("kept");
    clickOpen();
    // Exactly one entry shows that the command asked once, and through the as-typed way.
    EXPECT_EQ(dialogs.asTypedFilters, QStringList{kDesignFileFilter});
    EXPECT_TRUE(dialogs.refusals.isEmpty()) << dialogs.refusals.join('|').toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('|').toStdString();
    EXPECT_DOUBLE_EQ(state.frameLine1, 1.5);
    EXPECT_EQ(frameLine1()->text(), QStringLiteral("1.5"));
}

TEST_F(DesignOpenDialogTest, MissingNameGetsTheProgramsOwnMessageAndChangesNothing) {
    frameLine1()->setText(QStringLiteral("2"));
    // A copy to compare with after the failed attempt.
    const SealState before = state;

    dialogs.typed = QStringLiteral("missing");
    clickOpen();
    // No refusal means that the file dialog itself accepted the missing name and left the
    // complaint to the program.
    EXPECT_TRUE(dialogs.refusals.isEmpty()) << dialogs.refusals.join('|').toStdString();
    // ASSERT, because the next line indexes the list.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0],
              QStringLiteral("Файл «%1» не найден.")
                  .arg(QDir::toNativeSeparators(QDir(files.path()).filePath("missing.m80"))));
    EXPECT_DOUBLE_EQ(state.frameLine1, before.frameLine1);
    EXPECT_EQ(state.shapeKind, before.shapeKind);
    EXPECT_EQ(frameLine1()->text(), QStringLiteral("2"));
}

// Calls the dialogs directly, without the window's button. The counterpart of the case above: here
// the file dialog must hold back a missing name itself.
TEST_F(DesignOpenDialogTest, PictureDialogStillOpensOnlyExistingFiles) {
    dialogs.typed = QStringLiteral("missing.bmp");
    EXPECT_FALSE(dialogs.openFile(QStringLiteral("Bitmaps not packed (*.bmp)|*.bmp")));
    // A closed message box and a dialog left open are recorded separately, so a single entry means
    // that only one of them occurred.
    EXPECT_EQ(dialogs.refusals.size(), 1);
}

} // namespace
} // namespace morvi
