// The extended font dialog ("Расширенный выбор шрифта", SpeedButton1 and
// SpeedButton13) as the program shows it: Qt's font chooser is driven in the
// test, the dialog accepted, and what the window does with the result read
// back. Accepted untouched it changes no character and no pixel of the seal;
// a change of one attribute changes that attribute alone.
#include "editor/centre_page.h"
#include "editor/font_lists.h"
#include "editor/main_window.h"
#include "editor/rich_text_editor.h"
#include "editor/ring_texts_page.h"
#include "editor/text_font_dialog.h"
#include "model/seal_state.h"
#include "platform/raster.h"
#include "render/renderer.h"
#include "support/editor_fixture.h"
#include "support/qstring_printer.h"
#include "support/recording_dialogs.h"
#include "support/rich_texts.h"
#include "support/widget_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>

namespace morvi {
namespace {

using testing_support::charFormat;
using testing_support::testWindowOptions;

// Dialogs whose font dialog is the program's own, shown without a modal loop:
// `act` plays the user's part, then the dialog is accepted as its OK button does.
class RealFontDialogs : public testing_support::RecordingDialogs {
  public:
    std::function<void(TextFontDialog&)> act;

    std::optional<CharFormat> chooseFont(const CharFormat& initial) override {
        fontInitials.push_back(initial);
        TextFontDialog dialog(initial);
        dialog.show();
        if (act) act(dialog);
        dialog.accept();
        return dialog.chosenFormat();
    }
};

bool isBold(const QFont& font) {
    return font.weight() >= QFont::DemiBold;
}

// Qt's chooser lists the faces, their styles and the sizes, in this order.
QListView* chooserList(TextFontDialog& dialog, int which) {
    const QList<QListView*> lists =
        dialog.fontChooser()->findChildren<QListView*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(lists.size(), 3);
    return lists.value(which);
}

// Chooses the row showing `text` in one of the chooser's lists, as a click does.
bool chooseRow(TextFontDialog& dialog, int which, const QString& text) {
    QListView* list = chooserList(dialog, which);
    if (list == nullptr) return false;
    const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                       text, 1, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    list->setCurrentIndex(found.first());
    return true;
}

// The style of the chooser's current face with the weight class and slant asked
// for, or nothing when the face has none.
std::optional<QString> styleOfShownFace(TextFontDialog& dialog, bool bold, bool italic) {
    const QString family = dialog.fontChooser()->currentFont().family();
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont font = QFontDatabase::font(family, style, 12);
        if (isBold(font) == bold && font.italic() == italic) return style;
    }
    return std::nullopt;
}

// The chooser's check box that turns `effect` (underline or strike-out) on.
QCheckBox* effectBox(TextFontDialog& dialog, bool (QFont::*effect)() const) {
    QFontDialog* chooser = dialog.fontChooser();
    for (QCheckBox* box : chooser->findChildren<QCheckBox*>()) {
        const bool before = (chooser->currentFont().*effect)();
        box->click();
        const bool changed = (chooser->currentFont().*effect)() != before;
        box->click();
        if (changed) return box;
    }
    return nullptr;
}

// The faces of the table: the start-up face (never installed, drawn in its
// substitute), a few named faces and every face the face list offers. A named
// face is left out only when the machine has no face of that name, with or
// without its foundry.
QStringList tableFaces() {
    const QStringList offered = installedFaceNames();
    QStringList faces{QStringLiteral("Arial")};
    for (const char* name : {"Liberation Sans", "Liberation Serif", "DejaVu Sans", "DejaVu Serif",
                             "DejaVu Sans Mono", "Nimbus Sans", "P052", "C059", "URW Gothic"}) {
        const QString face = QString::fromUtf8(name);
        const bool installed = std::any_of(offered.begin(), offered.end(), [&](const QString& f) {
            return f == face || f.startsWith(face + QStringLiteral(" ["));
        });
        if (installed)
            faces << face;
        else
            std::printf("[ SKIPPED  ] face %s is not installed\n", name);
    }
    for (const QString& face : offered)
        if (!faces.contains(face)) faces << face;
    return faces;
}

class TextFontDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<MainWindow>(state, dialogs, random,
                                              testWindowOptions(emptyFolder.path()));
    }

    // Two runs of Cyrillic text in one paragraph: the case's format, then
    // another face and size, both selected.
    RichText sampleText(const CharFormat& format) {
        const CharFormat other = charFormat("Liberation Serif", 20, 204);
        RichText text = testing_support::richText(QStringLiteral("ОАО Морви"), format);
        for (QChar ch : QStringLiteral(" печать"))
            text.paragraphs[0].chars.push_back({ch.unicode(), other});
        text.typingFormat = format;
        return text;
    }

    void selectAll(RichTextEditor& editor) {
        QTextCursor cursor = editor.textCursor();
        cursor.select(QTextCursor::Document);
        editor.setTextCursor(cursor);
    }

    QImage seal() {
        QImage image(240, 240, QImage::Format_RGB32);
        raster::fillWhite(image);
        Renderer(state).drawSeal(image, false);
        return image;
    }

    QTemporaryDir emptyFolder;
    SealState state;
    RealFontDialogs dialogs;
    RandomGenerator random{12345};
    std::unique_ptr<MainWindow> window;
};

