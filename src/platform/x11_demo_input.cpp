#include "platform/x11_demo_input.h"

#include "platform/held_key.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

// Xlib's macros (None, Bool, KeyPress, ...) clash with Qt's names: included last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace morvi {
namespace {

class X11DemoInput : public DemoInput {
  public:
    X11DemoInput(Display* display, bool ownDisplay, const DemoEditors& editors)
        : display_(display), ownDisplay_(ownDisplay), editors_(editors) {
        escCode_ = XKeysymToKeycode(display_, XK_Escape);
        f1Code_ = XKeysymToKeycode(display_, XK_F1);
        f2Code_ = XKeysymToKeycode(display_, XK_F2);
    }
    ~X11DemoInput() override {
        if (ownDisplay_) XCloseDisplay(display_);
    }

    QPoint cursorPosition() override { return QCursor::pos(); }
    void setCursorPosition(QPoint position) override { QCursor::setPos(position); }
    QRect screenArea() override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->virtualGeometry() : QRect();
    }

    void clickLeft() override {
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XFlush(display_);
    }

    int heldKey() override {
        char keys[32] = {};
        XQueryKeymap(display_, keys);
        LastHeldKey::KeyState down;
        for (int code = 0; code < 256; ++code)
            down.set(code, (uchar(keys[code / 8]) >> (code % 8)) & 1);
        const int code = last_.update(down);
        if (code < 0) return 0;
        if (code == escCode_) return kScanEsc;
        if (code == f1Code_) return kScanF1;
        if (code == f2Code_) return kScanF2;
        // Other keys: the evdev key codes sit 8 above the PC scan codes.
        return code > 8 ? code - 8 : 0;
    }

    void deliverCharacter(DemoEditor editor, uint8_t character) override {
        sendCharacterKey(editors_.get(editor), character);
    }
    std::optional<DemoEditor> focusedEditor() override { return editors_.focused(); }

  private:
    Display* display_;
    bool ownDisplay_;
    DemoEditors editors_;
    LastHeldKey last_;
    int escCode_ = 0;
    int f1Code_ = 0;
    int f2Code_ = 0;
};

} // namespace

std::unique_ptr<DemoInput> openX11DemoInput(const DemoEditors& editors, QString* why) {
    const QString needsX11 =
        QStringLiteral("Запись и показ демонстрации возможны только в сеансе X11.");
    auto fail = [&](const QString& reason) -> std::unique_ptr<DemoInput> {
        if (why) *why = reason;
        return nullptr;
    };
    auto* app = qGuiApp;
    if (app == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return fail(needsX11);

    Display* display = nullptr;
    bool ownDisplay = false;
    if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>())
        display = x11->display();
    if (display == nullptr) {
        display = XOpenDisplay(nullptr);
        ownDisplay = true;
    }
    if (display == nullptr) return fail(needsX11);

    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        if (ownDisplay) XCloseDisplay(display);
        return fail(QStringLiteral("Запись и показ демонстрации невозможны: X-сервер не "
                                   "поддерживает расширение XTEST."));
    }
    return std::make_unique<X11DemoInput>(display, ownDisplay, editors);
}

} // namespace morvi
