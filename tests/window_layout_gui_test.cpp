// The main window's layout: its size stays as built and no up-down or button
// moves whatever the pages show or hide; every up-down sits beside its field;
// the picture selector has its tall form; the field size box takes any text.
#include "editor/outline_editor.h"
#include "editor/up_down.h"
#include "model/control_bindings.h"
#include "support/editor_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLocale>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace morvi {
namespace {

using testing_support::EditorFixture;

// A control's name for the messages: its objectName and those of its parents,
// up to the window; an unnamed widget by its class and place among its siblings.
QString pathOf(const QWidget* widget, const QWidget* window) {
    QStringList parts;
    for (const QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
        QString part = w->objectName();
        if (part.isEmpty() && w->parent() != nullptr)
            part = QLatin1String(w->metaObject()->className()) + QLatin1Char('#') +
                   QString::number(w->parent()->children().indexOf(const_cast<QWidget*>(w)));
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

// Where the window's shown up-downs and buttons stand, in the window's
// coordinates, and the window's own size (under "window"). A hidden control
// has no place to speak of: its children are laid out when it is shown.
using Places = std::map<QString, QRect>;

QString describe(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The controls shown in both whose places differ, one line each.
QString moved(const Places& before, const Places& after) {
    QString lines;
    for (const auto& [name, place] : before) {
        const auto found = after.find(name);
        if (found != after.end() && found->second != place)
            lines += name + QLatin1Char(' ') + describe(place) + QStringLiteral(" -> ") +
                     describe(found->second) + QLatin1Char('\n');
    }
    return lines;
}

class WindowLayoutTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        window->show();
        settle();
    }

    // Lets the layouts do the work they were asked for.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    void showPage(int index) {
        window->notebook().setCurrentIndex(index);
        settle();
    }

    // The page that holds `widget`.
    int pageOf(const QWidget* widget) {
        QTabWidget& notebook = window->notebook();
        for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
            if (const int page = notebook.indexOf(const_cast<QWidget*>(w)); page >= 0) return page;
        return -1;
    }

    QRect placeOf(const QWidget* widget) {
        return {widget->mapTo(window.get(), QPoint(0, 0)), widget->size()};
    }

    // Every page in turn: a page lays out its controls when it is shown.
    Places places() {
        Places result;
        result[QStringLiteral("window")] = QRect(QPoint(0, 0), window->size());
        QTabWidget& notebook = window->notebook();
        const int shown = notebook.currentIndex();
        for (int page = 0; page < notebook.count(); ++page) {
            showPage(page);
            for (QWidget* w : notebook.widget(page)->findChildren<QWidget*>())
                if ((qobject_cast<UpDown*>(w) != nullptr || qobject_cast<QAbstractButton*>(w)) &&
                    w->isVisibleTo(window.get()))
                    result[pathOf(w, window.get())] = placeOf(w);
        }
        showPage(shown);
        return result;
    }

    void expectBesideItsField(const ControlBinding& row, std::set<std::string>& seen);

  public:
    using EditorFixture::arrow;
    using EditorFixture::clickDirectly;
};

// Each step is a user's action that shows or hides controls by the pages' rules.
struct LayoutStep {
    const char* what;
    std::function<void(WindowLayoutTest&)> act;
};

TEST_F(WindowLayoutTest, SizeAndControlsStayWhateverThePagesShowOrHide) {
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the user cannot resize it";
    const Places built = places();
    // A click on a tool button or a check box.
    const auto press = [](const char* name) {
        return [name](WindowLayoutTest& t) { t.clickDirectly(name); };
    };
    const LayoutStep steps[] = {
        {"centre slot 1 unticked", press("CheckBox12")},
        {"centre slot 1 ticked", press("CheckBox12")},
        {"centre slot 2, not ticked",
         [](WindowLayoutTest& t) { t.arrow("UpDown32", false)->click(); }},
        {"centre slot 2 ticked", press("CheckBox12")},
        {"centre slot 2 unticked", press("CheckBox12")},
        {"centre slot 1 again", [](WindowLayoutTest& t) { t.arrow("UpDown32", true)->click(); }},
        {"polyline tool", press("SpeedButton4")},
        {"regular polygon tool", press("SpeedButton5")},
        {"picture underline off on a polygon", press("CheckBox6")},
        {"picture underline on on a polygon", press("CheckBox6")},
        {"ellipse tool", press("SpeedButton6")},
        {"rectangle tool", press("SpeedButton8")},
        {"circle tool", press("SpeedButton7")},
        {"picture underline off on a circle", press("CheckBox6")},
        {"picture underline on on a circle", press("CheckBox6")},
        {"picture frame on", press("CheckBox1")},
        {"picture frame off", press("CheckBox1")},
        {"letter spacing shown", press("CheckBox4")},
        {"letter spacing hidden", press("CheckBox4")},
    };
    for (const LayoutStep& step : steps) {
        step.act(*this);
        settle();
        EXPECT_EQ(moved(built, places()), QString()) << "after: " << step.what;
    }
}

TEST_F(WindowLayoutTest, SecondClickOnTheSpotOfThePictureSelectorHitsItAgain) {
    showPage(2); // "Центр"
    QToolButton* down = control<UpDown>("UpDown32")->downArrow();
    const QPoint spot = placeOf(down).center();
    // Slots 2 to 5 are not ticked, so their controls hide at each step.
    for (int slot = 2; slot <= 5; ++slot) {
        QWidget* hit = window->childAt(spot);
        ASSERT_EQ(hit, down) << "click towards slot " << slot;
        QTest::mouseClick(hit, Qt::LeftButton);
        settle();
        EXPECT_EQ(state->selectedPicture, slot);
    }
}

TEST_F(WindowLayoutTest, EveryUpDownStandsBesideItsField) {
    std::set<std::string> seen;
    const auto check = [&] {
        for (const ControlBinding& row : controlBindings())
            if (row.kind == ControlKind::UpDown && row.buddy != ControlId::Count)
                expectBesideItsField(row, seen);
    };
    check();
    // The up-downs that start hidden: the polyline's coordinates, the picture
    // frame's fields, the underline's picture count and the ring letter spacing.
    clickDirectly("SpeedButton4");
    clickDirectly("CheckBox1");
    clickDirectly("CheckBox6");
    clickDirectly("CheckBox4");
    check();
    for (const ControlBinding& row : controlBindings()) {
        if (row.kind == ControlKind::UpDown && row.buddy != ControlId::Count) {
            EXPECT_TRUE(seen.contains(row.objectName)) << row.objectName << " never shown";
        }
    }
}

void WindowLayoutTest::expectBesideItsField(const ControlBinding& row,
                                            std::set<std::string>& seen) {
    auto* upDown = window->findChild<UpDown*>(QLatin1String(row.objectName));
    auto* field = window->findChild<QWidget*>(QLatin1String(binding(row.buddy).objectName));
    ASSERT_NE(upDown, nullptr) << row.objectName;
    ASSERT_NE(field, nullptr) << binding(row.buddy).objectName;
    showPage(pageOf(upDown));
    if (!upDown->isVisibleTo(window.get()) || !field->isVisibleTo(window.get())) return;
    seen.insert(row.objectName);
    const QRect arrows = placeOf(upDown);
    const QRect box = placeOf(field);
    EXPECT_FALSE(arrows.intersects(box))
        << row.objectName << " " << describe(arrows).toStdString() << " over "
        << binding(row.buddy).objectName << " " << describe(box).toStdString();
    // Right of it, no further than the space between two columns.
    const int gap = arrows.left() - box.right() - 1;
    EXPECT_TRUE(gap >= 0 && gap <= 12) << row.objectName << " right of its field, gap " << gap;
    EXPECT_TRUE(arrows.top() < box.bottom() && box.top() < arrows.bottom())
        << row.objectName << " on its field's row";
}

TEST_F(WindowLayoutTest, PictureSelectorHasItsTallForm) {
    auto* selector = control<UpDown>("UpDown32");
    showPage(2);
    EXPECT_EQ(selector->size(), QSize(33, 97));
    // Two arrows, one above the other, each the selector's full width.
    EXPECT_EQ(selector->upArrow()->width(), 33);
    EXPECT_EQ(selector->downArrow()->width(), 33);
    EXPECT_LE(placeOf(selector->upArrow()).bottom(), placeOf(selector->downArrow()).top());
}

// Typing into the field size box, key by key, in a locale with a decimal comma
// and in the C locale.
class FieldSizeTypingTest : public WindowLayoutTest,
                            public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        WindowLayoutTest::SetUp();
        showPage(3); // "Форма"
        box = control<QSpinBox>("SpinEdit1");
        ASSERT_NE(box, nullptr);
        box->setFocus();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Replaces the box's text by typing, one key at a time.
    void type(const QString& keys) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, keys);
    }
    QString text() const { return box->text(); }
    // A pixel of the start-up circle (radius 71 px) on the editor's centre row.
    bool circleShown() {
        return control<OutlineEditor>("sform")->image().pixelColor(75 - 71, 75) == Qt::black;
    }
    QString decimal() const { return QLocale().decimalPoint(); }

    QSpinBox* box = nullptr;
};