TEST_F(TextFontDialogTest, AcceptedUntouchedChangesNoCharacterAndNoPixel) {
    RichTextEditor& upper = window->ringTextsPage().upperEditor();
    RichTextEditor& centre = window->centrePage().editor();
    auto* ringButton = window->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
    auto* centreButton = window->findChild<QToolButton*>(QStringLiteral("SpeedButton13"));
    ASSERT_NE(ringButton, nullptr);
    ASSERT_NE(centreButton, nullptr);

    for (const QString& face : tableFaces()) {
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1%2%3")
                                 .arg(face, bold ? QStringLiteral(" bold") : QString(),
                                      italic ? QStringLiteral(" italic") : QString())
                                 .toStdString());
                CharFormat format = charFormat(face.toUtf8().constData(), 15, 204);
                format.bold = bold;
                format.italic = italic;
                const RichText text = sampleText(format);
                upper.setRichText(text);
                centre.setRichText(text);
                ASSERT_EQ(state.controls.upperText.paragraphs, text.paragraphs);
                ASSERT_EQ(state.controls.centreText.paragraphs, text.paragraphs);
                const QImage before = seal();

                // The chooser opens on the weight and slant of the text wherever
                // the face it is drawn in has them.
                dialogs.act = [&](TextFontDialog& dialog) {
                    if (styleOfShownFace(dialog, bold, italic)) {
                        EXPECT_EQ(isBold(dialog.fontChooser()->currentFont()), bold);
                        EXPECT_EQ(dialog.fontChooser()->currentFont().italic(), italic);
                    }
                };
                selectAll(upper);
                ringButton->click();
                EXPECT_EQ(upper.richText().paragraphs, text.paragraphs);
                EXPECT_EQ(state.controls.upperText.paragraphs, text.paragraphs);
                selectAll(centre);
                centreButton->click();
                dialogs.act = nullptr;
                EXPECT_EQ(centre.richText().paragraphs, text.paragraphs);
                EXPECT_EQ(state.controls.centreText.paragraphs, text.paragraphs);
                EXPECT_EQ(dialogs.fontInitials.size(), 2u);
                dialogs.fontInitials.clear();

                EXPECT_TRUE(seal() == before);
            }
        }
    }
}

TEST_F(TextFontDialogTest, ChangingOneAttributeChangesThatAttributeAlone) {
    RichTextEditor& upper = window->ringTextsPage().upperEditor();
    auto* ringButton = window->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
    ASSERT_NE(ringButton, nullptr);

    using Change = std::function<bool(TextFontDialog&, const CharFormat&)>;
    using Expect = std::function<void(CharFormat&, const CharFormat&)>;
    const struct {
        const char* name;
        Change change;   // false: not possible for this face
        Expect expected; // what the change makes of a character's format
    } changes[] = {
        {"size 22",
         [](TextFontDialog& d, const CharFormat&) {
             auto edits = d.fontChooser()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
             for (QLineEdit* edit : edits)
                 if (!edit->isReadOnly()) edit->setText(QStringLiteral("22"));
             return d.fontChooser()->currentFont().pointSize() == 22;
         },
         [](CharFormat& f, const CharFormat&) { f.sizePt = 22; }},
        {"underline",
         [](TextFontDialog& d, const CharFormat&) {
             QCheckBox* box = effectBox(d, &QFont::underline);
             if (box != nullptr) box->click();
             return box != nullptr;
         },
         [](CharFormat& f, const CharFormat& shown) { f.underline = !shown.underline; }},
        {"strike-out",
         [](TextFontDialog& d, const CharFormat&) {
             QCheckBox* box = effectBox(d, &QFont::strikeOut);
             if (box != nullptr) box->click();
             return box != nullptr;
         },
         [](CharFormat& f, const CharFormat& shown) { f.strikeOut = !shown.strikeOut; }},
        {"other weight",
         [](TextFontDialog& d, const CharFormat& shown) {
             const auto style = styleOfShownFace(d, !shown.bold, shown.italic);
             return style && chooseRow(d, 1, *style);
         },
         [](CharFormat& f, const CharFormat& shown) { f.bold = !shown.bold; }},
        {"other slant",
         [](TextFontDialog& d, const CharFormat& shown) {
             const auto style = styleOfShownFace(d, shown.bold, !shown.italic);
             return style && chooseRow(d, 1, *style);
         },
         [](CharFormat& f, const CharFormat& shown) { f.italic = !shown.italic; }},
        {"other face",
         [](TextFontDialog& d, const CharFormat& shown) {
             return chooseRow(d, 0,
                              shown.faceName.startsWith(QStringLiteral("DejaVu"))
                                  ? QStringLiteral("Liberation Serif")
                                  : QStringLiteral("DejaVu Sans"));
         },
         [](CharFormat& f, const CharFormat& shown) {
             f.faceName = shown.faceName.startsWith(QStringLiteral("DejaVu"))
                              ? QStringLiteral("Liberation Serif")
                              : QStringLiteral("DejaVu Sans");
         }},
        {"charset",
         [](TextFontDialog& d, const CharFormat&) {
             d.charsetList()->setCurrentIndex(17); // "EastEurope", 238
             return true;
         },
         [](CharFormat& f, const CharFormat&) { f.charset = 238; }},
    };

    const QStringList faces{QStringLiteral("Arial"),        QStringLiteral("DejaVu Sans"),
                            QStringLiteral("DejaVu Serif"), QStringLiteral("Nimbus Sans"),
                            QStringLiteral("P052"),         QStringLiteral("URW Gothic")};
    for (const QString& face : faces) {
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                for (const auto& c : changes) {
                    SCOPED_TRACE(QStringLiteral("%1%2%3, %4")
                                     .arg(face, bold ? QStringLiteral(" bold") : QString(),
                                          italic ? QStringLiteral(" italic") : QString(),
                                          QString::fromUtf8(c.name))
                                     .toStdString());
                    CharFormat format = charFormat(face.toUtf8().constData(), 15, 204);
                    format.bold = bold;
                    format.italic = italic;
                    const RichText text = sampleText(format);
                    upper.setRichText(text);
                    selectAll(upper);
                    bool changed = false;
                    dialogs.act = [&](TextFontDialog& d) { changed = c.change(d, format); };
                    ringButton->click();
                    dialogs.act = nullptr;
                    if (!changed) continue; // the face has no such style

                    RichText expected = text;
                    for (RichChar& ch : expected.paragraphs[0].chars) c.expected(ch.format, format);
                    EXPECT_EQ(upper.richText().paragraphs, expected.paragraphs);
                    EXPECT_EQ(state.controls.upperText.paragraphs, expected.paragraphs);
                }
            }
        }
    }
}

TEST_F(TextFontDialogTest, CancelledDialogGivesNothing) {
    TextFontDialog dialog(charFormat("DejaVu Sans", 15, 204));
    dialog.show();
    dialog.reject();
    EXPECT_FALSE(dialog.chosenFormat());
}

TEST_F(TextFontDialogTest, EscInTheChooserCancelsTheWholeDialog) {
    TextFontDialog dialog(charFormat("DejaVu Sans", 15, 204));
    dialog.show();
    QListView* faces = chooserList(dialog, 0);
    ASSERT_NE(faces, nullptr);
    QTest::keyClick(faces, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.chosenFormat());
}

} // namespace
} // namespace morvi