TEST_P(FieldSizeTypingTest, AnyTypedNumberStaysAsTypedAndIsStoredWithinTheLimits) {
    const struct {
        const char* keys;
        int stored;
    } cases[] = {{"80", 80}, {"300", 200}, {"200", 200}, {"0", 1}, {"-5", 1}, {"1", 1}};
    for (const auto& c : cases) {
        type(QLatin1String(c.keys));
        EXPECT_EQ(text(), QLatin1String(c.keys)) << c.keys;
        EXPECT_EQ(state->sealSizeMm, c.stored) << c.keys;
    }
}

TEST_P(FieldSizeTypingTest, TextThatIsNotAWholeNumberCountsAsOneMillimetre) {
    ASSERT_TRUE(circleShown());
    const QString texts[] = {QString(), QStringLiteral("-"), QStringLiteral("1") + decimal() + "5"};
    for (const QString& keys : texts) {
        type(QStringLiteral("40"));
        ASSERT_EQ(state->sealSizeMm, 40);
        ASSERT_TRUE(circleShown());
        type(keys);
        EXPECT_EQ(text(), keys);
        EXPECT_EQ(state->sealSizeMm, 1) << keys.toStdString();
        // At 1 mm the 19 mm circle lies far outside the editor.
        EXPECT_FALSE(circleShown()) << "the editor is redrawn for " << keys.toStdString();
    }
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_P(FieldSizeTypingTest, LettersAreRefusedAndLeavingTheBoxShowsTheStoredSize) {
    type(QStringLiteral("7x"));
    EXPECT_EQ(text(), QStringLiteral("7"));
    type(QStringLiteral("300"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
    EXPECT_EQ(text(), QStringLiteral("200"));
    EXPECT_EQ(state->sealSizeMm, 200);
}

INSTANTIATE_TEST_SUITE_P(Locales, FieldSizeTypingTest, ::testing::Values("ru_RU", "C"));

} // namespace
} // namespace morvi
